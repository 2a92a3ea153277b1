// The main window on a real X display with a window manager (see
// tests/support/on_private_display.sh): the ball list is rebuilt when the activation comes back
// from a message box or from the About window, the frame has the designed outer size, and a window
// dropped near an edge snaps to it.

#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMargins>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "Unit1.h"
#include "Unit2.h"
#include "controls.h"
#include "picture.h"
#include "placement_maths.h"
#include "qt_test_support.h"
#include "test_support.h"

using kestrova::qt::TForm1;
using kestrova::qt::TForm2;
using kestrova::testing::kEventWait;
using kestrova::testing::MessageBoxCloser;
using kestrova::testing::TempFolder;
using kestrova::testing::WriteBitmap;

namespace fs = std::filesystem;

namespace {

// The main window and its About window on a data folder with two balls, shown and active.
struct Program {
  TempFolder data;
  TForm1 form1;
  TForm2* form2;

  Program() : form1((LayOut(data.path()), data.path())), form2(new TForm2(&form1)) {
    form1.setAboutWindow(form2);
    form1.show();
  }

  // True once the window manager has framed the main window and given it the focus.
  bool managed() {
    if (!QTest::qWaitForWindowActive(&form1, kEventWait))
      return false;
    QElapsedTimer waiting;
    waiting.start();
    // Framed, and at its designed size with the frame: until the window manager has framed it,
    // the window is that size without one.
    while (form1.windowHandle()->frameMargins().isNull() ||
           form1.windowHandle()->frameGeometry().size() != QSize(496, 367) ||
           !form1.isActiveWindow()) {
      if (waiting.elapsed() > kEventWait)
        return false;
      QTest::qWait(10);
    }
    return true;
  }

  static void LayOut(const fs::path& data) {
    WriteBitmap(data / "Qubrin" / "aurora.bmp", Qt::blue);
    WriteBitmap(data / "Qubrin" / "zenit.bmp", Qt::yellow);
    WriteBitmap(data / "Qubrin" / "screens" / "zenit-screen.bmp", Qt::yellow, QSize(40, 40));
    WriteBitmap(data / "Qubrin" / "screens" / "noball.bmp", Qt::gray, QSize(50, 50));
  }

  // Drops the main window with its frame at `topLeft`, as a drag leaves it: its client area is
  // placed and the frame stays around it. (A frame position handed to Qt switches the window's
  // gravity for that one request; a busy window manager has taken such a request by the client's
  // gravity, placing the frame a title bar higher.)
  void dropAt(QPoint topLeft) {
    QWindow* handle = form1.windowHandle();
    const QMargins margins = handle->frameMargins();
    handle->setPosition(topLeft + QPoint(margins.left(), margins.top()));
  }

  QStringList balls() const {
    QStringList items;
    for (int i = 0; i < form1.listaboots->count(); ++i)
      items << form1.listaboots->itemText(i);
    return items;
  }
};

}  // namespace

class ActivationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void listIsRebuiltAfterAMessageBox();
  void listIsRebuiltAfterTheAboutWindow();
  void messageBoxIsCentredWholeTitledWithOnlyAClose();
  void frameHasTheDesignedSizeAtTheCentre();
  void droppedNearAnEdgeSnapsToIt();
};

void ActivationTest::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // The window manager may still be starting: wait until it frames a window.
  QWidget probe;
  probe.show();
  QTRY_VERIFY_WITH_TIMEOUT(!probe.windowHandle()->frameMargins().isNull(), kEventWait);
}

void ActivationTest::listIsRebuiltAfterAMessageBox() {
  Program program;
  QVERIFY(program.managed());
  QCOMPARE(program.balls(), (QStringList{"aurora", "zenit"}));
  program.form1.listaboots->setCurrentIndex(1);
  QCOMPARE(program.form1.Obrazek->pixmap().size(), QSize(40, 40));
  program.form1.ComboBox1->setCurrentIndex(program.form1.ComboBox1->findText("9"));

  // While the box is up a new ball arrives; "Please choose the ball!" needs an empty text.
  program.form1.listaboots->lineEdit()->clear();
  const QSize preview = program.form1.Obrazek->pixmap().size();  // now the placeholder's
  MessageBoxCloser closer([&](QMessageBox*) {
    WriteBitmap(program.data.path() / "Qubrin" / "Blue Comet.bmp", Qt::cyan);
  });
  QTest::mouseClick(program.form1.Button1, Qt::LeftButton);
  QCOMPARE(closer.texts(), QStringList{"Please choose the ball!"});
  QTRY_COMPARE_WITH_TIMEOUT(program.balls(), (QStringList{"aurora", "blue comet", "zenit"}),
                            kEventWait);
  QCOMPARE(program.form1.listaboots->currentText(), QString());
  QCOMPARE(program.form1.Obrazek->pixmap().size(), preview);
  QCOMPARE(program.form1.ballId().text(), std::string("9"));
  QCOMPARE(program.form1.Button2->text(), QStringLiteral("Restore ID 9"));
}

void ActivationTest::listIsRebuiltAfterTheAboutWindow() {
  Program program;
  QVERIFY(program.managed());
  program.form1.listaboots->setCurrentIndex(1);
  program.form1.ComboBox1->setCurrentIndex(program.form1.ComboBox1->findText("12"));

  QTest::mouseClick(program.form1.Button4, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), program.form2, kEventWait);
  WriteBitmap(program.data.path() / "Qubrin" / "Comet.bmp", Qt::green);
  QTest::mouseClick(program.form2->Button2, Qt::LeftButton);
  QVERIFY(!program.form2->isVisible());

  QTRY_COMPARE_WITH_TIMEOUT(program.balls(), (QStringList{"aurora", "comet", "zenit"}), kEventWait);
  QCOMPARE(program.form1.listaboots->currentText(), QStringLiteral("zenit"));
  QCOMPARE(program.form1.ballId().text(), std::string("12"));
  QCOMPARE(program.form1.ComboBox1->currentText(), QStringLiteral("12"));
  QCOMPARE(program.form1.Button2->text(), QStringLiteral("Restore ID 12"));
}

void ActivationTest::messageBoxIsCentredWholeTitledWithOnlyAClose() {
  Program program;
  QVERIFY(program.managed());
  QRect frame;
  QRect area;
  int titleWidth = 0;
  int textLeft = -1;
  int layoutLeft = -1;
  Qt::WindowFlags flags;
  MessageBoxCloser closer([&](QMessageBox* box) {
    QWindow* handle = box->windowHandle();
    area = box->screen()->availableGeometry();
    // The box is placed by its frame once the window manager has framed it.
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < kEventWait &&
           (handle->frameMargins().isNull() || handle->frameGeometry().center() != area.center()))
      QTest::qWait(10);
    frame = handle->frameGeometry();
    flags = handle->flags();
    QFont title = box->font();
    title.setBold(true);
    titleWidth = QFontMetrics(title).horizontalAdvance(box->windowTitle());
    textLeft = box->findChild<QLabel*>("qt_msgbox_label")->geometry().left();
    layoutLeft = box->layout()->contentsMargins().left();
  });
  program.form1.listaboots->lineEdit()->clear();
  QTest::mouseClick(program.form1.Button1, Qt::LeftButton);
  QCOMPARE(closer.texts(), QStringList{"Please choose the ball!"});
  QCOMPARE(frame.center(), area.center());
  // Wide enough for the title in a bold face, with room for the close button and the window
  // menu's icon beside it.
  QVERIFY2(
      frame.width() >= titleWidth + 80,
      qPrintable(QStringLiteral("%1 px for a title of %2 px").arg(frame.width()).arg(titleWidth)));
  // What the box asks of the window manager (openbox still draws the buttons of its theme).
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  // No icon, and no room left for one: the text starts at the layout's margin.
  QVERIFY2(textLeft <= layoutLeft + 2,
           qPrintable(QStringLiteral("text at %1, margin %2").arg(textLeft).arg(layoutLeft)));
}

void ActivationTest::frameHasTheDesignedSizeAtTheCentre() {
  Program program;
  QVERIFY(program.managed());
  const QRect area = program.form1.screen()->availableGeometry();
  QTRY_COMPARE_WITH_TIMEOUT(program.form1.windowHandle()->frameGeometry().size(), QSize(496, 367),
                            kEventWait);
  const kestrova::window::Point centre =
      kestrova::window::CentredPosition({496, 367}, kestrova::qt::FromQRect(area));
  QTRY_COMPARE_WITH_TIMEOUT(program.form1.windowHandle()->frameGeometry().topLeft(),
                            QPoint(centre.x, centre.y), kEventWait);
  QVERIFY(program.form1.geometry().width() >= 467);
}

void ActivationTest::droppedNearAnEdgeSnapsToIt() {
  Program program;
  QVERIFY(program.managed());
  const QRect area = program.form1.screen()->availableGeometry();
  program.dropAt(QPoint(area.left() + 6, area.top() + 120));
  QTRY_COMPARE_WITH_TIMEOUT(program.form1.windowHandle()->frameGeometry().topLeft(),
                            QPoint(area.left(), area.top() + 120), kEventWait);
  const int nearBottom =
      area.bottom() + 1 - program.form1.windowHandle()->frameGeometry().height() - 7;
  program.dropAt(QPoint(area.left() + 200, nearBottom));
  QTRY_COMPARE_WITH_TIMEOUT(
      program.form1.windowHandle()->frameGeometry().topLeft(),
      QPoint(area.left() + 200,
             area.bottom() + 1 - program.form1.windowHandle()->frameGeometry().height()),
      kEventWait);
}

QTEST_MAIN(ActivationTest)
#include "activation_test.moc"
