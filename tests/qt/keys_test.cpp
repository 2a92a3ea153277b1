// The main window and the About window at the keyboard and the mouse, on a real X display with a
// window manager (see tests/support/on_private_display.sh). Every key and click goes to the window
// as the window system hands it over (QTest's events on the QWindow, not sent to a control), so
// the focus, Qt's own handling of the lists and the window layer's rules all take part: a ball's
// name typed and imported, Up and Down in both lists from what they show (the rule's table is the
// window layer's; here it is typed), the focus back on the pressed button after its message,
// Escape on the About window, and the main window's smallest size.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "controls.h"
#include "forms.h"
#include "install.h"
#include "layout.h"
#include "list_keys.h"
#include "qt_test_support.h"
#include "selector.h"
#include "test_support.h"

using kestrova::qt::FromUtf8;
using kestrova::qt::TForm1;
using kestrova::qt::TForm2;
using kestrova::qt::ToUtf8;
using kestrova::testing::TempFolder;
using kestrova::testing::WriteBitmap;

namespace fs = std::filesystem;

namespace {

// Ends only a hung test: the machine may be slow, and nothing here waits for a time.
constexpr int kWait = 30000;

const QSize kOuterSize(kestrova::window::MainForm().outerSize.width,
                       kestrova::window::MainForm().outerSize.height);

// The main window and its About window on a demo data folder (the stand-ins as the outside tools)
// with a few more balls, shown, framed and active.
struct Program {
  TempFolder data;
  std::optional<TForm1> form1;
  TForm2* form2 = nullptr;

  Program() {
    if (!kestrova::testing::DemoLaidOut(data.path()))
      return;
    for (const char* ball : {"frost", "Frosty", "red star", "zenit"})
      WriteBitmap(data / "Qubrin" / (std::string(ball) + ".bmp"), Qt::darkGreen);
    form1.emplace(data.path());
    form2 = new TForm2(&*form1);
    form1->setAboutWindow(form2);
    form1->show();
  }

  // True once the window manager has framed the main window at its designed size and made it
  // the active window.
  bool managed() {
    if (!form1 || !QTest::qWaitForWindowActive(&*form1, kWait))
      return false;
    QElapsedTimer waiting;
    waiting.start();
    while (form1->windowHandle()->frameMargins().isNull() ||
           form1->windowHandle()->frameGeometry().size() != kOuterSize ||
           !form1->isActiveWindow()) {
      if (waiting.elapsed() > kWait)
        return false;
      QTest::qWait(10);
    }
    return true;
  }
};

// The window that has the keyboard.
QWindow* KeyWindow() {
  return QGuiApplication::focusWindow();
}

// Types `text` key by key into whatever has the focus.
void Type(const QString& text) {
  for (const QChar c : text)
    QTest::keyClick(KeyWindow(), c.toLatin1());
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(KeyWindow(), key, modifiers);
}

// A click with the left button in the middle of `control`, through its window.
void Click(QWidget* control) {
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    control->mapTo(window, control->rect().center()));
}

// Closes each message box that comes up with Enter, as a user does, once the window system has
// made it the active window; records the texts.
class EnterCloser : public QObject {
 public:
  EnterCloser() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &EnterCloser::poll);
    timer_.start();
  }
  QStringList texts;

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      closing_ = nullptr;  // gone: the next box may have the same address
      return;
    }
    if (QApplication::activeWindow() != box || box == closing_)
      return;
    closing_ = box;
    texts << box->text().split('\n').join(' ');
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  }

  QTimer timer_;
  QMessageBox* closing_ = nullptr;
};

QString Text(std::string_view text) {
  return FromUtf8(text);
}

std::vector<std::string> Items(const QComboBox* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i)
    items.push_back(ToUtf8(list->itemText(i)));
  return items;
}

}  // namespace

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The window manager may still be starting: wait until it frames a window.
    QWidget probe;
    probe.show();
    QTRY_VERIFY_WITH_TIMEOUT(!probe.windowHandle()->frameMargins().isNull(), kWait);
  }

  void aBallNameTypedIsImportedWithTheMouse() {
    Program program;
    QVERIFY(program.managed());
    TForm1& form = *program.form1;
    const fs::path texture = program.data / kestrova::TargetPath(kestrova::PerIdFile::Texture, "5");
    const std::string before = kestrova::testing::ReadFile(texture);
    Click(form.listaboots);
    Type(QStringLiteral("blue comet"));
    QCOMPARE(form.listaboots->currentText(), QStringLiteral("blue comet"));
    EnterCloser closer;
    Click(form.Button1);
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts.isEmpty() && !form.isBusy(), kWait);
    QCOMPARE(closer.texts, QStringList{Text(kestrova::kImportCompletionMessage)});
    const std::string after = kestrova::testing::ReadFile(texture);
    QVERIFY2(after != before, "the import changed no texture");
    QCOMPARE(after, kestrova::testing::ReadFile(program.data / "velmora.fsh"));
  }

  void arrowsStepFromTheShownText_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");  // empty: the list as it starts
    QTest::addColumn<QString>("shown");  // what the list shows once typed into
    QTest::addColumn<int>("key");
    const struct {
      const char* name;
      const char* list;
      const char* typed;
      const char* shown;
      Qt::Key key;
    } rows[] = {
        {"selector at start, Down", "ComboBox1", "", "5 - Standard", Qt::Key_Down},
        {"selector 9, Down", "ComboBox1", "9", "9", Qt::Key_Down},
        {"selector 12, Up", "ComboBox1", "12", "12", Qt::Key_Up},
        {"selector 07, Down", "ComboBox1", "07", "07", Qt::Key_Down},         // names no item
        {"ball list fro, Down", "listaboots", "fro", "frost", Qt::Key_Down},  // completed
        {"ball list FROSTY, Up", "listaboots", "FROSTY", "FROSTY", Qt::Key_Up},
        {"ball list m, Down", "listaboots", "m", "m", Qt::Key_Down},  // names no ball
    };
    for (const auto& row : rows)
      QTest::newRow(row.name) << row.list << row.typed << row.shown << int(row.key);
  }
  void arrowsStepFromTheShownText() {
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, key);
    Program program;
    QVERIFY(program.managed());
    TForm1& form = *program.form1;
    auto* combo = form.findChild<QComboBox*>(list);
    QVERIFY(combo);
    // An item picked first, so that a step from the item picked last would show.
    Click(combo);
    if (combo == form.listaboots) {
      combo->setCurrentIndex(0);
      QCOMPARE(combo->currentText(), QStringLiteral("aurora"));
    }
    if (!typed.isEmpty()) {
      Press(Qt::Key_A, Qt::ControlModifier);
      Type(typed);
    }
    QCOMPARE(combo->currentText(), shown);
    const kestrova::window::Arrow arrow =
        key == Qt::Key_Up ? kestrova::window::Arrow::Up : kestrova::window::Arrow::Down;
    const std::optional<std::size_t> item =
        combo == form.ComboBox1
            ? kestrova::window::SelectorItemForArrow(kestrova::window::kSelectorTexts,
                                                     ToUtf8(shown), arrow)
            : kestrova::window::BallItemForArrow(Items(combo), ToUtf8(shown), arrow);
    QVERIFY(item.has_value());
    Press(static_cast<Qt::Key>(key));
    QCOMPARE(combo->currentText(), combo->itemText(static_cast<int>(*item)));
    if (combo == form.ComboBox1) {
      QCOMPARE(FromUtf8(form.ballId().text()), combo->currentText().section(' ', 0, 0));
      QCOMPARE(form.Button2->text(), "Restore ID " + combo->currentText());
    }
  }

  void theFocusComesBackToThePressedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("ball");  // typed first; empty: none
    QTest::addColumn<QString>("message");
    QTest::newRow("refused Import") << "Button1"
                                    << ""
                                    << "Please choose the ball!";
    QTest::newRow("Import") << "Button1"
                            << "carbon" << Text(kestrova::kImportCompletionMessage);
    QTest::newRow("Restore") << "Button2"
                             << "" << Text(kestrova::kRestoreCompletionMessage);
  }
  void theFocusComesBackToThePressedButton() {
    QFETCH(QString, button);
    QFETCH(QString, ball);
    QFETCH(QString, message);
    Program program;
    QVERIFY(program.managed());
    TForm1& form = *program.form1;
    if (!ball.isEmpty()) {
      Click(form.listaboots);
      Type(ball);
    }
    auto* pressed = form.findChild<QPushButton*>(button);
    EnterCloser closer;
    Click(pressed);
    QTRY_VERIFY_WITH_TIMEOUT(closer.texts.size() == 1 && !form.isBusy(), kWait);
    QCOMPARE(closer.texts.front(), message);
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), pressed, kWait);
    // Space presses it again, not About.
    Press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(closer.texts.size() == 2 && !form.isBusy(), kWait);
    QCOMPARE(closer.texts.back(), message);
    QVERIFY(!program.form2->isVisible());
  }

  void escapeClosesTheAboutWindow_data() {
    QTest::addColumn<int>("tabs");  // pressed before Escape
    QTest::newRow("focus in the credits") << 0;
    QTest::newRow("focus on Ok") << 1;
    QTest::newRow("focus on Visit Tarnwick") << 2;
  }
  void escapeClosesTheAboutWindow() {
    QFETCH(int, tabs);
    Program program;
    QVERIFY(program.managed());
    Click(program.form1->Button4);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), program.form2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), program.form2->Memo1, kWait);
    for (int i = 0; i < tabs; ++i)
      Press(Qt::Key_Tab);
    Press(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!program.form2->isVisible(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(program.form1->isActiveWindow(), kWait);
  }

  void theDesignedSizeIsTheSmallest() {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      QSKIP(
          "xdotool is not installed: no other program can ask for a size "
          "(scripts/install-deps.sh)");
    Program program;
    QVERIFY(program.managed());
    TForm1& form = *program.form1;
    const QMargins margins = form.windowHandle()->frameMargins();
    // Every client size that the window is given, from the window system.
    QList<QSize> sizes;
    struct Sizes : QObject {
      QList<QSize>* sizes;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
          *sizes << static_cast<QWidget*>(watched)->size();
        return false;
      }
    } watch;
    watch.sizes = &sizes;
    form.installEventFilter(&watch);
    // As from outside: too small, then larger. The window manager takes the requests in turn, so
    // once the larger size has come the small one was dealt with.
    const QString window = QString::number(form.winId());
    for (const QStringList& size : {QStringList{"300", "200"}, QStringList{"700", "500"}}) {
      QProcess xdotool;
      xdotool.start(QStringLiteral("xdotool"), QStringList{"windowsize", window} + size);
      QVERIFY(xdotool.waitForFinished(kWait));
      QCOMPARE(xdotool.exitCode(), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(form.size(), QSize(700, 500), kWait);
    for (const QSize& size : sizes)
      QVERIFY2(size.grownBy(margins).expandedTo(kOuterSize) == size.grownBy(margins),
               qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(form.minimumSize().grownBy(margins), kOuterSize);
    // The buttons stay whole.
    for (QPushButton* button : {form.Button1, form.Button2, form.Button4})
      QVERIFY(form.rect().contains(button->geometry()));
  }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
