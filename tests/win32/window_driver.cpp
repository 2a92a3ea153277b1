#include "window_driver.h"

#include <commctrl.h>

#include <cstdint>
#include <cstdio>

#include "editable_list.h"
#include "folder_snapshot.h"
#include "form_window.h"
#include "layout.h"
#include "program.h"
#include "test_support.h"
#include "wide_text.h"

namespace kestrova::testing::win32 {

namespace fs = std::filesystem;
using kestrova::win32::Utf8;
using kestrova::win32::Wide;

namespace {

bool quitSeen = false;

// Hands the waiting messages to the program's loop.
void Drain() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quitSeen = true;
      continue;
    }
    kestrova::win32::DispatchProgramMessage(message);
  }
}

void Wait(DWORD milliseconds) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

HWND EditOf(HWND list) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(list, &info) && info.hwndItem ? info.hwndItem : list;
}

}  // namespace

namespace {

constexpr wchar_t kPrivateDesktopVariable[] = L"KESTROVA_PRIVATE_DESKTOP";

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

HANDLE Inheritable(DWORD which) {
  HANDLE copy = nullptr;
  const HANDLE handle = GetStdHandle(which);
  if (handle && handle != INVALID_HANDLE_VALUE)
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
  return copy;
}

}  // namespace

std::optional<int> RerunOnPrivateDesktop(int argc, char** argv) {
  if (!UnderWine() || GetEnvironmentVariableW(kPrivateDesktopVariable, nullptr, 0) > 0)
    return std::nullopt;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--gtest_list_tests")
      return std::nullopt;
  }
  const std::wstring name = L"kestrova-tests-" + std::to_wstring(GetCurrentProcessId());
  const HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  if (!desktop)
    return std::nullopt;
  SetEnvironmentVariableW(kPrivateDesktopVariable, name.c_str());
  std::wstring program(MAX_PATH, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
  std::wstring commandLine = GetCommandLineW();
  std::wstring desktopName = L"WinSta0\\" + name;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.lpDesktop = desktopName.data();
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(STD_INPUT_HANDLE);
  startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
  startup.hStdError = Inheritable(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &started)) {
    std::fprintf(stderr, "cannot run %s again on a desktop of its own: %s\n", Utf8(program).c_str(),
                 kestrova::win32::SystemErrorText(GetLastError()).c_str());
    return 1;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  CloseDesktop(desktop);
  return static_cast<int>(code);
}

void LeavePrivateDesktop() {
  if (GetEnvironmentVariableW(kPrivateDesktopVariable, nullptr, 0) == 0)
    return;
  // Wine's desktop window belongs to an explorer.exe of its own, which a close ends.
  const HWND desktop = GetDesktopWindow();
  DWORD keeper = 0;
  GetWindowThreadProcessId(desktop, &keeper);
  if (keeper == 0 || keeper == GetCurrentProcessId())
    return;
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, keeper);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(desktop, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
  if (process) {
    WaitForSingleObject(process, 3000);
    CloseHandle(process);
  }
}

std::string NoDisplayReason() {
  static const std::string reason = [] {
    wchar_t given[1024];
    const DWORD length = GetEnvironmentVariableW(L"KESTROVA_NO_DISPLAY", given, 1024);
    if (length > 0 && length < 1024)
      return Utf8(given);
    const HWND probe = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!probe)
      return std::string(
          "no window can be created here (under Wine: no X display; ctest gives these tests a "
          "display of their own when Xvfb and openbox are installed)");
    DestroyWindow(probe);
    return std::string();
  }();
  return reason;
}

void Pump(int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    Drain();
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= static_cast<DWORD>(milliseconds))
      break;
    Wait(static_cast<DWORD>(milliseconds) - elapsed);
  }
  Drain();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    Drain();
    if (done())
      return true;
    if (GetTickCount() - start > static_cast<DWORD>(timeoutMs))
      return false;
    Wait(5);
  }
}

bool QuitSeen() {
  return quitSeen;
}

void ForgetQuit() {
  quitSeen = false;
}

namespace {

INPUT KeyInput(WORD key, bool up, WORD unit = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = unit ? unit : static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (unit ? KEYEVENTF_UNICODE : 0);
  return input;
}

// Hands `inputs` to the system's input queue, as the keyboard and the mouse do, and runs the
// program's loop until they, and what they caused, have been taken.
void SendAndTake(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0; }, 30000);
  Drain();
}

}  // namespace

void PressKey(UINT key, bool shift) {
  std::vector<INPUT> inputs;
  if (shift)
    inputs.push_back(KeyInput(VK_SHIFT, false));
  inputs.push_back(KeyInput(static_cast<WORD>(key), false));
  inputs.push_back(KeyInput(static_cast<WORD>(key), true));
  if (shift)
    inputs.push_back(KeyInput(VK_SHIFT, true));
  SendAndTake(std::move(inputs));
}

void Type(std::string_view text) {
  for (wchar_t unit : Wide(text)) {
    const SHORT key = VkKeyScanW(unit);
    if (key == -1 || (HIBYTE(key) & ~1) != 0) {
      // A character that no key of the layout gives alone or with Shift: as an input method
      // hands it on.
      SendAndTake({KeyInput(0, false, unit), KeyInput(0, true, unit)});
      continue;
    }
    PressKey(LOBYTE(key), (HIBYTE(key) & 1) != 0);
  }
}

void Focus(HWND control) {
  SetFocus(control);
  // Tab to a control that holds a text selects the whole text.
  const HWND focused = GetFocus();
  if (SendMessageW(focused, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(focused, EM_SETSEL, 0, -1);
  Pump(10);
}

void Paste(HWND list, std::string_view text) {
  Focus(list);
  const HWND edit = EditOf(list);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(text).c_str()));
  Pump(10);
}

bool Pick(HWND list, std::string_view item) {
  const std::vector<std::string> items = ItemsOf(list);
  int target = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == item) {
      target = static_cast<int>(i);
      break;
    }
  }
  if (target < 0)
    return false;
  Focus(list);
  for (size_t step = 0; step < 2 * items.size() + 2; ++step) {
    const auto current = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    if (current == target && TextOf(list) == item)
      return true;
    PressKey(current == CB_ERR || current < target ? VK_DOWN : VK_UP);
  }
  return false;
}

bool Click(HWND control) {
  RECT bounds{};
  GetWindowRect(control, &bounds);
  const POINT middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  if (!IsWindowVisible(control) || !IsWindowEnabled(control) ||
      !IsWindowEnabled(GetAncestor(control, GA_ROOT)) || WindowFromPoint(middle) != control)
    return false;
  SetCursorPos(middle.x, middle.y);
  std::vector<INPUT> inputs(3);
  for (INPUT& input : inputs)
    input.type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendAndTake(std::move(inputs));
  return true;
}

std::string TextOf(HWND window) {
  return kestrova::win32::WindowTextOf(window);
}

std::vector<std::string> ItemsOf(HWND list) {
  return kestrova::win32::ListItemsOf(list);
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return Utf8(name);
}

RECT RectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

COLORREF PixelAt(HWND window, int x, int y) {
  RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

// ---------------------------------------------------------------------------------------------

MessageBoxWatcher::MessageBoxWatcher(std::function<void(HWND)> whileShown)
    : whileShown_(std::move(whileShown)) {
  const HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
  programThread_ = GetCurrentThreadId();
  thread_ = std::thread([this, desktop] { Watch(desktop); });
}

MessageBoxWatcher::~MessageBoxWatcher() {
  stop_ = true;
  thread_.join();
}

std::vector<SeenBox> MessageBoxWatcher::seen() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

size_t MessageBoxWatcher::count() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return seen_.size();
}

std::vector<std::string> MessageBoxWatcher::texts() const {
  std::vector<std::string> texts;
  for (const SeenBox& box : seen())
    texts.push_back(box.text);
  return texts;
}

namespace {

struct Found {
  std::vector<HWND> windows;
  DWORD process = GetCurrentProcessId();
};

BOOL CALLBACK CollectBoxes(HWND window, LPARAM found) {
  auto* boxes = reinterpret_cast<Found*>(found);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == boxes->process && IsWindowVisible(window) && ClassOf(window) == "#32770")
    boxes->windows.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM found) {
  reinterpret_cast<Found*>(found)->windows.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectProgramWindows(HWND window, LPARAM found) {
  if (kestrova::win32::FormWindow::IsFormWindow(window) && IsWindowVisible(window))
    reinterpret_cast<Found*>(found)->windows.push_back(window);
  return TRUE;
}

SeenBox Read(HWND box, DWORD programThread) {
  SeenBox seen;
  seen.title = TextOf(box);
  const HWND text = GetDlgItem(box, 0xFFFF);  // the static text of every message box
  seen.text = TextOf(text);
  GetWindowRect(text, &seen.textFrame);
  LOGFONTW font{};
  if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)), sizeof font, &font))
    seen.font = Utf8(font.lfFaceName);
  seen.wasActive = GetForegroundWindow() == box;
  GetWindowRect(box, &seen.frame);
  Found children;
  EnumChildWindows(box, CollectChildren, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children.windows) {
    if (!IsWindowVisible(child))
      continue;
    const std::string type = ClassOf(child);
    if (type == "Button") {
      seen.buttons.push_back(TextOf(child));
      GetWindowRect(child, &seen.button);
    }
    if (type == "Static" && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(child, STM_GETICON, 0, 0) != 0)
      seen.icon = true;
  }
  Found program;
  EnumThreadWindows(programThread, CollectProgramWindows, reinterpret_cast<LPARAM>(&program));
  seen.othersDisabled = !program.windows.empty();
  for (HWND window : program.windows)
    seen.othersDisabled = seen.othersDisabled && !IsWindowEnabled(window);
  return seen;
}

}  // namespace

namespace {

// The message box becomes the active window in milliseconds on an idle machine and in seconds on
// a busy one; one that never does is read and closed after this long.
constexpr DWORD kBoxActivationWait = 30000;

}  // namespace

void MessageBoxWatcher::Watch(HDESK desktop) {
  SetThreadDesktop(desktop);
  HWND waitingFor = nullptr;
  DWORD since = 0;
  while (!stop_) {
    Found boxes;
    EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&boxes));
    if (boxes.windows.empty()) {
      waitingFor = nullptr;
      Sleep(10);
      continue;
    }
    const HWND box = boxes.windows.front();
    if (box != waitingFor) {
      waitingFor = box;
      since = GetTickCount();
    }
    // A box that a user reads has become the active window; the bound only ends a hung test.
    if (GetForegroundWindow() != box && GetTickCount() - since < kBoxActivationWait) {
      Sleep(10);
      continue;
    }
    SeenBox seen = Read(box, programThread_);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(seen);
    }
    if (whileShown_)
      whileShown_(box);
    // The user presses OK; the box goes away before the next one is looked for.
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    const DWORD pressed = GetTickCount();
    while (IsWindow(box) && IsWindowVisible(box) && GetTickCount() - pressed < 30000)
      Sleep(10);
    waitingFor = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------

Snapshot FolderSnapshot(const fs::path& folder) {
  return TakeSnapshot(folder, Listing::Files, {kestrova::LockFile()});
}

void WriteBitmap(const fs::path& path, COLORREF colour, int width, int height) {
  const int stride = (width * 3 + 3) / 4 * 4;
  const auto pixels = static_cast<uint32_t>(stride * height);
  std::string file;
  const auto put16 = [&file](uint16_t value) {
    file += static_cast<char>(value & 0xff);
    file += static_cast<char>(value >> 8);
  };
  const auto put32 = [&file](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      file += static_cast<char>((value >> shift) & 0xff);
  };
  file += "BM";
  put32(54 + pixels);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<uint32_t>(width));
  put32(static_cast<uint32_t>(height));
  put16(1);
  put16(24);
  put32(0);
  put32(pixels);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  std::string row(static_cast<size_t>(stride), '\0');
  for (int x = 0; x < width; ++x) {
    row[static_cast<size_t>(x * 3)] = static_cast<char>(GetBValue(colour));
    row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(colour));
    row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(colour));
  }
  for (int y = 0; y < height; ++y)
    file += row;
  kestrova::testing::WriteFile(path, file);
}

}  // namespace kestrova::testing::win32
