#include "Unit2.h"

#include <QDesktopServices>
#include <QFile>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

#include "appearance.h"
#include "controls.h"
#include "forms.h"
#include "messages.h"
#include "picture.h"
#include "placement.h"
#include "texts.h"

namespace kestrova::qt {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  const window::Form& form = window::AboutForm();
  setObjectName(FromUtf8(form.name));
  setWindowTitle(FromUtf8(form.caption));
  // Closing the About window never ends the program, and it goes when the main window goes.
  setAttribute(Qt::WA_QuitOnClose, false);
  PaintAsDialog(*this);

  CreateControls(this, form);
  Image1 = Control<Picture>(this, "Image1");
  Memo1 = Control<QPlainTextEdit>(this, "Memo1");
  Button2 = Control<QPushButton>(this, "Button2");
  Button1 = Control<QPushButton>(this, "Button1");
  Button3 = Control<QPushButton>(this, "Button3");

  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  // Escape closes the window as Ok does, wherever the focus is in it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &TForm2::Button2Click);

  PlaceCentredOnFirstShow(this, QSize(form.outerSize.width, form.outerSize.height));
}
void TForm2::showEvent(QShowEvent* event) {
  // The logo and the credits are loaded when the window is first shown, not at start-up, where
  // the window is created hidden and the main window should come up without waiting for them.
  if (!filled_) {
    filled_ = true;
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.jpg")));
    Memo1->setPlainText(CreditsText());
  }
  QWidget::showEvent(event);
}

QString TForm2::CreditsText() {
  QFile file(QStringLiteral(":/credits.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  QString text = QString::fromUtf8(file.readAll());
  if (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  return text;
}

void TForm2::Button2Click() {
  hide();
}

void TForm2::Button1Click() {
  if (!QDesktopServices::openUrl(QUrl(FromUtf8(window::kWebAddress))))
    ShowMessage(this, FromUtf8(window::WebSiteNotOpenedMessage()));
}

void TForm2::Button3Click() {
  if (!QDesktopServices::openUrl(QUrl(FromUtf8(window::MailLink()))))
    ShowMessage(this, FromUtf8(window::MailNotStartedMessage()));
}

}  // namespace kestrova::qt
