#pragma once

// Where the windows sit on the screen: their outer size and centred first placement, and the
// main window's snapping to the edges of the screen's work area.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrova::ui {

/// The top-left at which a window frame `frame` comes to rest near the edges of `workArea`: an
/// edge less than `distance` pixels from the same edge of the work area (inside or outside) moves
/// onto it; the right edge wins over the left, the bottom over the top.
QPoint SnappedPosition(const QRect& frame, const QRect& workArea, int distance);

/// The top-left that centres a frame of `outerSize` in `workArea`.
QPoint CentredPosition(QSize outerSize, const QRect& workArea);

/// Makes the top-level `window` come up with the outer (frame) size `outerSize`, centred in its
/// screen's work area, the first time it is shown. Until it is first activated its client size
/// follows the frame that the window system gives it, so the frame ends up `outerSize` exactly.
void PlaceCentredOnFirstShow(QWidget* window, QSize outerSize);

/// Snaps the top-level `window` to the edges of its screen's work area (SnappedPosition) each
/// time it comes to rest after a move. Window systems that do not let a program place its
/// windows ignore the request.
void SnapToScreenEdges(QWidget* window, int distance);

}  // namespace kestrova::ui
