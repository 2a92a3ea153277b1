// kestrova-cli --detailed-exit-codes: a failed work exits with the code of its kind (3 busy, 4
// refused, 5 a file, 6 a tool, 7 game files changed); without the option every failure is 1.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "folder_lock.h"
#include "layout.h"
#include "locked_file.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::RunCli;
using testing::TempFolder;

// The test tool (kestrova-test-tool) of the build that the runs use.
fs::path TestTool() {
  const std::optional<fs::path>& windows = testing::WindowsBuild();
  return windows ? *windows / "kestrova-test-tool.exe" : fs::path(KESTROVA_TEST_TOOL);
}

// Puts the test tool in the place of `tool` in `data`, to carry out `steps` (test_tool.cpp).
void ToolDoes(const fs::path& data, const std::string& tool, const std::string& steps) {
  fs::remove(data / tool);
  fs::copy_file(TestTool(), data / tool);
  std::ofstream(data / "test-tool-steps.txt") << steps << "\n";
}

struct ExitCase {
  const char* what;
  // Changes the demo folder; what it returns is held while the runs go on (nothing when there is
  // nothing to hold). Sets *skip to a reason when the case cannot be made here.
  std::function<std::shared_ptr<void>(const fs::path& data, std::string* skip)> prepare;
  std::vector<std::string> args;
  int detailedCode;
};

std::shared_ptr<void> Nothing() {
  return nullptr;
}

TEST(CliDetailedExitCodes, EachKindOfFailureHasItsCode) {
  const std::string model = Utf8FromPath(TargetPath(PerIdFile::Model58, "7"));
  const ExitCase cases[] = {
      {"another run holds the folder",
       [](const fs::path& data, std::string* skip) -> std::shared_ptr<void> {
         auto held = std::make_shared<FolderLock>(data);
         if (held->state() != FolderLock::State::Held)
           *skip = held->problem();
         return held;
       },
       {"import", "aurora", "7"},
       3},
      {"an addition while another run holds the folder",
       [](const fs::path& data, std::string*) -> std::shared_ptr<void> {
         return std::make_shared<FolderLock>(data);
       },
       {"add", "Qubrin/Aurora.bmp", "new ball"},
       3},
      {"a ball that is not there",
       [](const fs::path&, std::string*) { return Nothing(); },
       {"import", "No Such Ball", "7"},
       4},
      {"a restore of an ID whose backup is missing",
       [](const fs::path& data, std::string*) {
         fs::remove(data / BackupPath(PerIdFile::Model58, "7"));
         return Nothing();
       },
       {"restore", "7"},
       4},
      {"an addition of a ball that is there already",
       [](const fs::path&, std::string*) { return Nothing(); },
       {"add", "Qubrin/Aurora.bmp", "aurora"},
       4},
      {"a game file that cannot be replaced",
       [&model](const fs::path& data, std::string* skip) -> std::shared_ptr<void> {
         auto lock =
             std::make_shared<testing::LockedFile>(data / model, testing::RenameRefusingLock());
         if (!lock->locked())
           *skip = lock->whyNot();
         return lock;
       },
       {"import", "aurora", "7"},
       5},
      {"the FSH tool fails",
       [](const fs::path& data, std::string*) {
         ToolDoes(data, "fshtoolVM.exe", "exit 3");
         return Nothing();
       },
       {"import", "aurora", "7"},
       6},
      {"the archive tool fails with the files in place",
       [](const fs::path& data, std::string*) {
         ToolDoes(data, "fifaFS.exe", "exit 2");
         return Nothing();
       },
       {"import", "aurora", "7"},
       7},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool detailed : {false, true}) {
      TempFolder data;
      testing::LayOutDemo(data.path());
      std::string skip;
      const std::shared_ptr<void> held = c.prepare(data.path(), &skip);
      if (!skip.empty()) {
        std::printf("skipped '%s': %s\n", c.what, skip.c_str());
        break;
      }
      std::vector<std::string> args = c.args;
      if (args.front() == "add")
        args[1] = Utf8FromPath(data / PathFromUtf8(args[1]));
      const ProcessResult result =
          RunCli(data.path(), detailed ? testing::WithDetailedExitCodes(args) : args);
      EXPECT_EQ(result.exitCode, detailed ? c.detailedCode : 1) << result.err;
      EXPECT_EQ(result.out, "");
      EXPECT_FALSE(result.err.empty());
    }
  }
}

// The option stands anywhere before "--", as --data-dir does, and changes nothing else: a
// success is 0, a usage error 2, and an unknown option is still refused.
TEST(CliDetailedExitCodes, TheOptionStandsAnywhereAndChangesNoOtherCode) {
  TempFolder data;
  testing::LayOutDemo(data.path());
  const std::string option(testing::kDetailedExitCodes);
  const std::string list = RunCli(data.path(), {"list"}).out;
  ASSERT_FALSE(list.empty());
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{option, "list"}, 0},
      {{"list", option}, 0},
      {{option, "list", option}, 0},
      {{option, "import", "No Such Ball", "7"}, 4},
      {{"import", "No Such Ball", "7", option}, 4},
      {{"import", "No Such Ball", option, "7"}, 4},
      {{option, "restore", "15"}, 2},
      {{option}, 2},
      {{"list", option + "=yes"}, 2},
      // After "--" it is a word of add's, the name of a file that is not there: the refusal is 1.
      {{"add", "--", option}, 1},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args)
      shown += " [" + arg + "]";
    const ProcessResult result = RunCli(data.path(), c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << shown << ": " << result.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(result.out, list) << shown;
    }
  }
}

}  // namespace
}  // namespace kestrova
