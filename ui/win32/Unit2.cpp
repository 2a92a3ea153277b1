#include "Unit2.h"

#include <shellapi.h>

#include "bitmap.h"
#include "com.h"
#include "forms.h"
#include "message_box.h"
#include "picture.h"
#include "resource_ids.h"
#include "texts.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

// Brings the window forward once the click or key that showed it has been handled: a click on
// the main window activates the main window first, and its activation can arrive after the one
// that Show() asked for.
constexpr UINT kComeForward = WM_APP + 2;

}  // namespace

TForm2::TForm2(HWND owner) {
  CreateForm(window::AboutForm(), L"TForm2", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
             COLOR_BTNFACE, owner);
  Image1 = Control("Image1");
  Memo1 = Control("Memo1");
  Button2 = Control("Button2");
  Button1 = Control("Button1");
  Button3 = Control("Button3");
}

std::wstring TForm2::CreditsText() {
  const std::wstring text = Wide(ResourceBytes(IDR_CREDITS));
  std::wstring lines;
  lines.reserve(text.size() + text.size() / 16);
  for (wchar_t c : text) {
    if (c == L'\r')
      continue;
    if (c == L'\n')
      lines += L'\r';
    lines += c;
  }
  if (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, L"\r\n") == 0)
    lines.resize(lines.size() - 2);
  return lines;
}

void TForm2::Show() {
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  BringWindowToTop(hwnd());
  SetForegroundWindow(hwnd());
  PostMessageW(hwnd(), kComeForward, 0, 0);
}

void TForm2::Button2Click() {
  ShowWindow(hwnd(), SW_HIDE);
}

void TForm2::Button1Click() {
  UseCom();
  const auto started = reinterpret_cast<INT_PTR>(ShellExecuteW(
      hwnd(), L"open", Wide(window::kWebAddress).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (started <= 32)
    ShowMessage(hwnd(), window::WebSiteNotOpenedMessage());
}

void TForm2::Button3Click() {
  UseCom();
  const auto started = reinterpret_cast<INT_PTR>(ShellExecuteW(
      hwnd(), L"open", Wide(window::MailLink()).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (started <= 32)
    ShowMessage(hwnd(), window::MailNotStartedMessage());
}

void TForm2::Command(HWND control, int notification) {
  if (notification != BN_CLICKED)
    return;
  if (control == Button2)
    Button2Click();
  else if (control == Button1)
    Button1Click();
  else if (control == Button3)
    Button3Click();
}

LRESULT TForm2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      // The logo and the credits are loaded when the window is first shown, not at start-up,
      // where the window is created hidden and the main window should come up without them.
      if (wParam && !filled_) {
        filled_ = true;
        SetPicture(Image1, LoadResourcePicture(IDR_LOGO));
        SetWindowTextW(Memo1, CreditsText().c_str());
      }
      break;
    case kComeForward:
      if (IsWindowVisible(hwnd()) && GetForegroundWindow() != hwnd() &&
          GetForegroundWindow() == GetWindow(hwnd(), GW_OWNER))
        SetForegroundWindow(hwnd());
      return 0;
    case WM_COMMAND:
      // Escape, which IsDialogMessage hands on as the command IDCANCEL.
      if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
        Button2Click();
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing only hides the window; it goes with the main window.
      ShowWindow(hwnd(), SW_HIDE);
      return 0;
    default:
      break;
  }
  return FormWindow::WindowProc(message, wParam, lParam);
}

}  // namespace kestrova::win32
