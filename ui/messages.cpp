#include "messages.h"

#include <QFontMetrics>
#include <QGridLayout>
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
    CentreOnScreenWhenShown(this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sets the box's own fixed size
    if (icon() == NoIcon)
      DropTheIconColumn();
    Widen();
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    // The box works out its own fixed size again whenever its layout changes.
    if (event->type() == QEvent::LayoutRequest)
      Widen();
    return handled;
  }

 private:
  void Widen() {
    const int wanted = forms::MessageBoxWidth(width(), TitleWidth());
    if (wanted != width())
      setFixedWidth(wanted);
  }

  // The box keeps a column for its icon, empty or not; without an icon the text takes its place.
  void DropTheIconColumn() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* iconLabel = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (!grid || !iconLabel)
      return;
    iconLabel->hide();
    grid->removeWidget(iconLabel);
    for (int row = 0; row < grid->rowCount(); ++row) {
      for (int column = 1; column < grid->columnCount(); ++column) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        if (!item || !item->widget() || item->widget() == iconLabel)
          continue;
        int r, c, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(item->widget()), &r, &c, &rowSpan, &columnSpan);
        if (r != row || c != column || c != 1)
          continue;
        QWidget* widget = item->widget();
        const Qt::Alignment alignment = item->alignment();
        grid->removeWidget(widget);
        grid->addWidget(widget, r, 0, rowSpan, columnSpan + 1, alignment);
      }
    }
    grid->setColumnMinimumWidth(0, 0);
  }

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
