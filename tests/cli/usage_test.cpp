// kestrova-cli's help and the mistakes on its command line that it refuses before any work.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_run.h"
#include "cli_sentences.h"
#include "command_line.h"
#include "data_folder.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCliWith;
using testing::TempFolder;
using testing::WriteFile;

// A command line and what kestrova-cli answers to it.
struct Case {
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string err;
};

using cli::Mistake;

// What --help prints.
const std::string& Usage() {
  static const std::string usage = RunCliWith({"--help"}).out;
  return usage;
}

// What a mistake on the command line prints on stderr: its sentence, then the usage.
std::string Refused(std::string_view clause) {
  return cli::UsageMessage(clause);
}

std::string Refused(Mistake what, std::string_view word = {}) {
  return Refused(cli::MistakeClause(what, word));
}

// Runs each case as a real process and checks its answer.
void ExpectAnswers(std::span<const Case> cases) {
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args)
      shown += " [" + arg + "]";
    const ProcessResult result = RunCliWith(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << shown;
    EXPECT_EQ(result.out, c.out) << shown;
    EXPECT_EQ(result.err, c.err) << shown;
  }
}

TEST(CliHelp, TheUsageNamesEveryCommand) {
  const ProcessResult help = RunCliWith({"--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_TRUE(help.out.starts_with("usage: kestrova-cli [--data-dir DIR] ")) << help.out;
  for (const std::string_view command : {"import BALL ID", "restore ID", "list", "preview BALL"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST(CliUsage, HelpAndMistakesEndAtOnceWithTheirExitCode) {
  TempFolder data;
  WriteFile(data / "velmora.fsh", "SHPI");
  const std::string folder = Utf8FromPath(data.path());
  const fs::path missing = data / "no such folder";
  const fs::path file = data / "velmora.fsh";
  const std::string& usage = Usage();
  // The engine's sentence for the same folder, after the program's name.
  const std::string notThere =
      "kestrova-cli: " + FolderProblemSentence({FolderProblem::What::Missing, missing}) + "\n";
  const std::string notAFolder =
      "kestrova-cli: " + FolderProblemSentence({FolderProblem::What::NotAFolder, file}) + "\n";
  const Case cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--data-dir", folder, "-h"}, 0, usage, ""},
      // Help needs no data folder.
      {{"--data-dir", Utf8FromPath(missing), "--help"}, 0, usage, ""},
      {{"--help", "list"}, 2, "", Refused(Mistake::TakesNoArguments, "--help")},
      {{"--version"}, 0, "kestrova-cli " KESTROVA_VERSION "\n", ""},
      {{"--version", "list"}, 2, "", Refused(Mistake::TakesNoArguments, "--version")},
      {{"--data-dir", Utf8FromPath(missing), "list"}, 2, "", notThere},
      {{"--data-dir", Utf8FromPath(missing), "import", "Red Star", "7"}, 2, "", notThere},
      {{"--data-dir", Utf8FromPath(missing), "restore", "7"}, 2, "", notThere},
      {{"--data-dir", Utf8FromPath(file), "list"}, 2, "", notAFolder},
      {{"--data-dir", Utf8FromPath(file), "preview", "Red Star"}, 2, "", notAFolder},
      // The words are checked before the folder.
      {{"--data-dir", Utf8FromPath(missing), "restore", "15"},
       2,
       "",
       Refused(Mistake::BadId, "15")},
      {{"--data-dir", folder, "frobnicate"}, 2, "", Refused(Mistake::UnknownCommand, "frobnicate")},
      {{"frobnicate", "list"}, 2, "", Refused(Mistake::UnknownCommand, "frobnicate")},
      {{"--data-dir", folder, "import"}, 2, "", Refused(Mistake::ImportNeedsBallAndId)},
      {{"--data-dir", folder, "import", "Red Star"}, 2, "", Refused(Mistake::ImportNeedsBallAndId)},
      {{"--data-dir", folder, "import", "a", "15"}, 2, "", Refused(Mistake::BadId, "15")},
      {{"--data-dir", folder, "import", "a", "07"}, 2, "", Refused(Mistake::BadId, "07")},
      {{"--data-dir", folder, "import", "a", " 7"}, 2, "", Refused(Mistake::BadId, " 7")},
      {{"--data-dir", folder, "restore"}, 2, "", Refused(Mistake::RestoreNeedsId)},
      {{"--data-dir", folder, "restore", "7", "8"}, 2, "", Refused(Mistake::RestoreNeedsId)},
      {{"--data-dir", folder, "restore", "5 - Standard"},
       2,
       "",
       Refused(Mistake::BadId, "5 - Standard")},
  };
  ExpectAnswers(cases);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(ReadFile(file), "SHPI");
  EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
}

// --data-dir DIR and --data-dir=DIR stand anywhere, once; list shows which folder was taken.
TEST(CliUsage, DataDirIsTakenAnywhereOnce) {
  TempFolder data;
  WriteFile(data / "Qubrin" / "comet.bmp", "BM");
  const std::string folder = Utf8FromPath(data.path());
  const Case cases[] = {
      {{"--data-dir", folder, "list"}, 0, "comet\n", ""},
      {{"--data-dir=" + folder, "list"}, 0, "comet\n", ""},
      {{"list", "--data-dir", folder}, 0, "comet\n", ""},
      {{"list", "--data-dir=" + folder}, 0, "comet\n", ""},
      {{"--data-dir", folder, "list", "--data-dir", folder},
       2,
       "",
       Refused(DataDirProblem(DataDirWord::GivenTwice))},
      {{"--data-dir=" + folder, "list", "--data-dir=" + folder},
       2,
       "",
       Refused(DataDirProblem(DataDirWord::GivenTwice))},
      {{"list", "--data-dir"}, 2, "", Refused(DataDirProblem(DataDirWord::NoFolder))},
      {{"--data-dir=", "list"}, 2, "", Refused(DataDirProblem(DataDirWord::NoFolder))},
      {{"--data-dir", "", "list"}, 2, "", Refused(DataDirProblem(DataDirWord::NoFolder))},
      {{"--data-dir", folder}, 2, "", Refused(Mistake::NoCommand)},
  };
  ExpectAnswers(cases);
}

}  // namespace
}  // namespace kestrova
