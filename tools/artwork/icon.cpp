/*
 * Paints the icon in layers on a transparent square: the ball towards the upper left, then the
 * arrow over its lower right. Up to 16 pixels the ball is drawn flat and the measures are fixed
 * numbers; above that RenderBall supplies a shaded ball and the measures follow the size.
 */
#include "icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "ball.h"

namespace kestrova::artwork {
namespace {

// A downward arrow filling `box`.
QPolygonF ArrowShape(const QRectF& box) {
  // The corners lie in a unit square with y downwards: the shaft fills the middle 40 percent down
  // to 0.45, and the head spans the full width to a tip at the bottom.
  const QPolygonF unit{{0.30, 0.0}, {0.70, 0.0}, {0.70, 0.45}, {1.0, 0.45},
                       {0.50, 1.0}, {0.0, 0.45}, {0.30, 0.45}};
  QPolygonF arrow;
  for (const QPointF& p : unit) {
    arrow << QPointF(box.left() + p.x() * box.width(), box.top() + p.y() * box.height());
  }
  return arrow;
}

// With no turn the first corner is at -90 degrees, which is straight up as y grows downwards;
// larger angles go clockwise.
QPolygonF Pentagon(QPointF centre, qreal radius, qreal turnDegrees) {
  QPolygonF pentagon;
  for (int i = 0; i < 5; ++i) {
    const qreal angle = (turnDegrees - 90 + 72 * i) * std::numbers::pi / 180;
    pentagon << centre + radius * QPointF(std::cos(angle), std::sin(angle));
  }
  return pentagon;
}

// The ball as a flat drawing, clearer than the shaded one where there are few pixels: a black
// pentagon in the middle, seams running out from its corners to the pentagons at the edge.
void DrawFlatBall(QPainter& painter, const QRectF& disc) {
  const QPointF c = disc.center();
  const qreal r = disc.width() / 2;
  // The light's centre sits up and left of the ball's. The far rim is about 1.57 r away from it,
  // so a radius of 1.6 r still shades the whole disc.
  QRadialGradient leather(c - QPointF(r * 0.4, r * 0.4), r * 1.6);
  leather.setColorAt(0, QColor(255, 255, 255));
  leather.setColorAt(1, QColor(170, 175, 180));
  painter.setPen(Qt::NoPen);
  painter.setBrush(leather);
  painter.drawEllipse(disc);

  QPainterPath inside;
  inside.addEllipse(disc);
  painter.save();
  // The outer pentagons are centred at 0.36 * 2.9 = 1.04 r, just beyond the rim, and the clip
  // trims them to the disc.
  painter.setClipPath(inside);
  const QPolygonF middle = Pentagon(c, r * 0.36, 0);
  painter.setPen(QPen(QColor(70, 70, 75), 1));
  for (int i = 0; i < 5; ++i) {
    // Each seam ends at 0.36 * 2.4 = 0.86 r, beneath an outer pentagon whose inner corner reaches
    // in to 0.68 r and hides the end.
    painter.drawLine(middle[i], c + (middle[i] - c) * 2.4);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(25, 25, 30));
  painter.drawPolygon(middle);
  for (int i = 0; i < 5; ++i) {
    painter.drawPolygon(Pentagon(c + (middle[i] - c) * 2.9, r * 0.36, 180 + 72 * i));
  }
  painter.restore();

  painter.setPen(QPen(QColor(40, 40, 45), 1));
  painter.setBrush(Qt::NoBrush);
  // Half a pixel inwards, so that the one-pixel rim stays within the disc.
  painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace

QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  const qreal s = size;
  const bool small = size <= 16;
  const int ballSize = small ? 14 : static_cast<int>(s * 0.86);
  if (small) {
    DrawFlatBall(painter, QRectF(0, 0, ballSize, ballSize));
  } else {
    painter.drawImage(QPoint(0, 0), RenderBall(ballSize, BallPose{-26, 10, 0}, 8));
    painter.setPen(QPen(QColor(40, 40, 45, 200), s / 32));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = s / 64;
    painter.drawEllipse(QRectF(inset, inset, ballSize - 2 * inset, ballSize - 2 * inset));
  }

  // The small box starts and ends on half pixels, where a one-pixel pen covers whole pixels
  // instead of blurring over two.
  const QRectF box = small ? QRectF(8.5, 6.5, 7, 9) : QRectF(s * 0.48, s * 0.40, s * 0.5, s * 0.58);
  QLinearGradient green(box.topLeft(), box.bottomLeft());
  green.setColorAt(0, QColor(130, 230, 90));
  green.setColorAt(1, QColor(25, 150, 40));
  painter.setPen(
      QPen(QColor(5, 60, 15), small ? 1 : s / 24, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(green);
  painter.drawPolygon(ArrowShape(box));
  painter.end();
  return image;
}

}  // namespace kestrova::artwork
