// Import and restore through the main window's buttons, on a demo data folder with the Windows
// stand-ins as the outside programs: the files that land on disk, the messages, the window's
// state while the work runs off the window thread, the status line that tells what the chosen ID
// holds, and closing during the work.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "demo_data_folder.h"
#include "install.h"
#include "layout.h"
#include "picture.h"
#include "test_support.h"
#include "text.h"
#include "texts.h"
#include "wide_text.h"
#include "window_driver.h"
#include "windows_fixture.h"

namespace kestrova::testing::win32 {
namespace {

namespace fs = std::filesystem;

constexpr int kWorkWait = 60000;

// True when `status` is the status line after an import of `ball` into `id` today (the date as
// the local calendar has it).
bool IsInstalled(const std::string& status, const std::string& id, const std::string& ball) {
  return std::regex_match(status, std::regex("ID " + id + ": " + ball +
                                             ", installed [0-9]{1,2} [A-Z][a-z]{2} 20[0-9]{2}"));
}

// What the status line said while the work ran, and whether every control that starts or
// changes work was disabled each time it changed: a hook sees every text set on it.
class StatusWatch {
 public:
  explicit StatusWatch(kestrova::win32::TForm1& form) : form_(form) {
    watching_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &StatusWatch::Hook, nullptr, GetCurrentThreadId());
  }
  ~StatusWatch() {
    UnhookWindowsHookEx(hook_);
    watching_ = nullptr;
  }
  StatusWatch(const StatusWatch&) = delete;
  StatusWatch& operator=(const StatusWatch&) = delete;

  std::set<std::string> texts;
  bool lockedAtEveryStep = true;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && watching_ && call->message == WM_SETTEXT &&
        call->hwnd == watching_->form_.status) {
      const auto* text = reinterpret_cast<const wchar_t*>(call->lParam);
      const std::string shown = kestrova::win32::Utf8(text ? text : L"");
      if (!shown.empty() && watching_->form_.isBusy()) {
        watching_->texts.insert(shown);
        watching_->lockedAtEveryStep = watching_->lockedAtEveryStep && Locked(watching_->form_);
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

 public:
  static bool Locked(const kestrova::win32::TForm1& form) {
    return !IsWindowEnabled(form.Button1) && !IsWindowEnabled(form.Button2) &&
           !IsWindowEnabled(form.ComboBox1) && !IsWindowEnabled(form.listaboots);
  }

 private:
  static inline StatusWatch* watching_ = nullptr;
  kestrova::win32::TForm1& form_;
  HHOOK hook_ = nullptr;
};

class WorkTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    if (IsSkipped())
      return;
    ASSERT_NO_FATAL_FAILURE(testing::LayOutDemo(data_.path()));
    Open(data_.path());
    ASSERT_EQ(ItemsOf(form1().listaboots),
              (std::vector<std::string>{"aurora", "blue comet", "carbon"}));
    // A whole data folder: the status line tells what the chosen ID holds.
    EXPECT_TRUE(IsWindowVisible(form1().status));
    EXPECT_EQ(TextOf(form1().status), "ID 5: the game's own ball");
  }

  std::string FileOf(PerIdFile file, BallId id) {
    return ReadFile(data_.path() / TargetPath(file, id));
  }

  TempFolder data_;
};

TEST_F(WorkTest, ImportIntoId12TwiceThenRestoreThroughTheButtons) {
  auto& form = form1();
  const fs::path data = data_.path();
  const std::string ownTexture = FileOf(PerIdFile::Texture, "12");
  ASSERT_FALSE(ownTexture.empty());

  ASSERT_TRUE(Pick(form.listaboots, "aurora"));
  ASSERT_TRUE(Pick(form.ComboBox1, "12"));
  EXPECT_EQ(TextOf(form.status), "ID 12: the game's own ball");
  StatusWatch watch(form);
  bool lockedWhileTheMessageIsUp = false;
  std::vector<std::string> statusWhileTheMessageIsUp;
  MessageBoxWatcher boxes([&](HWND) {
    lockedWhileTheMessageIsUp = StatusWatch::Locked(form);
    statusWhileTheMessageIsUp.push_back(IsWindowVisible(form.status) ? TextOf(form.status) : "");
  });
  ASSERT_TRUE(Click(form.Button1));
  EXPECT_TRUE(form.isBusy());
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }, kWorkWait));
  SeenBox box = boxes.seen()[0];
  EXPECT_EQ(box.text, kImportCompletionMessage);
  EXPECT_EQ(box.title, "Kestrova 2005");
  EXPECT_FALSE(box.icon);
  EXPECT_TRUE(lockedWhileTheMessageIsUp);
  EXPECT_TRUE(watch.lockedAtEveryStep);
  for (const char* step :
       {"Checking the files\u2026", "Unpacking the template\u2026",
        "Packing the ball into the template\u2026", "Installing the files for ID 12\u2026",
        "Running the archive tool\u2026"})
    EXPECT_EQ(watch.texts.count(step), 1u) << step;
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  EXPECT_FALSE(StatusWatch::Locked(form));
  EXPECT_TRUE(IsWindowEnabled(form.Button1) && IsWindowEnabled(form.Button2));
  // On Windows the archive tool has a console window of its own, as the message says: the
  // status line has nothing to add while it is up. Once it is closed, the line tells the ball.
  EXPECT_EQ(statusWhileTheMessageIsUp, std::vector<std::string>{""});
  EXPECT_TRUE(IsWindowVisible(form.status));
  EXPECT_TRUE(IsInstalled(TextOf(form.status), "12", "aurora")) << TextOf(form.status);
  EXPECT_EQ(form.NameOf(GetFocus()), "Button1") << "the focus is back on the pressed button";

  // The ID-12 files are the rebuilt template and the ID-5 models; the game's own texture was
  // kept in the backup folder first.
  const std::string firstImport = FileOf(PerIdFile::Texture, "12");
  EXPECT_NE(firstImport, ownTexture);
  EXPECT_EQ(firstImport, ReadFile(data / TemplateArchive()));
  for (PerIdFile file : {PerIdFile::Model58, PerIdFile::BallHud, PerIdFile::Model8428955078125})
    EXPECT_EQ(FileOf(file, "12"), ReadFile(data / ModelSourcePath(file)));
  EXPECT_EQ(ReadFile(data / BackupPath(PerIdFile::Texture, "12")), ownTexture);
  EXPECT_EQ(FileOf(PerIdFile::Texture, "11"), ReadFile(data / BackupPath(PerIdFile::Texture, "11")))
      << "no other ID is touched";

  // Another ID is as it was; back on ID 12 the line tells the ball again.
  ASSERT_TRUE(Pick(form.ComboBox1, "11"));
  EXPECT_EQ(TextOf(form.status), "ID 11: the game's own ball");
  ASSERT_TRUE(Pick(form.ComboBox1, "12"));
  EXPECT_TRUE(IsInstalled(TextOf(form.status), "12", "aurora")) << TextOf(form.status);

  // A second import into the same ID, after the list's rebuild, with another ball.
  EXPECT_EQ(TextOf(form.listaboots), "aurora");
  EXPECT_EQ(form.ballId().text(), "12");
  ASSERT_TRUE(Pick(form.listaboots, "blue comet"));
  ASSERT_TRUE(Click(form.Button1));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 2; }, kWorkWait));
  EXPECT_EQ(boxes.texts()[1], kImportCompletionMessage);
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  EXPECT_NE(FileOf(PerIdFile::Texture, "12"), firstImport);
  EXPECT_NE(FileOf(PerIdFile::Texture, "12"), ownTexture);
  EXPECT_EQ(FileOf(PerIdFile::Texture, "12"), ReadFile(data / TemplateArchive()));
  EXPECT_TRUE(IsInstalled(TextOf(form.status), "12", "blue comet")) << TextOf(form.status);

  // Restore puts the game's own four files of ID 12 back, byte for byte.
  ASSERT_TRUE(Click(form.Button2));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 3; }, kWorkWait));
  EXPECT_EQ(boxes.texts()[2], kRestoreCompletionMessage);
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  EXPECT_EQ(TextOf(form.status), "ID 12: the game's own ball");
  EXPECT_EQ(FileOf(PerIdFile::Texture, "12"), ownTexture);
  for (PerIdFile file : kPerIdFiles)
    EXPECT_EQ(FileOf(file, "12"), ReadFile(data / BackupPath(file, "12")));
}

TEST_F(WorkTest, AFailedImportShowsItsSentenceAndChangesNothing) {
  auto& form = form1();
  ASSERT_TRUE(Pick(form.ComboBox1, "7"));
  Focus(form.listaboots);
  Type("no such ball");
  const auto before = FolderSnapshot(data_.path());
  MessageBoxWatcher boxes;
  ASSERT_TRUE(Click(form.Button1));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }, kWorkWait));
  const SeenBox failure = boxes.seen()[0];
  EXPECT_EQ(failure.title, "Kestrova 2005");
  EXPECT_FALSE(failure.icon);
  EXPECT_EQ(failure.buttons, std::vector<std::string>{"OK"});
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  EXPECT_TRUE(IsWindowEnabled(form.Button1));
  EXPECT_EQ(TextOf(form.status), "ID 7: the game's own ball");
  EXPECT_EQ(FolderSnapshot(data_.path()), before);
  // The engine's sentence for the same import, whose words the engine's wording table holds.
  const Outcome engine = ImportBall(data_.path(), "no such ball", "7");
  EXPECT_EQ(engine.failure, FailureKind::Refused);
  EXPECT_EQ(failure.text, engine.message);
}

TEST_F(WorkTest, ANameTypedKeyByKeyAndEnterOnImportInstallsThatBall) {
  auto& form = form1();
  fs::copy_file(data_.path() / "Qubrin" / "Aurora.bmp", data_.path() / "Qubrin" / "Red Star.bmp");
  MessageBoxWatcher boxes;
  PressKey(VK_TAB, true);
  ASSERT_EQ(form.NameOf(GetFocus()), "listaboots");
  Type("red star");
  EXPECT_EQ(TextOf(form.listaboots), "red star");
  PressKey(VK_TAB);
  PressKey(VK_TAB);
  ASSERT_EQ(form.NameOf(GetFocus()), "Button1");
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }, kWorkWait));
  EXPECT_EQ(boxes.texts()[0], kImportCompletionMessage);
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  EXPECT_TRUE(IsInstalled(TextOf(form.status), "5", "red star")) << TextOf(form.status);
  EXPECT_EQ(FileOf(PerIdFile::Texture, "5"), ReadFile(data_.path() / TemplateArchive()));
  EXPECT_EQ(form.NameOf(GetFocus()), "Button1") << "the focus is back on the pressed button";
}

TEST_F(WorkTest, ABallNamedBeyondAsciiIsListedPreviewedAndImported) {
  // UTF-16 in the windows, UTF-8 in the engine: the name reaches the files unchanged.
  auto& form = form1();
  const std::string name = "\u017b\u00f3\u0142ta gwiazda \u661f";
  // A ball of the template's size, as the demo's are.
  fs::copy_file(data_.path() / "Qubrin" / "Aurora.bmp",
                data_.path() / "Qubrin" / kestrova::PathFromUtf8(name + ".bmp"));
  WriteBitmap(data_.path() / "Qubrin" / "screens" / kestrova::PathFromUtf8(name + "-screen.bmp"),
              RGB(255, 220, 0), 40, 30);
  // The list shows it after the next activation; a message box gives one.
  MessageBoxWatcher boxes;
  ASSERT_TRUE(Click(form.Button1));
  ASSERT_TRUE(PumpUntil([&] { return ItemsOf(form.listaboots).size() == 4; }));
  EXPECT_EQ(ItemsOf(form.listaboots).back(), name) << "sorted after the ASCII names";
  ASSERT_TRUE(Pick(form.listaboots, name));
  EXPECT_EQ(TextOf(form.listaboots), name);
  EXPECT_EQ(kestrova::win32::BitmapSize(kestrova::win32::PictureBitmap(form.Obrazek)).cx, 40);
  ASSERT_TRUE(Pick(form.ComboBox1, "2"));
  ASSERT_TRUE(Click(form.Button1));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 2; }, kWorkWait));
  EXPECT_EQ(boxes.texts()[1], kImportCompletionMessage);
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  EXPECT_EQ(FileOf(PerIdFile::Texture, "2"), ReadFile(data_.path() / TemplateArchive()));
  EXPECT_NE(FileOf(PerIdFile::Texture, "2"),
            ReadFile(data_.path() / BackupPath(PerIdFile::Texture, "2")));
}

TEST_F(WorkTest, ClosingDuringTheWorkWaitsForItsEnd) {
  auto& form = form1();
  ASSERT_TRUE(Pick(form.ComboBox1, "3"));
  const HWND window = form.hwnd();
  MessageBoxWatcher boxes;
  ASSERT_TRUE(Click(form.Button2));
  ASSERT_TRUE(form.isBusy());
  // The close box while the restore runs: the window stays until the work has ended.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(TextOf(form.status), window::kClosingText);
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }, kWorkWait));
  EXPECT_EQ(boxes.texts()[0], kRestoreCompletionMessage);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "then it closes";
  EXPECT_TRUE(QuitSeen()) << "and the program ends";
  for (PerIdFile file : kPerIdFiles)
    EXPECT_EQ(FileOf(file, "3"), ReadFile(data_.path() / BackupPath(file, "3")));
}

}  // namespace
}  // namespace kestrova::testing::win32
