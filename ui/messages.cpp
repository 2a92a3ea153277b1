#include "messages.h"

#include <QMessageBox>

#include "settings.h"

namespace kestrova::ui {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& details) {
  QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  if (!details.isEmpty())
    box.setDetailedText(details);
  box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, const QString& details) {
  ShowBox(parent, QMessageBox::NoIcon, text, details);
}

QString WithFullStop(const QString& text) {
  if (!text.isEmpty() && text.back() > QLatin1Char('.'))
    return text + QLatin1Char('.');
  return text;
}

void ShowErrorBox(QWidget* parent, const QString& text, const QString& details) {
  ShowBox(parent, QMessageBox::Critical, WithFullStop(text), details);
}

}  // namespace kestrova::ui
