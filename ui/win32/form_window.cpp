#include "form_window.h"

#include <commctrl.h>

#include <algorithm>

#include "picture.h"
#include "placement.h"
#include "resource_ids.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

// The controls' identifiers: the table's row number from here on, clear of IDOK and IDCANCEL,
// which IsDialogMessage sends for Enter and Escape where no button takes them.
constexpr int kFirstControlId = 100;

// An editable list's drop-down shows this many items, as the VCL's lists do.
constexpr int kDroppedItems = 8;
constexpr int kItemHeight = 13;

bool IsButton(HWND window) {
  wchar_t name[16];
  return GetClassNameW(window, name, 16) && lstrcmpiW(name, L"Button") == 0;
}

}  // namespace

FormWindow::FormWindow() = default;

FormWindow::~FormWindow() {
  if (hwnd_)
    DestroyWindow(hwnd_);
  if (font_)
    DeleteObject(font_);
}

int FormWindow::Scaled(int pixels) const {
  return MulDiv(pixels, dpi_, 96);
}

RECT FormWindow::Scaled(const window::Rect& rect) const {
  return {Scaled(rect.x), Scaled(rect.y), Scaled(rect.x) + Scaled(rect.width),
          Scaled(rect.y) + Scaled(rect.height)};
}

HWND FormWindow::Control(std::string_view name) const {
  for (const auto& [controlName, control] : controls_) {
    if (controlName == name)
      return control;
  }
  return nullptr;
}

std::string FormWindow::NameOf(HWND control) const {
  const HWND top = TopControlOf(control);
  for (const auto& [name, window] : controls_) {
    if (window == top)
      return name;
  }
  return {};
}

bool FormWindow::IsFormWindow(HWND window) {
  return window && reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) == &Dispatch;
}

void FormWindow::CreateForm(const window::Form& form, const wchar_t* className, DWORD style,
                            DWORD exStyle, int systemColour, HWND owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);

  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(instance, className, &existing)) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = &Dispatch;
    type.hInstance = instance;
    type.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KESTROVA), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KESTROVA),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    type.hbrBackground = GetSysColorBrush(systemColour);
    type.lpszClassName = className;
    RegisterClassExW(&type);
  }
  RegisterPictureClass();

  font_ = CreateFontW(-Scaled(window::kFormFontPixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, Wide(window::kFormFontFamily).c_str());

  const SIZE outer{Scaled(form.outerSize.width), Scaled(form.outerSize.height)};
  const POINT place = CentredFramePosition(outer, owner);
  CreateWindowExW(exStyle, className, Wide(form.caption).c_str(), style, place.x, place.y, outer.cx,
                  outer.cy, owner, nullptr, instance, this);
  if (!hwnd_)
    return;
  for (size_t i = 0; i < form.controls.size(); ++i)
    controls_.emplace_back(form.controls[i].name,
                           CreateControl(form.controls[i], kFirstControlId + static_cast<int>(i)));
  form_ = &form;
  ArrangeZOrder();
  const std::vector<const window::Control*> order = form.tabOrder();
  if (!order.empty())
    savedFocus_ = Control(order.front()->name);
}

HWND FormWindow::CreateControl(const window::Control& row, int id) {
  const RECT bounds = Scaled(row.bounds);
  int height = bounds.bottom - bounds.top;
  DWORD style =
      WS_CHILD | WS_CLIPSIBLINGS | (row.visible ? WS_VISIBLE : 0) | (row.enabled ? 0 : WS_DISABLED);
  DWORD exStyle = 0;
  const wchar_t* type = L"";
  std::wstring text = Wide(row.text);
  switch (row.kind) {
    case window::ControlKind::Picture:
      type = kPictureClass;
      break;
    case window::ControlKind::Edit:
      type = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case window::ControlKind::EditableList:
      type = L"COMBOBOX";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
      // A combo box's height includes its drop-down list.
      height += Scaled(kDroppedItems * kItemHeight + 2);
      text.clear();
      break;
    case window::ControlKind::Button:
      type = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
      break;
    case window::ControlKind::MultiLineText:
      type = L"EDIT";
      style |= WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
  }
  const HWND control = CreateWindowExW(exStyle, type, text.c_str(), style, bounds.left, bounds.top,
                                       bounds.right - bounds.left, height, hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (row.kind == window::ControlKind::Picture)
    SetPictureScaling(control,
                      row.proportional ? PictureScaling::Proportional : PictureScaling::None,
                      MulDiv(100, dpi_, 96));
  if (row.kind == window::ControlKind::EditableList) {
    for (std::string_view item : row.items)
      SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    SendMessageW(control, CB_SETITEMHEIGHT, 0, Scaled(kItemHeight));
    SendMessageW(control, CB_SETMINVISIBLE, kDroppedItems, 0);
    // The selection field takes the table's height. The combo box sizes it from an item height
    // whose relation to its own height differs between systems: a few steps get there.
    LRESULT field = SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int step = 0; step < 4 && field > 0; ++step) {
      RECT shown{};
      GetWindowRect(control, &shown);
      const int missing = (bounds.bottom - bounds.top) - (shown.bottom - shown.top);
      if (missing == 0)
        break;
      field += missing;
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
    const std::wstring wide = Wide(row.text);
    const LRESULT index = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide.c_str()));
    if (!wide.empty() && index != CB_ERR && Utf8(wide) == row.text)
      SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
      SetWindowTextW(control, wide.c_str());
  }
  return control;
}

void FormWindow::AddExtraControl(std::string name, HWND control) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  extras_.push_back(control);
  controls_.emplace_back(std::move(name), control);
  ArrangeZOrder();
}

void FormWindow::ArrangeZOrder() {
  // Tab and Shift+Tab follow the z-order: the controls of the tab order come first, in that
  // order; beneath them the window's own controls, then the rest, later ones above earlier ones.
  std::vector<HWND> order;
  for (const window::Control* row : form_->tabOrder())
    order.push_back(Control(row->name));
  order.insert(order.end(), extras_.begin(), extras_.end());
  for (auto row = form_->controls.rbegin(); row != form_->controls.rend(); ++row) {
    if (!row->tabOrder)
      order.push_back(Control(row->name));
  }
  HWND after = HWND_TOP;
  for (HWND control : order) {
    SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = control;
  }
}

HWND FormWindow::TopControlOf(HWND window) const {
  while (window && GetParent(window) != hwnd_) {
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
      return nullptr;
    window = GetParent(window);
  }
  if (!window)
    return nullptr;
  const auto known = std::find_if(controls_.begin(), controls_.end(),
                                  [window](const auto& entry) { return entry.second == window; });
  return known == controls_.end() ? nullptr : window;
}

void FormWindow::FocusWhenActive(HWND control) {
  savedFocus_ = control;
  if (GetActiveWindow() == hwnd_)
    SetFocus(control);
}

HWND FormWindow::FocusedControl() const {
  if (GetActiveWindow() == hwnd_)
    return TopControlOf(GetFocus());
  return savedFocus_;
}

void FormWindow::MoveFocus(bool backwards) {
  const HWND next = GetNextDlgTabItem(hwnd_, TopControlOf(GetFocus()), backwards);
  if (!next)
    return;
  SetFocus(next);
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(next, EM_SETSEL, 0, -1);
}

void FormWindow::Command(HWND, int) {}

LRESULT FormWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // As a dialog does: the control that had the focus gets it back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (const HWND focused = TopControlOf(GetFocus()))
          savedFocus_ = focused;
        return 0;
      }
      if (!HIWORD(wParam)) {
        HWND target = savedFocus_;
        if (!target || !IsWindow(target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
          target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
        SetFocus(target ? target : hwnd_);
      }
      Activated();
      return 0;
    case WM_SETFOCUS:
      // The window itself was given the focus (a click on its frame): it goes to its control.
      if (savedFocus_ && IsWindow(savedFocus_) && IsWindowEnabled(savedFocus_) &&
          IsWindowVisible(savedFocus_))
        SetFocus(savedFocus_);
      return 0;
    case WM_NEXTDLGCTL:
      // Sent by a multi-line text for Tab, and by IsDialogMessage where it does not move the
      // focus itself.
      if (LOWORD(lParam)) {
        if (TopControlOf(reinterpret_cast<HWND>(wParam)))
          SetFocus(reinterpret_cast<HWND>(wParam));
      } else {
        MoveFocus(wParam != 0);
      }
      return 0;
    case DM_GETDEFID: {
      // Enter presses the focused button: IsDialogMessage asks for the default button.
      const HWND focused = TopControlOf(GetFocus());
      if (focused && IsButton(focused) && IsWindowEnabled(focused))
        return MAKELRESULT(GetDlgCtrlID(focused), DC_HASDEFID);
      return 0;
    }
    case WM_COMMAND:
      if (lParam != 0) {
        const auto control = reinterpret_cast<HWND>(lParam);
        const int notification = HIWORD(wParam);
        // The focused button is the default one, which Enter presses (and which is drawn so).
        if (IsButton(control) && notification == BN_SETFOCUS)
          SendMessageW(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (IsButton(control) && notification == BN_KILLFOCUS)
          SendMessageW(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        // BS_NOTIFY, there for the focus notifications, makes a quick second click a double
        // click, which a push button takes as a click of its own.
        Command(control,
                IsButton(control) && notification == BN_DOUBLECLICKED ? BN_CLICKED : notification);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FormWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  if (!self)
    return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

}  // namespace kestrova::win32
