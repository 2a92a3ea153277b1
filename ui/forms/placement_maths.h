#pragma once

// Where the windows and message boxes sit on the screen, worked out on plain rectangles.

#include "geometry.h"

namespace kestrova::forms {

/// How close (in pixels) the main window's frame must come to an edge of the work area to snap.
inline constexpr int kSnapDistance = 10;

/// The top-left at which a window frame `frame` comes to rest near the edges of `workArea`: an
/// edge less than `distance` pixels from the same edge of the work area (inside or outside) moves
/// onto it; the right edge wins over the left, the bottom over the top. An empty work area
/// leaves the frame where it is.
Point SnappedPosition(const Rect& frame, const Rect& workArea, int distance = kSnapDistance);

/// The top-left that centres a frame of `outerSize` in `workArea`.
Point CentredPosition(Size outerSize, const Rect& workArea);

/// Room that a title bar needs beside its text: the window menu's icon, the close button and the
/// frame's padding, with some to spare for a window manager's wider title font.
inline constexpr int kTitleBarRoom = 96;

/// The width of a message box whose content (text and button) needs `contentWidth` pixels and
/// whose title is `titleWidth` pixels wide in the title bar's font: wide enough for both, so
/// that the title is never cut.
int MessageBoxWidth(int contentWidth, int titleWidth);

}  // namespace kestrova::forms
