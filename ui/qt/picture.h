#pragma once

// A picture control: draws one image at the top-left of its box, either at its own size or
// scaled to fit with its aspect ratio kept. Unlike a QLabel it draws the same whether enabled or
// not, so a disabled picture (one that takes no mouse input) is not greyed.

#include <QPixmap>
#include <QWidget>

namespace kestrova::qt {

class Picture : public QWidget {
  Q_OBJECT

 public:
  enum class Scaling {
    None,          // at its own size; whatever lies outside the box is cut off
    Proportional,  // scaled up or down to fit the box, aspect ratio kept
  };

  explicit Picture(QWidget* parent = nullptr, Scaling scaling = Scaling::None);

  /// Shows `pixmap` (a null one shows nothing).
  void setPixmap(const QPixmap& pixmap);
  const QPixmap& pixmap() const { return pixmap_; }

  /// Where the picture lands within the box, in the box's coordinates.
  QRect pictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap pixmap_;
  Scaling scaling_;
};

}  // namespace kestrova::qt
