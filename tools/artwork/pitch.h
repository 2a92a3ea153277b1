#pragma once

// Mown grass and chalk lines, the ground of the background and the logo.

#include <QPainter>
#include <QRect>

namespace kestrova::artwork {

/// Fills `area` with grass mown in vertical stripes `stripeWidth` wide, lighter in the middle as
/// under floodlights.
void DrawGrass(QPainter& painter, const QRect& area, int stripeWidth);

/// The pen for the pitch's white lines, `width` pixels wide.
QPen ChalkPen(qreal width);

/// A soft shadow on the grass: an ellipse in `bounds`, darkest in its middle.
void DrawGroundShadow(QPainter& painter, const QRectF& bounds);

}  // namespace kestrova::artwork
