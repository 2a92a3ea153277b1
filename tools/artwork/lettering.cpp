/*
 * Turns text into outlines and paints them as layers. LetteringPath takes its glyphs from ArtFont
 * and shapes them to a box; DrawLettering then paints the finished path from the back to the
 * front, and puts the painter's state back afterwards.
 */
#include "lettering.h"

#include <QFont>
#include <QLinearGradient>
#include <QTransform>

namespace kestrova::artwork {

QFont ArtFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QPainterPath LetteringPath(const QString& text, const QRectF& box) {
  QPainterPath glyphs;
  // The size of 100 is only a working size, as the fit below rescales the glyphs.
  glyphs.addText(0, 0, ArtFont(100, true), text);
  // Lean the tops forward, as a winger runs.
  glyphs = QTransform().shear(-0.2, 0).map(glyphs);
  // Measured after the lean, so that the slanted ends fit too. The text needs visible glyphs,
  // because this width and height are divisors.
  const QRectF bounds = glyphs.boundingRect();
  QTransform fit;
  // The call made last acts first on a point: to the origin, then to scale, then into the box.
  fit.translate(box.left(), box.top());
  fit.scale(box.width() / bounds.width(), box.height() / bounds.height());
  fit.translate(-bounds.left(), -bounds.top());
  return fit.map(glyphs);
}

void DrawLettering(QPainter& painter, const QPainterPath& path, const LetteringStyle& style) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QPen outline(style.outline, style.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

  QColor shadow(0, 0, 0, 110);
  painter.setPen(QPen(shadow, style.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(shadow);
  painter.drawPath(path.translated(style.shadowOffset));

  // The stroke is centred on the path and the fill later covers its inner half, so a width of 4
  // shows 2 pixels around the letters.
  painter.setPen(outline);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);

  const QRectF bounds = path.boundingRect();
  QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
  fill.setColorAt(0, style.top);
  fill.setColorAt(1, style.bottom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(path);
  painter.restore();
}

}  // namespace kestrova::artwork
