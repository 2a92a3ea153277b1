#include "messages.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <string>
#include <string_view>

#include "appearance.h"
#include "controls.h"
#include "forms.h"
#include "placement.h"
#include "placement_maths.h"
#include "text_wrap.h"
#include "texts.h"

namespace kestrova::qt {

namespace {

// A message box in the windows' font that is never narrower than its title needs, no wider than
// its window and a tenth more (unless its title or a word needs it), leaves no room for an icon
// it does not have, and breaks its text only at spaces. It sizes itself: Qt's own sizing would
// wrap the text at places of its own choosing, inside addresses and options too.
class Box : public QMessageBox {
 public:
  Box(QWidget* parent, Icon icon, const QString& text)
      : QMessageBox(icon, FromUtf8(window::kApplicationTitle), text, QMessageBox::Ok, parent),
        text_(text) {
    setFont(FormFont());
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    CentreOnScreenWhenShown(this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (icon() == NoIcon)
      DropTheIconColumn();
    Wrap();
    Fit();
  }

  bool event(QEvent* event) override {
    // Qt's message box works out its fixed size again whenever its layout changes, and turns
    // its own wrapping on for a long text; this box does both itself.
    if (event->type() == QEvent::LayoutRequest) {
      const bool handled = QDialog::event(event);
      Fit();
      return handled;
    }
    return QMessageBox::event(event);
  }

 private:
  QLabel* TextLabel() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

  // The outer width of the window that the box is over: the main window's designed one when it
  // has none.
  int WindowWidth() const {
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    if (!over)
      return window::MainForm().outerSize.width;
    if (const QWindow* handle = over->windowHandle())
      return handle->frameGeometry().width();
    return over->frameGeometry().width();
  }

  // Breaks the text at spaces so that the box is no wider than the limit.
  void Wrap() {
    QLabel* label = TextLabel();
    if (!label)
      return;
    if (label->wordWrap())
      label->setWordWrap(false);
    label->setText(text_);
    layout()->activate();
    // What the box needs beside the text: its margins, and the icon's column where it has one.
    const int beside =
        std::max(0, layout()->totalMinimumSize().width() - label->minimumSizeHint().width());
    const int width = window::MessageBoxWidthLimit(WindowWidth()) - beside;
    const QFontMetrics metrics(label->font());
    const std::string wrapped = window::WrapAtSpaces(
        ToUtf8(text_), width,
        [&](std::string_view line) { return metrics.horizontalAdvance(FromUtf8(line)); });
    label->setText(FromUtf8(wrapped));
  }

  // The box's fixed size: as wide as its lines (or its title) need, as high as they need.
  void Fit() {
    // Only when Qt has turned it on: setting it at all asks for the layout again, and so for
    // another Fit().
    if (QLabel* label = TextLabel(); label && label->wordWrap())
      label->setWordWrap(false);
    layout()->activate();
    const QSize needed = layout()->totalMinimumSize();
    const int width = window::MessageBoxWidth(needed.width(), TitleWidth());
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : needed.height();
    if (size() != QSize(width, height) || minimumSize() != maximumSize())
      setFixedSize(width, height);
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

  QString text_;  // as given, before it was broken into lines
};

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& details) {
  Box box(parent, icon, text);
  if (!details.isEmpty())
    box.setDetailedText(details);
  box.exec();
  // The window that the box belonged to is active again, as it is on Windows. A window manager
  // gives the focus back to it when the box goes only if it knew that the box had the focus: on
  // a busy machine openbox may not have taken that in yet, and then no window is active at all.
  if (QWidget* window = parent ? parent->window() : nullptr; window && window->isVisible())
    window->activateWindow();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, const QString& details) {
  ShowBox(parent, QMessageBox::NoIcon, text, details);
}

void ShowErrorBox(QWidget* parent, const QString& text, const QString& details) {
  ShowBox(parent, QMessageBox::Critical, FromUtf8(window::WithFullStop(ToUtf8(text))), details);
}

}  // namespace kestrova::qt
