/*
 * Composes the logo from the shared grass, ball and lettering, painting from back to front at
 * fixed pixel positions. The order matters, since each layer covers the ones before it.
 */
#include "logo.h"

#include <QLinearGradient>
#include <QPainter>

#include "ball.h"
#include "lettering.h"
#include "pitch.h"

namespace kestrova::artwork {

QImage DrawLogo() {
  QImage image(217, 81, QImage::Format_RGB32);
  QPainter painter(&image);
  // The new image starts with undefined pixels; the opaque stripes cover all of them, so no fill
  // is needed first.
  DrawGrass(painter, image.rect(), 18);
  QLinearGradient dusk(0, 0, 0, 81);
  dusk.setColorAt(0, QColor(0, 20, 5, 40));
  dusk.setColorAt(1, QColor(0, 20, 5, 120));
  painter.fillRect(image.rect(), dusk);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(ChalkPen(2));
  painter.drawLine(QPointF(0, 74), QPointF(217, 74));
  // Painted before the ball, which ends at y = 6 + 64 = 70 and leaves the shadow's lower part,
  // down to 78, in view.
  DrawGroundShadow(painter, QRectF(8, 64, 66, 14));
  painter.drawImage(QPoint(9, 6), RenderBall(64, BallPose{18, -28, 12}));

  const LetteringStyle white{QColor(255, 255, 255), QColor(205, 225, 205), QColor(10, 40, 16), 4};
  const LetteringStyle gold{QColor(255, 226, 90), QColor(240, 150, 20), QColor(60, 30, 0), 4};
  DrawLettering(painter, LetteringPath(QStringLiteral("KESTROVA"), QRectF(82, 10, 126, 28)), white);
  DrawLettering(painter, LetteringPath(QStringLiteral("2005"), QRectF(150, 42, 56, 20)), gold);
  DrawLettering(painter, LetteringPath(QStringLiteral("by Tarnwick"), QRectF(84, 48, 58, 11)),
                {QColor(230, 240, 230), QColor(230, 240, 230), QColor(10, 40, 16), 2, {1, 1}});

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(10, 40, 16));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 216 x 80 puts
  // the frame on the outermost pixels.
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
  painter.end();
  return image;
}

}  // namespace kestrova::artwork
