#include "messages.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QShowEvent>

#include "controls.h"
#include "placement.h"
#include "placement_maths.h"
#include "texts.h"

namespace kestrova::ui {

namespace {

// A message box that is never narrower than its title needs and leaves no room for an icon it
// does not have.
class Box : public QMessageBox {
 public:
  Box(QWidget* parent, Icon icon, const QString& text)
      : QMessageBox(icon, FromUtf8(forms::kApplicationTitle), text, QMessageBox::Ok, parent) {
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (icon == NoIcon) {
      if (auto* iconLabel = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        iconLabel->hide();
    }
    CentreOnScreenWhenShown(this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sets the box's own fixed size
    setFixedWidth(forms::MessageBoxWidth(width(), TitleWidth()));
  }

 private:
  int TitleWidth() const {
    // Window managers draw titles in a bold face, often a little larger than the dialog's.
    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() > 0 ? title.pointSizeF() * 1.2 : 10);
    return QFontMetrics(title).horizontalAdvance(windowTitle());
  }
};

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& details) {
  Box box(parent, icon, text);
  if (!details.isEmpty())
    box.setDetailedText(details);
  box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, const QString& details) {
  ShowBox(parent, QMessageBox::NoIcon, text, details);
}

void ShowErrorBox(QWidget* parent, const QString& text, const QString& details) {
  ShowBox(parent, QMessageBox::Critical, FromUtf8(forms::WithFullStop(ToUtf8(text))), details);
}

}  // namespace kestrova::ui
