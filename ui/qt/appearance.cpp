#include "appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include "forms.h"

namespace kestrova::qt {

namespace {

const QString kFormFamily = QString::fromLatin1(
    window::kFormFontFamily.data(), static_cast<qsizetype>(window::kFormFontFamily.size()));

// Sans families of about the dialog font's width, in the order in which they stand in for it.
const QStringList& Fallbacks() {
  static const QStringList fallbacks{QStringLiteral("Liberation Sans"),
                                     QStringLiteral("Arimo"),
                                     QStringLiteral("Microsoft Sans Serif"),
                                     QStringLiteral("Tahoma"),
                                     QStringLiteral("Arial"),
                                     QStringLiteral("DejaVu Sans")};
  return fallbacks;
}

// The dialog font's family when it is installed, else the first installed stand-in. A font
// asked for by a family that is missing makes the font database look through all the system's
// fonts for a fallback (fontconfig sorts them all) before it tries the stand-ins; asked for by
// one that is there, it finds it at once.
QString InstalledFamily() {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(kFormFamily, Qt::CaseInsensitive))
      return kFormFamily;
    for (const QString& fallback : Fallbacks()) {
      if (installed.contains(fallback, Qt::CaseInsensitive))
        return fallback;
    }
    return kFormFamily;  // none of them: the database's own fallback
  }();
  return family;
}

}  // namespace

QFont FormFont() {
  QFont font(InstalledFamily());
  font.setPixelSize(window::kFormFontPixels);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void UseFormFontThroughout() {
  QApplication::setFont(FormFont());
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

void PaintAsDialog(QWidget& window) {
  QPalette colours = window.palette();
  colours.setColor(QPalette::Window, ButtonFaceColour());
  colours.setColor(QPalette::WindowText, WindowTextColour());
  window.setPalette(colours);
  window.setAutoFillBackground(true);
  window.setFont(FormFont());
}

}  // namespace kestrova::qt
