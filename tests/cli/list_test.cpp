// kestrova-cli's list and preview commands, run as a real process on a real data folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

ProcessResult RunCli(const fs::path& dataFolder, const std::vector<std::string>& command) {
  std::vector<std::string> argv = {KESTROVA_CLI, "--data-dir", dataFolder.string()};
  argv.insert(argv.end(), command.begin(), command.end());
  return RunProcess(argv);
}

TEST(CliList, PrintsTheBallNamesOneALineInOrder) {
  TempFolder data;
  for (const char* name : {"Zenit.BMP", "comet.bmp", "Red Star.bmp", "readme.txt", "a.b.bmp"})
    WriteFile(data / "Qubrin" / name, "BM");
  fs::create_directories(data / "Qubrin" / "screens");

  const ProcessResult result = RunCli(data.path(), {"list"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "comet\nred star\nzenit\n");
  EXPECT_EQ(result.err, "");
}

TEST(CliList, MissingBallFolderPrintsNothing) {
  TempFolder data;
  const ProcessResult result = RunCli(data.path(), {"list"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST(CliPreview, PrintsTheChosenPicture) {
  KESTROVA_SKIP_ON_WINDOWS("Windows finds a name in any case as written");
  TempFolder data;
  const fs::path screens = data / "Qubrin" / "screens";
  WriteFile(screens / "ZENIT-Screen.BMP", "BM");
  WriteFile(screens / "noball.bmp", "BM");
  struct Case {
    std::string ball;
    fs::path chosen;
  };
  const Case cases[] = {
      {"zenit", screens / "ZENIT-Screen.BMP"},
      {"comet", screens / "noball.bmp"},
      {"../zenit", screens / "noball.bmp"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = RunCli(data.path(), {"preview", c.ball});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.chosen.string() + "\n") << c.ball;
  }
}

}  // namespace
}  // namespace kestrova
