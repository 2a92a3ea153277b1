/*
 * Window tests use these helpers to answer modal message boxes and to prepare or compare data
 * folders. A modal box holds up the code that opened it while its own event loop runs, so the
 * closer works from a timer that still fires in that loop: it finds the box, waits for its
 * activation, records it and closes it. The file helpers stop the whole test program with qFatal
 * when a write fails, so a test never goes on with missing input.
 */
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <fstream>

#include "demo_data_folder.h"
#include "layout.h"
#include "test_support.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

MessageBoxCloser::MessageBoxCloser(std::function<void(QMessageBox*)> whileShown)
    : whileShown_(std::move(whileShown)) {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &MessageBoxCloser::poll);
  timer_.start();
}

QStringList MessageBoxCloser::texts() const {
  QStringList result;
  for (const SeenBox& box : seen_)
    result << box.text;
  return result;
}

void MessageBoxCloser::poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible())
    return;
  // The clock starts anew for each box, so one box's wait does not use up the next one's.
  if (box != waitingFor_) {
    waitingFor_ = box;
    waiting_.start();
  }
  if (QApplication::activeWindow() != box && waiting_.elapsed() < kEventWait)
    return;
  // Forgotten before closing, since a later box may get the same address and would otherwise
  // inherit the old clock.
  waitingFor_ = nullptr;
  SeenBox seen;
  seen.title = box->windowTitle();
  seen.lines = box->text().split(QLatin1Char('\n'));
  seen.text = seen.lines.join(QLatin1Char(' '));
  seen.size = box->size();
  seen.fontFamily = QFontInfo(box->font()).family();
  seen.detailedText = box->detailedText();
  seen.icon = box->icon();
  seen.wasActive = QApplication::activeWindow() == box;
  for (QAbstractButton* button : box->buttons())
    seen.buttons << box->standardButton(button);
  seen_ << seen;
  if (whileShown_)
    whileShown_(box);
  // A box without an OK button is rejected instead, so that its modal loop still ends.
  if (QAbstractButton* ok = box->button(QMessageBox::Ok))
    ok->click();
  else
    box->reject();
}

void WriteBitmap(const fs::path& path, QColor colour, QSize size) {
  fs::create_directories(path.parent_path());
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  if (!image.save(QString::fromStdString(path.string()), "BMP"))
    qFatal("cannot write the bitmap %s", path.string().c_str());
}

void WriteText(const fs::path& path, const std::string& content) {
  if (path.has_parent_path())
    fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.good())
    qFatal("cannot write %s", path.string().c_str());
}

bool DemoLaidOut(const fs::path& folder) {
  LayOutDemo(folder);
  // GoogleTest files failures raised outside its own tests in this ad hoc result and keeps them,
  // so after one failure later calls return false too.
  return !::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed();
}

Snapshot FolderSnapshot(const fs::path& folder) {
  return TakeSnapshot(folder, Listing::Files, {LockFile()});
}

bool Activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window, kEventWait);
}

}  // namespace kestrova::testing
