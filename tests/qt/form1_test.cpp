// The main window under the "offscreen" platform: its start-up state, the ID selector, the
// preview, the refused import, and the rebuild of the ball list when the window is activated.

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "Unit1.h"
#include "Unit2.h"
#include "data_folder.h"
#include "picture.h"
#include "qt_test_support.h"
#include "test_support.h"

using kestrova::qt::TForm1;
using kestrova::qt::TForm2;
using kestrova::testing::Activate;
using kestrova::testing::FolderSnapshot;
using kestrova::testing::kEventWait;
using kestrova::testing::MessageBoxCloser;
using kestrova::testing::TempFolder;
using kestrova::testing::WriteBitmap;

namespace fs = std::filesystem;

namespace {

// Reads the entries by index, so the result keeps the combo's own order and any duplicates.
// Comparing it with a QStringList therefore checks the order as well as the content; an empty
// combo gives an empty list.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i)
    items << combo->itemText(i);
  return items;
}

// A ball folder with two balls, one of them with a screenshot, and the placeholder.
void LayOutBalls(const fs::path& data) {
  // The tests expect this file in the list as "red star", after "aurora": in lower case, without
  // its extension, and sorted. The capitals in the name and in .BMP are what put that to the test.
  WriteBitmap(data / "Qubrin" / "Red Star.BMP", Qt::red);
  WriteBitmap(data / "Qubrin" / "aurora.bmp", Qt::blue);
  // The sizes tell the tests which picture is up: 80 x 40 is this screenshot, 50 x 50 the
  // placeholder. They must stay different from each other.
  WriteBitmap(data / "Qubrin" / "screens" / "red star-screen.bmp", Qt::red, QSize(80, 40));
  WriteBitmap(data / "Qubrin" / "screens" / "noball.bmp", Qt::gray, QSize(50, 50));
}

// Puts `text` into `combo` as a user's paste over the whole text does: one change. (Typed key
// by key, '15' would pass through '1', which names an ID.)
void TypeInto(QComboBox* combo, const QString& text) {
  // The selection has to come first: insert() replaces selected text, but without a selection it
  // would add to the old text at the cursor.
  combo->lineEdit()->selectAll();
  combo->lineEdit()->insert(text);
}

}  // namespace

// Qt Test calls the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own TempFolder and form, so no state passes from one
// to the next. The folder is declared before the form, so the form is destroyed first.
class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void startsWithId5AndFillsTheListAtFirstActivation();
  void layoutFollowsTheDesign_data();
  void layoutFollowsTheDesign();
  void selectorSetsTheIdAndTheRestoreCaption_data();
  void selectorSetsTheIdAndTheRestoreCaption();
  void typingAnIdKeyByKeyNeverLeavesAButtonOnAnotherId();
  void enterPressesTheFocusedButton();
  void importWithAnEmptyBallTextIsRefused();
  void previewShowsTheScreenshotOrThePlaceholder();
  void unloadablePreviewShowsTheErrorAndKeepsThePicture_data();
  void unloadablePreviewShowsTheErrorAndKeepsThePicture();
  void aPreviewFileThatFailsIsShownOncePerState();
  void startUpNamesWhatTheFolderLacksInTheStatusLine();
  void clientAreaBeyondTheBackgroundContinuesItsEdge();
  void theWidestCaptionFitsItsButtonInTheInstalledFont();
  void activationRebuildsTheListAndKeepsTheText();
  void aboutButtonShowsTheAboutWindowWithoutModality();
  void closingTheMainWindowEndsTheProgram();
};

// Looks at the form twice. After construction alone the selector, ID and caption are set but the
// ball list is empty; the first activation fills it. The ID is the bare "5" although the selector
// reads "5 - Standard", and the caption starts with the short form too.
void Form1Test::startsWithId5AndFillsTheListAtFirstActivation() {
  TempFolder data;
  LayOutBalls(data.path());
  TForm1 form(data.path());
  QCOMPARE(form.ballId().text(), std::string("5"));
  QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("5 - Standard"));
  QCOMPARE(form.Button2->text(), QStringLiteral("Restore ID 5"));
  QCOMPARE(form.listaboots->count(), 0);

  form.show();
  QVERIFY(Activate(&form));
  QCOMPARE(Items(form.listaboots), (QStringList{"aurora", "red star"}));
  // Filling the list must not select its first entry: the text stays empty, and with no ball named
  // there is no picture either.
  QCOMPARE(form.listaboots->currentText(), QString());
  QVERIFY(form.Obrazek->pixmap().isNull());
  QCOMPARE(form.windowTitle(),
           QStringLiteral("Kestrova 2005 by Tarnwick https://tarnwick.example.net/"));
  QCOMPARE(form.frameGeometry().size(), QSize(496, 367));
  // QRect::center() works in whole pixels, so the form has to place its frame, not just its client
  // area, with the same rounding.
  QCOMPARE(form.frameGeometry().center(), form.screen()->availableGeometry().center());
  QVERIFY(form.windowFlags().testFlag(Qt::Tool));
  // "MS Sans Serif" at 11 pixels, or where it is missing a sans family of the same build.
  const QFontInfo font(form.Button1->font());
  // QFontInfo describes the font that was really matched, whereas the QFont itself would only
  // repeat the one asked for.
  QCOMPARE(font.pixelSize(), 11);
  QVERIFY2((QStringList{"MS Sans Serif", "Liberation Sans", "Arimo", "Microsoft Sans Serif",
                        "Tahoma", "Arial", "DejaVu Sans"}
                .contains(font.family())),
           qPrintable(font.family()));
  QCOMPARE(form.palette().color(QPalette::WindowText), QColor(Qt::black));
  QCOMPARE(form.ePattern->text(), QStringLiteral("*.bmp"));
  QCOMPARE(form.eStartDir->text(), QStringLiteral(".\\Qubrin\\"));
}

// One row per control, with its rectangle relative to its parent. ePattern and eStartDir have
// their places like the others but are expected to stay hidden.
void Form1Test::layoutFollowsTheDesign_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<bool>("visible");
  QTest::newRow("tlo") << "tlo" << QRect(0, 0, 467, 340) << true;
  QTest::newRow("Obrazek") << "Obrazek" << QRect(336, 213, 100, 100) << true;
  QTest::newRow("ePattern") << "ePattern" << QRect(264, 304, 65, 21) << false;
  QTest::newRow("eStartDir") << "eStartDir" << QRect(264, 280, 65, 21) << false;
  QTest::newRow("ComboBox1") << "ComboBox1" << QRect(208, 82, 113, 21) << true;
  QTest::newRow("Button1") << "Button1" << QRect(328, 80, 130, 28) << true;
  QTest::newRow("Button2") << "Button2" << QRect(328, 128, 130, 28) << true;
  QTest::newRow("Button4") << "Button4" << QRect(328, 168, 130, 28) << true;
  QTest::newRow("listaboots") << "listaboots" << QRect(208, 32, 249, 21) << true;
}

void Form1Test::layoutFollowsTheDesign() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(bool, visible);
  TempFolder data;
  TForm1 form(data.path());
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form, kEventWait));
  // The lookup goes by objectName, so the row names must match those set on the form. A name that
  // finds nothing gives null, and the QVERIFY below then leaves the test before the pointer is
  // used.
  auto* control = form.findChild<QWidget*>(name);
  QVERIFY(control);
  QCOMPARE(control->geometry(), geometry);
  // isVisible() is true only while every ancestor is shown as well, which is why the form is shown
  // before the row is checked.
  QCOMPARE(control->isVisible(), visible);
  QCOMPARE(control->font().pixelSize(), 11);
}

// `first` is picked from the list, `then` is put in as text. A text that names an ID exactly sets
// it and keeps the buttons usable. Any other text changes the caption alone: from "7", the text
// "15" leaves the ID at 7, shows "Restore ID 15" and disables both buttons.
void Form1Test::selectorSetsTheIdAndTheRestoreCaption_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("then");
  QTest::addColumn<QString>("id");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("buttons");  // Import and Restore usable
  QTest::newRow("12") << ""
                      << "12"
                      << "12"
                      << "Restore ID 12" << true;
  QTest::newRow("0") << ""
                     << "0"
                     << "0"
                     << "Restore ID 0" << true;
  // The caption repeats the whole text of the selector, so coming back to the standard entry gives
  // "Restore ID 5 - Standard", not the short form seen at start-up.
  QTest::newRow("back to standard") << "12"
                                    << "5 - Standard"
                                    << "5"
                                    << "Restore ID 5 - Standard" << true;
  QTest::newRow("15 keeps the ID") << "7"
                                   << "15"
                                   << "7"
                                   << "Restore ID 15" << false;
  QTest::newRow("07 keeps the ID") << "12"
                                   << "07"
                                   << "12"
                                   << "Restore ID 07" << false;
  QTest::newRow("lower case keeps the ID") << "3"
                                           << "5 - standard"
                                           << "3"
                                           << "Restore ID 5 - standard" << false;
}

void Form1Test::selectorSetsTheIdAndTheRestoreCaption() {
  QFETCH(QString, first);
  QFETCH(QString, then);
  QFETCH(QString, id);
  QFETCH(QString, caption);
  QFETCH(bool, buttons);
  TempFolder data;
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  // An empty `first` leaves the form on its start-up ID. Otherwise the text must be an item:
  // findText() gives -1 for one that is not, and that index would clear the selection.
  if (!first.isEmpty())
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(first));
  TypeInto(form.ComboBox1, then);
  QCOMPARE(QString::fromStdString(form.ballId().text()), id);
  QCOMPARE(form.Button2->text(), caption);
  QCOMPARE(form.Button1->isEnabled(), buttons);
  QCOMPARE(form.Button2->isEnabled(), buttons);
}

// The key "1" names an ID and sets it; the "5" after it makes "15", which names none, so the ID
// stays at 1 under a caption that reads 15. Disabled buttons keep that mismatch from being acted
// on. Backspace brings the text back to "1", where ID and caption agree and the buttons work
// again.
void Form1Test::typingAnIdKeyByKeyNeverLeavesAButtonOnAnotherId() {
  TempFolder data;
  LayOutBalls(data.path());
  // Taken before the form exists, so that anything the form writes from its construction onward
  // would show up in the comparison.
  const auto before = FolderSnapshot(data.path());
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  form.ComboBox1->lineEdit()->selectAll();
  QTest::keyClicks(form.ComboBox1->lineEdit(), "15");
  QCOMPARE(form.ballId().text(), std::string("1"));
  QCOMPARE(form.Button2->text(), QStringLiteral("Restore ID 15"));
  QVERIFY(!form.Button1->isEnabled());
  QVERIFY(!form.Button2->isEnabled());
  MessageBoxCloser closer;
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  // A click on a disabled button does nothing. The wait gives work or a message started in spite
  // of that the time to show itself before the checks for silence.
  QTest::qWait(100);
  QVERIFY(!form.isBusy());
  QVERIFY(closer.seen().isEmpty());
  QCOMPARE(FolderSnapshot(data.path()), before);

  QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Backspace);
  QCOMPARE(form.Button2->text(), QStringLiteral("Restore ID 1"));
  QVERIFY(form.Button1->isEnabled());
  QVERIFY(form.Button2->isEnabled());
}

void Form1Test::enterPressesTheFocusedButton() {
  TempFolder data;
  TForm1 form(data.path());
  // The form is the parent and so deletes the About window; the test must not do so.
  auto* about = new TForm2(&form);
  form.setAboutWindow(about);
  form.show();
  QVERIFY(Activate(&form));
  form.Button4->setFocus();
  QTest::keyClick(form.Button4, Qt::Key_Return);
  QVERIFY(QTest::qWaitForWindowActive(about, kEventWait));

  // Enter on Import with no ball: its message comes, as for a click.
  QVERIFY(Activate(&form));
  form.Button1->setFocus();
  // Has to exist before the key is pressed, so that it is there when the message box opens.
  MessageBoxCloser closer;
  // Key_Enter is the key on the numeric keypad, Key_Return the main one used above; between them
  // the two presses cover both.
  QTest::keyClick(form.Button1, Qt::Key_Enter);
  QTRY_COMPARE_WITH_TIMEOUT(closer.texts(), QStringList{"Please choose the ball!"}, kEventWait);
}

void Form1Test::importWithAnEmptyBallTextIsRefused() {
  TempFolder data;
  LayOutBalls(data.path());
  const auto before = FolderSnapshot(data.path());
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  MessageBoxCloser closer;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // The QTRY macro keeps the event loop running while it polls, so a box that opens only after the
  // click has returned still counts. On a timeout it leaves the test, so front() below never meets
  // an empty list.
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kEventWait);
  const auto& box = closer.seen().front();
  QCOMPARE(box.text, QStringLiteral("Please choose the ball!"));
  QCOMPARE(box.title, QStringLiteral("Kestrova 2005"));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
  // A refusal must leave the form ready for the next attempt and the folder as it was.
  QVERIFY(form.Button1->isEnabled());
  QVERIFY(!form.isBusy());
  QCOMPARE(FolderSnapshot(data.path()), before);
}

// Takes both ways to a picture: a ball with its own screenshot, then a text without one, which
// falls back to noball.bmp. The fallback is an ordinary case and must raise no message.
void Form1Test::previewShowsTheScreenshotOrThePlaceholder() {
  TempFolder data;
  LayOutBalls(data.path());
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  MessageBoxCloser closer;

  form.listaboots->setCurrentIndex(form.listaboots->findText("red star"));
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(80, 40));
  // Stretched to the box's width with its proportions kept, from the top-left corner.
  QCOMPARE(form.Obrazek->pictureRect(), QRect(0, 0, 100, 50));

  TypeInto(form.listaboots, "Typed Ball");
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(50, 50));
  // The 50 x 50 placeholder grows by 2 and fills the whole box.
  QCOMPARE(form.Obrazek->pictureRect(), QRect(0, 0, 100, 100));
  QVERIFY(closer.seen().isEmpty());
}

// The two rows fail at different stages: in one the screenshot is there but cannot be read as a
// bitmap, in the other the text has no screenshot and the placeholder is gone too.
void Form1Test::unloadablePreviewShowsTheErrorAndKeepsThePicture_data() {
  QTest::addColumn<bool>("damagedScreenshot");
  QTest::newRow("damaged screenshot") << true;
  QTest::newRow("missing placeholder") << false;
}

void Form1Test::unloadablePreviewShowsTheErrorAndKeepsThePicture() {
  QFETCH(bool, damagedScreenshot);
  TempFolder data;
  LayOutBalls(data.path());
  const fs::path screens = data.path() / "Qubrin" / "screens";
  // The text begins with the two letters that open a bitmap file, but no valid header follows. The
  // file can be opened, so the error has to be about its content.
  kestrova::testing::WriteText(screens / "broken-screen.bmp", "BM this is no bitmap");
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  MessageBoxCloser closer;
  form.listaboots->setCurrentIndex(form.listaboots->findText("red star"));
  // A good picture has to be up before the failure; its 80 x 40 size is what the last check looks
  // for to see that it was kept.
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(80, 40));

  QString expected;
  if (damagedScreenshot) {
    TypeInto(form.listaboots, "broken");
    expected = QStringLiteral("Bitmap image is not valid.");
  } else {
    fs::remove(screens / "noball.bmp");
    // No x-screen.bmp exists, so the preview turns to the placeholder removed just above. A single
    // change of text means a single failed load.
    TypeInto(form.listaboots, "x");
    // The path from "." in the data folder, wherever that lies.
    expected = QStringLiteral(
        "Cannot open file \"./Qubrin/screens/noball.bmp\". No such file or directory.");
  }
  QTRY_VERIFY_WITH_TIMEOUT(!closer.seen().isEmpty(), kEventWait);
  const auto& box = closer.seen().front();
  QCOMPARE(box.text, expected);
  QCOMPARE(box.title, QStringLiteral("Kestrova 2005"));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(80, 40));
}

// Every key changes the text and leads to noball.bmp again, so without a memory of the last
// failure each key would bring its own box. A box is due when the failure differs from the last
// one or follows a success: "abc" gives one, "de" none, "f" a second, "gh" none, and "j" a third
// after "i" has worked.
void Form1Test::aPreviewFileThatFailsIsShownOncePerState() {
  TempFolder data;
  const fs::path screens = data.path() / "Qubrin" / "screens";
  fs::create_directories(screens);  // no placeholder in it
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  MessageBoxCloser closer;
  // Sends single keys at the cursor, unlike TypeInto(). The wait leaves time for a surplus box to
  // open before the boxes are counted.
  const auto type = [&](const char* keys) {
    QTest::keyClicks(form.listaboots->lineEdit(), keys);
    QTest::qWait(50);
  };
  type("abc");
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, kEventWait);
  QVERIFY(closer.seen()[0].text.startsWith("Cannot open file"));
  type("de");
  QCOMPARE(closer.seen().size(), 1);

  // The placeholder turns up, damaged: one box for that, then quiet again.
  kestrova::testing::WriteText(screens / "noball.bmp", "BM this is no bitmap");
  type("f");
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 2, kEventWait);
  QCOMPARE(closer.seen()[1].text, QStringLiteral("Bitmap image is not valid."));
  type("gh");
  QCOMPARE(closer.seen().size(), 2);

  // A good placeholder shows; should it break again later, that is said again.
  WriteBitmap(screens / "noball.bmp", Qt::gray, QSize(50, 50));
  type("i");
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(50, 50));
  // The same failure as the first one, but the good load in between has ended that state, so it
  // has to be reported anew.
  fs::remove(screens / "noball.bmp");
  type("j");
  QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 3, kEventWait);
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(50, 50));
}

// The folder holds one ball and nothing that an import needs. The lack is to be told in the status
// label and not by a message box, so the user is not stopped at start-up.
void Form1Test::startUpNamesWhatTheFolderLacksInTheStatusLine() {
  TempFolder data;
  WriteBitmap(data.path() / "Qubrin" / "aurora.bmp", Qt::blue);
  MessageBoxCloser closer;
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  auto* status = form.findChild<QLabel*>("status");
  QVERIFY(status->isVisible());
  // The expected text comes from the same function, so this checks which items are named and in
  // which order, not the wording of the sentence.
  QCOMPARE(status->text(), QString::fromStdString(kestrova::NotReadyForImportSentence(
                               {fs::path("Qubrin") / "model", "velmora.fsh", "fshtoolVM.exe",
                                "fifaFS.exe", "pilka5.txt"})));
  QTest::qWait(100);
  QVERIFY(closer.seen().isEmpty());
}

void Form1Test::clientAreaBeyondTheBackgroundContinuesItsEdge() {
  TempFolder data;
  TForm1 form(data.path());
  form.show();
  QVERIFY(Activate(&form));
  // Larger than the 467 x 340 background in both directions, which leaves a strip on the right,
  // one below, and the corner between them.
  form.resize(700, 520);
  QTRY_COMPARE_WITH_TIMEOUT(form.size(), QSize(700, 520), kEventWait);
  // The image is addressed in pixels and the form in widget coordinates; the two agree only at a
  // device pixel ratio of 1.
  const QImage shown = form.grab().toImage();
  const QImage background(QStringLiteral(":/background.png"));
  QCOMPARE(background.size(), QSize(467, 340));
  // Right of the background each row repeats the pixel in its last column, 466. The x values are
  // the first column outside, one further on, and the last of the window.
  for (int y : {0, 100, 200, 339}) {
    for (int x : {467, 480, 699})
      QCOMPARE(shown.pixelColor(x, y), background.pixelColor(466, y));
  }
  // Below the background each column repeats the pixel in its last row, 339.
  for (int x : {0, 200, 466}) {
    for (int y : {340, 519})
      QCOMPARE(shown.pixelColor(x, y), background.pixelColor(x, 339));
  }
  // The corner lies beyond both edges and takes the background's own corner pixel.
  QCOMPARE(shown.pixelColor(699, 519), background.pixelColor(466, 339));
}

void Form1Test::theWidestCaptionFitsItsButtonInTheInstalledFont() {
  // Text widths depend on the font in use, so without this family the measurement would say
  // nothing, and the test is skipped.
  if (!QFontDatabase::families().contains("Liberation Sans"))
    QSKIP("Liberation Sans is not installed (scripts/install-deps.sh installs it)");
  TempFolder data;
  TForm1 form(data.path());
  TForm2 about;
  // The widest caption the selector's items give, and the About window's widest.
  form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("12"));
  // The detour through "12" makes this a real change. The form already starts on this entry, and
  // choosing the current index again would leave the short caption "Restore ID 5" in place.
  form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("5 - Standard"));
  QCOMPARE(form.Button2->text(), QStringLiteral("Restore ID 5 - Standard"));
  for (QPushButton* button : {form.Button2, about.Button1}) {
    const QFontInfo font(button->font());
    const QString family = font.family();
    // With the two margins taken off, the 130 px button has room for 118 px of text and the 129 px
    // one in the About window for 117 px.
    const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
    // A margin of 6 px on each side of the text, inside the button's frame.
    QVERIFY2(
        text + 2 * 6 <= button->width(),
        qPrintable(
            QStringLiteral("'%1' is %2 px wide in %3").arg(button->text()).arg(text).arg(family)));
    // The family is installed, so a button that resolves to another one was measured in the wrong
    // font, and the result above would not count.
    QCOMPARE(family, QStringLiteral("Liberation Sans"));
  }
}

// The rebuild hangs on the activation, so a second window has to take it away and the form win it
// back. The user's own choices, the ball text, its cursor, the preview and the ID, must come
// through unchanged.
void Form1Test::activationRebuildsTheListAndKeepsTheText() {
  TempFolder data;
  LayOutBalls(data.path());
  TForm1 form(data.path());
  TForm2 other;
  form.show();
  QVERIFY(Activate(&form));
  form.listaboots->setCurrentIndex(form.listaboots->findText("red star"));
  TypeInto(form.ComboBox1, "12");

  WriteBitmap(data.path() / "Qubrin" / "Comet.bmp", Qt::green);
  other.show();
  QVERIFY(Activate(&other));
  // The new file is on disk but the form has not been activated since, so the list still holds the
  // two old entries.
  QCOMPARE(form.listaboots->count(), 2);
  QVERIFY(Activate(&form));
  QCOMPARE(Items(form.listaboots), (QStringList{"aurora", "comet", "red star"}));
  QCOMPARE(form.listaboots->currentText(), QStringLiteral("red star"));
  QCOMPARE(form.Obrazek->pixmap().size(), QSize(80, 40));
  QCOMPARE(form.ballId().text(), std::string("12"));
  QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("12"));
  QCOMPARE(form.Button2->text(), QStringLiteral("Restore ID 12"));

  // A typed text that names no ball survives the rebuild too, and so does its cursor.
  TypeInto(form.listaboots, "my ball");
  // Position 3 is neither the start nor the end of "my ball", so a rebuild that sets the text anew
  // without restoring the cursor would be noticed.
  form.listaboots->lineEdit()->setCursorPosition(3);
  QVERIFY(Activate(&other));
  QVERIFY(Activate(&form));
  QCOMPARE(form.listaboots->currentText(), QStringLiteral("my ball"));
  QCOMPARE(form.listaboots->lineEdit()->cursorPosition(), 3);
  QCOMPARE(form.listaboots->count(), 3);
}

void Form1Test::aboutButtonShowsTheAboutWindowWithoutModality() {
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
  QCOMPARE(about->windowModality(), Qt::NonModal);
  // Both windows stay usable: the main window takes the activation back.
  QVERIFY(Activate(&form));
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowActive(about, kEventWait));
  // The second click has to show the existing window again; a new one made per click would be
  // found here as a second child.
  QCOMPARE(form.findChildren<TForm2*>().size(), 1);
}

// The About window is open as well, so this checks that closing the main window alone is enough to
// end the event loop with exit code 0.
void Form1Test::closingTheMainWindowEndsTheProgram() {
  TempFolder data;
  TForm1 form(data.path());
  auto* about = new TForm2(&form);
  form.setAboutWindow(about);
  form.show();
  about->show();
  QVERIFY(QTest::qWaitForWindowExposed(about, kEventWait));
  // The application counts closed windows only while its event loop runs, as in the program.
  QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
  // The timer fires only once exec() is running, so the close happens inside the event loop.
  QTimer::singleShot(0, &form, &QWidget::close);
  QTimer guard;
  guard.setSingleShot(true);
  // If the program does not end by itself, the guard leaves the loop with code 1, which turns a
  // hang into a failed comparison with 0.
  connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
  guard.start(kEventWait);
  QCOMPARE(QApplication::exec(), 0);
  QCOMPARE(lastClosed.count(), 1);
  QVERIFY(!form.isVisible());
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
