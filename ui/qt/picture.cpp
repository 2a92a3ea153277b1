/*
 * Keeps one pixmap and repaints when it changes; painting takes its target from pictureRect(), so
 * what is drawn matches what callers are told.
 */
#include "picture.h"

#include <QPainter>

#include "controls.h"
#include "placement_maths.h"

namespace kestrova::qt {

Picture::Picture(QWidget* parent, Scaling scaling) : QWidget(parent), scaling_(scaling) {}

void Picture::setPixmap(const QPixmap& pixmap) {
  pixmap_ = pixmap;
  update();
}

QRect Picture::pictureRect() const {
  if (pixmap_.isNull())
    return {};
  // A 200 x 100 pixmap with a device pixel ratio of 2 counts as 100 x 50, the units of width() and
  // height().
  const QSize own = pixmap_.deviceIndependentSize().toSize();
  if (scaling_ == Scaling::None)
    return QRect(QPoint(0, 0), own);
  return ToQRect(window::FittedPicture({own.width(), own.height()}, {width(), height()}));
}

void Picture::paintEvent(QPaintEvent*) {
  if (pixmap_.isNull())
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect target = pictureRect();
  if (scaling_ == Scaling::None)
    painter.drawPixmap(target.topLeft(), pixmap_);
  else
    painter.drawPixmap(target, pixmap_);
}

}  // namespace kestrova::qt
