#pragma once

// Where the windows sit on the screen, in Win32: the maths is the layer's (placement_maths.h).

#include <windows.h>

namespace kestrova::win32 {

/// The work area (the screen less the task bar) of the monitor that holds `window`, or of the
/// primary monitor when `window` is null.
RECT WorkAreaOf(HWND window);

/// The top-left that centres a frame of `outer` size in the work area of `neighbour`'s monitor (the
/// primary one when `neighbour` is null).
POINT CentredFramePosition(SIZE outer, HWND neighbour);

/// Snaps a window to the edges of its monitor's work area when it is moved to less than
/// `distance` pixels from one (window::SnappedPosition). Within the system's own move loop (a drag
/// on Windows) the frame snaps while it is dragged; a move from anywhere else (a window manager
/// that drags the window itself, a program) snaps once the window has come to rest.
class EdgeSnap {
 public:
  explicit EdgeSnap(int distance) : distance_(distance) {}

  /// Call for each message of the window first: true when it handled `message` (then return
  /// `*result`).
  bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  void Snap(HWND window);

  int distance_;
  bool inMoveLoop_ = false;
  bool snapping_ = false;
};

}  // namespace kestrova::win32
