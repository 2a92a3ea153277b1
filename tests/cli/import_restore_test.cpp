// kestrova-cli's import and restore commands, run as a real process on the demo data folder with
// the stand-in tools.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "demo_folder.h"
#include "install.h"
#include "layout.h"
#include "script_tool.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCli;
using testing::TempFolder;

std::map<std::string, std::string> FilesOfId(const fs::path& data, BallId id) {
  std::map<std::string, std::string> files;
  for (const PerIdFile file : kPerIdFiles) {
    const std::string name = Utf8FromPath(TargetPath(file, id));
    files[name] = ReadFile(data / name);
  }
  return files;
}

class CliInstall : public testing::DemoDataFolderTest {};

TEST_F(CliInstall, ImportThenRestoreOfId7PrintOnlyTheirOwnMessage) {
  const std::map<std::string, std::string> game = FilesOfId(data_.path(), "7");

  // The tools' lines never reach the CLI's output.
  const ProcessResult imported = RunCli(data_.path(), {"import", "Blue Comet", "7"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(imported.out, std::string(kImportCompletionMessage) + "\n");
  const std::map<std::string, std::string> installed = FilesOfId(data_.path(), "7");
  EXPECT_TRUE(installed != game);
  EXPECT_TRUE(installed.at("balltexobj.texobj55__texture56__7.fsh") ==
              ReadFile(data_ / TemplateArchive()));

  const ProcessResult restored = RunCli(data_.path(), {"restore", "7"});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(restored.out, std::string(kRestoreCompletionMessage) + "\n");
  EXPECT_TRUE(FilesOfId(data_.path(), "7") == game);
}

// Work that is done stays done, and its exit code says so, when its message cannot be written:
// stdout full, closed, or a pipe whose reader has gone. The archive tool is not killed by it.
TEST_F(CliInstall, AMessageThatCannotBeWrittenLeavesTheWorkAndItsExitCode) {
  KESTROVA_SKIP_ON_WINDOWS("a POSIX shell sets up the output");
  struct Case {
    const char* what;
    const char* redirect;  // shell code around "$@"
    const char* reason;
  };
  const Case cases[] = {
      {"a full disk", "shift; \"$@\" >/dev/full", ": No space left on device"},
      {"a closed output", "shift; \"$@\" >&-", ": Bad file descriptor"},
      // The program starts once the pipe's reader has gone.
      {"a reader that has gone",
       "set -o pipefail; m=$1; shift\n"
       "{ until [ -e \"$m\" ]; do sleep 0.01; done; \"$@\"; } | { exec <&-; : > \"$m\"; }",
       ": Broken pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& work : {std::vector<std::string>{"import", "aurora", "7"},
                                                 std::vector<std::string>{"restore", "7"}}) {
      SCOPED_TRACE(work[0]);
      TempFolder marker;
      std::vector<std::string> command = {"/bin/bash", "-c", c.redirect, "bash",
                                          Utf8FromPath(marker / "reader-gone")};
      for (std::string& word : testing::CliCommand(data_.path(), work))
        command.push_back(std::move(word));
      const ProcessResult result = testing::RunProcess(command);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.err, std::string("kestrova-cli could not write its message to its standard "
                                        "output") +
                                c.reason + "; the work itself was done.\n");
      const std::string expected =
          work[0] == "import" ? "7\tinstalled\taurora\n" : "7\toriginal\t\n";
      EXPECT_EQ(RunCli(data_.path(), {"status", "7"}).out, expected);
      // The archive tool took the four files in.
      const std::string archive = ReadFile(data_ / demo::kGameArchive);
      for (const auto& [name, content] : FilesOfId(data_.path(), "7"))
        EXPECT_NE(archive.find(content), std::string::npos) << name;
    }
  }
}

// The FSH tool's own words follow the engine's sentence on stderr.
TEST_F(CliInstall, AFailureAfterAToolRunShowsTheToolsOwnWords) {
  KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
  testing::InstallScriptTool(data_.path(), "fshtoolVM.exe",
                             "case \"$1\" in *index.fsh) echo 'Incorrect geometry (1x1 instead of "
                             "256x256)'; echo 'Unsuccessful termination.'; exit 0;; esac\n"
                             "exec ./kestrova-real-tool \"$@\"");
  const ProcessResult result = RunCli(data_.path(), {"import", "aurora", "7"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  // The same import in the engine, of the folder that the failure left as it was.
  const Outcome engine = ImportBall(data_.path(), "aurora", "7");
  EXPECT_EQ(engine.failure, FailureKind::Tool);
  EXPECT_EQ(engine.tool, "fshtoolVM.exe");
  EXPECT_EQ(result.err, engine.message + "\n" + engine.details + "\n");
  EXPECT_TRUE(result.err.ends_with(
      "What it wrote last:\nIncorrect geometry (1x1 instead of 256x256)\nUnsuccessful "
      "termination.\n\n"))
      << result.err;
}

TEST_F(CliInstall, AFailureIsOneSentenceOnStandardError) {
  const std::map<std::string, std::string> game = FilesOfId(data_.path(), "7");
  const ProcessResult result = RunCli(data_.path(), {"import", "No Such Ball", "7"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(FilesOfId(data_.path(), "7") == game);
  // The engine's sentence for the same import, whose words the engine's wording table holds.
  const Outcome engine = ImportBall(data_.path(), "No Such Ball", "7");
  EXPECT_EQ(engine.failure, FailureKind::Refused);
  EXPECT_EQ(engine.file, data_ / PathFromWindowsText("Qubrin\\No Such Ball.bmp"));
  EXPECT_EQ(result.err, engine.message + "\n");
}

}  // namespace
}  // namespace kestrova
