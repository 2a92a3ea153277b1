#include "placement.h"

#include "placement_maths.h"

namespace kestrova::win32 {

namespace {

constexpr UINT_PTR kSnapTimer = 0x5350;  // "SP"

window::Rect FromRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

RECT WorkAreaOf(HWND window) {
  const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                  : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }
  return info.rcWork;
}

POINT CentredFramePosition(SIZE outer, HWND neighbour) {
  const window::Point centred =
      window::CentredPosition({outer.cx, outer.cy}, FromRect(WorkAreaOf(neighbour)));
  return {centred.x, centred.y};
}

bool EdgeSnap::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_ENTERSIZEMOVE:
      inMoveLoop_ = true;
      return false;
    case WM_EXITSIZEMOVE:
      inMoveLoop_ = false;
      return false;
    case WM_MOVING: {
      auto* frame = reinterpret_cast<RECT*>(lParam);
      const window::Point snapped =
          window::SnappedPosition(FromRect(*frame), FromRect(WorkAreaOf(window)), distance_);
      OffsetRect(frame, snapped.x - frame->left, snapped.y - frame->top);
      *result = TRUE;
      return true;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(position->flags & SWP_NOMOVE) && !inMoveLoop_ && !snapping_)
        SetTimer(window, kSnapTimer, window::kSnapRestMilliseconds, nullptr);
      return false;
    }
    case WM_TIMER:
      if (wParam != kSnapTimer)
        return false;
      KillTimer(window, kSnapTimer);
      Snap(window);
      *result = 0;
      return true;
    default:
      return false;
  }
}

void EdgeSnap::Snap(HWND window) {
  if (!IsWindowVisible(window) || IsIconic(window) || IsZoomed(window))
    return;
  RECT frame{};
  GetWindowRect(window, &frame);
  const window::Point snapped =
      window::SnappedPosition(FromRect(frame), FromRect(WorkAreaOf(window)), distance_);
  if (snapped.x == frame.left && snapped.y == frame.top)
    return;
  snapping_ = true;
  SetWindowPos(window, nullptr, snapped.x, snapped.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  snapping_ = false;
}

}  // namespace kestrova::win32
