// The window program's start: its command line, the rule by which a folder holds no game data
// (then the program asks for the data folder), the sentences for a data folder that cannot be
// entered, the start-ups that end before any window is made and the data folder that the others
// open the windows on. None of them changes the current folder. The programs themselves are
// started in tests/qt/start_test.cpp and tests/win32/start_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "scoped_env.h"
#include "start_folder.h"
#include "test_support.h"
#include "text.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Action = StartArguments::Action;

TEST(StartFolderTest, TheCommandLineIsReadAsTheProgramTakesIt) {
  const struct {
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> folder;
    std::string problem;
    bool lookForGame = false;
  } cases[] = {
      {{}, Action::Open, std::nullopt, ""},
      // auto asks for the look; a folder of that name is ./auto.
      {{"--data-dir", "auto"}, Action::Open, std::nullopt, "", true},
      {{"--data-dir=auto"}, Action::Open, std::nullopt, "", true},
      {{"--data-dir", "./auto"}, Action::Open, "./auto", ""},
      {{"--data-dir", "auto", "--data-dir=x"},
       Action::Refuse,
       std::nullopt,
       DataDirProblemText(DataDirWord::GivenTwice)},
      {{"--data-dir", "/games/fifa 2005"}, Action::Open, "/games/fifa 2005", ""},
      {{"--data-dir=/games/fifa 2005"}, Action::Open, "/games/fifa 2005", ""},
      {{"--data-dir", "Łatka"}, Action::Open, "Łatka", ""},
      // What follows --data-dir is its folder, whatever it looks like.
      {{"--data-dir", "--help"}, Action::Open, "--help", ""},
      {{"--help"}, Action::ShowUsage, std::nullopt, ""},
      {{"--data-dir", "x", "--help", "--bogus"}, Action::ShowUsage, std::nullopt, ""},
      {{"--version"}, Action::ShowVersion, std::nullopt, ""},
      {{"--version", "--help"}, Action::ShowVersion, std::nullopt, ""},
      {{"--data-dir=x", "--version", "--bogus"}, Action::ShowVersion, std::nullopt, ""},
      {{"--bogus", "--version"}, Action::Refuse, std::nullopt, UnknownArgumentText("--bogus")},
      {{"--bogus"}, Action::Refuse, std::nullopt, UnknownArgumentText("--bogus")},
      {{"/games/fifa"}, Action::Refuse, std::nullopt, UnknownArgumentText("/games/fifa")},
      {{"--data-dir", "x", "-h"}, Action::Refuse, std::nullopt, UnknownArgumentText("-h")},
      {{"--data-dir"}, Action::Refuse, std::nullopt, DataDirProblemText(DataDirWord::NoFolder)},
      {{"--data-dir", ""}, Action::Refuse, std::nullopt, DataDirProblemText(DataDirWord::NoFolder)},
      {{"--data-dir="}, Action::Refuse, std::nullopt, DataDirProblemText(DataDirWord::NoFolder)},
      {{"--data-dir", "a", "--data-dir=b"},
       Action::Refuse,
       std::nullopt,
       DataDirProblemText(DataDirWord::GivenTwice)},
      {{"--bogus", "--help"}, Action::Refuse, std::nullopt, UnknownArgumentText("--bogus")},
      // Both forms, in either order, and a second one without a folder.
      {{"--data-dir=a", "--data-dir", "b"},
       Action::Refuse,
       std::nullopt,
       DataDirProblemText(DataDirWord::GivenTwice)},
      {{"--data-dir", "a", "--data-dir"},
       Action::Refuse,
       std::nullopt,
       DataDirProblemText(DataDirWord::NoFolder)},
      {{"--data-dir=a", "--data-dir="},
       Action::Refuse,
       std::nullopt,
       DataDirProblemText(DataDirWord::NoFolder)},
      {{"--data-dir=--data-dir"}, Action::Open, "--data-dir", ""},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += " [" + argument + "]";
    SCOPED_TRACE("kestrova" + line);
    const StartArguments start = ReadStartArguments(c.arguments);
    EXPECT_EQ(start.action, c.action);
    EXPECT_EQ(start.dataFolder, c.folder ? std::optional(PathFromUtf8(*c.folder)) : std::nullopt);
    EXPECT_EQ(start.problem, c.problem);
    EXPECT_EQ(start.lookForGame, c.lookForGame);
  }
}

TEST(StartFolderTest, AFolderWithAnyOfTheGamesFilesHoldsGameData) {
  const struct {
    const char* name;
    std::vector<std::string> files;    // written with a line of text
    std::vector<std::string> folders;  // made
    bool holdsNone;
  } cases[] = {
      {"an empty folder", {}, {}, true},
      {"a home folder", {"notes.txt", ".profile", "velmora.bmp"}, {"Documents", "velmora"}, true},
      {"the ball folder", {}, {"Qubrin"}, false},
      {"the ball folder in other case", {}, {"QUBRIN"}, false},
      {"the template", {"Velmora.FSH"}, {}, false},
      {"the FSH tool", {"fshtoolvm.exe"}, {}, false},
      {"the archive tool", {"FIFAFS.EXE"}, {}, false},
      // A name is enough: the main window's status line then names what is wrong.
      {"a folder named as the template", {}, {"velmora.fsh"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    for (const std::string& name : c.files)
      testing::WriteFile(folder / name, "some text\n");
    for (const std::string& name : c.folders)
      fs::create_directories(folder / name);
    EXPECT_EQ(HoldsNoGameData(folder.path()), c.holdsNone);
  }
}

TEST(StartFolderTest, ToolsOnThePathMakeNoFolderADataFolder) {
  TempFolder tools;
  testing::WriteFile(tools / "fshtoolVM.exe", "a program\n");
  testing::WriteFile(tools / "fifaFS.exe", "a program\n");
  const testing::ScopedEnv path("PATH", Utf8FromPath(tools.path()));
  TempFolder home;
  EXPECT_TRUE(HoldsNoGameData(home.path()));
}

TEST(StartFolderTest, AFolderThatCannotBeTheDataFolderIsNamed) {
  using What = FolderProblem::What;
  TempFolder root;
  testing::WriteFile(root / "notes.txt", "not a folder\n");
  fs::create_directories(root / "Games" / "FIFA 2005");
  const struct {
    fs::path folder;
    std::optional<FolderProblem> problem;
  } cases[] = {
      {root / "Games" / "FIFA 2005", std::nullopt},
      {root / "Games" / "FIFA 2004", FolderProblem{What::Missing, root / "Games" / "FIFA 2004"}},
      {root / "notes.txt", FolderProblem{What::NotAFolder, root / "notes.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string());
    const std::optional<StartOutcome> end =
        EndFromArguments({"--data-dir", Utf8FromPath(c.folder)});
    ASSERT_EQ(end.has_value(), c.problem.has_value());
    if (end) {
      EXPECT_EQ(end->exitCode, kStartUsageError);
      EXPECT_EQ(end->folderProblem, c.problem);
      EXPECT_EQ(end->text, FolderProblemText(*c.problem));
      // The engine's sentence after the program's name.
      EXPECT_EQ(end->text, "kestrova: " + FolderProblemSentence(*c.problem));
    }
  }
}

TEST(StartFolderTest, AStartThatEndsAtOnceNeitherAsksNorEntersAFolder) {
  TempFolder root;
  const fs::path missing = root / "FIFA 2005";
  const FolderProblem notThere{FolderProblem::What::Missing, missing};
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string text;
    std::optional<FolderProblem> problem;
  } cases[] = {
      {{"--help"}, 0, std::string(StartUsage()), std::nullopt},
      {{"--version"}, 0, "kestrova " KESTROVA_VERSION "\n", std::nullopt},
      {{"--bogus"}, kStartUsageError, UnknownArgumentText("--bogus"), std::nullopt},
      {{"--data-dir"}, kStartUsageError, DataDirProblemText(DataDirWord::NoFolder), std::nullopt},
      {{"--data-dir", Utf8FromPath(missing)},
       kStartUsageError,
       FolderProblemText(notThere),
       notThere},
  };
  const fs::path before = fs::current_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    bool asked = false;
    const StartOutcome start = StartInDataFolder(c.arguments, [&] {
      asked = true;
      return ChosenFolder{};
    });
    EXPECT_FALSE(start.openWindows);
    EXPECT_EQ(start.exitCode, c.exitCode);
    EXPECT_EQ(start.text, c.text);
    EXPECT_EQ(start.folderProblem, c.problem);
    EXPECT_EQ(start.isUsage, c.exitCode == 0);
    EXPECT_FALSE(asked) << "the folder chooser was shown";
    EXPECT_EQ(fs::current_path(), before);
    // The same end is known from the command line alone, before any display is opened.
    const std::optional<StartOutcome> end = EndFromArguments(c.arguments);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, c.exitCode);
    EXPECT_EQ(end->text, c.text);
    EXPECT_EQ(end->folderProblem, c.problem);
    EXPECT_EQ(end->isUsage, c.exitCode == 0);
    EXPECT_EQ(fs::current_path(), before);
  }
}

TEST(StartFolderTest, ACommandLineThatMayNeedAWindowEndsNothingBeforeTheDisplay) {
  TempFolder data;
  const fs::path before = fs::current_path();
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                    {"--data-dir", Utf8FromPath(data.path())},
                                                    {"--data-dir=" + Utf8FromPath(data.path())}}) {
    SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.front());
    EXPECT_FALSE(EndFromArguments(arguments).has_value());
    EXPECT_EQ(fs::current_path(), before) << "no folder is entered before the display";
  }
}

TEST(StartFolderTest, AStartThatOpensTheWindowsGivesTheDataFolderAndEntersNone) {
  TempFolder data;
  TempFolder chosen;
  const fs::path before = fs::current_path();
  const bool noGameHere = HoldsNoGameData(before);
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool asks;
    fs::path folder;
  } cases[] = {
      {"a folder", {"--data-dir", Utf8FromPath(data.path())}, false, data.path()},
      {"a folder after =", {"--data-dir=" + Utf8FromPath(data.path())}, false, data.path()},
      {"the current folder by a relative name", {"--data-dir", "."}, false, before},
      // The current folder, unless it holds no game data (as where the tests run).
      {"no arguments", {}, noGameHere, noGameHere ? chosen.path() : before},
      {"auto", {"--data-dir", "auto"}, true, chosen.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    const StartOutcome start = StartInDataFolder(c.arguments, [&] {
      asked = true;
      return ChosenFolder{chosen.path(), "", ""};
    });
    EXPECT_TRUE(start.openWindows) << start.text;
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(start.chosen, c.asks);
    EXPECT_TRUE(start.dataFolder.is_absolute()) << start.dataFolder;
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(start.dataFolder, c.folder, error)) << start.dataFolder;
    EXPECT_EQ(fs::current_path(), before);
  }
}

TEST(StartFolderTest, AFolderThatNoNameCanBeLookedUpInCannotBeEntered) {
  TempFolder root;
  const fs::path closed = root / "FIFA 2005";
  testing::WriteFile(closed / "fifaFS.exe", "a program\n");
  fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_write);
  if (std::ifstream(closed / "fifaFS.exe")) {
    fs::permissions(closed, fs::perms::owner_all);
    GTEST_SKIP() << "the rights of folders do not hold for this user (root, or Windows)";
  }
  const fs::path before = fs::current_path();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--data-dir", Utf8FromPath(closed)}, {"--data-dir", "auto"}}) {
    SCOPED_TRACE(arguments.back());
    const StartOutcome start = StartInDataFolder(arguments, [&] {
      return ChosenFolder{closed, "", ""};
    });
    EXPECT_FALSE(start.openWindows);
    EXPECT_EQ(start.exitCode, kStartUsageError);
    const FolderProblem closedProblem{FolderProblem::What::CannotBeEntered, closed,
                                      std::make_error_code(std::errc::permission_denied)};
    EXPECT_EQ(start.folderProblem, closedProblem);
    EXPECT_EQ(start.text, FolderProblemText(closedProblem));
    EXPECT_EQ(fs::current_path(), before);
  }
  fs::permissions(closed, fs::perms::owner_all);
}

}  // namespace
}  // namespace kestrova::window
