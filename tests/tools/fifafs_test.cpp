// fifaFS.exe's stand-in: takes the files of a script into the game archive, names each on its
// output, and leaves the archive alone when it cannot take them all.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_archive.h"
#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using fifafs::GameArchive;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

constexpr const char* kScript =
    "# the files of ball 7\r\n"
    "archive balls.big\r\n"
    "\r\n"
    "add balltexobj.texobj55__texture56__7.fsh\r\n"
    "  add ball____model58__7.o\r\n";

GameArchive ReadArchive(const fs::path& path) {
  GameArchive archive;
  std::string error;
  EXPECT_TRUE(fifafs::DecodeGameArchive(ReadFile(path), "balls.big", &archive, &error)) << error;
  return archive;
}

class ArchiveTool : public ::testing::Test {
 protected:
  ProcessResult Run(const std::string& script) {
    return RunProcess({KESTROVA_ARCHIVE_STANDIN, script}, game_.path());
  }
  TempFolder game_;
};

TEST_F(ArchiveTool, TakesInTheScriptsFilesWhateverTheCaseOfTheirNames) {
  WriteFile(game_ / "pilka7.txt", kScript);
  WriteFile(game_ / "BallTexObj.texobj55__texture56__7.FSH", "texture");
  WriteFile(game_ / "ball____model58__7.o", "model");

  const ProcessResult first = Run("pilka7.txt");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "Taking in balltexobj.texobj55__texture56__7.fsh (7 bytes)\n"
            "Taking in ball____model58__7.o (5 bytes)\n"
            "Done: 2 files taken into balls.big\n");

  // A second run replaces the entries of the same names rather than adding to them.
  WriteFile(game_ / "ball____model58__7.o", "another model");
  ASSERT_EQ(Run("pilka7.txt").exitCode, 0);
  const GameArchive archive = ReadArchive(game_ / "balls.big");
  ASSERT_EQ(archive.entries.size(), 2u);
  EXPECT_EQ(archive.entries[0].name, "balltexobj.texobj55__texture56__7.fsh");
  EXPECT_EQ(archive.entries[0].content, "texture");
  EXPECT_EQ(archive.entries[1].content, "another model");
}

TEST_F(ArchiveTool, RefusesAScriptItCannotCarryOutAndKeepsTheArchive) {
  GameArchive old;
  old.entries.push_back({"old.o", "old"});
  WriteFile(game_ / "balls.big", fifafs::EncodeGameArchive(old));
  WriteFile(game_ / "ball____model58__7.o", "model");
  struct Case {
    const char* what;
    std::string script;
    const char* message;
  };
  const Case cases[] = {
      {"a missing file", kScript,
       "'balltexobj.texobj55__texture56__7.fsh' does not exist; 'balls.big' is unchanged"},
      {"an unknown command", "archive balls.big\ntake ball____model58__7.o\n",
       "'pilka7.txt' line 2: 'take' is not understood"},
      {"a file outside the folder", "archive balls.big\nadd ../ball____model58__7.o\n",
       "is not a file in the script's folder"},
      {"no archive", "add ball____model58__7.o\n", "the archive must be named"},
  };
  const std::string before = ReadFile(game_ / "balls.big");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(game_ / "pilka7.txt", c.script);
    const ProcessResult result = Run("pilka7.txt");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(game_ / "balls.big"), before);
  }
  const ProcessResult missing = Run("pilka3.txt");
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("'pilka3.txt' does not exist"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace kestrova
