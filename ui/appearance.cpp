#include "appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

namespace kestrova::ui {

namespace {

const QString kFormFamily = QStringLiteral("MS Sans Serif");

void RegisterFallbacks() {
  static const bool registered = [] {
    QFont::insertSubstitutions(kFormFamily,
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)registered;
}

}  // namespace

QFont FormFont() {
  RegisterFallbacks();
  QFont font(kFormFamily);
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QColor ButtonFaceColour() {
  return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor ButtonHighlightColour() {
  return QGuiApplication::palette().color(QPalette::Active, QPalette::Light);
}

QColor WindowTextColour() {
  return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

}  // namespace kestrova::ui
