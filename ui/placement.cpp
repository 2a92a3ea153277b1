#include "placement.h"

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

QRect WorkAreaOf(const QWidget* window) {
  const QScreen* screen = window->screen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMarginsOf(const QWidget* window) {
  if (const QWindow* handle = window->windowHandle())
    return handle->frameMargins();
  return {};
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
          Fit(window);
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
        // The window system frames the window only after it has been shown.
        if (shown_ && !settled_ && FrameMarginsOf(window) != margins_)
          Fit(window);
        break;
      case QEvent::ActivationChange:
        if (shown_ && !settled_ && window->isActiveWindow()) {
          if (FrameMarginsOf(window) != margins_)
            Fit(window);
          settled_ = true;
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
    window->move(CentredPosition(outerSize_, WorkAreaOf(window)));
  }

  QSize outerSize_;
  QMargins margins_;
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
    const QRect frame = window->frameGeometry();
    const QPoint snapped = SnappedPosition(frame, WorkAreaOf(window), distance_);
    if (snapped != frame.topLeft())
      window->move(snapped);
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
