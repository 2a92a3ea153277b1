// Import and restore through the main window's buttons, on a demo data folder with the stand-in
// tools as the outside programs: the files that land on disk, the messages, the window's state
// while the work runs off the window thread, and the status line that tells what the chosen ID
// holds. Under the "offscreen" platform.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "Unit1.h"
#include "install.h"
#include "install_job.h"
#include "layout.h"
#include "qt_test_support.h"
#include "test_support.h"

using kestrova::qt::TForm1;
using kestrova::testing::Activate;
using kestrova::testing::FolderSnapshot;
using kestrova::testing::kEventWait;
using kestrova::testing::MessageBoxCloser;
using kestrova::testing::ReadFile;
using kestrova::testing::TempFolder;

namespace fs = std::filesystem;

namespace {

constexpr int kWorkWait = 60000;

const QString kImportDone = QString::fromUtf8(kestrova::kImportCompletionMessage.data(),
                                              kestrova::kImportCompletionMessage.size());
const QString kRestoreDone = QString::fromUtf8(kestrova::kRestoreCompletionMessage.data(),
                                               kestrova::kRestoreCompletionMessage.size());

// The status line after an import of `ball` into `id` today (the date as the local calendar has
// it).
QRegularExpression Installed(const QString& id, const QString& ball) {
  return QRegularExpression(
      QRegularExpression::anchoredPattern(QStringLiteral("ID %1: %2, installed [0-9]{1,2} "
                                                         "[A-Z][a-z]{2} 20[0-9]{2}")
                                              .arg(id, QRegularExpression::escape(ball))));
}

// What the window showed while the work ran: the step texts and whether the controls that
// start or change work were all disabled, with the busy cursor, at every step.
struct WorkWatch {
  QStringList steps;
  bool lockedAtEveryStep = true;

  explicit WorkWatch(TForm1& form) {
    auto* status = form.findChild<QLabel*>("status");
    auto* job = form.findChild<kestrova::qt::InstallJob*>();
    QObject::connect(job, &kestrova::qt::InstallJob::stepStarted, &form, [this, &form, status] {
      steps << status->text();
      lockedAtEveryStep = lockedAtEveryStep && status->isVisible() && Locked(form) &&
                          form.cursor().shape() == Qt::BusyCursor;
    });
  }

  static bool Locked(const TForm1& form) {
    return !form.Button1->isEnabled() && !form.Button2->isEnabled() &&
           !form.ComboBox1->isEnabled() && !form.listaboots->isEnabled() && form.isBusy();
  }
};

}  // namespace

class WorkTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void importTwiceThenRestoreThroughTheButtons();
  void aFailedImportShowsTheEnginesSentenceAndChangesNothing();
  void closingDuringTheWorkWaitsForItsEnd();

 private:
  void pick(const QString& ball, const QString& id);
  QLabel* status() const { return form_->findChild<QLabel*>("status"); }

  std::unique_ptr<TempFolder> data_;
  std::unique_ptr<TForm1> form_;
};

void WorkTest::init() {
  data_ = std::make_unique<TempFolder>();
  QVERIFY(kestrova::testing::DemoLaidOut(data_->path()));
  form_ = std::make_unique<TForm1>(data_->path());
  form_->show();
  QVERIFY(Activate(form_.get()));
  QCOMPARE(form_->listaboots->count(), 3);
  // A whole data folder: the status line tells what the chosen ID holds.
  QVERIFY(status()->isVisible());
  QCOMPARE(status()->text(), QStringLiteral("ID 5: the game's own ball"));
}

void WorkTest::cleanup() {
  form_.reset();
  data_.reset();
}

void WorkTest::pick(const QString& ball, const QString& id) {
  const int index = form_->listaboots->findText(ball);
  QVERIFY2(index >= 0, qPrintable(ball));
  form_->listaboots->setCurrentIndex(index);
  form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText(id));
}

void WorkTest::importTwiceThenRestoreThroughTheButtons() {
  const fs::path data = data_->path();
  const auto texture = [&] {
    return ReadFile(data / kestrova::TargetPath(kestrova::PerIdFile::Texture, "12"));
  };
  const std::string ownTexture = texture();
  QVERIFY(!ownTexture.empty());

  pick("aurora", "12");
  QCOMPARE(status()->text(), QStringLiteral("ID 12: the game's own ball"));
  WorkWatch watch(*form_);
  bool lockedWhileTheMessageIsUp = false;
  QStringList statusWhileTheMessageIsUp;
  MessageBoxCloser closer([&](QMessageBox*) {
    lockedWhileTheMessageIsUp = WorkWatch::Locked(*form_);
    statusWhileTheMessageIsUp << (status()->isVisible() ? status()->text() : QString());
  });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kWorkWait);
  QCOMPARE(closer.seen()[0].text, kImportDone);
  QCOMPARE(closer.seen()[0].icon, QMessageBox::NoIcon);
  QCOMPARE(closer.seen()[0].title, QStringLiteral("Kestrova 2005"));
  QVERIFY(lockedWhileTheMessageIsUp);
  QVERIFY(watch.lockedAtEveryStep);
  QVERIFY2(watch.steps.contains(QStringLiteral("Unpacking the template\u2026")),
           qPrintable(watch.steps.join('|')));
  QVERIFY(watch.steps.contains(QStringLiteral("Installing the files for ID 12\u2026")));
  QVERIFY(watch.steps.contains(QStringLiteral("Running the archive tool\u2026")));
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isBusy(), kEventWait);
  QVERIFY(form_->Button1->isEnabled() && form_->Button2->isEnabled());
  QVERIFY(form_->ComboBox1->isEnabled() && form_->listaboots->isEnabled());
  QCOMPARE(form_->cursor().shape(), Qt::ArrowCursor);
  // The stand-in archive tool is a native program: no DOS window opened, and the status line
  // says so beside the message that speaks of one; once it is closed, the line tells the ball.
  const QString inTheBackground =
      QStringLiteral("The archive tool ran in the background: there is no DOS window to wait for.");
  QCOMPARE(statusWhileTheMessageIsUp, QStringList{inTheBackground});
  QVERIFY(status()->isVisible());
  QVERIFY2(Installed("12", "aurora").match(status()->text()).hasMatch(),
           qPrintable(status()->text()));
  // Another ID is as it was; back on ID 12 the line tells the ball again.
  form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText("11"));
  QCOMPARE(status()->text(), QStringLiteral("ID 11: the game's own ball"));
  form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText("12"));
  QVERIFY2(Installed("12", "aurora").match(status()->text()).hasMatch(),
           qPrintable(status()->text()));

  // The ID-12 files are the rebuilt template and the ID-5 models; the game's own texture was
  // kept in the backup folder.
  const std::string firstImport = texture();
  QVERIFY(firstImport != ownTexture);
  QCOMPARE(firstImport, ReadFile(data / kestrova::TemplateArchive()));
  for (auto file : {kestrova::PerIdFile::Model58, kestrova::PerIdFile::BallHud,
                    kestrova::PerIdFile::Model8428955078125})
    QCOMPARE(ReadFile(data / kestrova::TargetPath(file, "12")),
             ReadFile(data / kestrova::ModelSourcePath(file)));
  QCOMPARE(ReadFile(data / kestrova::BackupPath(kestrova::PerIdFile::Texture, "12")), ownTexture);

  // A second import to the same ID, after the list's rebuild, with another ball.
  QVERIFY(Activate(form_.get()));
  QCOMPARE(form_->listaboots->currentText(), QStringLiteral("aurora"));
  QCOMPARE(form_->ballId().text(), std::string("12"));
  pick("blue comet", "12");
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 2, kWorkWait);
  QCOMPARE(closer.seen()[1].text, kImportDone);
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isBusy(), kEventWait);
  QVERIFY(texture() != firstImport);
  QVERIFY(texture() != ownTexture);
  QVERIFY2(Installed("12", "blue comet").match(status()->text()).hasMatch(),
           qPrintable(status()->text()));

  // Restore puts the game's own files of ID 12 back.
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 3, kWorkWait);
  QCOMPARE(closer.seen()[2].text, kRestoreDone);
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isBusy(), kEventWait);
  QCOMPARE(status()->text(), QStringLiteral("ID 12: the game's own ball"));
  QCOMPARE(texture(), ownTexture);
  for (auto file : kestrova::kPerIdFiles)
    QCOMPARE(ReadFile(data / kestrova::TargetPath(file, "12")),
             ReadFile(data / kestrova::BackupPath(file, "12")));
}

void WorkTest::aFailedImportShowsTheEnginesSentenceAndChangesNothing() {
  const fs::path data = data_->path();
  form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText("7"));
  QTest::keyClicks(form_->listaboots->lineEdit(), "no such ball");
  const auto before = FolderSnapshot(data);
  MessageBoxCloser closer;
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kWorkWait);
  const auto& failure = closer.seen().front();
  QCOMPARE(failure.icon, QMessageBox::NoIcon);
  QCOMPARE(failure.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isBusy(), kEventWait);
  QVERIFY(form_->Button1->isEnabled());
  QCOMPARE(status()->text(), QStringLiteral("ID 7: the game's own ball"));
  QCOMPARE(FolderSnapshot(data), before);
  // The engine's sentence for the same import, whose words the engine's wording table holds.
  const kestrova::Outcome engine = kestrova::ImportBall(data, "no such ball", "7");
  QCOMPARE(engine.failure, kestrova::FailureKind::Refused);
  QCOMPARE(failure.text, QString::fromStdString(engine.message));
}

void WorkTest::closingDuringTheWorkWaitsForItsEnd() {
  pick("aurora", "3");
  MessageBoxCloser closer;
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  QVERIFY(form_->isBusy());
  QVERIFY(!form_->close());
  QVERIFY(form_->isVisible());
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kWorkWait);
  QCOMPARE(closer.seen()[0].text, kRestoreDone);
  QTRY_VERIFY_WITH_TIMEOUT(!form_->isVisible(), kEventWait);
}

QTEST_MAIN(WorkTest)
#include "work_test.moc"
