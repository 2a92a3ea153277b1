#include "placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace kestrova::ui {

namespace {

// Moves that follow each other closer than this belong to one drag; the snap waits for the end,
// so that it never pulls the window away from the pointer while it is being dragged.
constexpr int kRestMilliseconds = 200;

// How long after the first show a window without a frame may still be given one.
constexpr int kFramingMilliseconds = 2000;

QRect WorkAreaOf(const QWidget* window) {
  const QScreen* screen = window->screen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMarginsOf(const QWidget* window) {
  if (const QWindow* handle = window->windowHandle())
    return handle->frameMargins();
  return {};
}

// The frame as the window system has it now. QWidget::frameGeometry() and QWidget::move() use
// a copy of the frame's margins that is brought up to date only after the window has moved;
// right after the window system framed the window they would place its client area at the
// frame's position.
QRect FrameOf(const QWidget* window) {
  if (const QWindow* handle = window->windowHandle())
    return handle->frameGeometry();
  return window->frameGeometry();
}

void MoveFrameTo(QWidget* window, QPoint topLeft) {
  const QMargins margins = FrameMarginsOf(window);
  const QPoint client = topLeft + QPoint(margins.left(), margins.top());
  if (QWindow* handle = window->windowHandle(); handle && window->isVisible())
    handle->setPosition(client);
  else
    window->move(topLeft);
}

class CentredPlacement : public QObject {
 public:
  CentredPlacement(QWidget* window, QSize outerSize) : QObject(window), outerSize_(outerSize) {
    window->resize(outerSize);
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Show:
        if (!shown_) {
          shown_ = true;
          since_.start();
          Fit(window);
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ActivationChange:
        // The window system frames the window some time after it has been shown; until the
        // frame is known (or for a short while, where windows have none) the client follows it.
        if (shown_ && !settled_) {
          if (FrameMarginsOf(window) != margins_)
            Fit(window);
          settled_ = !margins_.isNull() || since_.elapsed() > kFramingMilliseconds;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Fit(QWidget* window) {
    margins_ = FrameMarginsOf(window);
    window->resize(outerSize_.shrunkBy(margins_));
    MoveFrameTo(window, CentredPosition(outerSize_, WorkAreaOf(window)));
  }

  QSize outerSize_;
  QMargins margins_;
  QElapsedTimer since_;
  bool shown_ = false;
  bool settled_ = false;
};

class EdgeSnap : public QObject {
 public:
  EdgeSnap(QWidget* window, int distance) : QObject(window), distance_(distance) {
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMilliseconds);
    connect(&rest_, &QTimer::timeout, this, [this, window] { Snap(window); });
    window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move)
      rest_.start();
    return false;
  }

 private:
  void Snap(QWidget* window) {
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen())
      return;
    const QRect frame = FrameOf(window);
    const QPoint snapped = SnappedPosition(frame, WorkAreaOf(window), distance_);
    if (snapped != frame.topLeft())
      MoveFrameTo(window, snapped);
  }

  int distance_;
  QTimer rest_;
};

}  // namespace

QPoint SnappedPosition(const QRect& frame, const QRect& workArea, int distance) {
  if (workArea.isEmpty())
    return frame.topLeft();
  const auto near = [distance](int a, int b) { return std::abs(a - b) < distance; };
  const int right = frame.x() + frame.width();
  const int bottom = frame.y() + frame.height();
  const int areaRight = workArea.x() + workArea.width();
  const int areaBottom = workArea.y() + workArea.height();
  QPoint position = frame.topLeft();
  if (near(frame.x(), workArea.x()))
    position.setX(workArea.x());
  if (near(right, areaRight))
    position.setX(areaRight - frame.width());
  if (near(frame.y(), workArea.y()))
    position.setY(workArea.y());
  if (near(bottom, areaBottom))
    position.setY(areaBottom - frame.height());
  return position;
}

QPoint CentredPosition(QSize outerSize, const QRect& workArea) {
  return {workArea.x() + (workArea.width() - outerSize.width()) / 2,
          workArea.y() + (workArea.height() - outerSize.height()) / 2};
}

void PlaceCentredOnFirstShow(QWidget* window, QSize outerSize) {
  new CentredPlacement(window, outerSize);
}

void SnapToScreenEdges(QWidget* window, int distance) {
  new EdgeSnap(window, distance);
}

}  // namespace kestrova::ui
