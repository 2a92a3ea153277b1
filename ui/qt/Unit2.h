#pragma once

// The About window: the logo, the credits and usage notes, and buttons to the maker's web site
// and mail.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace kestrova::qt {

class Picture;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  /// Created hidden. With a `parent` it stays a window of its own, kept in front of the parent.
  explicit TForm2(QWidget* parent = nullptr);

  Picture* Image1;
  QPlainTextEdit* Memo1;
  QPushButton* Button2;
  QPushButton* Button1;
  QPushButton* Button3;

  /// The credits text as the program ships it, one entry a line.
  static QString CreditsText();

 public slots:
  /// "Ok" (or Escape): hides the window; showing it again finds the text as it was left.
  void Button2Click();
  /// "Visit Tarnwick": hands the maker's web address to the system's default handler; when none
  /// can be started, a message gives the address.
  void Button1Click();
  /// "Mail to me": hands a "mailto:" link to the author's address to the system; when no mail
  /// program can be started, a message gives the address.
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool filled_ = false;
};

}  // namespace kestrova::qt
