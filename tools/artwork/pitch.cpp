/*
 * Paints the ground in translucent layers over opaque stripes, and supplies the chalk pen. The two
 * drawing functions save and restore the painter, so a caller's pen, brush and hints survive them.
 */
#include "pitch.h"

#include <QRadialGradient>

namespace kestrova::artwork {

void DrawGrass(QPainter& painter, const QRect& area, int stripeWidth) {
  painter.save();
  const QColor light(58, 145, 62), dark(45, 124, 50);
  for (int x = area.left(), i = 0; x <= area.right(); x += stripeWidth, ++i) {
    // The counter, not x, picks the colour, so the leftmost stripe is light wherever the area
    // starts.
    painter.fillRect(QRect(x, area.top(), stripeWidth, area.height()), i % 2 ? dark : light);
  }
  // The glow fades out at 0.6 * 0.75 = 0.45 of the width from the centre; beyond that the grass
  // darkens.
  QRadialGradient floodlight(area.center(), area.width() * 0.75);
  floodlight.setColorAt(0, QColor(255, 255, 210, 30));
  floodlight.setColorAt(0.6, QColor(0, 0, 0, 0));
  floodlight.setColorAt(1, QColor(0, 20, 0, 90));
  painter.fillRect(area, floodlight);
  painter.restore();
}

QPen ChalkPen(qreal width) {
  return QPen(QColor(240, 248, 238, 215), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void DrawGroundShadow(QPainter& painter, const QRectF& bounds) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient shade(0.5, 0.5, 0.5);
  // Coordinates run from 0 to 1 across the shape, so the round gradient stretches with a flat
  // ellipse.
  shade.setCoordinateMode(QGradient::ObjectMode);
  shade.setColorAt(0, QColor(0, 0, 0, 120));
  shade.setColorAt(1, QColor(0, 0, 0, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawEllipse(bounds);
  painter.restore();
}

}  // namespace kestrova::artwork
