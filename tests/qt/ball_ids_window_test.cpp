// The window of all ball IDs, opened from the main window with F2, a click on the status line and
// the context menu, on a demo data folder with the stand-in tools as the outside programs: its
// fifteen rows, what they tell after an import, a restore through a row's button, the Restore
// buttons while work runs, and a texture that cannot be decoded. Under the "offscreen" platform.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "Unit1.h"
#include "ball_ids.h"
#include "ball_ids_window.h"
#include "fsh_picture.h"
#include "install.h"
#include "install_job.h"
#include "layout.h"
#include "qt_test_support.h"
#include "test_support.h"

using kestrova::qt::BallIdsWindow;
using kestrova::qt::TForm1;
using kestrova::testing::Activate;
using kestrova::testing::kEventWait;
using kestrova::testing::MessageBoxCloser;
using kestrova::testing::ReadFile;
using kestrova::testing::TempFolder;

namespace fs = std::filesystem;

namespace {

constexpr int kWorkWait = 60000;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class BallIdsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void opensFromTheMainWindowAndRestoresAnImportedIdThroughItsRow();
  void aTextureThatCannotBeDecodedHasThePlaceholderAndItsSentence();
  void theProgramMayEndWhileTheThumbnailsAreDecoded();

 private:
  enum class Way { Key, StatusLineClick, ContextMenu };
  // Opens the window of all IDs from the main window the `way` a user does, and waits until it is
  // shown and its fifteen thumbnails are painted.
  BallIdsWindow* open(Way way);
  template <typename T>
  T* part(const char* kind, const QString& id) const {
    return ids()->findChild<T*>(QStringLiteral("%1 %2").arg(QLatin1String(kind), id));
  }
  BallIdsWindow* ids() const { return form_->findChild<BallIdsWindow*>(); }
  QList<QPushButton*> restoreButtons() const;

  std::unique_ptr<TempFolder> data_;
  std::unique_ptr<TForm1> form_;
};

void BallIdsWindowTest::init() {
  data_ = std::make_unique<TempFolder>();
  QVERIFY(kestrova::testing::DemoLaidOut(data_->path()));
  form_ = std::make_unique<TForm1>(data_->path());
  form_->show();
  QVERIFY(Activate(form_.get()));
}

void BallIdsWindowTest::cleanup() {
  form_.reset();
  data_.reset();
}

QList<QPushButton*> BallIdsWindowTest::restoreButtons() const {
  QList<QPushButton*> buttons;
  for (QPushButton* button : ids()->findChildren<QPushButton*>()) {
    if (button->objectName().startsWith(QStringLiteral("restore ")) && button->isVisible())
      buttons << button;
  }
  return buttons;
}

BallIdsWindow* BallIdsWindowTest::open(Way way) {
  if (!Activate(form_.get()))
    return nullptr;
  if (way == Way::Key) {
    QTest::keyClick(form_.get(), Qt::Key_F2);
  } else if (way == Way::StatusLineClick) {
    QTest::mouseClick(form_->findChild<QLabel*>("status"), Qt::LeftButton);
  } else {
    // A right click on the window's background; in the menu, Down and Enter on its entry.
    QTimer menuWatch;
    QString entries;
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible())
        return;
      for (QAction* action : menu->actions())
        entries += action->text() + QLatin1Char('|');
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    menuWatch.start(10);
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
    if (!QTest::qWaitFor([&] { return !entries.isEmpty(); }, kEventWait))
      return nullptr;
    if (entries != FromUtf8(kestrova::window::kBallIdsMenuText) + QLatin1Char('|'))
      return nullptr;
  }
  if (!QTest::qWaitFor([this] { return ids() && ids()->isVisible(); }, kEventWait))
    return nullptr;
  if (!QTest::qWaitFor([this] { return ids()->paintedThumbnails() == 15; }, kEventWait))
    return nullptr;
  return ids();
}

void BallIdsWindowTest::opensFromTheMainWindowAndRestoresAnImportedIdThroughItsRow() {
  const fs::path data = data_->path();
  const auto texture = [&] {
    return ReadFile(data / kestrova::TargetPath(kestrova::PerIdFile::Texture, "12"));
  };
  const std::string ownTexture = texture();

  // Both ways in open the one window, the main window's layout as it was.
  const QRect mainWindow = form_->geometry();
  BallIdsWindow* window = open(Way::Key);
  QVERIFY(window);
  QCOMPARE(window->windowTitle(), FromUtf8(kestrova::window::kBallIdsCaption));
  QVERIFY(!window->isModal());
  QCOMPARE(restoreButtons().size(), 15);
  for (int id = 0; id < 15; ++id) {
    const QString name = QString::number(id);
    QVERIFY(part<QWidget>("thumbnail", name)->isVisible());
    QCOMPARE(part<QWidget>("thumbnail", name)->toolTip(), QString());
    QCOMPARE(part<QLabel>("status", name)->text(),
             QStringLiteral("ID %1: the game's own ball").arg(name));
    // The main window works on ID 5: its row says so, and no other.
    QCOMPARE(
        part<QLabel>("heading", name)->text().contains(FromUtf8(kestrova::window::kCurrentIdNote)),
        id == 5);
  }
  QVERIFY(part<QLabel>("heading", "5")->text().contains(QStringLiteral("5 - Standard")));
  for (Way way : {Way::StatusLineClick, Way::ContextMenu}) {
    window->close();
    QVERIFY(open(way) == window);
  }
  QCOMPARE(form_->geometry(), mainWindow);
  const QImage ownThumbnail = part<QWidget>("thumbnail", "12")->grab().toImage();

  // An import into ID 12 from the main window, with the window open: every Restore button is
  // disabled at each step, ID 12's row is the current one; afterwards the row tells the ball.
  form_->listaboots->setCurrentIndex(form_->listaboots->findText("aurora"));
  form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText("12"));
  bool disabledAtEveryStep = true;
  int steps = 0;
  QObject::connect(form_->findChild<kestrova::qt::InstallJob*>(),
                   &kestrova::qt::InstallJob::stepStarted, form_.get(), [&] {
                     ++steps;
                     for (QPushButton* button : restoreButtons())
                       disabledAtEveryStep = disabledAtEveryStep && !button->isEnabled();
                     disabledAtEveryStep =
                         disabledAtEveryStep &&
                         part<QLabel>("heading", "12")
                             ->text()
                             .contains(FromUtf8(kestrova::window::kCurrentIdNote));
                   });
  MessageBoxCloser closer;
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kWorkWait);
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isBusy(), kEventWait);
  QVERIFY(steps > 0);
  QVERIFY(disabledAtEveryStep);
  QTRY_COMPARE_WITH_TIMEOUT(window->paintedThumbnails(), 15, kEventWait);
  for (QPushButton* button : restoreButtons())
    QVERIFY(button->isEnabled());
  const QRegularExpression installed(
      QStringLiteral("^ID 12: aurora, installed [0-9]{1,2} [A-Z][a-z]{2} 20[0-9]{2}$"));
  QVERIFY2(installed.match(part<QLabel>("status", "12")->text()).hasMatch(),
           qPrintable(part<QLabel>("status", "12")->text()));
  QVERIFY(part<QWidget>("thumbnail", "12")->grab().toImage() != ownThumbnail);
  QVERIFY(texture() != ownTexture);

  // ID 12 restored through its row's button, as the main window's Restore does it, with the
  // main window on another ID: the row of the work is the current one while it runs.
  form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText("3"));
  QVERIFY(Activate(window));
  steps = 0;
  QTest::mouseClick(part<QPushButton>("restore", "12"), Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 2, kWorkWait);
  QCOMPARE(closer.seen()[1].text, FromUtf8(kestrova::kRestoreCompletionMessage));
  QVERIFY(steps > 0);
  QVERIFY(disabledAtEveryStep);
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isBusy(), kEventWait);
  // The main window stays on the ID it was on.
  QCOMPARE(form_->ballId().text(), std::string("3"));
  QCOMPARE(form_->findChild<QLabel*>("status")->text(),
           QStringLiteral("ID 3: the game's own ball"));
  QTRY_COMPARE_WITH_TIMEOUT(window->paintedThumbnails(), 15, kEventWait);
  QCOMPARE(part<QLabel>("status", "12")->text(), QStringLiteral("ID 12: the game's own ball"));
  QCOMPARE(part<QWidget>("thumbnail", "12")->grab().toImage(), ownThumbnail);
  QCOMPARE(texture(), ownTexture);
  for (auto file : kestrova::kPerIdFiles)
    QCOMPARE(ReadFile(data / kestrova::TargetPath(file, "12")),
             ReadFile(data / kestrova::BackupPath(file, "12")));
}

void BallIdsWindowTest::aTextureThatCannotBeDecodedHasThePlaceholderAndItsSentence() {
  const fs::path texture = data_->path() / kestrova::TargetPath(kestrova::PerIdFile::Texture, "4");
  kestrova::testing::WriteText(texture, "not an archive");
  BallIdsWindow* window = open(Way::Key);
  QVERIFY(window);
  // The engine's sentence for the archive that cannot be listed.
  const kestrova::FshListing listing = kestrova::ListFshFile(texture);
  QVERIFY(listing.problem.has_value());
  const QString sentence = FromUtf8(kestrova::TextureArchiveClause("4", listing.problem) + ".");
  QCOMPARE(FromUtf8(kestrova::window::MakeThumbnail(data_->path(), "4").problem), sentence);
  QCOMPARE(part<QWidget>("thumbnail", "4")->toolTip(), sentence);
  QCOMPARE(part<QWidget>("thumbnail", "3")->toolTip(), QString());
  // The placeholder is drawn where the picture would be.
  const QImage placeholder = part<QWidget>("thumbnail", "4")->grab().toImage();
  QCOMPARE(placeholder.pixelColor(placeholder.width() / 2, 2).rgb(),
           window->palette().color(QPalette::Midlight).rgb());
}

void BallIdsWindowTest::theProgramMayEndWhileTheThumbnailsAreDecoded() {
  // Opened, closed and opened again at once, then the program's windows go while the decodes
  // run: nothing that a decode brings may reach a window that is gone.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(form_.get(), Qt::Key_F2);
    QVERIFY(ids() && ids()->isVisible());
    ids()->close();
    QVERIFY(Activate(form_.get()));
  }
  QTest::keyClick(form_.get(), Qt::Key_F2);
  form_.reset();
  QCoreApplication::processEvents();
}

QTEST_MAIN(BallIdsWindowTest)
#include "ball_ids_window_test.moc"
