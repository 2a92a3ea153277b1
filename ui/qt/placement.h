#pragma once

// Where the windows sit on the screen, in Qt: the maths is the layer's (window/placement_maths.h);
// this part follows the window system's frame until it is known.

#include <QSize>

class QWidget;

namespace kestrova::qt {

/// Whether the user may make a window smaller than the size it comes up with.
enum class Shrinking { Allowed, Refused };

/// Makes the top-level `window` come up with the outer (frame) size `outerSize`, centred in its
/// screen's work area, the first time it is shown. Until it is first activated its client size
/// follows the frame that the window system gives it, so the frame ends up `outerSize` exactly.
/// With Shrinking::Refused that outer size is also the smallest the window can be made; its
/// minimum client size follows the frame the same way.
void PlaceCentredOnFirstShow(QWidget* window, QSize outerSize,
                             Shrinking shrinking = Shrinking::Allowed);

/// Makes the top-level `window` (a message box) come up with its frame centred in its screen's
/// work area each time it is shown, at the size it gives itself.
void CentreOnScreenWhenShown(QWidget* window);

/// Snaps the top-level `window` to the edges of its screen's work area (SnappedPosition) each
/// time it comes to rest after a move. Window systems that do not let a program place its
/// windows ignore the request.
void SnapToScreenEdges(QWidget* window, int distance);

}  // namespace kestrova::qt
