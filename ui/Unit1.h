#pragma once

// The main window: the ball list, the preview, the ID selector and the Import, Restore and About
// buttons over the background picture.

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "install.h"
#include "layout.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrova::ui {

class InstallJob;
class Picture;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  /// The main window working on the game's data folder `dataFolder` (the current folder for the
  /// program; tests give a temporary one). `BallId` starts as "5".
  explicit TForm1(std::filesystem::path dataFolder = ".", QWidget* parent = nullptr);
  ~TForm1() override;

  /// The window that the About button shows; not owned. May be null (the button then does
  /// nothing).
  void setAboutWindow(QWidget* aboutWindow) { aboutWindow_ = aboutWindow; }

  /// The ball ID that Import and Restore work on: "0" … "14".
  const BallId& ballId() const { return BallId_; }

  /// True from the start of an import or restore until its message has been closed.
  bool isBusy() const { return busy_; }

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
  /// rebuilt from the ball folder; its text stays as it was.
  void FormActivate();
  /// The ball list's text changed: the preview shows that ball's picture.
  void listabootsChange();
  /// The ID selector's text changed: `BallId` follows when the text names an ID; the Restore
  /// button always reads "Restore ID " and the selector's text.
  void ComboBox1Change();
  /// Import: the ball of the list's text into `BallId`.
  void Button1Click();
  /// Restore: the game's own files of `BallId`.
  void Button2Click();
  /// About: shows the About window, or brings it forward when it is open already.
  void Button4Click();

 public:
  /// Fills the ball list's items with the ball names of `folder` that fit `pattern`, in one go.
  void ScanBallFolder(const std::string& pattern, const std::string& folder);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void StartWork(std::function<Outcome(const InstallOptions&)> work, std::string_view doneMessage);
  void ShowStep(InstallStep step);
  void FinishWork(const Outcome& outcome);
  void SetWorkControlsEnabled(bool enabled);

  std::filesystem::path dataFolder_;
  BallId BallId_;
  QWidget* aboutWindow_ = nullptr;
  QLabel* status_;
  InstallJob* job_;
  Waits waits_;
  BallId workId_;
  std::string doneMessage_;
  bool busy_ = false;
  bool closePending_ = false;
};

}  // namespace kestrova::ui
