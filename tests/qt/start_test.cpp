// kestrova started as a user starts it: a process of its own on the test's X display (see
// tests/support/on_private_display.sh), its windows found, clicked and typed into with xdotool.
// `--data-dir DIR` works on DIR; --help and --version print and end with 0, a command line that
// the program does not take ends with its sentence and 2, with a display and without one (none is
// opened for them); and in a folder without game data the folder chooser comes first: cancelled,
// the program ends with 0; a folder chosen in it is the one the program works on.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "forms.h"
#include "game_look.h"
#include "layout.h"
#include "qt_test_support.h"
#include "start_folder.h"
#include "test_support.h"
#include "text.h"
#include "texts.h"

using kestrova::testing::TempFolder;

namespace fs = std::filesystem;

namespace {

constexpr int kWait = 30000;
// An import on a busy machine: its flushes may wait long for the disk.
constexpr int kWorkWait = 60000;

QString Native(const fs::path& path) {
  return QString::fromStdU16String(path.u16string());
}

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What xdotool printed, or nothing when it failed (it fails when a search finds no window).
std::optional<QString> Xdotool(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(kWait) || xdotool.exitStatus() != QProcess::NormalExit ||
      xdotool.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// The shown windows of `program` whose whole title is `title`.
QStringList ShownWindows(const QProcess& program, const QString& title) {
  // xdotool's patterns are POSIX ones, in which a backslash before some characters is an
  // operator of its own: every character but letters, digits and blanks matches as any.
  QString name = "^";
  for (const QChar c : title)
    name += c.isLetterOrNumber() || c == ' ' ? c : QChar('.');
  name += "$";
  const std::optional<QString> found =
      Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(program.processId()),
               "--name", name});
  if (!found || found->isEmpty())
    return {};
  return found->split('\n');
}

// The shown window of `program` whose whole title is `title`, once there is one; empty when
// none comes.
QString WaitForWindow(const QProcess& program, const QString& title, int wait = kWait) {
  QElapsedTimer waiting;
  waiting.start();
  while (waiting.elapsed() < wait && program.state() == QProcess::Running) {
    const QStringList found = ShownWindows(program, title);
    if (!found.isEmpty())
      return found.first();
    QTest::qWait(100);
  }
  return {};
}

// True once the window `window` of `program`, whose whole title is `title`, is no longer shown.
bool WaitUntilClosed(const QProcess& program, const QString& title, const QString& window) {
  QElapsedTimer waiting;
  waiting.start();
  while (ShownWindows(program, title).contains(window)) {
    if (waiting.elapsed() > kWait)
      return false;
    QTest::qWait(100);
  }
  return true;
}

// The value of `key` in the lines "KEY=VALUE" that xdotool's --shell prints, or -1.
int ShellValue(const QString& lines, const QString& key) {
  for (const QString& line : lines.split('\n')) {
    if (line.startsWith(key + "="))
      return line.mid(key.size() + 1).toInt();
  }
  return -1;
}

// True once `window` sits in the middle of the screen, across, where the window's placement puts
// it: the window manager frames a window some time after it shows, seconds later on a busy
// machine, and the window then moves into the middle. A click before would land where it was.
bool WaitUntilPlaced(const QString& window) {
  const std::optional<QString> screen = Xdotool({"getdisplaygeometry"});
  if (!screen)
    return false;
  const int screenWidth = screen->section(' ', 0, 0).toInt();
  QElapsedTimer waiting;
  waiting.start();
  while (waiting.elapsed() < kWait) {
    if (const std::optional<QString> geometry = Xdotool({"getwindowgeometry", "--shell", window})) {
      const int middle = ShellValue(*geometry, "X") + ShellValue(*geometry, "WIDTH") / 2;
      if (std::abs(middle - screenWidth / 2) <= 2)
        return true;
    }
    QTest::qWait(100);
  }
  return false;
}

// Clicks the middle of the main window's control `name` in `window`, once the window is placed.
bool ClickControl(const QString& window, const char* name) {
  if (!WaitUntilPlaced(window))
    return false;
  const kestrova::window::Rect bounds = kestrova::window::MainForm().find(name)->bounds;
  return Xdotool({"mousemove", "--window", window, QString::number(bounds.x + bounds.width / 2),
                  QString::number(bounds.y + bounds.height / 2), "click", "1"})
      .has_value();
}

// A data folder with the stand-in tools and the demo's balls.
void LayOutDemo(const fs::path& folder) {
  QVERIFY(kestrova::testing::DemoLaidOut(folder));
}

// kestrova as a process, killed at the end of its scope should it still run.
struct Program {
  TempFolder runtime;
  TempFolder emptyHome;
  QProcess process;

  enum class Display { Given, None };

  // `home` is the HOME it looks for the game in: an empty one of its own unless given.
  Program(const QStringList& arguments, const fs::path& folder, Display display = Display::Given,
          const fs::path& home = {}) {
    process.setProgram(QStringLiteral(KESTROVA_WINDOW_PROGRAM));
    process.setArguments(arguments);
    process.setWorkingDirectory(Native(folder));
    // A runtime folder of its own, as Qt wants it, so that Qt has nothing to say about it on
    // standard error.
    fs::permissions(runtime.path(), fs::perms::owner_all);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Native(runtime.path()));
    // The look for the game goes through a made home folder, never the real one.
    environment.insert(QStringLiteral("HOME"), Native(home.empty() ? emptyHome.path() : home));
    for (const char* name : {"WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      environment.remove(QString::fromLatin1(name));
    if (display == Display::None) {
      // As in a terminal without a graphical session: no display of any kind, no platform named.
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start();
    process.waitForStarted(kWait);
  }
  ~Program() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(kWait);
    }
  }
  bool ended() { return process.waitForFinished(kWait); }
};

const fs::path kTexture5 = kestrova::TargetPath(kestrova::PerIdFile::Texture, "5");

// Imports the ball 'aurora' into ID 5 through the main window `window` of `program` in `data`
// as a user does (the ball typed into the ball list, Import clicked), waits for the completion
// message and closes it, then closes the window: the program ends with 0.
void ImportAndClose(Program& program, const QString& window, const fs::path& data) {
  const std::string before = kestrova::testing::ReadFile(data / kTexture5);
  QVERIFY(Xdotool({"windowactivate", "--sync", window}));
  QVERIFY(ClickControl(window, "listaboots"));
  QVERIFY(Xdotool({"type", "--delay", "20", "aurora"}));
  QVERIFY(ClickControl(window, "Button1"));
  const QString boxTitle = FromUtf8(std::string(kestrova::window::kApplicationTitle));
  const QString box = WaitForWindow(program.process, boxTitle, kWorkWait);
  const std::string after = kestrova::testing::ReadFile(data / kTexture5);
  QVERIFY2(!box.isEmpty(), after == before
                               ? "no completion message came, and the texture is unchanged"
                               : "no completion message came, though the texture is new");
  QVERIFY2(after != before, "the import changed no texture in the data folder");
  QCOMPARE(after, kestrova::testing::ReadFile(data / "velmora.fsh"));
  QVERIFY(Xdotool({"windowactivate", "--sync", box, "key", "Return"}));
  QVERIFY2(WaitUntilClosed(program.process, boxTitle, box), "Return did not close the message");
  QVERIFY(Xdotool({"windowactivate", "--sync", window, "key", "alt+F4"}));
  QVERIFY2(program.ended(), "the program did not end when its window was closed");
  QCOMPARE(program.process.exitCode(), 0);
}

const QString& MainTitle() {
  static const QString title = FromUtf8(kestrova::window::MainWindowCaption());
  return title;
}

const QString& ChooserTitle() {
  static const QString title = FromUtf8(std::string(kestrova::window::ChooserTitle()));
  return title;
}

const QString& OtherFolderTitle() {
  static const QString title = FromUtf8(std::string(kestrova::window::OtherFolderTitle()));
  return title;
}

// The game's data folder in a Wine prefix `prefix` of a made home, where the look finds it.
fs::path DataFolderInPrefix(const fs::path& prefix) {
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c");
  fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
  const fs::path data = prefix / "drive_c" / "Program Files" / "EA SPORTS" / "FIFA 2005";
  fs::create_directories(data);
  LayOutDemo(data);
  return data;
}

}  // namespace

class StartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      QSKIP(
          "xdotool is not installed: the program's windows cannot be driven "
          "(scripts/install-deps.sh installs it)");
  }

  void aCommandLineThatIsNotTakenEndsWithItsSentence_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    static TempFolder root;
    const fs::path missing = root / "FIFA 2005";
    const QString usage = FromUtf8(std::string(kestrova::window::StartUsage()));
    const struct {
      const char* name;
      QStringList arguments;
      int exitCode;
      QString output;
      QString error;
    } rows[] = {
        {"unknown argument",
         {"--bogus"},
         2,
         {},
         FromUtf8(kestrova::window::UnknownArgumentText("--bogus")) + "\n" + usage},
        {"no folder",
         {"--data-dir"},
         2,
         {},
         FromUtf8(kestrova::window::DataDirProblemText(kestrova::DataDirWord::NoFolder)) + "\n" +
             usage},
        {"a missing folder",
         {"--data-dir", Native(missing)},
         2,
         {},
         FromUtf8(kestrova::window::FolderProblemText(
                      {kestrova::FolderProblem::What::Missing, missing}) +
                  "\n") +
             usage},
        {"--help", {"--help"}, 0, usage, {}},
        {"--version", {"--version"}, 0, QStringLiteral("kestrova " KESTROVA_VERSION "\n"), {}},
        {"Qt's own option and --version",
         {"-platform", "offscreen", "--version"},
         0,
         QStringLiteral("kestrova " KESTROVA_VERSION "\n"),
         {}},
    };
    // None of them needs a display, so none is opened: the same without one.
    for (const bool display : {true, false}) {
      for (const auto& row : rows) {
        QTest::newRow(qPrintable(QString::fromLatin1(row.name) +
                                 (display ? QString() : QStringLiteral(", no display"))))
            << row.arguments << display << row.exitCode << row.output << row.error;
      }
    }
  }
  void aCommandLineThatIsNotTakenEndsWithItsSentence() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    TempFolder data;
    LayOutDemo(data.path());
    if (QTest::currentTestFailed())
      return;
    Program program(arguments, data.path(),
                    display ? Program::Display::Given : Program::Display::None);
    QVERIFY2(program.ended(), "the program did not end by itself");
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(program.process.readAllStandardOutput()), output);
    QCOMPARE(QString::fromUtf8(program.process.readAllStandardError()), error);
  }

  void withoutADisplayItSaysSoInASentence() {
    // Started as from a terminal outside a graphical session, with nothing that ends it early.
    TempFolder data;
    LayOutDemo(data.path());
    if (QTest::currentTestFailed())
      return;
    Program program({}, data.path(), Program::Display::None);
    QVERIFY2(program.ended(), "the program did not end by itself");
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.process.readAllStandardError()),
             QStringLiteral("kestrova: there is no display to show its windows on (neither DISPLAY "
                            "nor WAYLAND_DISPLAY is set); start it on the desktop, or use "
                            "kestrova-cli in a terminal.\n"));
  }

  void theDataFolderGivenIsTheOneItWorksOn() {
    // Started elsewhere, in a folder without game data, with a relative folder.
    TempFolder root;
    LayOutDemo(root / "FIFA 2005");
    if (QTest::currentTestFailed())
      return;
    Program program({"--data-dir", "FIFA 2005"}, root.path());
    const QString window = WaitForWindow(program.process, MainTitle());
    QVERIFY2(!window.isEmpty(), "the main window did not come");
    ImportAndClose(program, window, root / "FIFA 2005");
  }

  void theChooserComesInAFolderWithoutGameData_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("cancelled") << false;
    QTest::newRow("a folder chosen") << true;
  }
  void theChooserComesInAFolderWithoutGameData() {
    QFETCH(bool, choose);
    TempFolder home;
    kestrova::testing::WriteFile(home / "notes.txt", "not a game file\n");
    TempFolder data;
    LayOutDemo(data.path());
    if (QTest::currentTestFailed())
      return;
    Program program({}, home.path());
    // The chooser takes its title once the look has ended, here finding nothing.
    const QString chooser = WaitForWindow(program.process, ChooserTitle());
    QVERIFY2(!chooser.isEmpty(), "the folder chooser did not come");
    QVERIFY(Xdotool({"windowactivate", "--sync", chooser}));
    if (!choose) {
      QVERIFY(Xdotool({"key", "Escape"}));
      QVERIFY2(program.ended(), "the program did not end when the chooser was cancelled");
      QCOMPARE(program.process.exitCode(), 0);
      QCOMPARE(program.process.readAllStandardOutput(), QByteArray());
      return;
    }
    // "Other folder..." has the focus: the system's chooser, whose folder field has it then.
    QVERIFY(Xdotool({"key", "Return"}));
    const QString other = WaitForWindow(program.process, OtherFolderTitle());
    QVERIFY2(!other.isEmpty(), "Other folder... did not open the system's folder chooser");
    QVERIFY(Xdotool({"windowactivate", "--sync", other}));
    QVERIFY(Xdotool({"type", "--delay", "20", Native(data.path())}));
    QVERIFY(Xdotool({"key", "Return"}));
    const QString window = WaitForWindow(program.process, MainTitle());
    QVERIFY2(!window.isEmpty(), "the main window did not come after a folder was chosen");
    ImportAndClose(program, window, data.path());
  }

  // A data folder found alone is opened without asking, outside a data folder and with
  // --data-dir auto alike.
  void aFolderFoundAloneOpensAtOnce_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("outside a data folder") << QStringList{};
    QTest::newRow("--data-dir auto") << QStringList{"--data-dir", "auto"};
  }
  void aFolderFoundAloneOpensAtOnce() {
    QFETCH(QStringList, arguments);
    TempFolder home;
    const fs::path data = DataFolderInPrefix(home / ".wine");
    if (QTest::currentTestFailed())
      return;
    TempFolder elsewhere;
    Program program(arguments, elsewhere.path(), Program::Display::Given, home.path());
    const QString window = WaitForWindow(program.process, MainTitle());
    QVERIFY2(!window.isEmpty(), "the main window did not come on the folder found");
    ImportAndClose(program, window, data);
  }

  void severalFoundAreOfferedInTheChooser() {
    TempFolder home;
    const fs::path first = DataFolderInPrefix(home / ".wine");
    const fs::path second = DataFolderInPrefix(home / "Games" / "fifa-2005");
    if (QTest::currentTestFailed())
      return;
    const std::string firstBefore = kestrova::testing::ReadFile(first / kTexture5);
    TempFolder elsewhere;
    Program program({}, elsewhere.path(), Program::Display::Given, home.path());
    const QString chooser = WaitForWindow(program.process, ChooserTitle());
    QVERIFY2(!chooser.isEmpty(), "the folder chooser did not come");
    // The list has the focus on the first folder found; Down picks the second.
    QVERIFY(Xdotool({"windowactivate", "--sync", chooser, "key", "Down", "Return"}));
    const QString window = WaitForWindow(program.process, MainTitle());
    QVERIFY2(!window.isEmpty(), "the main window did not come on the folder picked");
    ImportAndClose(program, window, second);
    QCOMPARE(kestrova::testing::ReadFile(first / kTexture5), firstBefore);
  }
};

QTEST_GUILESS_MAIN(StartTest)
#include "start_test.moc"
