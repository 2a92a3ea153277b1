// kestrova-cli's import and restore commands, run as a real process on the demo data folder with
// the stand-in tools.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "install.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCli;
using testing::TempFolder;

std::map<std::string, std::string> FilesOfId(const fs::path& data, std::string_view id) {
  std::map<std::string, std::string> files;
  for (const PerIdFile file : kPerIdFiles) {
    const std::string name = Utf8FromPath(TargetPath(file, id));
    files[name] = ReadFile(data / name);
  }
  return files;
}

class CliInstall : public ::testing::Test {
 protected:
  void SetUp() override { testing::LayOutDemo(data_.path()); }

  TempFolder data_;
};

// The shown archive tool writes to the CLI's own output; on Windows it has a console of its own.
class CliInstallWithSharedOutput : public CliInstall {
 protected:
  void SetUp() override {
    KESTROVA_SKIP_ON_WINDOWS(
        "the shown archive tool has a console of its own on Windows, not the CLI's output");
    CliInstall::SetUp();
  }
};

TEST_F(CliInstallWithSharedOutput, ImportThenRestoreOfId7) {
  const std::map<std::string, std::string> game = FilesOfId(data_.path(), "7");

  const ProcessResult imported = RunCli(data_.path(), {"import", "Blue Comet", "7"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  // The archive tool runs in shown mode, so its lines come out on the CLI's own output first.
  EXPECT_TRUE(imported.out.ends_with(std::string(kImportCompletionMessage) + "\n")) << imported.out;
  for (const auto& [name, content] : game)
    EXPECT_NE(imported.out.find("Taking in " + name), std::string::npos) << imported.out;
  const std::map<std::string, std::string> installed = FilesOfId(data_.path(), "7");
  EXPECT_TRUE(installed != game);
  EXPECT_TRUE(installed.at("balltexobj.texobj55__texture56__7.fsh") ==
              ReadFile(data_ / TemplateArchive()));

  const ProcessResult restored = RunCli(data_.path(), {"restore", "7"});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_TRUE(restored.out.ends_with(std::string(kRestoreCompletionMessage) + "\n"))
      << restored.out;
  EXPECT_TRUE(FilesOfId(data_.path(), "7") == game);
}

TEST_F(CliInstall, AFailureIsOneSentenceOnStandardError) {
  const std::map<std::string, std::string> game = FilesOfId(data_.path(), "7");
  const ProcessResult result = RunCli(data_.path(), {"import", "No Such Ball", "7"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "The ball bitmap " +
                            Quoted(PathFromWindowsText("Qubrin\\No Such Ball.bmp")) +
                            " does not exist; no game file was changed.\n");
  EXPECT_TRUE(FilesOfId(data_.path(), "7") == game);
}

}  // namespace
}  // namespace kestrova
