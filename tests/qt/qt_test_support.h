#pragma once

// What the window tests share: message boxes read and closed the way a user would, pictures
// written into a data folder, and the other suites' demo data folder and folder snapshots, fit
// for a QtTest.

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "folder_snapshot.h"

class QWidget;

namespace kestrova::testing {

/// How long a window test waits for an event (a window shown, framed or activated, a box up, a
/// list rebuilt) before it gives up: an event comes in milliseconds on an idle machine and in
/// seconds on a busy one; this deadline only ends a test that would otherwise hang.
constexpr int kEventWait = 30000;

/// One message box as the user saw it.
struct SeenBox {
  QString title;
  QString text;        // the sentence: the box breaks its lines only at spaces, read as spaces here
  QStringList lines;   // the lines as the box shows them
  QSize size;          // the box's size without its frame
  QString fontFamily;  // of its text
  QString detailedText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  bool wasActive = false;  // whether the window system had made it the active window
};

/// While it lives, every modal message box that comes up is recorded and closed with its OK
/// button, once it has become the active window (as a box that a user reads has), or after
/// kEventWait where the window system never activates it. `whileShown`, when given, runs first
/// with the box still on the screen.
class MessageBoxCloser : public QObject {
 public:
  explicit MessageBoxCloser(std::function<void(QMessageBox*)> whileShown = {});

  const QList<SeenBox>& seen() const { return seen_; }
  QStringList texts() const;

 private:
  void poll();

  std::function<void(QMessageBox*)> whileShown_;
  QList<SeenBox> seen_;
  QTimer timer_;
  QMessageBox* waitingFor_ = nullptr;
  QElapsedTimer waiting_;
};

/// Writes a `size` bitmap filled with `colour` to `path`, creating its folders.
void WriteBitmap(const std::filesystem::path& path, QColor colour, QSize size = QSize(64, 48));

/// Writes `content` to `path`, creating its folders.
void WriteText(const std::filesystem::path& path, const std::string& content);

/// Lays out a whole game data folder in `folder` (LayOutDemo: the demo folder's first three
/// balls, the stand-ins as the outside tools). True when it is there; otherwise the reason has
/// been printed (the shared helpers report through GoogleTest, which a QtTest does not count).
bool DemoLaidOut(const std::filesystem::path& folder);

/// What `folder` holds, to compare it before and after: TakeSnapshot of its files, the lock file
/// that stays between runs by design left out.
Snapshot FolderSnapshot(const std::filesystem::path& folder);

/// Makes `window` the active window and waits until the window system says so. Under the
/// "offscreen" platform a closed dialog does not hand the activation back to the window below
/// it, so tests there activate the main window themselves, as the window manager would.
bool Activate(QWidget* window);

}  // namespace kestrova::testing
