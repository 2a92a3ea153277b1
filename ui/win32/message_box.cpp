#include "message_box.h"

#include <string>
#include <vector>

#include "placement.h"
#include "placement_maths.h"
#include "texts.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

// The visible windows of this thread that take input, other than `owner` (which the box
// disables itself), are disabled while a box is up, as for a box that belongs to the whole
// program.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), &OtherWindowsDisabled::Visit,
                      reinterpret_cast<LPARAM>(this));
    for (HWND window : disabled_)
      EnableWindow(window, FALSE);
  }
  ~OtherWindowsDisabled() {
    for (HWND window : disabled_) {
      if (IsWindow(window))
        EnableWindow(window, TRUE);
    }
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    auto* disabler = reinterpret_cast<OtherWindowsDisabled*>(self);
    if (window != disabler->owner_ && IsWindowVisible(window) && IsWindowEnabled(window))
      disabler->disabled_.push_back(window);
    return TRUE;
  }

  HWND owner_;
  std::vector<HWND> disabled_;
};

int TitleWidth(HWND box, const std::wstring& title, int dpi) {
  // Window managers draw titles in a bold face, often larger than the system's caption font
  // (under Wine the window manager draws the box's title bar).
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW face = metrics.lfCaptionFont;
  face.lfWeight = FW_BOLD;
  face.lfHeight = face.lfHeight ? MulDiv(face.lfHeight, 3, 2) : -MulDiv(13, dpi, 96);
  const HFONT font = CreateFontIndirectW(&face);
  const HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  DeleteObject(font);
  return extent.cx;
}

BOOL CALLBACK CollectButton(HWND child, LPARAM buttons) {
  wchar_t type[16];
  if (GetClassNameW(child, type, 16) && lstrcmpiW(type, L"Button") == 0 &&
      (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
    reinterpret_cast<std::vector<HWND>*>(buttons)->push_back(child);
  return TRUE;
}

// Moves the box's row of buttons to the middle of its client area.
void CentreButtons(HWND box) {
  std::vector<HWND> buttons;
  EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
  RECT row{};
  for (HWND button : buttons) {
    RECT place{};
    GetWindowRect(button, &place);
    UnionRect(&row, &row, &place);
  }
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&row), 2);
  RECT client{};
  GetClientRect(box, &client);
  const int shift = (client.right - (row.right - row.left)) / 2 - row.left;
  for (HWND button : buttons) {
    RECT place{};
    GetWindowRect(button, &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(button, nullptr, place.left + shift, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Makes the box wide enough for its whole title (forms::MessageBoxWidth), its buttons in the
// middle, and centres it again.
void Widen(HWND box) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT frame{};
  GetWindowRect(box, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int title = TitleWidth(box, Wide(forms::kApplicationTitle), dpi);
  const int wanted =
      MulDiv(forms::MessageBoxWidth(MulDiv(width, 96, dpi), MulDiv(title, 96, dpi)), dpi, 96);
  if (wanted <= width)
    return;
  const POINT place = CentredFramePosition({wanted, height}, box);
  SetWindowPos(box, nullptr, place.x, place.y, wanted, height, SWP_NOZORDER | SWP_NOACTIVATE);
  CentreButtons(box);
}

// Widens the box once it has laid itself out, before it shows.
LRESULT CALLBACK WidenWhenLaidOut(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_INITDIALOG) {
    wchar_t type[16];
    if (GetClassNameW(call->hwnd, type, 16) && lstrcmpW(type, L"#32770") == 0)
      Widen(call->hwnd);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Show(HWND owner, const std::string& text, UINT icon) {
  const OtherWindowsDisabled others(owner);
  const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, WidenWhenLaidOut, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, Wide(text).c_str(), Wide(forms::kApplicationTitle).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
  if (hook)
    UnhookWindowsHookEx(hook);
}

}  // namespace

void ShowMessage(HWND owner, std::string_view text, std::string_view details) {
  std::string shown(text);
  if (!details.empty())
    shown += "\n\n" + std::string(details);
  Show(owner, shown, 0);
}

void ShowErrorBox(HWND owner, std::string_view text) {
  Show(owner, forms::WithFullStop(text), MB_ICONSTOP);
}

}  // namespace kestrova::win32
