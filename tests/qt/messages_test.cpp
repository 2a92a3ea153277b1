// The program's message boxes under the "offscreen" platform: in the windows' font, no wider than
// the window they are over and a tenth more (or their title), and their text broken into lines
// only at spaces, never inside an address, an option or a path.

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>

#include "Unit1.h"
#include "messages.h"
#include "placement_maths.h"
#include "qt_test_support.h"
#include "test_support.h"

using kestrova::qt::TForm1;
using kestrova::testing::MessageBoxCloser;
using kestrova::testing::TempFolder;

// Each data row pairs a message with the parts that must stay on one line, and the test shows that
// message over a real main window. ShowMessage returns only after its box is closed, so a
// MessageBoxCloser has to be running first; it records the box's text, lines, size and font and
// presses OK. The checks then compare that record with the form's font and with a width limit
// worked out from the form's frame.
class MessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void textIsBrokenOnlyAtSpacesWithinTheWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("whole");  // each on one line
    const QString path =
        QStringLiteral("/home/someone/.wine/drive_c/Program_Files/EA_SPORTS/FIFA_2005/Qubrin");
    QTest::newRow("a short sentence") << QStringLiteral("Please choose the ball!") << QStringList{};
    QTest::newRow("an address")
        << QStringLiteral(
               "No web browser could be started, so the maker's site cannot be shown "
               "here; open https://tarnwick.example.net/ in a browser of your own to "
               "visit it.")
        << QStringList{"https://tarnwick.example.net/"};
    QTest::newRow("an option and a path")
        << QStringLiteral("kestrova: the folder given with --data-dir, ") + path +
               QStringLiteral(
                   ", does not hold the game's data, so nothing can be imported into "
                   "it.")
        << QStringList{"--data-dir", path + ","};
    // This part holds a space itself, so a break there would still pass the comparison of the
    // whole text; only the search for the part within a single line notices it.
    QTest::newRow("a quoted path with spaces")
        << QStringLiteral(
               "The ball could not be imported because the file 'Qubrin/screens/red "
               "star-screen.bmp' is not a Windows bitmap that the tool can read.")
        << QStringList{"'Qubrin/screens/red star-screen.bmp'"};
  }
  void textIsBrokenOnlyAtSpacesWithinTheWidth() {
    QFETCH(QString, text);
    QFETCH(QStringList, whole);
    TempFolder data;
    TForm1 form(data.path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QFont font;
    // The font is copied while the box is still up, because SeenBox keeps only the family name and
    // the pixel size and line widths need the font itself.
    MessageBoxCloser closer([&](QMessageBox* box) { font = box->font(); });
    kestrova::qt::ShowMessage(&form, text);
    QCOMPARE(closer.seen().size(), 1);
    const kestrova::testing::SeenBox& box = closer.seen().front();
    // The closer joins the lines with one space each, so a break inside a word or path would leave
    // an extra space here and fail.
    QCOMPARE(box.text, text);  // broken only where it had spaces
    QCOMPARE(box.fontFamily, QFontInfo(form.font()).family());
    QCOMPARE(QFontInfo(font).pixelSize(), QFontInfo(form.font()).pixelSize());
    const int limit = kestrova::window::MessageBoxWidthLimit(form.frameGeometry().width());
    QVERIFY2(box.size.width() <= limit,
             qPrintable(QStringLiteral("%1 px, at most %2").arg(box.size.width()).arg(limit)));
    const QFontMetrics metrics(font);
    for (const QString& line : box.lines)
      QVERIFY2(metrics.horizontalAdvance(line) < box.size.width(), qPrintable(line));
    for (const QString& part : whole) {
      QVERIFY2(std::any_of(box.lines.begin(), box.lines.end(),
                           [&](const QString& line) { return line.contains(part); }),
               qPrintable(box.lines.join(QStringLiteral(" | "))));
    }
    // Without this, a message left on one long line could go unnoticed; a short one such as
    // "Please choose the ball!" may stay on one line if it fits the limit.
    if (metrics.horizontalAdvance(text) > limit)
      QVERIFY2(box.lines.size() > 1, "a text wider than the box is on one line");
  }
};

QTEST_MAIN(MessagesTest)
#include "messages_test.moc"
