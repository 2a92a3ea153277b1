#include "program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "ball_ids_window.h"
#include "com.h"
#include "command_line.h"
#include "folder_chooser.h"
#include "game_look.h"
#include "main_window.h"
#include "message_box.h"
#include "start_folder.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

namespace fs = std::filesystem;

// A COM object, released at the end of its scope.
template <typename Interface>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (object_)
      object_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  Interface* operator->() const { return object_; }
  Interface** put() { return &object_; }
  Interface* get() const { return object_; }

 private:
  Interface* object_ = nullptr;
};

// True when `commandLine` holds more than the program's name, which comes first: in quotes, or
// up to the first space or tab. Without arguments the shell's splitter is not needed (nor loaded).
bool HasArguments(const wchar_t* commandLine) {
  const wchar_t* at = commandLine;
  if (*at == L'"') {
    ++at;
    while (*at && *at != L'"')
      ++at;
    if (*at)
      ++at;
  } else {
    while (*at && *at != L' ' && *at != L'\t')
      ++at;
  }
  while (*at == L' ' || *at == L'\t')
    ++at;
  return *at != 0;
}

std::wstring CurrentFolder() {
  std::error_code error;
  return fs::current_path(error).wstring();
}

std::string PickerFailure(HRESULT result) {
  return "kestrova: the folder picker could not be shown: " +
         SystemErrorText(static_cast<DWORD>(result)) + ".";
}

// The folder picker of Windows Vista and later, on the current folder; nothing when it cannot be
// created.
std::optional<window::ChosenFolder> PickWithFileDialog() {
  Com<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(dialog.put()))))
    return std::nullopt;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(Wide(window::OtherFolderTitle()).c_str());
  Com<IShellItem> here;
  if (SUCCEEDED(
          SHCreateItemFromParsingName(CurrentFolder().c_str(), nullptr, IID_PPV_ARGS(here.put()))))
    dialog->SetFolder(here.get());

  window::ChosenFolder chosen;
  const HRESULT shown = dialog->Show(nullptr);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
    return chosen;
  Com<IShellItem> item;
  HRESULT result = FAILED(shown) ? shown : dialog->GetResult(item.put());
  PWSTR path = nullptr;
  if (SUCCEEDED(result))
    result = item->GetDisplayName(SIGDN_FILESYSPATH, &path);
  if (FAILED(result)) {
    chosen.failure = PickerFailure(result);
    return chosen;
  }
  chosen.folder = fs::path(path);
  CoTaskMemFree(path);
  return chosen;
}

int CALLBACK OpenOnCurrentFolder(HWND window, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED)
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, folder);
  return 0;
}

// The older folder browser, where the picker cannot be created.
window::ChosenFolder PickWithFolderBrowser() {
  const std::wstring title = Wide(window::OtherFolderTitle());
  const std::wstring current = CurrentFolder();
  BROWSEINFOW browse{};
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = OpenOnCurrentFolder;
  browse.lParam = reinterpret_cast<LPARAM>(current.c_str());
  window::ChosenFolder chosen;
  PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&browse);
  if (!list)
    return chosen;
  wchar_t path[MAX_PATH] = {};
  if (SHGetPathFromIDListW(list, path))
    chosen.folder = fs::path(path);
  else
    chosen.failure = "kestrova: the folder chosen is not a folder of the file system.";
  CoTaskMemFree(list);
  return chosen;
}

window::ChosenFolder PickOtherFolder() {
  UseCom();
  if (std::optional<window::ChosenFolder> chosen = PickWithFileDialog())
    return *chosen;
  return PickWithFolderBrowser();
}

// The chooser of the start, which looks for the game first (folder_chooser.h).
window::ChosenFolder ChooseDataFolder() {
  return ChooseWithLook(PickOtherFolder);
}

// The main window's first status line, when the chooser opened a folder found without asking.
std::string& StartNote() {
  static std::string note;
  return note;
}

}  // namespace

void SetUpProgram() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
}

std::optional<int> SettleDataFolder(const wchar_t* commandLine, std::filesystem::path* dataFolder) {
  window::StartOutcome start;
  int count = 0;
  wchar_t** words = HasArguments(commandLine) ? CommandLineToArgvW(commandLine, &count) : nullptr;
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) {
    std::optional<std::string> argument = StrictUtf8(words[i]);
    if (!argument) {
      start.exitCode = window::kStartUsageError;
      start.text = window::NotUnicodeArgument(static_cast<size_t>(i));
      break;
    }
    arguments.push_back(std::move(*argument));
  }
  if (words)
    LocalFree(words);
  if (start.text.empty())
    start = window::StartInDataFolder(arguments, ChooseDataFolder);
  if (start.openWindows) {
    *dataFolder = start.dataFolder;
    StartNote() = start.statusLine;
    return std::nullopt;
  }

  // Started from a console or a script, the program writes there; the box is for the user who
  // started it without one (from Explorer).
  const std::optional<window::EndText> end = window::EndTextOf(start);
  if (end && !window::WriteToStandardStream(end->stream, end->lines)) {
    if (start.isUsage)
      ShowMessage(nullptr, start.text);
    else
      ShowErrorBox(nullptr, start.text);
  }
  return start.exitCode;
}

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows CreateProgramWindows(const std::filesystem::path& dataFolder) {
  ProgramWindows windows;
  windows.form1 = std::make_unique<TForm1>(dataFolder);
  windows.form2 = std::make_unique<TForm2>(windows.form1->hwnd());
  windows.form1->setAboutWindow(windows.form2.get());
  if (!StartNote().empty())
    windows.form1->showStartNote(StartNote());
  return windows;
}

std::optional<window::Finish> FinishUnfinishedWork(const std::filesystem::path& dataFolder) {
  return window::RecoverAtStartUp(dataFolder);
}

void ShowUnfinishedWorkFailure(HWND window, const window::Finish& failed) {
  ShowMessage(window, failed.message, failed.details);
}

std::optional<int> StartProgram(const wchar_t* commandLine, StartedProgram* started) {
  SetUpProgram();
  std::filesystem::path dataFolder;
  if (const std::optional<int> end = SettleDataFolder(commandLine, &dataFolder))
    return end;
  started->unfinished = FinishUnfinishedWork(dataFolder);
  started->windows = CreateProgramWindows(dataFolder);
  if (!started->windows.form1->hwnd())
    return 1;
  started->windows.form1->Show();
  return std::nullopt;
}

void DispatchProgramMessage(MSG& message) {
  if (HandleBallIdsKey(message))
    return;
  const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && FormWindow::IsFormWindow(root) && IsDialogMessageW(root, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1)
      return 1;
    DispatchProgramMessage(message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace kestrova::win32
