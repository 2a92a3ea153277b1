#include "Unit2.h"

#include <QDesktopServices>
#include <QFile>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "appearance.h"
#include "picture.h"
#include "placement.h"
#include "settings.h"

namespace kestrova::ui {

namespace {

constexpr QSize kOuterSize(414, 519);

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("About..."));
  // Closing the About window never ends the program, and it goes when the main window goes.
  setAttribute(Qt::WA_QuitOnClose, false);

  QPalette colours = palette();
  colours.setColor(QPalette::Window, ButtonFaceColour());
  colours.setColor(QPalette::WindowText, WindowTextColour());
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(FormFont());

  Image1 = new Picture(this, Picture::Scaling::None);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(16, 8, 217, 81);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(16, 96, 369, 345);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  Button2 = MakeButton(this, QStringLiteral("Ok"), QRect(160, 456, 75, 25));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button1 = MakeButton(this, QStringLiteral("Visit %1").arg(kMakerName), QRect(248, 56, 129, 25));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button3 = MakeButton(this, QStringLiteral("Mail to me"), QRect(248, 16, 129, 25));
  Button3->setObjectName(QStringLiteral("Button3"));

  setTabOrder(Memo1, Button2);
  setTabOrder(Button2, Button1);
  setTabOrder(Button1, Button3);
  Memo1->setFocus();

  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);

  PlaceCentredOnFirstShow(this, kOuterSize);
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
  QDesktopServices::openUrl(QUrl(kWebAddress));
}

void TForm2::Button3Click() {
  QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + kMailAddress));
}

}  // namespace kestrova::ui
