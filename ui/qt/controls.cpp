/*
 * Turns a form's table into live child widgets in two passes: the first creates, names and places
 * each control, the second finds them again by name to chain the tab order. Text crosses between
 * the layer's UTF-8 and Qt's strings through one pair of converters here, rectangles through
 * another.
 */
#include "controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "picture.h"

namespace kestrova::qt {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QRect ToQRect(const window::Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

window::Rect FromQRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

namespace {

QWidget* Create(QWidget* parent, const window::Control& row) {
  switch (row.kind) {
    case window::ControlKind::Picture:
      return new Picture(
          parent, row.proportional ? Picture::Scaling::Proportional : Picture::Scaling::None);
    case window::ControlKind::Edit:
      return new QLineEdit(FromUtf8(row.text), parent);
    case window::ControlKind::EditableList: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      // Fixed geometry: the box never measures its items, which matters with thousands of balls.
      combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      QStringList items;
      for (std::string_view item : row.items)
        items << FromUtf8(item);
      combo->addItems(items);
      // Adding items to an empty box makes the first one current. Clearing that leaves no item
      // chosen, and the row's text then goes into the edit field alone, whether or not an item
      // matches it.
      combo->setCurrentIndex(-1);
      combo->setCurrentText(FromUtf8(row.text));
      return combo;
    }
    case window::ControlKind::Button: {
      auto* button = new QPushButton(FromUtf8(row.text), parent);
      // Outside a dialog a button takes Enter only as an "auto default" one.
      button->setAutoDefault(true);
      return button;
    }
    case window::ControlKind::MultiLineText: {
      auto* text = new QPlainTextEdit(parent);
      text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      text->setTabChangesFocus(true);
      return text;
    }
  }
  return new QWidget(parent);
}

}  // namespace

void CreateControls(QWidget* window, const window::Form& form) {
  for (const window::Control& row : form.controls) {
    QWidget* control = Create(window, row);
    control->setObjectName(FromUtf8(row.name));
    control->setGeometry(ToQRect(row.bounds));
    control->setVisible(row.visible);
    // A disabled control also lets mouse events through to the window behind it.
    if (!row.enabled) {
      control->setEnabled(false);
      control->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
  QWidget* previous = nullptr;
  for (const window::Control* row : form.tabOrder()) {
    // Found by the name given above, so names must be unique among the window's direct children.
    // For a tab order of a, b, c the calls are (a, b), then (b, c), and a takes the focus.
    auto* control = window->findChild<QWidget*>(FromUtf8(row->name), Qt::FindDirectChildrenOnly);
    if (previous)
      QWidget::setTabOrder(previous, control);
    else
      control->setFocus();
    previous = control;
  }
}

}  // namespace kestrova::qt
