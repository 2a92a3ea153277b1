// The About window under the "offscreen" platform: hidden at start, shown and brought forward by
// the main window's About button, its credits text, Ok, and the addresses that its two buttons
// hand to the system.

#include <QDesktopServices>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <algorithm>

#include "Unit1.h"
#include "Unit2.h"
#include "demo_folder.h"
#include "placement_maths.h"
#include "qt_test_support.h"
#include "test_support.h"

using kestrova::qt::TForm1;
using kestrova::qt::TForm2;
using kestrova::testing::Activate;
using kestrova::testing::kEventWait;
using kestrova::testing::MessageBoxCloser;
using kestrova::testing::TempFolder;

namespace {

// Stands in for the system's browser and mail program.
class UrlReceiver : public QObject {
  Q_OBJECT

 public:
  // Keeps each call, duplicates included, so comparing with a list of one URL also shows that it
  // was handed over only once.
  QList<QUrl> urls;

 public slots:
  // QDesktopServices finds this slot by the name "open" given as a string, so renaming it here
  // alone would still compile but no longer work.
  void open(const QUrl& url) { urls << url; }
};

// Empty lines are kept: Section() needs them to find where a section ends, and the line count
// includes them.
QStringList Lines(const QString& text) {
  return text.split(QLatin1Char('\n'));
}

// The lines of the section that `heading` opens, up to the next empty line.
QStringList Section(const QStringList& lines, const QString& heading) {
  QStringList section;
  for (qsizetype i = lines.indexOf(heading) + 1; i > 0 && i < lines.size() && !lines[i].isEmpty();
       ++i)
    section << lines[i];
  return section;
}

}  // namespace

// Two tests open the window through the main window's Button4, which makes the form its parent and
// owner. The others build a TForm2 on its own, without a parent.
class Form2Test : public QObject {
  Q_OBJECT

 private slots:
  void aboutButtonShowsItAndBringsItForward();
  void okHidesItAndTheEditsSurvive();
  void layoutFollowsTheDesign_data();
  void layoutFollowsTheDesign();
  void creditsHoldTheSectionsInOrder();
  void buttonsHandTheAddressesToTheSystem_data();
  void buttonsHandTheAddressesToTheSystem();
  void tabAndShiftTabLeaveTheCredits();
  void enterPressesTheFocusedButton();
  void aFailedHandOverGivesTheAddress_data();
  void aFailedHandOverGivesTheAddress();
};

void Form2Test::aboutButtonShowsItAndBringsItForward() {
  TempFolder data;
  TForm1 form(data.path());
  auto* about = new TForm2(&form);
  form.setAboutWindow(about);
  form.show();
  QVERIFY(Activate(&form));
  QVERIFY(!about->isVisible());

  QTest::mouseClick(form.Button4, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowActive(about, kEventWait));
  QVERIFY(about->isWindow());
  // No modal widget may be active, or the main window could not be used while the About window is
  // open.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QCOMPARE(about->frameGeometry().size(), QSize(414, 519));
  QCOMPARE(about->frameGeometry().center(), about->screen()->availableGeometry().center());

  // The main window is still usable; About again brings the one About window forward.
  QVERIFY(Activate(&form));
  QCOMPARE(QApplication::activeWindow(), &form);
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  // Activation reaches the program through events, so the active window is polled for and not read
  // once after the click.
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), about, kEventWait);
  QCOMPARE(form.findChildren<TForm2*>().size(), 1);
}

void Form2Test::okHidesItAndTheEditsSurvive() {
  TempFolder data;
  TForm1 form(data.path());
  auto* about = new TForm2(&form);
  form.setAboutWindow(about);
  form.show();
  QVERIFY(Activate(&form));
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowActive(about, kEventWait));

  // The cursor is put at the very start so that the typed words can be checked with startsWith().
  about->Memo1->moveCursor(QTextCursor::Start);
  QTest::keyClicks(about->Memo1, "My notes. ");
  const QString edited = about->Memo1->toPlainText();
  QVERIFY(edited.startsWith("My notes. "));

  QTest::mouseClick(about->Button2, Qt::LeftButton);
  // Ok must hide the window and not destroy it: the typed notes live only in Memo1, and the
  // pointer is used again below.
  QVERIFY(!about->isVisible());
  QVERIFY(Activate(&form));
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowActive(about, kEventWait));
  QCOMPARE(about->Memo1->toPlainText(), edited);
}

// The caption stays empty for the two controls that are not buttons; the test compares it only
// where the cast to QPushButton succeeds.
void Form2Test::layoutFollowsTheDesign_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  QTest::newRow("Image1") << "Image1" << QRect(16, 8, 217, 81) << QString();
  QTest::newRow("Memo1") << "Memo1" << QRect(16, 96, 369, 345) << QString();
  QTest::newRow("Button2") << "Button2" << QRect(160, 456, 75, 25) << "Ok";
  QTest::newRow("Button1") << "Button1" << QRect(248, 56, 129, 25) << "Visit Tarnwick";
  QTest::newRow("Button3") << "Button3" << QRect(248, 16, 129, 25) << "Mail to me";
}

void Form2Test::layoutFollowsTheDesign() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  TForm2 about;
  QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
  auto* control = about.findChild<QWidget*>(name);
  QVERIFY(control);
  // The window has not been shown here, so the geometry must already be in place when the
  // constructor returns.
  QCOMPARE(control->geometry(), geometry);
  QCOMPARE(control->font().pixelSize(), 11);
  if (auto* button = qobject_cast<QPushButton*>(control))
    QCOMPARE(button->text(), caption);
}

void Form2Test::creditsHoldTheSectionsInOrder() {
  TForm2 about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about, kEventWait));
  // Each line of the credits is a text block of its own, so the block count and the number of
  // split lines below must agree.
  QCOMPARE(about.Memo1->document()->blockCount(), 77);
  QCOMPARE(about.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QVERIFY(!about.Memo1->isReadOnly());
  const QStringList lines = Lines(about.Memo1->toPlainText());
  QCOMPARE(lines.size(), 77);
  QCOMPARE(lines[1], QStringLiteral("FINAL VERSION !"));

  const QStringList headings = {
      "AUTHORS",    "BALL PACK :", "RULE:", "HOW TO ADD MORE BALLS ?", "HOW TO MAKE A BALL ?",
      "THANKS TO:", "CREDITS:"};
  qsizetype previous = 0;
  for (const QString& heading : headings) {
    const qsizetype at = lines.indexOf(heading);
    // One comparison covers two failures: a missing heading gives -1, and one out of order lies at
    // or before the previous one. Headings must match a whole line exactly.
    QVERIFY2(at > previous, qPrintable(heading));
    // The empty line matters to Section() too, which would otherwise run on into the next heading.
    QVERIFY2(lines[at - 1].isEmpty(), qPrintable(heading + " follows an empty line"));
    previous = at;
  }
  QStringList pack;
  // The expected lines are built from the demo ball pack, so the credits and the pack must be
  // changed together, in the same order.
  for (const kestrova::demo::Ball& ball : kestrova::demo::BallPack())
    pack << QStringLiteral("%1 by %2")
                .arg(QString::fromUtf8(ball.name.data(), ball.name.size()),
                     QString::fromUtf8(ball.maker.data(), ball.maker.size()));
  QCOMPARE(pack.size(), 29);
  QCOMPARE(Section(lines, "BALL PACK :"), pack);
  // Joined into one string, so the checks do not depend on which line of the section holds each
  // word.
  const QString adding = Section(lines, "HOW TO ADD MORE BALLS ?").join(' ');
  QVERIFY(adding.contains("Qubrin"));
  QVERIFY(adding.contains("screens"));
  QVERIFY(adding.contains("X-screen.bmp"));
  QVERIFY(Section(lines, "HOW TO MAKE A BALL ?").join(' ').contains("model"));
}

void Form2Test::buttonsHandTheAddressesToTheSystem_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QUrl>("url");
  QTest::newRow("Visit Tarnwick") << "Button1"
                                  << "https" << QUrl("https://tarnwick.example.net/");
  QTest::newRow("Mail to me") << "Button3"
                              << "mailto" << QUrl("mailto:tarnwick@tarnwick.example.net");
}

void Form2Test::buttonsHandTheAddressesToTheSystem() {
  QFETCH(QString, button);
  QFETCH(QString, scheme);
  QFETCH(QUrl, url);
  UrlReceiver receiver;
  // Must be set before the click. From then on QDesktopServices hands URLs of this scheme to the
  // receiver, and no browser or mail program starts.
  QDesktopServices::setUrlHandler(scheme, &receiver, "open");
  TForm2 about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about, kEventWait));
  QTest::mouseClick(about.findChild<QPushButton*>(button), Qt::LeftButton);
  // Taken out before the comparisons, because a failed one returns at once and the receiver ends
  // with this test.
  QDesktopServices::unsetUrlHandler(scheme);
  QCOMPARE(receiver.urls, QList<QUrl>{url});
  QVERIFY(about.isVisible());
}

void Form2Test::tabAndShiftTabLeaveTheCredits() {
  TForm2 about;
  about.show();
  QVERIFY(Activate(&about));
  // The round below counts from the credits, so they must have the focus as soon as the window is
  // active.
  QCOMPARE(QApplication::focusWidget(), about.Memo1);
  const QString text = about.Memo1->toPlainText();
  // Tab goes round the Part's tab order and back into the text; nothing is typed into it.
  const QList<QWidget*> order = {about.Button2, about.Button1, about.Button3, about.Memo1};
  // Each Tab goes to whichever widget has the focus at that moment, so the loop follows the chain
  // itself; the fourth one comes back to the credits.
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  // Going backwards can arrive as Key_Backtab or as Tab with Shift held; each is tried once and
  // must move one step against the order.
  QTest::keyClick(about.Memo1, Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), about.Button3);
  QTest::keyClick(about.Button3, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), about.Button1);
  QCOMPARE(about.Memo1->toPlainText(), text);
}

void Form2Test::enterPressesTheFocusedButton() {
  TForm2 about;
  // Ok hides the window, so the same one is shown and activated afresh for the second key.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    about.show();
    QVERIFY(Activate(&about));
    about.Button2->setFocus();
    QTest::keyClick(about.Button2, key);
    QVERIFY2(!about.isVisible(), "Ok was not pressed");
  }
}

// For mail the message is to give the bare address, not the mailto: URL that is handed to the
// system.
void Form2Test::aFailedHandOverGivesTheAddress_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("address");
  QTest::newRow("Visit Tarnwick") << "Button1"
                                  << "https://tarnwick.example.net/";
  QTest::newRow("Mail to me") << "Button3"
                              << "tarnwick@tarnwick.example.net";
}

void Form2Test::aFailedHandOverGivesTheAddress() {
  QFETCH(QString, button);
  QFETCH(QString, address);
  // No browser and no mail program can be found: an empty PATH.
  TempFolder nothing;
  // The environment belongs to the whole process, so the old value is kept and put back for what
  // runs afterwards.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(nothing.path().string()));
  TForm2 about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about, kEventWait));
  MessageBoxCloser closer;
  QTest::mouseClick(about.findChild<QPushButton*>(button), Qt::LeftButton);
  // Put back right after the click, so the search for a program has to take place within the click
  // to see the empty folder.
  qputenv("PATH", path);
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kEventWait);
  const auto& box = closer.seen().front();
  // The space before the address rules out a longer form: "mailto:" directly in front of it would
  // fail here.
  QVERIFY2(box.text.endsWith(" " + address), qPrintable(box.text));
  // The address whole on one line, and the box no wider than its window and a tenth more.
  QVERIFY2(std::any_of(box.lines.begin(), box.lines.end(),
                       [&](const QString& line) { return line.contains(address); }),
           qPrintable(box.lines.join(" | ")));
  QVERIFY2(
      box.size.width() <= kestrova::window::MessageBoxWidthLimit(about.frameGeometry().width()),
      qPrintable(QString::number(box.size.width())));
  // The box has to be drawn in the font family matched for the window, not in the platform's
  // default for message boxes.
  QCOMPARE(box.fontFamily, QFontInfo(about.font()).family());
  QCOMPARE(box.title, QStringLiteral("Kestrova 2005"));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QVERIFY(about.isVisible());
}

// The moc output has to follow both classes with Q_OBJECT, UrlReceiver as well as the test class,
// since they are defined only in this source file.
QTEST_MAIN(Form2Test)
#include "form2_test.moc"
