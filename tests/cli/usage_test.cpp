// kestrova-cli's help and the mistakes on its command line that it refuses before any work.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_run.h"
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

// What --help prints.
const std::string& Usage() {
  static const std::string usage = RunCliWith({"--help"}).out;
  return usage;
}

// What a mistake on the command line prints on stderr: its sentence, then the usage.
std::string Mistake(std::string_view problem) {
  return "kestrova-cli: " + std::string(problem) + "\n" + Usage();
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
      {{"--help", "list"}, 2, "", "kestrova-cli: --help takes no arguments\n" + usage},
      {{"--version"}, 0, "kestrova-cli " KESTROVA_VERSION "\n", ""},
      {{"--version", "list"}, 2, "", "kestrova-cli: --version takes no arguments\n" + usage},
      {{"--data-dir", Utf8FromPath(missing), "list"}, 2, "", notThere},
      {{"--data-dir", Utf8FromPath(missing), "import", "Red Star", "7"}, 2, "", notThere},
      {{"--data-dir", Utf8FromPath(missing), "restore", "7"}, 2, "", notThere},
      {{"--data-dir", Utf8FromPath(file), "list"}, 2, "", notAFolder},
      {{"--data-dir", Utf8FromPath(file), "preview", "Red Star"}, 2, "", notAFolder},
      // The words are checked before the folder.
      {{"--data-dir", Utf8FromPath(missing), "restore", "15"},
       2,
       "",
       "kestrova-cli: the ID must be one of 0 to 14, not '15'\n" + usage},
      {{"--data-dir", folder, "frobnicate"},
       2,
       "",
       "kestrova-cli: unknown command 'frobnicate'\n" + usage},
      {{"frobnicate", "list"}, 2, "", "kestrova-cli: unknown command 'frobnicate'\n" + usage},
      {{"--data-dir", folder, "import"}, 2, "", Mistake("import needs a ball name and an ID")},
      {{"--data-dir", folder, "import", "Red Star"},
       2,
       "",
       Mistake("import needs a ball name and an ID")},
      {{"--data-dir", folder, "import", "a", "15"},
       2,
       "",
       Mistake("the ID must be one of 0 to 14, not '15'")},
      {{"--data-dir", folder, "import", "a", "07"},
       2,
       "",
       Mistake("the ID must be one of 0 to 14, not '07'")},
      {{"--data-dir", folder, "import", "a", " 7"},
       2,
       "",
       Mistake("the ID must be one of 0 to 14, not ' 7'")},
      {{"--data-dir", folder, "restore"}, 2, "", Mistake("restore needs an ID")},
      {{"--data-dir", folder, "restore", "7", "8"}, 2, "", Mistake("restore needs an ID")},
      {{"--data-dir", folder, "restore", "5 - Standard"},
       2,
       "",
       Mistake("the ID must be one of 0 to 14, not '5 - Standard'")},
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
       Mistake("--data-dir is given twice")},
      {{"--data-dir=" + folder, "list", "--data-dir=" + folder},
       2,
       "",
       Mistake("--data-dir is given twice")},
      {{"list", "--data-dir"}, 2, "", Mistake("--data-dir needs a folder")},
      {{"--data-dir=", "list"}, 2, "", Mistake("--data-dir needs a folder")},
      {{"--data-dir", "", "list"}, 2, "", Mistake("--data-dir needs a folder")},
      {{"--data-dir", folder}, 2, "", Mistake("no command given")},
  };
  ExpectAnswers(cases);
}

}  // namespace
}  // namespace kestrova
