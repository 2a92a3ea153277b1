#pragma once

// The main window: the ball list, the preview, the ID selector and the Import, Restore and About
// buttons over the background picture. A Win32 view over the layer's window::MainWindowRules.

#include <windows.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "form_window.h"
#include "install.h"
#include "layout.h"
#include "main_window.h"
#include "placement.h"
#include "worker.h"

namespace kestrova::win32 {

class BallIdsWindow;
class TForm2;

class TForm1 : public FormWindow {
 public:
  /// The main window working on the game's data folder `dataFolder` (the program's start
  /// settles on it; tests give a temporary one), created hidden. `BallId` starts as "5".
  explicit TForm1(std::filesystem::path dataFolder);
  /// Waits for running work to end; destroying the window this way does not end the program.
  ~TForm1() override;

  /// The window that the About button shows; not owned. May be null (the button then does
  /// nothing).
  void setAboutWindow(TForm2* about) { about_ = about; }

  /// The ball ID that Import and Restore work on: "0" … "14".
  const BallId& ballId() const { return rules_.ballId(); }

  /// True from the start of an import or restore until its message has been closed.
  bool isBusy() const { return rules_.busy(); }

  /// The main window's rules, as the window of all IDs shows them.
  const window::MainWindowRules& rules() const { return rules_; }

  /// Opens the window of all IDs (a click on the status line, "Ball IDs..." in the system menu,
  /// F2), or brings it forward; it is made the first time.
  void OpenBallIds();
  /// The window of all IDs; null until it has been opened.
  BallIdsWindow* ballIdsWindow() const { return ballIds_.get(); }

  /// The bounds of the outside tools' waits; tests shorten them.
  void setWaits(const Waits& waits) { waits_ = waits; }

  /// A sentence of the start-up for the status line (a data folder found and opened unasked).
  void showStartNote(const std::string& note);

  /// Shows the window (at the centre of the work area the first time) and activates it.
  void Show();

  // The controls, in the order in which they are created (later ones lie above earlier ones).
  HWND tlo = nullptr;
  HWND Obrazek = nullptr;
  HWND ePattern = nullptr;
  HWND eStartDir = nullptr;
  HWND ComboBox1 = nullptr;
  HWND Button1 = nullptr;
  HWND Button2 = nullptr;
  HWND Button4 = nullptr;
  HWND listaboots = nullptr;
  /// The status line (named "status"): the running step, what the folder lacks, or what the
  /// chosen ID holds.
  HWND status = nullptr;

  /// Each time the window becomes the program's active window: the ball list's items are
  /// rebuilt from the ball folder; its text (and the place of the cursor in it) stays as it was.
  /// The status line reads the chosen ID's files again.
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

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Command(HWND control, int notification) override;
  void Activated() override;

 private:
  void CompleteTypedName();
  void Follow(const window::Press& press);
  void TakeReports();
  void FinishWork(const Outcome& outcome);
  void RestoreFromBallIds(BallId id);
  void ShowState();
  void PaintBeyondTheBackground(HDC dc);
  void DrawStatus(const DRAWITEMSTRUCT& item);
  void SetText(HWND control, const std::string& text);

  window::MainWindowRules rules_;
  TForm2* about_ = nullptr;
  Waits waits_;
  EdgeSnap snap_;
  HFONT statusFont_ = nullptr;
  HBRUSH statusBrush_ = nullptr;
  bool working_ = false;    // from the start of the work until its outcome arrives
  bool ownChange_ = false;  // the window itself is changing a list's text
  bool layered_ = false;    // its layering is set: it has been put on the screen once
  HWND focusBeforeWork_ = nullptr;
  std::unique_ptr<BallIdsWindow> ballIds_;
  HWND workStartedIn_ = nullptr;  // the window whose button started the work: its message's owner

  // The worker's reports wait here for the window thread, which a posted message wakes.
  std::atomic<HWND> reportsTo_{nullptr};
  std::mutex reportsMutex_;
  std::deque<window::WorkReport> reports_;
  window::Worker worker_;
};

}  // namespace kestrova::win32
