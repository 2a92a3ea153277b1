#pragma once

// The program's sporty lettering: heavy, leaning forward, with a dark outline and a drop shadow.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace kestrova::artwork {

/// The typeface of all the artwork, "DejaVu Sans" (on every Debian machine with Qt), bold or
/// not, at `pixelSize` pixels.
QFont ArtFont(int pixelSize, bool bold);

/// The outline of `text` in bold DejaVu Sans, leaning forward, squeezed or stretched to fill
/// `box` exactly.
QPainterPath LetteringPath(const QString& text, const QRectF& box);

/// The colours of a piece of lettering: its fill runs from `top` to `bottom`.
struct LetteringStyle {
  QColor top;
  QColor bottom;
  QColor outline;
  qreal outlineWidth = 3;
  QPointF shadowOffset{2.5, 2.5};
};

/// Draws `path` with its shadow, outline and fill.
void DrawLettering(QPainter& painter, const QPainterPath& path, const LetteringStyle& style);

}  // namespace kestrova::artwork
