#pragma once

// Builds Qt widgets from the layer's control tables, and the conversions between the layer's
// plain types and Qt's.

#include <QRect>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "forms.h"
#include "geometry.h"

namespace kestrova::qt {

QString FromUtf8(std::string_view text);
std::string ToUtf8(const QString& text);
QRect ToQRect(const window::Rect& rect);
window::Rect FromQRect(const QRect& rect);

/// Creates the widgets of `form` in `window`, in the table's order, each named, placed, filled
/// and enabled as its row says, with the table's tab order; the first control in the tab order
/// gets the focus. Buttons click on Enter as well as Space; a multi-line text lets Tab and
/// Shift+Tab move the focus.
void CreateControls(QWidget* window, const window::Form& form);

/// The control named `name` of `window`, of type T (fatal when there is none: the tables and the
/// classes are built together).
template <typename T>
T* Control(QWidget* window, const char* name) {
  T* control = window->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  if (!control)
    qFatal("the window has no control %s of that kind", name);
  return control;
}

}  // namespace kestrova::qt
