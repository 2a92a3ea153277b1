#pragma once

// What the window tests share: message boxes read and closed the way a user would, pictures
// written into a data folder, and the state of a data folder's files.

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace kestrova::testing {

/// One message box as the user saw it.
struct SeenBox {
  QString title;
  QString text;
  QString detailedText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  bool wasActive = false;  // whether the window system had made it the active window
};

/// While it lives, every modal message box that comes up is recorded and closed with its OK
/// button, once it has become the active window (as a box that a user reads has), or after a
/// few seconds where the window system never activates it. `whileShown`, when given, runs first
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

/// Every file under `folder` with its content, by relative path: compares a folder before and
/// after.
std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder);

/// Makes `window` the active window and waits until the window system says so. Under the
/// "offscreen" platform a closed dialog does not hand the activation back to the window below
/// it, so tests there activate the main window themselves, as the window manager would.
bool Activate(QWidget* window);

/// The folder into which tests write their screenshots: the test's build folder.
QString ScreenshotFolder();

}  // namespace kestrova::testing
