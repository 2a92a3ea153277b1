#pragma once

// The main window: the ball list, the preview, the ID selector and the Import, Restore and About
// buttons over the background picture. A Qt view over the layer's window::MainWindowRules.

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "install.h"
#include "layout.h"
#include "list_keys.h"
#include "main_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrova::qt {

class BallIdsWindow;
class InstallJob;
class Picture;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  /// The main window working on the game's data folder `dataFolder` (the program's start
  /// settles on it; tests give a temporary one). `BallId` starts as "5".
  explicit TForm1(std::filesystem::path dataFolder, QWidget* parent = nullptr);
  ~TForm1() override;

  /// The window that the About button shows; not owned. May be null (the button then does
  /// nothing).
  void setAboutWindow(QWidget* aboutWindow) { aboutWindow_ = aboutWindow; }

  /// The ball ID that Import and Restore work on: "0" … "14".
  const BallId& ballId() const { return rules_.ballId(); }

  /// True from the start of an import or restore until its message has been closed.
  bool isBusy() const { return rules_.busy(); }

  /// A sentence of the start-up for the status line (a data folder found and opened unasked).
  void showStartNote(const std::string& note);

  /// The bounds of the outside tools' waits; tests shorten them.
  void setWaits(const Waits& waits) { waits_ = waits; }

  // The controls, in the order in which they are created (later ones lie above earlier ones).
  Picture* tlo;
  Picture* Obrazek;
  QLineEdit* ePattern;
  QLineEdit* eStartDir;
  QComboBox* ComboBox1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button4;
  QComboBox* listaboots;

 public slots:
  /// Each time the window becomes the program's active window: the ball list's items are
  /// rebuilt from the ball folder; its text stays as it was. The status line reads the chosen
  /// ID's files again.
  void FormActivate();
  /// The ball list's text changed: the preview shows that ball's picture.
  void listabootsChange();
  /// The ID selector's text changed: `BallId` follows when the text names an ID, and the status
  /// line tells what it holds; the Restore button always reads "Restore ID " and the selector's
  /// text.
  void ComboBox1Change();
  /// Import: the ball of the list's text into `BallId`.
  void Button1Click();
  /// Restore: the game's own files of `BallId`.
  void Button2Click();
  /// About: shows the About window, or brings it forward when it is open already.
  void Button4Click();
  /// F2, a click on the status line or "Ball IDs..." in the window's context menu: shows the
  /// window of all ball IDs, read afresh, or brings it forward when it is open already.
  void ShowBallIds();
  /// A row's Restore in the window of all IDs: ID `id` restored as with the Restore button; the
  /// selector stays as it is.
  void RestoreFromBallIds(BallId id);

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Up or Down in one of the two lists: the item that the layer's rule gives for its text.
  void Step(QComboBox* list, window::Arrow arrow);
  // A character was typed into the ball list: the name completed as the layer's rule says.
  void CompleteTypedName();
  void Follow(const window::Press& press, QPushButton* pressed);
  void ShowStep(InstallStep step);
  void FinishWork(const Outcome& outcome);
  void ShowState();
  // The window of all IDs, read afresh, when it is shown.
  void RefreshBallIds();

  window::MainWindowRules rules_;
  QWidget* aboutWindow_ = nullptr;
  BallIdsWindow* ballIds_ = nullptr;  // made when first asked for; a child of this window
  QLabel* status_;
  InstallJob* job_;
  Waits waits_;
  std::vector<std::string> balls_;  // the ball list's items, as the last activation gave them
  QPushButton* pressed_ = nullptr;  // the button whose work runs; it gets the focus back
  QPixmap rightEdge_;   // the background's last column, stretched over the client area beside it
  QPixmap bottomEdge_;  // its last row, below it
};

}  // namespace kestrova::qt
