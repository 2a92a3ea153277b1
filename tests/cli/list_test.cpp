// kestrova-cli's list and preview commands, run as a real process on a real data folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteFile;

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

TEST(CliList, AnOutputThatCannotBeWrittenIsASentenceAndExit1) {
  KESTROVA_SKIP_ON_WINDOWS("Windows has no device that is always full, like /dev/full");
  // A short list fails when it is flushed at the end, a long one while it is written.
  for (const int balls : {2, 1000}) {
    TempFolder data;
    for (int i = 0; i < balls; ++i)
      WriteFile(data / "Qubrin" / ("ball number " + std::to_string(i) + ".bmp"), "");
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
    for (std::string& word : testing::CliCommand(data.path(), {"list"}))
      command.push_back(std::move(word));
    const ProcessResult result = testing::RunProcess(command);
    EXPECT_EQ(result.exitCode, 1) << balls;
    EXPECT_EQ(result.err,
              "kestrova-cli could not write to its standard output: No space left on device.\n")
        << balls;
  }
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
    EXPECT_EQ(result.out, Utf8FromPath(c.chosen) + "\n") << c.ball;
  }
}

}  // namespace
}  // namespace kestrova
