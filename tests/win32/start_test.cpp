// kestrova.exe started as a user starts it: a process of its own on this test's desktop, its
// windows found among the desktop's windows and read and closed as a user would. `--data-dir
// DIR` works on DIR, a command line that the program does not take ends with its sentence on the
// standard error that it was given (in a box when it has none) and 2, and in a folder without game
// data the folder picker comes first: cancelled, the program ends with 0; a folder picked in it is
// the one the program works on.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data_folder.h"
#include "demo_data_folder.h"
#include "game_look.h"
#include "runner.h"
#include "scoped_env.h"
#include "start_folder.h"
#include "test_support.h"
#include "text.h"
#include "texts.h"
#include "wide_text.h"
#include "window_driver.h"

namespace kestrova::testing::win32 {
namespace {

namespace fs = std::filesystem;
using kestrova::win32::Utf8;
using kestrova::win32::Wide;

constexpr auto kWait = std::chrono::seconds(60);

// The text of a window of another process, which the window gives itself (WM_GETTEXT).
std::string TextOfWindow(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &copied))
    return {};
  text.resize(copied);
  return Utf8(text);
}

// The shown top-level windows of other processes on this desktop that `wanted` picks.
std::vector<HWND> OthersWindows(const std::function<bool(HWND)>& wanted) {
  struct Search {
    const std::function<bool(HWND)>* wanted;
    std::vector<HWND> found;
  } search{&wanted, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId() && IsWindowVisible(window) &&
            (*search->wanted)(window))
          search->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The child window of `parent` whose class is `type` and whose text `wanted` takes.
HWND ChildOf(HWND parent, const std::wstring& type,
             const std::function<bool(const std::string&)>& wanted) {
  struct Search {
    const std::wstring* type;
    const std::function<bool(const std::string&)>* wanted;
    HWND found = nullptr;
  } search{&type, &wanted};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, search->type->c_str()) == 0 && (*search->wanted)(TextOfWindow(child))) {
          search->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// What a program wrote in the C runtime's text mode, read back as text.
std::string TextOfFile(const fs::path& file) {
  std::string text = ReadFile(file);
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      lines += text[i];
  }
  return lines;
}

// The name of this thread's desktop, "WinSta0\\..." as CreateProcess takes it. Under Wine a
// program started without one would land on the server's default desktop, which need have no
// display, not on the desktop of its own that these tests run on.
std::wstring ThisDesktop() {
  wchar_t name[256] = {};
  DWORD needed = 0;
  if (!GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name,
                                 sizeof name, &needed))
    return {};
  return std::wstring(L"WinSta0\\") + name;
}

// kestrova.exe as a process on this desktop, its standard output and error going to files; its
// windows are those of other processes (nothing else here shows any). Should it still run at the
// end of its scope, it is ended.
class Program {
 public:
  // `exe` is the program's file: kestrova.exe as built unless given. Without `streams` it has no
  // standard output or error and no console: as when a user starts it from Explorer.
  Program(const std::vector<std::string>& arguments, const fs::path& folder,
          const std::string& exe = KESTROVA_WINDOW_PROGRAM, bool streams = true) {
    const std::wstring commandLine = PathFromUtf8(CommandLineOf({exe, arguments})).wstring();
    std::wstring line = commandLine;
    std::wstring desktop = ThisDesktop();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto open = [&](const fs::path& path) {
      return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE out = open(capture_ / "out");
    const HANDLE err = open(capture_ / "err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop.empty() ? nullptr : desktop.data();
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = streams ? out : nullptr;
    startup.hStdError = streams ? err : nullptr;
    PROCESS_INFORMATION started{};
    const std::wstring program = PathFromUtf8(exe).wstring();
    const std::wstring where = fs::absolute(folder).wstring();
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                       streams ? 0 : DETACHED_PROCESS, nullptr, where.c_str(), &startup,
                       &started)) {
      process_ = started.hProcess;
      CloseHandle(started.hThread);
    } else {
      ADD_FAILURE() << "cannot start " << KESTROVA_WINDOW_PROGRAM << ": "
                    << kestrova::win32::SystemErrorText(GetLastError());
    }
    for (const HANDLE handle : {out, err}) {
      if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    }
  }
  ~Program() {
    if (process_) {
      if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 10000);
      }
      CloseHandle(process_);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// The first shown window titled `title`, once there is one; null when none comes while the
  /// program runs.
  HWND WaitForWindow(std::string_view title) {
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (Running() && std::chrono::steady_clock::now() < until) {
      const std::vector<HWND> found =
          OthersWindows([&](HWND window) { return TextOfWindow(window) == title; });
      if (!found.empty())
        return found.front();
      Sleep(100);
    }
    return nullptr;
  }

  /// True once the program has ended.
  bool Ended() {
    return process_ &&
           WaitForSingleObject(process_, static_cast<DWORD>(kWait.count() * 1000)) == WAIT_OBJECT_0;
  }
  /// Its exit code, once it has ended.
  int exitCode() const {
    DWORD code = 0;
    return process_ && GetExitCodeProcess(process_, &code) ? static_cast<int>(code) : -1;
  }
  std::string out() const { return TextOfFile(capture_ / "out"); }
  std::string err() const { return TextOfFile(capture_ / "err"); }

  /// How it ended, for a failure's message.
  std::string Ending() const {
    if (Running())
      return "it still runs";
    return "it ended with " + std::to_string(exitCode()) + ": " + err();
  }

 private:
  bool Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

  TempFolder capture_;
  HANDLE process_ = nullptr;
};

// A data folder with the Windows stand-ins and the demo's balls, less the archive tool: the
// main window's status line then names it, and it alone.
void LayOutDataFolder(const fs::path& folder) {
  ASSERT_NO_FATAL_FAILURE(testing::LayOutDemo(folder));
  fs::remove(folder / "fifaFS.exe");
}

const std::string kLacksTheArchiveTool = NotReadyForImportSentence({"fifaFS.exe"});

// The main window shows what its data folder lacks (after `opened`, the sentence of a folder
// found and opened unasked, when given); then it is closed, and the program ends with 0.
void ExpectMainWindowOnDataFolderThenClose(Program& program, const std::string& opened = {}) {
  const HWND window = program.WaitForWindow(window::MainWindowCaption());
  ASSERT_NE(window, nullptr) << "the main window did not come: " << program.Ending();
  HWND status = nullptr;
  const std::string expected =
      opened.empty() ? kLacksTheArchiveTool : opened + " " + kLacksTheArchiveTool;
  const auto until = std::chrono::steady_clock::now() + kWait;
  while (!status && std::chrono::steady_clock::now() < until) {
    status = ChildOf(window, L"Static",
                     [&expected](const std::string& text) { return text == expected; });
    Sleep(100);
  }
  EXPECT_NE(status, nullptr) << "the status line does not name the data folder's one lack";
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.Ended()) << "the program did not end when its window was closed";
  EXPECT_EQ(program.exitCode(), 0);
}

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string reason = NoDisplayReason();
    if (!reason.empty())
      GTEST_SKIP() << reason;
  }
};

TEST_F(StartTest, TheDataFolderGivenIsTheOneItWorksOn) {
  // Started elsewhere, in a folder without game data, with a relative folder.
  TempFolder root;
  ASSERT_NO_FATAL_FAILURE(LayOutDataFolder(root / "FIFA 2005"));
  Program program({"--data-dir", "FIFA 2005"}, root.path());
  ExpectMainWindowOnDataFolderThenClose(program);
}

TEST_F(StartTest, ACommandLineThatIsNotTakenEndsWithItsSentence) {
  TempFolder root;
  const fs::path missing = root / "FIFA 2005";
  const std::string usage(window::StartUsage());
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string box;
  } cases[] = {
      {{"--bogus"}, 2, window::UnknownArgumentText("--bogus")},
      {{"--data-dir"}, 2, window::DataDirProblemText(DataDirWord::NoFolder)},
      {{"--data-dir", Utf8FromPath(missing)},
       2,
       window::FolderProblemText({FolderProblem::What::Missing, missing})},
      {{"--help"}, 0, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    {
      // Started from a console or a script: the text goes there, and no box comes.
      Program program(c.arguments, root.path());
      ASSERT_TRUE(program.Ended()) << "the program did not end by itself";
      EXPECT_EQ(program.exitCode(), c.exitCode);
      if (c.exitCode == 0) {
        EXPECT_EQ(program.out(), usage);
        EXPECT_EQ(program.err(), "");
      } else {
        EXPECT_EQ(program.out(), "");
        EXPECT_EQ(program.err(), c.box + "\n" + usage);
      }
    }
    // Started without either: the box.
    Program program(c.arguments, root.path(), KESTROVA_WINDOW_PROGRAM, false);
    const HWND box = program.WaitForWindow(window::kApplicationTitle);
    ASSERT_NE(box, nullptr) << "no message box came: " << program.Ending();
    // The box's text is its static control 0xFFFF.
    EXPECT_EQ(TextOfWindow(GetDlgItem(box, 0xFFFF)), c.box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.Ended()) << "the program did not end when its box was closed";
    EXPECT_EQ(program.exitCode(), c.exitCode);
  }
}

TEST_F(StartTest, ThePickerComesInAFolderWithoutGameData) {
  for (const bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "a folder picked" : "cancelled");
    TempFolder home;
    WriteFile(home / "notes.txt", "not a game file\n");
    TempFolder data;
    ASSERT_NO_FATAL_FAILURE(LayOutDataFolder(data.path()));
    Program program({}, home.path());
    // The chooser takes its title once the look has ended, here finding nothing.
    const HWND chooser = program.WaitForWindow(window::ChooserTitle());
    ASSERT_NE(chooser, nullptr) << "the folder chooser did not come: " << program.Ending();
    if (!pick) {
      PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
      ASSERT_TRUE(program.Ended()) << "the program did not end when the chooser was cancelled";
      EXPECT_EQ(program.exitCode(), 0);
      EXPECT_EQ(program.out() + program.err(), "");
      continue;
    }
    const HWND other = ChildOf(chooser, L"Button", [](const std::string& text) {
      return text == window::OtherFolderCaption();
    });
    ASSERT_NE(other, nullptr) << "the chooser has no button " << window::OtherFolderCaption();
    PostMessageW(other, BM_CLICK, 0, 0);
    const HWND picker = program.WaitForWindow(window::OtherFolderTitle());
    ASSERT_NE(picker, nullptr) << "the folder picker did not come: " << program.Ending();
    // The folder typed into its name field, then Open.
    const HWND name = ChildOf(picker, L"Edit", [](const std::string&) { return true; });
    ASSERT_NE(name, nullptr) << "the picker has no name field";
    const std::wstring folder = data.path().wstring();
    SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageW(picker, WM_COMMAND, IDOK, 0);
    ExpectMainWindowOnDataFolderThenClose(program);
  }
}

// The program lying in a data folder, started elsewhere: the look finds its own folder alone and
// opens it without asking; with a default install folder beside it the chooser offers both.
TEST_F(StartTest, FoldersFoundAreOpenedAloneOrOffered) {
  for (const bool several : {false, true}) {
    SCOPED_TRACE(several ? "two found" : "one found");
    TempFolder home;
    TempFolder data;
    TempFolder programFiles;
    ASSERT_NO_FATAL_FAILURE(LayOutDataFolder(data.path()));
    const fs::path exe = data / "kestrova.exe";
    fs::copy_file(KESTROVA_WINDOW_PROGRAM, exe);
    const fs::path install = programFiles / "EA SPORTS" / "FIFA 2005";
    if (several) {
      ASSERT_NO_FATAL_FAILURE(LayOutDataFolder(install));
    }
    const ScopedEnv programFiles86("ProgramFiles(x86)", Utf8FromPath(programFiles.path()));
    const ScopedEnv programFiles64("ProgramFiles", Utf8FromPath(programFiles.path()));
    const ScopedEnv programW6432("ProgramW6432", Utf8FromPath(programFiles.path()));
    const ScopedEnv local("LOCALAPPDATA", Utf8FromPath(home / "Local"));
    Program program({}, home.path(), Utf8FromPath(exe));
    if (!several) {
      const FoundFolder found{fs::absolute(data.path()).lexically_normal(), "program folder"};
      ExpectMainWindowOnDataFolderThenClose(program, window::OpenedFoundFolderText(found));
      continue;
    }
    const HWND chooser = program.WaitForWindow(window::ChooserTitle());
    ASSERT_NE(chooser, nullptr) << "the folder chooser did not come: " << program.Ending();
    // The first folder found, the default install folder, is picked; Open opens it.
    PostMessageW(chooser, WM_COMMAND, IDOK, 0);
    ExpectMainWindowOnDataFolderThenClose(program);
  }
}

}  // namespace
}  // namespace kestrova::testing::win32
