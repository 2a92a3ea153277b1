#include "placement.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

#include "controls.h"
#include "placement_maths.h"

namespace kestrova::qt {

namespace {

QRect WorkAreaOf(const QWidget* window) {
  const QScreen* screen = window->screen();
  return screen ? screen->availableGeometry() : QRect();
}

// The frame's margins, or none while the window system does not know them. While the window
// manager frames a window, Qt can give the margins against a frame that is not laid out yet (a
// frame of 1 x 1, and so margins below zero): a frame always surrounds its window.
QMargins FrameMarginsOf(const QWidget* window) {
  if (const QWindow* handle = window->windowHandle()) {
    const QMargins margins = handle->frameMargins();
    if (margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0)
      return margins;
  }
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

// Centres a window's frame in its screen's work area when it is shown, and makes the frame
// `outerSize` when one is given. The window system frames the window some time after it has been
// shown, within milliseconds on an idle machine and seconds on a loaded one: until the frame is
// known, however late it comes, and whenever it changes, the window follows it. A window cannot be
// moved by the user before its window manager has framed it, and a move of theirs leaves the
// frame as it is, so following it never undoes one.
class CentredPlacement : public QObject {
 public:
  CentredPlacement(QWidget* window, std::optional<QSize> outerSize, bool everyShow,
                   Shrinking shrinking = Shrinking::Allowed)
      : QObject(window), outerSize_(outerSize), everyShow_(everyShow), shrinking_(shrinking) {
    if (outerSize_)
      Resize(window, *outerSize_);
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Show:
        if (!shown_ || everyShow_) {
          shown_ = true;
          settled_ = false;
          Fit(window);
        }
        break;
      case QEvent::Resize:
        // A box that gives itself its size after it has been shown is centred at that size.
        if (shown_ && !outerSize_) {
          Fit(window);
          break;
        }
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::ActivationChange:
        // Also once framed, when the frame changes: the window manager may report its frame
        // before it has placed the window in it (margins of 0 at the top and left), and gives
        // the real one with the next event. A move of the user's keeps the frame as it is.
        if (shown_ && (!settled_ || FrameMarginsOf(window) != margins_) && !window->isMaximized() &&
            !window->isFullScreen()) {
          if (FrameMarginsOf(window) != margins_ || !outerSize_)
            Fit(window);
          settled_ = !margins_.isNull();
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
    QSize outer = window->size().grownBy(margins_);
    if (outerSize_) {
      Resize(window, outerSize_->shrunkBy(margins_));
      outer = *outerSize_;
    }
    const window::Point centred =
        window::CentredPosition({outer.width(), outer.height()}, FromQRect(WorkAreaOf(window)));
    const QPoint target(centred.x, centred.y);
    if (FrameOf(window).topLeft() != target || !window->isVisible())
      MoveFrameTo(window, target);
  }

  // The client size `client`, which is also the smallest when shrinking is refused (set first, so
  // that a smaller minimum never holds the window at a larger size).
  void Resize(QWidget* window, QSize client) {
    if (shrinking_ == Shrinking::Refused)
      window->setMinimumSize(client);
    window->resize(client);
  }

  std::optional<QSize> outerSize_;
  bool everyShow_;
  Shrinking shrinking_;
  QMargins margins_;
  bool shown_ = false;
  bool settled_ = false;
};

class EdgeSnap : public QObject {
 public:
  EdgeSnap(QWidget* window, int distance) : QObject(window), distance_(distance) {
    rest_.setSingleShot(true);
    rest_.setInterval(window::kSnapRestMilliseconds);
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
    const window::Point snapped =
        window::SnappedPosition(FromQRect(frame), FromQRect(WorkAreaOf(window)), distance_);
    if (QPoint(snapped.x, snapped.y) != frame.topLeft())
      MoveFrameTo(window, QPoint(snapped.x, snapped.y));
  }

  int distance_;
  QTimer rest_;
};

}  // namespace

void PlaceCentredOnFirstShow(QWidget* window, QSize outerSize, Shrinking shrinking) {
  new CentredPlacement(window, outerSize, false, shrinking);
}

void CentreOnScreenWhenShown(QWidget* window) {
  new CentredPlacement(window, std::nullopt, true);
}

void SnapToScreenEdges(QWidget* window, int distance) {
  new EdgeSnap(window, distance);
}

}  // namespace kestrova::qt
