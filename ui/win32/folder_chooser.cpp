/*
 * Runs a small window with its own message loop until a folder is settled on, by the user or by a
 * search for the game. ChooseWithLook builds the window and starts a window::GameLook, whose
 * callback stores the result and posts kLooked; Chooser::Looked then takes it up on the window
 * thread. Handlers end the loop by setting `done`, and `chosen` is what the caller gets. The
 * Chooser is a local of ChooseWithLook, so the look has to end and the window be destroyed before
 * that function returns.
 */
#include "folder_chooser.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "forms.h"
#include "game_look.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

constexpr wchar_t kClassName[] = L"KestrovaFolderChooser";
constexpr UINT kLooked = WM_APP + 40;  // the look has ended: its result waits in `look`
constexpr int kSentence = 100;
constexpr int kList = 101;
constexpr int kOther = 102;
constexpr int kWidth = 580;
constexpr int kHeight = 230;

// `mutex` guards `look` alone; the other members are used on the window thread. After a cancel
// `chosen` is still as it was constructed.
struct Chooser {
  HWND window = nullptr;
  HWND sentence = nullptr;
  HWND list = nullptr;
  HWND open = nullptr;
  HWND other = nullptr;
  HFONT font = nullptr;
  std::function<window::ChosenFolder()> pickOther;
  std::mutex mutex;
  std::optional<DataFolderLook> look;  // handed over by the look's thread
  std::vector<FoundFolder> offered;
  window::ChosenFolder chosen;
  // True while `pickOther` runs. kLooked can arrive in that time, if the picker pumps messages.
  bool choosingOther = false;
  bool done = false;

  void Looked() {
    std::optional<DataFolderLook> found;
    {
      // The lock covers only the swap, not the window calls that follow. The swap also empties
      // `look`, so a second kLooked would find nothing and return.
      const std::lock_guard<std::mutex> lock(mutex);
      found.swap(look);
    }
    if (!found)
      return;
    // While the system's picker is up the user has taken the choice: a folder found is offered.
    const window::ChooserAfterLook after = window::AfterLook(*found, choosingOther);
    SetWindowTextW(window, Wide(window::ChooserTitle()).c_str());
    if (after.openAtOnce) {
      chosen.folder = after.openAtOnce->folder;
      chosen.statusLine = window::OpenedFoundFolderText(*after.openAtOnce);
      done = true;
      return;
    }
    // The list box is not sorted, so row n of the list is offered[n]; OpenPicked relies on that.
    offered = after.offered;
    SetWindowTextW(sentence, Wide(after.sentence).c_str());
    for (const FoundFolder& folder : offered)
      SendMessageW(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Wide(window::ChooserItemText(folder)).c_str()));
    ShowWindow(list, offered.empty() ? SW_HIDE : SW_SHOW);
    if (!offered.empty()) {
      SendMessageW(list, LB_SETCURSEL, 0, 0);
      EnableWindow(open, TRUE);
      // While the system's picker is up, the focus is not pulled away from it.
      if (!choosingOther)
        SetFocus(list);
    }
  }

  void OpenPicked() {
    const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // LB_ERR means that no row is selected, as when nothing has been offered yet; the chooser then
    // stays open.
    if (row == LB_ERR || static_cast<size_t>(row) >= offered.size())
      return;
    chosen.folder = offered[static_cast<size_t>(row)].folder;
    done = true;
  }

  // Disables the chooser while the picker is up, as a modal dialog does with its owner, and
  // enables it again before bringing it forward. A picker that ends with neither a folder nor a
  // failure leaves the chooser open for another try.
  void ChooseOther() {
    choosingOther = true;
    EnableWindow(window, FALSE);
    window::ChosenFolder picked = pickOther();
    EnableWindow(window, TRUE);
    SetForegroundWindow(window);
    choosingOther = false;
    if (picked.folder || !picked.failure.empty()) {
      chosen = std::move(picked);
      done = true;
    }
  }
};

LRESULT CALLBACK ChooserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for messages that come before WM_NCCREATE, which go to the default procedure.
  auto* chooser = reinterpret_cast<Chooser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (chooser == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case kLooked:
      chooser->Looked();
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // A click on Open arrives here as well. The focus is then on Open itself, so the last
        // branch takes the selected row.
        case IDOK: {
          // Enter: the focused button, as in a dialog; else the folder picked in the list.
          const HWND focus = GetFocus();
          if (focus == chooser->other)
            chooser->ChooseOther();
          else if (focus != nullptr && GetDlgCtrlID(focus) == IDCANCEL)
            chooser->done = true;
          else
            chooser->OpenPicked();
          return 0;
        }
        case kOther:
          chooser->ChooseOther();
          return 0;
        // Escape comes here too, sent by IsDialogMessage.
        case IDCANCEL:
          chooser->done = true;
          return 0;
        case kList:
          if (HIWORD(wParam) == LBN_DBLCLK)
            chooser->OpenPicked();
          return 0;
        default:
          break;
      }
      break;
    // The window is not destroyed here: the look may still be running and posts to this handle.
    // ChooseWithLook destroys it once the look has ended.
    case WM_CLOSE:
      chooser->done = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND Control(Chooser& chooser, const wchar_t* type, const std::string& text, DWORD style, int id,
             RECT bounds) {
  // Making a std::wstring compares the class names by their characters, not by their addresses.
  const HWND control = CreateWindowExW(
      type == std::wstring(L"LISTBOX") ? WS_EX_CLIENTEDGE : 0, type, Wide(text).c_str(),
      WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top, bounds.right - bounds.left,
      bounds.bottom - bounds.top, chooser.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chooser.font), TRUE);
  return control;
}

}  // namespace

// If the window class or the window cannot be made, the system's picker is shown directly, so the
// user can still choose.
window::ChosenFolder ChooseWithLook(const std::function<window::ChosenFolder()>& pickOther) {
  // A window class is registered once per process; later calls reuse this result, a failure
  // included.
  static const bool registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = ChooserProcedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type) != 0;
  }();
  if (!registered)
    return pickOther();

  Chooser chooser;
  chooser.pickOther = pickOther;
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Sizes are written for 96 dpi. At 144 dpi the width of 580 becomes 870 and a margin of 12
  // becomes 18.
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  // The negative height asks for the height of the characters, not of the whole line cell.
  chooser.font =
      CreateFontW(-scaled(window::kFormFontPixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_SWISS, Wide(window::kFormFontFamily).c_str());
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // kWidth and kHeight are the client area. AdjustWindowRectEx moves the edges outwards, left and
  // top below zero, so the outer size is the difference of the edges.
  RECT frame{0, 0, scaled(kWidth), scaled(kHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Centred in the work area, which leaves out the taskbar: in one from 0 to 1920, a window 600
  // wide starts at 660. The Chooser's address reaches ChooserProcedure through the last argument.
  chooser.window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW,
                                   kClassName, Wide(window::LookingTitle()).c_str(), style,
                                   work.left + (work.right - work.left - width) / 2,
                                   work.top + (work.bottom - work.top - height) / 2, width, height,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), &chooser);
  if (!chooser.window) {
    DeleteObject(chooser.font);
    return pickOther();
  }
  const int margin = scaled(12);
  // At 96 dpi the inner width is 580 - 24 = 556 and the buttons start at 230 - 12 - 26 = 192,
  // which leaves the list 62 to 182.
  const int inner = scaled(kWidth) - 2 * margin;
  const int buttonWidth = scaled(110);
  const int buttonHeight = scaled(26);
  const int buttonsTop = scaled(kHeight) - margin - buttonHeight;
  chooser.sentence =
      Control(chooser, L"STATIC", std::string(window::LookingForTheGameText()), SS_LEFT, kSentence,
              {margin, margin, margin + inner, margin + scaled(44)});
  chooser.list = Control(chooser, L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, kList,
                         {margin, margin + scaled(50), margin + inner, buttonsTop - scaled(10)});
  // Control makes everything visible; the list stays hidden until Looked has folders to put in it.
  ShowWindow(chooser.list, SW_HIDE);
  // The buttons are placed from the right edge with gaps of 8. At 96 dpi that edge is 568: Cancel
  // takes 458 to 568, the other-folder button 340 to 450 and Open 222 to 332.
  const int right = margin + inner;
  chooser.open = Control(chooser, L"BUTTON", "Open", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                         {right - 3 * buttonWidth - 2 * scaled(8), buttonsTop,
                          right - 2 * buttonWidth - 2 * scaled(8), buttonsTop + buttonHeight});
  EnableWindow(chooser.open, FALSE);
  chooser.other = Control(chooser, L"BUTTON", std::string(window::OtherFolderCaption()),
                          WS_TABSTOP | BS_PUSHBUTTON, kOther,
                          {right - 2 * buttonWidth - scaled(8), buttonsTop,
                           right - buttonWidth - scaled(8), buttonsTop + buttonHeight});
  Control(chooser, L"BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
          {right - buttonWidth, buttonsTop, right, buttonsTop + buttonHeight});
  ShowWindow(chooser.window, SW_SHOW);
  SetForegroundWindow(chooser.window);
  // Open is disabled and the list hidden at this point, so the focus starts on the button that is
  // useful at once.
  SetFocus(chooser.other);

  {
    // The callback gets its own copy of the handle, so it reads no member of `chooser` outside the
    // lock except the mutex itself.
    const HWND window = chooser.window;
    const window::GameLook look(LookInputsOfThisProcess(),
                                [&chooser, window](DataFolderLook found) {
                                  {
                                    const std::lock_guard<std::mutex> lock(chooser.mutex);
                                    chooser.look = std::move(found);
                                  }
                                  // Posted after the result is stored, so Looked finds it.
                                  // PostMessageW does not wait for the window thread.
                                  PostMessageW(window, kLooked, 0, 0);
                                });
    MSG message;
    // `done` is tested after each message, since the handlers that set it run inside the dispatch
    // below.
    while (!chooser.done) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0) {
        // This loop has swallowed WM_QUIT, so it is posted again for the program's outer message
        // loop.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      if (got < 0)
        break;
      // Gives the plain window a dialog's Tab, Enter and Escape handling; messages taken here must
      // not be dispatched again.
      if (!IsDialogMessageW(chooser.window, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }  // the look has ended here, before its window goes
  DestroyWindow(chooser.window);
  DeleteObject(chooser.font);
  return chooser.chosen;
}

}  // namespace kestrova::win32
