#include "picture.h"

#include <utility>

#include "placement_maths.h"

namespace kestrova::win32 {

namespace {

struct PictureState {
  Bitmap bitmap;
  PictureScaling scaling = PictureScaling::None;
  int scalePercent = 100;
  HWND backdrop = nullptr;
};

PictureState* StateOf(HWND picture) {
  wchar_t name[32];
  if (!picture || !GetClassNameW(picture, name, 32) || lstrcmpW(name, kPictureClass) != 0)
    return nullptr;
  return reinterpret_cast<PictureState*>(GetWindowLongPtrW(picture, GWLP_USERDATA));
}

RECT RectIn(const PictureState& state, SIZE box) {
  const SIZE own = state.bitmap.size();
  if (own.cx <= 0 || own.cy <= 0)
    return {0, 0, 0, 0};
  if (state.scaling == PictureScaling::None)
    return {0, 0, MulDiv(own.cx, state.scalePercent, 100), MulDiv(own.cy, state.scalePercent, 100)};
  const window::Rect fitted = window::FittedPicture({own.cx, own.cy}, {box.cx, box.cy});
  return {fitted.x, fitted.y, fitted.right(), fitted.bottom()};
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

// Draws `state`'s bitmap into `dc` with its top-left corner at `origin`.
void Draw(HDC dc, const PictureState& state, SIZE box, POINT origin) {
  RECT target = RectIn(state, box);
  if (IsRectEmpty(&target))
    return;
  OffsetRect(&target, origin.x, origin.y);
  const HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, state.bitmap.handle());
  const SIZE own = state.bitmap.size();
  if (target.right - target.left == own.cx && target.bottom - target.top == own.cy) {
    BitBlt(dc, target.left, target.top, own.cx, own.cy, source, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
               source, 0, 0, own.cx, own.cy, SRCCOPY);
  }
  SelectObject(source, old);
  DeleteDC(source);
}

void Paint(HWND window, PictureState& state) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  const SIZE box = ClientSize(window);
  // Drawn off the screen first, so that the backdrop and the picture never flicker in turn.
  const HDC buffer = CreateCompatibleDC(dc);
  const HBITMAP canvas =
      CreateCompatibleBitmap(dc, box.cx > 0 ? box.cx : 1, box.cy > 0 ? box.cy : 1);
  const HGDIOBJ old = SelectObject(buffer, canvas);
  RECT all{0, 0, box.cx, box.cy};
  const HWND parent = GetParent(window);
  const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(parent, GCLP_HBRBACKGROUND));
  FillRect(buffer, &all, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  if (PictureState* below = StateOf(state.backdrop)) {
    POINT origin{0, 0};
    MapWindowPoints(state.backdrop, window, &origin, 1);
    Draw(buffer, *below, ClientSize(state.backdrop), origin);
  }
  Draw(buffer, state, box, {0, 0});
  BitBlt(dc, 0, 0, box.cx, box.cy, buffer, 0, 0, SRCCOPY);
  SelectObject(buffer, old);
  DeleteObject(canvas);
  DeleteDC(buffer);
  EndPaint(window, &paint);
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new PictureState));
      break;
    case WM_NCDESTROY:
      delete StateOf(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (PictureState* state = StateOf(window)) {
        Paint(window, *state);
        return 0;
      }
      break;
    case WM_NCHITTEST:
      // The mouse goes through to what lies beneath, as over a picture without a window.
      return HTTRANSPARENT;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterPictureClass() {
  static const bool registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = PictureProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    type.lpszClassName = kPictureClass;
    return RegisterClassExW(&type) != 0;
  }();
  (void)registered;
}

void SetPictureScaling(HWND picture, PictureScaling scaling, int scalePercent) {
  if (PictureState* state = StateOf(picture)) {
    state->scaling = scaling;
    state->scalePercent = scalePercent;
    InvalidateRect(picture, nullptr, FALSE);
  }
}

void SetPicture(HWND picture, Bitmap bitmap) {
  if (PictureState* state = StateOf(picture)) {
    state->bitmap = std::move(bitmap);
    InvalidateRect(picture, nullptr, FALSE);
  }
}

HBITMAP PictureBitmap(HWND picture) {
  const PictureState* state = StateOf(picture);
  return state ? state->bitmap.handle() : nullptr;
}

RECT PictureRect(HWND picture) {
  const PictureState* state = StateOf(picture);
  return state ? RectIn(*state, ClientSize(picture)) : RECT{0, 0, 0, 0};
}

void SetPictureBackdrop(HWND picture, HWND backdrop) {
  if (PictureState* state = StateOf(picture)) {
    state->backdrop = backdrop;
    InvalidateRect(picture, nullptr, FALSE);
  }
}

}  // namespace kestrova::win32
