// The main window's rules without a window: the ID selector, its Restore caption and the buttons
// it leaves usable; what Import and Restore lead to; the state while work runs and after it;
// closing during work; the status line; the ball list's rebuild; and the preview's error box,
// once per file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data_folder.h"
#include "demo_data_folder.h"
#include "folder_checks.h"
#include "install.h"
#include "main_window.h"
#include "test_support.h"
#include "texts.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

constexpr ControlStates kAllEnabled{true, true, true, true};
constexpr ControlStates kNoIdNamed{false, false, true, true};
constexpr ControlStates kWorking{false, false, false, false};

// A whole game data folder: the demo folder's balls ('aurora' first), the game's own files of
// every ID with their backups, and the stand-ins as the outside tools.
void LayOutDataFolder(const fs::path& folder) {
  testing::LayOutDemo(folder);
}

// Runs the work that `press` started to its end and closes its message, as the window does; the
// status line while the message was up.
std::string RunToTheEnd(MainWindowRules& rules, const Press& press) {
  EXPECT_TRUE(press.work.has_value());
  if (!press.work)
    return {};
  rules.WorkFinished(RunWork(rules.dataFolder(), *press.work));
  const std::string whileTheMessageIsUp = rules.status();
  EXPECT_FALSE(rules.OutcomeClosed());
  return whileTheMessageIsUp;
}

TEST(MainWindowRulesTest, StartsWithId5AndItsDesignedCaption) {
  TempFolder data;
  const MainWindowRules rules(data.path());
  EXPECT_EQ(rules.ballId().text(), "5");
  EXPECT_EQ(rules.selectorText(), "5 - Standard");
  EXPECT_EQ(rules.restoreCaption(), "Restore ID 5");
  EXPECT_EQ(rules.controls(), kAllEnabled);
  EXPECT_FALSE(rules.busy());
}

TEST(MainWindowRulesTest, SelectorTextSetsTheIdTheCaptionAndTheButtons) {
  // Each case types its texts in turn, as a user does key by key.
  const struct {
    std::vector<const char*> typed;
    const char* id;
    const char* caption;
    ControlStates controls;
  } cases[] = {
      {{"12"}, "12", "Restore ID 12", kAllEnabled},
      {{"0"}, "0", "Restore ID 0", kAllEnabled},
      {{"12", "5 - Standard"}, "5", "Restore ID 5 - Standard", kAllEnabled},
      // "15" passes through "1": the ID is 1 while the button would read 15, so neither button
      // may act until the text names an ID again.
      {{"1", "15"}, "1", "Restore ID 15", kNoIdNamed},
      {{"1", "15", "1"}, "1", "Restore ID 1", kAllEnabled},
      {{"12", "07"}, "12", "Restore ID 07", kNoIdNamed},
      {{"3", "5 - standard"}, "3", "Restore ID 5 - standard", kNoIdNamed},
      {{"3", "5"}, "3", "Restore ID 5", kNoIdNamed},
      {{"3", ""}, "3", "Restore ID ", kNoIdNamed},
  };
  TempFolder data;
  for (const auto& c : cases) {
    MainWindowRules rules(data.path());
    std::string trace;
    for (const char* text : c.typed) {
      rules.SelectorChanged(text);
      trace += std::string("'") + text + "' ";
    }
    EXPECT_EQ(rules.ballId().text(), c.id) << trace;
    EXPECT_EQ(rules.restoreCaption(), c.caption) << trace;
    EXPECT_EQ(rules.controls(), c.controls) << trace;
  }
}

TEST(MainWindowRulesTest, ImportAndRestorePressed) {
  const struct {
    const char* name;
    const char* selector;  // nullptr: as at start
    bool restore;
    const char* ballText;
    std::optional<std::string> message;
    std::optional<WorkOrder::Kind> work;
    const char* id;
  } cases[] = {
      {"no ball", nullptr, false, "", std::string(kChooseBallMessage), std::nullopt, ""},
      {"a ball", "12", false, "red star", std::nullopt, WorkOrder::Kind::Import, "12"},
      {"a typed name not in the list", nullptr, false, "my ball", std::nullopt,
       WorkOrder::Kind::Import, "5"},
      {"restore", "7", true, "", std::nullopt, WorkOrder::Kind::Restore, "7"},
      {"import with no ID named", "15", false, "red star", std::nullopt, std::nullopt, ""},
      {"restore with no ID named", "15", true, "", std::nullopt, std::nullopt, ""},
      {"no ball and no ID named", "15", false, "", std::nullopt, std::nullopt, ""},
  };
  TempFolder data;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowRules rules(data.path());
    if (c.selector)
      rules.SelectorChanged(c.selector);
    const Press press = c.restore ? rules.RestorePressed() : rules.ImportPressed(c.ballText);
    EXPECT_EQ(press.message, c.message);
    ASSERT_EQ(press.work.has_value(), c.work.has_value());
    EXPECT_EQ(rules.busy(), c.work.has_value());
    if (!c.work) {
      EXPECT_EQ(rules.status(), MainWindowRules(data.path()).status());
      continue;
    }
    EXPECT_EQ(press.work->kind, *c.work);
    EXPECT_EQ(press.work->id.text(), c.id);
    EXPECT_EQ(press.work->ballName, c.restore ? "" : c.ballText);
    EXPECT_EQ(rules.controls(), kWorking);
    EXPECT_EQ(rules.status(), StepText(InstallStep::Checking, press.work->id));
    // Nothing starts a second piece of work while one runs.
    EXPECT_FALSE(rules.ImportPressed("red star").work);
    EXPECT_FALSE(rules.RestorePressed().work);
  }
}

TEST(MainWindowRulesTest, TheMessageAfterTheWork) {
  // A failure is shown as the engine's sentence and details are, whatever their words.
  TempFolder empty;
  const Outcome refused = ImportBall(empty.path(), "x", "7");
  ASSERT_EQ(refused.failure, FailureKind::Refused);
  const Outcome archiveToolFailed =
      Outcome::Failure(FailureKind::PartlyChanged, "a sentence", "what only a helper needs");
  const Outcome busy = Outcome::Failure(FailureKind::Busy, std::string(kBusyMessage));
  const struct {
    const char* name;
    bool restore;
    Outcome outcome;
    std::string message;
    std::string details;
  } cases[] = {
      {"import done", false, Outcome::Success(), std::string(kImportCompletionMessage), ""},
      {"restore done", true, Outcome::Success(), std::string(kRestoreCompletionMessage), ""},
      {"done with the engine's own sentence", false,
       Outcome::Success(std::string(kImportCompletionMessage)),
       std::string(kImportCompletionMessage), ""},
      {"import failed", false, refused, refused.message, ""},
      {"restore failed with details", true, archiveToolFailed, archiveToolFailed.message,
       archiveToolFailed.details},
      {"another run holds the folder", false, busy, busy.message, ""},
  };
  TempFolder data;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowRules rules(data.path());
    rules.SelectorChanged("7");
    ASSERT_TRUE(c.restore ? rules.RestorePressed().work : rules.ImportPressed("aurora").work);
    rules.StepStarted(InstallStep::InstallingFiles);
    EXPECT_EQ(rules.status(), "Installing the files for ID 7\u2026");
    const Finish finish = rules.WorkFinished(c.outcome);
    EXPECT_EQ(finish.message, c.message);
    EXPECT_EQ(finish.details, c.details);
    // The controls stay locked until the message has been closed.
    EXPECT_EQ(rules.controls(), kWorking);
    EXPECT_TRUE(rules.busy());
    EXPECT_FALSE(rules.OutcomeClosed());
    EXPECT_EQ(rules.controls(), kAllEnabled);
    EXPECT_FALSE(rules.busy());
    EXPECT_EQ(rules.ballId().text(), "7");
  }
}

TEST(MainWindowRulesTest, ClosingDuringTheWorkWaitsForItsEnd) {
  TempFolder data;
  MainWindowRules rules(data.path());
  EXPECT_TRUE(rules.CloseRequested()) << "nothing runs";
  ASSERT_TRUE(rules.RestorePressed().work);
  EXPECT_FALSE(rules.CloseRequested());
  EXPECT_EQ(rules.status(), kClosingText);
  rules.StepStarted(InstallStep::RunningArchiveTool);
  EXPECT_EQ(rules.status(), kClosingText) << "the closing note stays";
  EXPECT_EQ(rules.WorkFinished(Outcome::Success()).message, kRestoreCompletionMessage);
  EXPECT_FALSE(rules.CloseRequested()) << "the message is still up";
  EXPECT_TRUE(rules.OutcomeClosed()) << "now the window closes";
  EXPECT_TRUE(rules.CloseRequested());
}

TEST(MainWindowRulesTest, TheStatusLineTellsWhatTheChosenIdHolds) {
  TempFolder data;
  ASSERT_NO_FATAL_FAILURE(LayOutDataFolder(data.path()));
  MainWindowRules rules(data.path());
  EXPECT_EQ(rules.status(), "ID 5: the game's own ball") << "at start";
  rules.SelectorChanged("7");
  EXPECT_EQ(rules.status(), "ID 7: the game's own ball");
  // While the text names no ID neither button acts, and the line has no ID to speak of.
  rules.SelectorChanged("15");
  EXPECT_EQ(rules.status(), "");
  rules.SelectorChanged("7");
  EXPECT_EQ(rules.status(), "ID 7: the game's own ball");

  // An import: its steps while it runs, then, once its message is closed, the ball.
  const Press import = rules.ImportPressed("aurora");
  EXPECT_EQ(rules.status(), StepText(InstallStep::Checking, "7"));
  rules.Activated("*.bmp", ".\\Qubrin\\", "aurora");
  EXPECT_EQ(rules.status(), StepText(InstallStep::Checking, "7")) << "no status while work runs";
  // Outside Windows the stand-in is a native program: no DOS window opened for the message to
  // speak of, and the status line says so while the message is up.
#ifdef _WIN32
  const std::string afterSuccess;  // there it has a console window of its own
#else
  const std::string afterSuccess(kArchiveToolInBackgroundText);
#endif
  EXPECT_EQ(RunToTheEnd(rules, import), afterSuccess);
  const std::string installed = rules.status();
  EXPECT_TRUE(std::regex_match(
      installed, std::regex("ID 7: aurora, installed [0-9]{1,2} [A-Z][a-z]{2} 20[0-9]{2}")))
      << installed;
  rules.SelectorChanged("8");
  EXPECT_EQ(rules.status(), "ID 8: the game's own ball") << "another ID is as it was";
  rules.SelectorChanged("7");
  EXPECT_EQ(rules.status(), installed);

  // Another program changes a file of ID 7 while the window is in the background.
  WriteFile(data / TargetPath(PerIdFile::Model58, "7"), "another program's model");
  EXPECT_EQ(rules.status(), installed) << "nothing has looked yet";
  rules.Activated("*.bmp", ".\\Qubrin\\", "");
  EXPECT_EQ(rules.status(), "ID 7: changed by another program");

  // An import that fails changes nothing: the line says so again once its message is closed.
  EXPECT_EQ(RunToTheEnd(rules, rules.ImportPressed("no such ball")), "")
      << "a failure has its own sentence";
  EXPECT_EQ(rules.status(), "ID 7: changed by another program");

  EXPECT_EQ(RunToTheEnd(rules, rules.RestorePressed()), afterSuccess);
  EXPECT_EQ(rules.status(), "ID 7: the game's own ball") << "after the restore";
}

TEST(MainWindowRulesTest, WhatTheFolderLacksKeepsTheStatusLine) {
  TempFolder empty;
  const MainWindowRules bare(empty.path());
  const std::vector<fs::path> bareMissing = MissingForImport(empty.path(), kDefaultBallId);
  EXPECT_EQ(bare.status(), NotReadyForImportSentence(bareMissing));
  EXPECT_NE(std::find(bareMissing.begin(), bareMissing.end(), "Qubrin"), bareMissing.end());
  EXPECT_NE(std::find(bareMissing.begin(), bareMissing.end(), "fifaFS.exe"), bareMissing.end());

  // A whole folder but for the FSH tool: the IDs have their own files, and still the sentence
  // stays ahead of them, through a change of ID and the import that it makes fail.
  TempFolder data;
  ASSERT_NO_FATAL_FAILURE(LayOutDataFolder(data.path()));
  fs::remove(data / "fshtoolVM.exe");
  MainWindowRules rules(data.path());
  const std::string lacking = rules.status();
  EXPECT_EQ(MissingForImport(data.path(), kDefaultBallId), std::vector<fs::path>{"fshtoolVM.exe"});
  EXPECT_EQ(lacking, NotReadyForImportSentence({"fshtoolVM.exe"})) << "at start";
  rules.SelectorChanged("7");
  EXPECT_EQ(rules.status(), lacking);
  rules.Activated("*.bmp", ".\\Qubrin\\", "");
  EXPECT_EQ(rules.status(), lacking);
  RunToTheEnd(rules, rules.ImportPressed("aurora"));
  EXPECT_EQ(rules.status(), lacking) << "after the failed import";
}

TEST(MainWindowRulesTest, ActivationListsTheBallsAndKeepsTheTypedText) {
  TempFolder data;
  WriteFile(data / "Qubrin" / "Red Star.BMP", "BM");
  WriteFile(data / "Qubrin" / "aurora.bmp", "BM");
  WriteFile(data / "Qubrin" / "notes.txt", "");
  MainWindowRules rules(data.path());
  const BallList list = rules.Activated("*.BMP", ".\\QUBRIN\\", "my ball");
  EXPECT_EQ(list.items, (std::vector<std::string>{"aurora", "red star"}));
  EXPECT_EQ(list.text, "my ball");
  WriteFile(data / "Qubrin" / "comet.bmp", "BM");
  EXPECT_EQ(rules.Activated("*.bmp", ".\\Qubrin\\", "").items,
            (std::vector<std::string>{"aurora", "comet", "red star"}));
}

TEST(MainWindowRulesTest, APreviewFileThatFailsIsReportedOncePerState) {
  TempFolder data;
  const fs::path screens = data / "Qubrin" / "screens";
  fs::create_directories(screens);
  MainWindowRules rules(data.path());
  const fs::path placeholder = rules.PreviewFile("a");
  EXPECT_EQ(placeholder, rules.PreviewFile("ab")) << "both fall back to the placeholder";

  // Typing "a", "ab", "abc" into a folder without the placeholder: one box.
  EXPECT_TRUE(rules.PreviewFailed(placeholder));
  EXPECT_FALSE(rules.PreviewFailed(placeholder));
  EXPECT_FALSE(rules.PreviewFailed(placeholder));
  // The file turns up damaged: that is news.
  WriteFile(screens / "noball.bmp", "BM damaged");
  EXPECT_TRUE(rules.PreviewFailed(placeholder));
  EXPECT_FALSE(rules.PreviewFailed(placeholder));
  // Damaged in another way.
  WriteFile(screens / "noball.bmp", "BM damaged some more");
  EXPECT_TRUE(rules.PreviewFailed(placeholder));
  // Another file fails on its own account.
  WriteFile(screens / "broken-screen.bmp", "BM");
  EXPECT_TRUE(rules.PreviewFailed(rules.PreviewFile("broken")));
  EXPECT_FALSE(rules.PreviewFailed(rules.PreviewFile("broken")));
  // Once a file has loaded, a later failure of it is shown again.
  rules.PreviewLoaded(placeholder);
  EXPECT_TRUE(rules.PreviewFailed(placeholder));
}

}  // namespace
}  // namespace kestrova::window
