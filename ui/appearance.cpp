#include "appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include "forms.h"

namespace kestrova::ui {

namespace {

const QString kFormFamily = QString::fromLatin1(
    forms::kFormFontFamily.data(), static_cast<qsizetype>(forms::kFormFontFamily.size()));

void RegisterFallbacks() {
  static const bool registered = [] {
    QFont::insertSubstitutions(kFormFamily,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)registered;
}

}  // namespace

QFont FormFont() {
  RegisterFallbacks();
  QFont font(kFormFamily);
  font.setPixelSize(forms::kFormFontPixels);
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
