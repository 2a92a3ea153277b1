/*
 * Paints the main window's picture in layers on one QPainter, from the grass up to the lettering.
 * Later layers cover earlier ones, so the calls in DrawBackground must keep their order: the
 * translucent panel darkens the pitch beneath it, and labels, steps and preview frame go on top of
 * the panel. The helpers that change the pen, brush or font save and restore the painter, except
 * the title, which comes last.
 */
#include "background.h"

#include <QPainter>
#include <QPainterPath>

#include "ball.h"
#include "lettering.h"
#include "pitch.h"

namespace kestrova::artwork {
namespace {

// Where the main window puts its controls over the picture.
constexpr QRect kBallList(208, 32, 249, 21);
constexpr QRect kIdSelector(208, 82, 113, 21);
// Covers x 336 to 435 and y 213 to 312. Labels and preview frame are computed from these
// rectangles, but the panel and the steps have coordinates of their own and must be moved by hand
// with them.
constexpr QRect kPreview(336, 213, 100, 100);

// The circle spans x 12 to 140 and so stays clear of the panel, which starts at 150.5.
void DrawPitchLines(QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(ChalkPen(2.5));
  painter.setBrush(Qt::NoBrush);
  const QPointF spot(76, 86);
  painter.drawLine(QPointF(spot.x(), 0), QPointF(spot.x(), 340));
  painter.drawEllipse(spot, 64, 64);
  painter.drawLine(QPointF(0, 334), QPointF(467, 334));
  painter.restore();
}

void DrawBall(QPainter& painter) {
  // The shadow goes first so that the ball covers its upper part. It is centred on (82, 124),
  // level with the ball's lowest point (32 + 92) and slightly to the right.
  DrawGroundShadow(painter, QRectF(34, 112, 96, 24));
  const QImage ball = RenderBall(92, BallPose{18, -28, 12});
  painter.drawImage(QPoint(30, 32), ball);
}

// The parts overlap from y 190.5 to 204.5, which hides the preview part's rounded top corners.
// Uniting them gives a single outline, so the translucent fill is not laid twice. The half-pixel
// coordinates centre the one-pixel pen on whole pixels.
QPainterPath PanelShape() {
  QPainterPath controls, preview;
  controls.addRoundedRect(QRectF(150.5, 20.5, 312, 184), 8, 8);
  preview.addRoundedRect(QRectF(326.5, 190.5, 120, 142), 8, 8);
  // A rounded hollow where the two parts meet, so that the outline turns smoothly.
  QPainterPath corner, hollow;
  corner.addRect(QRectF(318.5, 204.5, 8, 8));
  hollow.addEllipse(QPointF(318.5, 212.5), 8, 8);
  return controls.united(preview).united(corner.subtracted(hollow)).simplified();
}

void DrawPanel(QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
  painter.setBrush(QColor(8, 28, 14, 175));
  painter.drawPath(PanelShape());
  painter.restore();
}

void DrawLabel(QPainter& painter, const QRect& control, const QString& text) {
  painter.save();
  painter.setFont(ArtFont(11, true));
  painter.setPen(QColor(255, 255, 255));
  // Runs from x 152 to six pixels before the control, so a control at 208 leaves 50 pixels. Taking
  // the control's top and height centres the text on it.
  const QRect area(152, control.top(), control.left() - 6 - 152, control.height());
  painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, text);
  painter.restore();
}

void DrawSteps(QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QStringList steps{QStringLiteral("Choose a ball"), QStringLiteral("Choose the ball ID"),
                          QStringLiteral("Press Import")};
  for (int i = 0; i < steps.size(); ++i) {
    // Centres lie at y 128, 154 and 180; the last disc ends at 188, inside the panel's upper part,
    // which ends at 204.5.
    const QPointF centre(170, 128 + 26 * i);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 204, 51));
    painter.drawEllipse(centre, 8, 8);
    painter.setPen(QColor(20, 40, 20));
    painter.setFont(ArtFont(11, true));
    painter.drawText(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), Qt::AlignCenter,
                     QString::number(i + 1));
    painter.setPen(QColor(235, 242, 235));
    painter.setFont(ArtFont(11, false));
    painter.drawText(QRectF(centre.x() + 14, centre.y() - 9, 140, 18), Qt::AlignVCenter, steps[i]);
  }
  painter.restore();
}

void DrawPreviewFrame(QPainter& painter) {
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255, 80), 1));
  painter.setBrush(QColor(0, 0, 0, 90));
  // A one-pixel pen draws one pixel beyond a QRect's width, so the outline runs from 334 to 437
  // and leaves a gap of one pixel around the preview at 336 to 435.
  painter.drawRect(kPreview.adjusted(-2, -2, 1, 1));
  painter.setFont(ArtFont(9, true));
  painter.setPen(QColor(255, 255, 255, 190));
  painter.drawText(QRect(kPreview.left(), kPreview.bottom() + 4, kPreview.width(), 14),
                   Qt::AlignCenter, QStringLiteral("PREVIEW"));
  painter.restore();
}

// The boxes stay between the upper panel's bottom edge at 204.5 and the line at 334, and end left
// of the preview part at 326.5.
void DrawTitle(QPainter& painter) {
  const LetteringStyle white{QColor(255, 255, 255), QColor(205, 225, 205), QColor(10, 40, 16), 5};
  const LetteringStyle gold{QColor(255, 226, 90), QColor(240, 150, 20), QColor(60, 30, 0), 5};
  DrawLettering(painter, LetteringPath(QStringLiteral("KESTROVA"), QRectF(16, 222, 292, 48)),
                white);
  DrawLettering(painter, LetteringPath(QStringLiteral("2005"), QRectF(212, 276, 92, 32)), gold);
  DrawLettering(painter, LetteringPath(QStringLiteral("BALL INSTALLER"), QRectF(18, 284, 180, 14)),
                {QColor(235, 245, 235), QColor(235, 245, 235), QColor(10, 40, 16), 3, {1, 1}});
  DrawLettering(painter, LetteringPath(QStringLiteral("by Tarnwick"), QRectF(18, 310, 70, 12)),
                {QColor(220, 235, 220), QColor(220, 235, 220), QColor(10, 40, 16), 2, {1, 1}});
}

}  // namespace

QImage DrawBackground() {
  QImage image(467, 340, QImage::Format_RGB32);
  QPainter painter(&image);
  // A new QImage has uninitialised pixels, so the grass is given the whole rectangle before
  // anything else is drawn.
  DrawGrass(painter, image.rect(), 34);
  DrawPitchLines(painter);
  DrawBall(painter);
  DrawPanel(painter);
  DrawLabel(painter, kBallList, QStringLiteral("Ball:"));
  DrawLabel(painter, kIdSelector, QStringLiteral("Ball ID:"));
  DrawSteps(painter);
  DrawPreviewFrame(painter);
  DrawTitle(painter);
  // Painting has to end before the image is converted to 24 bits for the caller.
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace kestrova::artwork
