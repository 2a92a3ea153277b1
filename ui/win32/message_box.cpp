#include "message_box.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms.h"

#include "placement.h"
#include "placement_maths.h"
#include "text_wrap.h"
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

// The box being shown on this thread: its owner's width, the font, the text as laid out, and
// where the box was placed.
struct Layout {
  HWND owner = nullptr;
  HFONT font = nullptr;
  std::wstring wrapped;
  POINT placed{};
  int placementsUndone = 0;
};
thread_local Layout* laying = nullptr;

constexpr UINT_PTR kWrappedTextId = 0x5754;  // "WT"

// The box's text is drawn as laid out here, in lines broken only at spaces; the control keeps the
// whole text as its own (what a screen reader reads).
LRESULT CALLBACK WrappedTextProc(HWND text, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
  const auto* layout = reinterpret_cast<const Layout*>(data);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(text, &paint);
      RECT area{};
      GetClientRect(text, &area);
      const HWND box = GetParent(text);
      auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
          box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text)));
      FillRect(dc, &area, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
      const HGDIOBJ old = SelectObject(dc, layout->font);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, layout->wrapped.c_str(), static_cast<int>(layout->wrapped.size()), &area,
                DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
      SelectObject(dc, old);
      EndPaint(text, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(text, WrappedTextProc, kWrappedTextId);
      break;
    default:
      break;
  }
  return DefSubclassProc(text, message, wParam, lParam);
}

constexpr UINT_PTR kKeptPlaceId = 0x4B50;  // "KP"

// A window manager may place a box by its own rule when it frames it, whatever the position the
// box asked for (openbox did so under Wine on a loaded machine: the box at the top left). Such a
// move, which comes before the user can have moved the box, is undone; a move in the system's
// own move loop is the user's, and after it the box stays wherever it is taken. A window manager
// that insists is not fought: the box gives way after two.
constexpr int kPlacementsToUndo = 2;

LRESULT CALLBACK KeptPlaceProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
  auto* layout = reinterpret_cast<Layout*>(data);
  switch (message) {
    case WM_ENTERSIZEMOVE:
      layout->placementsUndone = kPlacementsToUndo;
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(position->flags & SWP_NOMOVE) && IsWindowVisible(box) &&
          layout->placementsUndone < kPlacementsToUndo &&
          (position->x != layout->placed.x || position->y != layout->placed.y)) {
        ++layout->placementsUndone;
        SetWindowPos(box, nullptr, layout->placed.x, layout->placed.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, KeptPlaceProc, kKeptPlaceId);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

int TextWidth(HDC dc, std::string_view line) {
  const std::wstring wide = Wide(line);
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  return extent.cx;
}

struct Parts {
  HWND text = nullptr;
  HWND icon = nullptr;
  HWND button = nullptr;
};

BOOL CALLBACK CollectPart(HWND child, LPARAM parts) {
  auto* found = reinterpret_cast<Parts*>(parts);
  wchar_t type[16];
  if (!GetClassNameW(child, type, 16) || !(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
    return TRUE;
  if (lstrcmpiW(type, L"Button") == 0)
    found->button = child;
  else if (lstrcmpiW(type, L"Static") == 0 &&
           (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    // The box has an icon control also when it shows none.
    if (SendMessageW(child, STM_GETICON, 0, 0) != 0)
      found->icon = child;
  } else if (GetDlgCtrlID(child) == 0xFFFF)
    found->text = child;
  return TRUE;
}

// Lays the box out again in the windows' font: its text broken only at spaces to the width that
// the box may take (its window's width and a tenth more, window::MessageBoxWidthLimit, or more
// for its title or a word that is wider), the icon beside it, the button in the middle beneath,
// and the box in the middle of the work area, where it is kept (KeptPlaceProc).
void LayOut(HWND box, Layout& layout) {
  Parts parts;
  EnumChildWindows(box, CollectPart, reinterpret_cast<LPARAM>(&parts));
  if (!parts.text || !parts.button)
    return;
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };

  RECT frame{};
  GetWindowRect(box, &frame);
  RECT client{};
  GetClientRect(box, &client);
  const int frameWidth = (frame.right - frame.left) - client.right;
  const int frameHeight = (frame.bottom - frame.top) - client.bottom;
  const HWND window = layout.owner ? GetAncestor(layout.owner, GA_ROOT) : nullptr;
  int windowWidth = scaled(window::MainForm().outerSize.width);
  if (window) {
    RECT owner{};
    GetWindowRect(window, &owner);
    windowWidth = owner.right - owner.left;
  }
  const int margin = scaled(12);
  RECT iconRect{};
  if (parts.icon)
    GetWindowRect(parts.icon, &iconRect);
  const int iconWidth = parts.icon ? iconRect.right - iconRect.left : 0;
  const int iconHeight = parts.icon ? iconRect.bottom - iconRect.top : 0;
  const int textLeft = margin + (parts.icon ? iconWidth + margin : 0);
  const int widest = window::MessageBoxWidthLimit(windowWidth) - frameWidth - textLeft - margin;

  const std::string text = WindowTextOf(parts.text);
  const HDC dc = GetDC(parts.text);
  const HGDIOBJ old = SelectObject(dc, layout.font);
  layout.wrapped = Wide(window::WrapAtSpaces(
      text, widest, [dc](std::string_view line) { return TextWidth(dc, line); }));
  RECT measured{0, 0, 0, 0};
  DrawTextW(dc, layout.wrapped.c_str(), static_cast<int>(layout.wrapped.size()), &measured,
            DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(parts.text, dc);
  const int textWidth = measured.right + scaled(2);
  const int textHeight = measured.bottom;

  SendMessageW(parts.text, WM_SETFONT, reinterpret_cast<WPARAM>(layout.font), FALSE);
  SendMessageW(parts.button, WM_SETFONT, reinterpret_cast<WPARAM>(layout.font), FALSE);
  const int buttonWidth = scaled(75);
  const int buttonHeight = scaled(23);
  const int contentWidth = std::max(textLeft + textWidth + margin, buttonWidth + 2 * margin);
  const int title = TitleWidth(box, Wide(window::kApplicationTitle), dpi);
  const int width = window::MessageBoxWidth(contentWidth + frameWidth, title);
  const int inner = width - frameWidth;
  const int rowHeight = std::max(textHeight, iconHeight);
  const int height = margin + rowHeight + margin + buttonHeight + margin + frameHeight;

  SetWindowSubclass(parts.text, WrappedTextProc, kWrappedTextId,
                    reinterpret_cast<DWORD_PTR>(&layout));
  if (parts.icon)
    SetWindowPos(parts.icon, nullptr, margin, margin + (rowHeight - iconHeight) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(parts.text, nullptr, textLeft, margin + (rowHeight - textHeight) / 2, textWidth,
               textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(parts.button, nullptr, (inner - buttonWidth) / 2, margin + rowHeight + margin,
               buttonWidth, buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  layout.placed = CentredFramePosition({width, height}, box);
  SetWindowPos(box, nullptr, layout.placed.x, layout.placed.y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowSubclass(box, KeptPlaceProc, kKeptPlaceId, reinterpret_cast<DWORD_PTR>(&layout));
}

// Lays the box out once it has laid itself out, before it shows.
LRESULT CALLBACK LayOutWhenReady(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_INITDIALOG && laying) {
    wchar_t type[16];
    if (GetClassNameW(call->hwnd, type, 16) && lstrcmpW(type, L"#32770") == 0)
      LayOut(call->hwnd, *laying);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Show(HWND owner, const std::string& text, UINT icon) {
  const OtherWindowsDisabled others(owner);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  Layout layout;
  layout.owner = owner;
  layout.font =
      CreateFontW(-MulDiv(window::kFormFontPixels, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_SWISS, Wide(window::kFormFontFamily).c_str());
  Layout* const outer = std::exchange(laying, &layout);
  const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, LayOutWhenReady, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, Wide(text).c_str(), Wide(window::kApplicationTitle).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
  if (hook)
    UnhookWindowsHookEx(hook);
  laying = outer;
  DeleteObject(layout.font);
}

}  // namespace

void ShowMessage(HWND owner, std::string_view text, std::string_view details) {
  std::string shown(text);
  if (!details.empty())
    shown += "\n\n" + std::string(details);
  Show(owner, shown, 0);
}

void ShowErrorBox(HWND owner, std::string_view text) {
  Show(owner, window::WithFullStop(text), MB_ICONSTOP);
}

}  // namespace kestrova::win32
