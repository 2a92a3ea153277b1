// The window of all IDs, opened from the main window through the keyboard and the mouse (F2, a
// click on the status line, the system menu) on a demo data folder with the Windows stand-ins:
// its fifteen rows, their thumbnails decoded off the window thread, the tooltip of a texture that
// cannot be decoded, a row's Restore, and the program closed while thumbnails are decoded.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ball_ids.h"
#include "ball_ids_window.h"
#include "demo_data_folder.h"
#include "install.h"
#include "layout.h"
#include "picture.h"
#include "selector.h"
#include "test_support.h"
#include "texts.h"
#include "wide_text.h"
#include "window_driver.h"
#include "windows_fixture.h"

namespace kestrova::testing::win32 {
namespace {

namespace fs = std::filesystem;
using kestrova::win32::BallIdsWindow;

constexpr int kWorkWait = 60000;

// Moves the mouse to `point` (screen coordinates) through the system's input queue.
void MoveMouseTo(POINT point) {
  SetCursorPos(point.x, point.y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof input);
  Pump(10);
}

POINT MiddleOf(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// The colour of the middle pixel of `id`'s thumbnail as the rules decode it.
COLORREF MiddleOfThumbnail(const fs::path& data, BallId id) {
  const window::Thumbnail thumbnail = window::MakeThumbnail(data, id);
  const std::size_t at =
      (std::size_t(thumbnail.height / 2) * std::size_t(thumbnail.width) + thumbnail.width / 2) * 4;
  return RGB(thumbnail.rgba[at], thumbnail.rgba[at + 1], thumbnail.rgba[at + 2]);
}

std::string TextureOf(const fs::path& data, BallId id) {
  return ReadFile(data / TargetPath(PerIdFile::Texture, id));
}

class BallIdsTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    if (IsSkipped())
      return;
    ASSERT_NO_FATAL_FAILURE(testing::LayOutDemo(data_.path()));
    ASSERT_TRUE(ImportBall(data_.path(), "Blue Comet", "7").ok);
    WriteFile(data_.path() / TargetPath(PerIdFile::Texture, "4"), "not an archive");
    Open(data_.path());
  }

  BallIdsWindow& window() { return *form1().ballIdsWindow(); }
  bool Shown() {
    return form1().ballIdsWindow() && IsWindowVisible(window().hwnd()) &&
           GetForegroundWindow() == window().hwnd();
  }

  TempFolder data_;
};

TEST_F(BallIdsTest, OpensFromTheMainWindowWithFifteenRowsAndRestoresARowsId) {
  auto& form = form1();
  const fs::path data = data_.path();
  RECT mainBefore{};
  GetWindowRect(form.hwnd(), &mainBefore);
  wchar_t item[64] = {};
  GetMenuStringW(GetSystemMenu(form.hwnd(), FALSE), kestrova::win32::kBallIdsCommand, item, 64,
                 MF_BYCOMMAND);
  EXPECT_EQ(kestrova::win32::Utf8(item), window::kBallIdsMenuText);

  // A click on the status line opens it; Escape closes it; F2 opens it again from the ball
  // list's text field.
  ASSERT_TRUE(Click(form.status));
  ASSERT_TRUE(PumpUntil([&] { return Shown(); })) << "a click on the status line opens it";
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window().hwnd()); }));
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.hwnd(); }));
  Focus(form.listaboots);
  PressKey(VK_F2);
  ASSERT_TRUE(PumpUntil([&] { return Shown(); })) << "F2 opens it";
  RECT mainAfter{};
  GetWindowRect(form.hwnd(), &mainAfter);
  EXPECT_TRUE(EqualRect(&mainBefore, &mainAfter)) << "the main window keeps its layout";

  // Fifteen rows: the selector's texts, what each ID holds, the main window's ID current.
  const std::vector<BallIdsWindow::Row>& rows = window().rows();
  ASSERT_EQ(rows.size(), 15u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(TextOf(rows[i].selector),
              std::string(window::kSelectorTexts[i]) +
                  (i == 5 ? "  (" + std::string(window::kCurrentIdNote) + ")" : ""));
    EXPECT_TRUE(IsWindowVisible(rows[i].restore) && IsWindowEnabled(rows[i].restore));
    EXPECT_EQ(TextOf(rows[i].restore), window::kRowRestoreCaption);
  }
  EXPECT_TRUE(std::regex_match(TextOf(rows[7].status),
                               std::regex("ID 7: blue comet, installed [0-9]{1,2} [A-Z][a-z]{2} "
                                          "20[0-9]{2}")))
      << TextOf(rows[7].status);
  EXPECT_EQ(TextOf(rows[3].status), "ID 3: the game's own ball");
  EXPECT_EQ(window().currentRow(), 5);

  // The thumbnails come from the decoding thread: ID 7's is the ball's, ID 4's a placeholder
  // whose tooltip tells why.
  ASSERT_TRUE(PumpUntil([&] { return window().pendingThumbnails() == 0; }));
  const auto middle = [&](int row) {
    return PixelOf(kestrova::win32::PictureBitmap(rows[size_t(row)].thumbnail), 32, 32);
  };
  EXPECT_EQ(middle(7), MiddleOfThumbnail(data, "7"));
  EXPECT_NE(middle(7), middle(3)) << "another ball than the game's own";
  const std::string problem = window::MakeThumbnail(data, "4").problem;
  EXPECT_NE(problem, "");
  MoveMouseTo(MiddleOf(rows[4].thumbnail));
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window().tooltip()) != FALSE; }))
      << "the placeholder's tooltip shows";
  wchar_t tip[512] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = tip;
  ASSERT_TRUE(
      SendMessageW(window().tooltip(), TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(tool.uId, 4u);
  EXPECT_EQ(kestrova::win32::Utf8(tip), problem);

  // Restore on ID 7's row: the main window's work, every Restore disabled while it runs, the
  // row current; then the game's own files and the row reads them.
  bool allDisabled = true;
  int currentWhileUp = -1;
  MessageBoxWatcher boxes([&](HWND) {
    for (const BallIdsWindow::Row& row : rows)
      allDisabled = allDisabled && !IsWindowEnabled(row.restore);
    currentWhileUp = window().currentRow();
  });
  ASSERT_TRUE(Click(rows[7].restore));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }, kWorkWait));
  EXPECT_EQ(boxes.texts()[0], kRestoreCompletionMessage);
  EXPECT_TRUE(allDisabled);
  EXPECT_EQ(currentWhileUp, 7);
  ASSERT_TRUE(PumpUntil([&] { return !form.isBusy(); }));
  for (PerIdFile file : kPerIdFiles)
    EXPECT_EQ(ReadFile(data / TargetPath(file, "7")), ReadFile(data / BackupPath(file, "7")));
  EXPECT_EQ(form.ballId().text(), "5") << "the main window's ID stays";
  EXPECT_EQ(TextOf(rows[7].status), "ID 7: the game's own ball");
  EXPECT_EQ(window().currentRow(), 5);
  EXPECT_TRUE(IsWindowEnabled(rows[7].restore));
  ASSERT_TRUE(PumpUntil([&] { return window().pendingThumbnails() == 0; }));
  EXPECT_EQ(middle(7), middle(3)) << "the game's own ball again";
  EXPECT_EQ(TextureOf(data, "7"), ReadFile(data / BackupPath(PerIdFile::Texture, "7")));
}

TEST_F(BallIdsTest, TheSystemMenusEntryOpensIt) {
  // Alt+Space opens the system menu, Up goes round to its last entry, Enter takes it: all in the
  // input queue at once, since the menu's own loop reads them.
  const auto key = [](WORD code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
  };
  std::vector<INPUT> keys = {key(VK_MENU, false),   key(VK_SPACE, false), key(VK_SPACE, true),
                             key(VK_MENU, true),    key(VK_UP, false),    key(VK_UP, true),
                             key(VK_RETURN, false), key(VK_RETURN, true)};
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  ASSERT_TRUE(PumpUntil([&] { return Shown(); })) << "\"Ball IDs...\" opens it";
}

TEST_F(BallIdsTest, ClosingTheProgramWhileThumbnailsAreDecodedEndsIt) {
  // Closed at once after F2: the thumbnails may still be on their way.
  const HWND main = form1().hwnd();
  PressKey(VK_F2);
  ASSERT_TRUE(PumpUntil([&] { return Shown(); }));
  SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(main); }));
  EXPECT_TRUE(QuitSeen()) << "the program ends";
}

}  // namespace
}  // namespace kestrova::testing::win32
