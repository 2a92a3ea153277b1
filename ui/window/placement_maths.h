#pragma once

// Where the windows and message boxes sit on the screen, worked out on plain rectangles.

#include "geometry.h"

namespace kestrova::window {

/// How close (in pixels) the main window's frame must come to an edge of the work area to snap.
inline constexpr int kSnapDistance = 10;

/// Moves of a window that follow each other closer than this (in milliseconds) belong to one
/// drag: where the window system drags the window itself, the snap waits for the end of the drag,
/// so that it never pulls the window away from the pointer.
inline constexpr int kSnapRestMilliseconds = 200;

/// The top-left at which a window frame `frame` comes to rest near the edges of `workArea`: an
/// edge less than `distance` pixels from the same edge of the work area (inside or outside) moves
/// onto it; the right edge wins over the left, the bottom over the top. An empty work area
/// leaves the frame where it is.
Point SnappedPosition(const Rect& frame, const Rect& workArea, int distance = kSnapDistance);

/// The top-left that centres a frame of `outerSize` in `workArea`.
Point CentredPosition(Size outerSize, const Rect& workArea);

/// Where a picture of `picture` size lands in a box of `box` size when it is stretched with its
/// proportions kept: scaled up or down until it fills the box's width or height, at the box's
/// top-left corner. Empty when either size is empty.
Rect FittedPicture(Size picture, Size box);

/// The parts of a client area of `client` size that a picture at `picture` leaves bare, each
/// painted with an edge of the picture so that no bare strip shows: `right` (beside the picture,
/// as high as it) with its last column stretched, `below` (under it, as wide as it) with its last
/// row stretched, and `corner` (beyond both) in the colour of its bottom-right pixel. A part is
/// empty where the picture reaches the client area's edge.
struct EdgeFill {
  Rect right;
  Rect below;
  Rect corner;
};
EdgeFill EdgesBeyond(const Rect& picture, Size client);

/// Room that a title bar needs beside its text: the window menu's icon, the close button and the
/// frame's padding, with some to spare for a window manager's wider title font.
inline constexpr int kTitleBarRoom = 96;

/// The width of a message box whose content (text and button) needs `contentWidth` pixels and
/// whose title is `titleWidth` pixels wide in the title bar's font: wide enough for both, so
/// that the title is never cut.
int MessageBoxWidth(int contentWidth, int titleWidth);

/// The widest that a message box over a window `windowWidth` pixels wide (its frame) makes its
/// text: the window's width and a tenth more. Its text is wrapped to fit (WrapAtSpaces); a title
/// wider than that still widens the box (MessageBoxWidth), and so does a word wider than that.
int MessageBoxWidthLimit(int windowWidth);

}  // namespace kestrova::window
