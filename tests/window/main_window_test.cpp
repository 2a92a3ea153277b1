// The main window's rules without a window: the ID selector, its Restore caption and the buttons
// it leaves usable; what Import and Restore lead to; the state while work runs and after it;
// closing during work; the ball list's rebuild; and the preview's error box, once per file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_folder.h"
#include "demo_folder.h"
#include "install.h"
#include "main_window.h"
#include "test_support.h"
#include "texts.h"

namespace kestrova::forms {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

constexpr ControlStates kAllEnabled{true, true, true, true};
constexpr ControlStates kNoIdNamed{false, false, true, true};
constexpr ControlStates kWorking{false, false, false, false};

TEST(MainWindowRulesTest, StartsWithId5AndItsDesignedCaption) {
  TempFolder data;
  const MainWindowRules rules(data.path());
  EXPECT_EQ(rules.ballId(), "5");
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
    EXPECT_EQ(rules.ballId(), c.id) << trace;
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
    EXPECT_EQ(press.work->id, c.id);
    EXPECT_EQ(press.work->ballName, c.restore ? "" : c.ballText);
    EXPECT_EQ(rules.controls(), kWorking);
    EXPECT_EQ(rules.status(), StepText(InstallStep::Checking, c.id));
    // Nothing starts a second piece of work while one runs.
    EXPECT_FALSE(rules.ImportPressed("red star").work);
    EXPECT_FALSE(rules.RestorePressed().work);
  }
}

Outcome Failed(std::string message, std::string details, bool changed) {
  Outcome outcome = Outcome::Failure(std::move(message), std::move(details));
  outcome.gameFilesChanged = changed;
  return outcome;
}

TEST(MainWindowRulesTest, TheMessageAfterTheWork) {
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
      {"import failed", false,
       Failed("The ball 'x' has no bitmap 'Qubrin/x.bmp'; no game file was changed.", "", false),
       "The ball 'x' has no bitmap 'Qubrin/x.bmp'; no game file was changed.", ""},
      {"restore failed with details", true,
       Failed("The archive tool 'fifaFS.exe' ended with code 3.", "fifaFS.exe pilka7.txt", true),
       "The archive tool 'fifaFS.exe' ended with code 3.", "fifaFS.exe pilka7.txt"},
      {"another run holds the folder", false, Failed(std::string(kBusyMessage), "", false),
       std::string(kBusyMessage), ""},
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
    EXPECT_EQ(rules.ballId(), "7");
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

TEST(MainWindowRulesTest, TheStatusLineNamesWhatTheFolderLacksAndTheBackgroundRun) {
  TempFolder empty;
  const MainWindowRules bare(empty.path());
  EXPECT_NE(bare.status().find("'Qubrin'"), std::string::npos) << bare.status();
  EXPECT_NE(bare.status().find("'fifaFS.exe'"), std::string::npos) << bare.status();

  TempFolder data;
  demo::DemoOptions options;
  options.fshTool = KESTROVA_FSH_STANDIN;
  options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
  options.ballCount = 1;
  std::string error;
  ASSERT_TRUE(demo::LayOutDemoFolder(data.path(), options, &error)) << error;
  MainWindowRules rules(data.path());
  EXPECT_EQ(rules.status(), "");
  ASSERT_TRUE(rules.RestorePressed().work);
  rules.WorkFinished(Failed("The archive tool failed.", "", true));
  EXPECT_EQ(rules.status(), "") << "a failure has its own sentence";
  rules.OutcomeClosed();
  ASSERT_TRUE(rules.RestorePressed().work);
  rules.WorkFinished(Outcome::Success());
  rules.OutcomeClosed();
  // Outside Windows the stand-in is a native program: no DOS window opened for the message to
  // speak of, and the status line says so.
  EXPECT_EQ(rules.status(),
            ArchiveToolOpensConsole(data.path()) ? "" : kArchiveToolInBackgroundText);
}

TEST(MainWindowRulesTest, ActivationListsTheBallsAndKeepsTheTypedText) {
  TempFolder data;
  WriteFile(data / "Qubrin" / "Red Star.BMP", "BM");
  WriteFile(data / "Qubrin" / "aurora.bmp", "BM");
  WriteFile(data / "Qubrin" / "notes.txt", "");
  const MainWindowRules rules(data.path());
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
}  // namespace kestrova::forms
