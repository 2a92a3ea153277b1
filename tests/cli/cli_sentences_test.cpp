// Every sentence that kestrova-cli makes of its own, word for word: the one place where the CLI's
// tests keep its wording. Every other CLI test compares what the program prints with the sentence
// that cli_sentences.h or where.h makes for the same call.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli_sentences.h"
#include "text.h"

namespace kestrova::cli {
namespace {

TEST(CliMistakeSentences, EachWordForWord) {
  struct Row {
    Mistake what;
    std::string_view word;
    std::string_view clause;
  };
  const Row rows[] = {
      {Mistake::NoCommand, "", "no command given"},
      {Mistake::UnknownCommand, "frobnicate", "unknown command 'frobnicate'"},
      {Mistake::TakesNoArguments, "--help", "--help takes no arguments"},
      {Mistake::TakesNoArguments, "--version", "--version takes no arguments"},
      {Mistake::TakesNoArguments, "list", "list takes no arguments"},
      {Mistake::WhereTakesVerbose, "", "where takes --verbose alone"},
      {Mistake::ImportNeedsBallAndId, "", "import needs a ball name and an ID"},
      {Mistake::RestoreNeedsId, "", "restore needs an ID"},
      {Mistake::PreviewNeedsBall, "", "preview needs a ball name"},
      {Mistake::StatusTakesOneId, "", "status takes one ID at most"},
      {Mistake::ShowNeedsId, "", "show needs an ID"},
      {Mistake::ShowTakesOnePng, "", "show takes one --png"},
      {Mistake::PngNeedsFile, "", "--png needs a file"},
      {Mistake::ShowHasNoOption, "--jpeg", "show has no option '--jpeg'"},
      {Mistake::AddTakesOneScreenshot, "", "add takes one --screenshot"},
      {Mistake::ScreenshotNeedsPicture, "", "--screenshot needs a picture"},
      {Mistake::AddHasNoOption, "--force", "add has no option '--force'"},
      {Mistake::AddNeedsBitmap, "", "add needs a bitmap and, if you like, a ball name"},
      {Mistake::BadId, "15", "the ID must be one of 0 to 14, not '15'"},
      {Mistake::BadId, "5 - Standard", "the ID must be one of 0 to 14, not '5 - Standard'"},
      {Mistake::BadId, "\xEF\xBC\x97", "the ID must be one of 0 to 14, not '\xEF\xBC\x97'"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(MistakeClause(row.what, row.word), row.clause);
}

TEST(CliMistakeSentences, AMistakeIsNamedThenTheUsageFollows) {
  EXPECT_TRUE(UsageText().starts_with(
      "usage: kestrova-cli [--data-dir DIR] import BALL ID | restore ID | list | preview BALL\n"));
  EXPECT_TRUE(UsageText().ends_with("       picture as the PNG FILE)\n"));
  EXPECT_EQ(UsageMessage("restore needs an ID"),
            "kestrova-cli: restore needs an ID\n" + std::string(UsageText()));
}

TEST(CliPngSentence, NamesTheBallIdAndThePng) {
  EXPECT_EQ(
      PngFailureSentence("7", PathFromUtf8("ball 7.png"), "could not be written: Is a directory"),
      "The picture of ball ID 7, the PNG 'ball 7.png', could not be written: Is a directory.");
}

TEST(CliWhereSentences, EachWordForWord) {
  EXPECT_EQ(
      ErrorLine(InstallWithoutDataSentence({PathFromUtf8("FIFA 2005"), "wine prefix ~/.wine"})),
      "kestrova-cli: the game is installed in 'FIFA 2005' (wine prefix ~/.wine), but neither "
      "that folder nor its subfolders two levels down hold game data.\n");
  EXPECT_EQ(ErrorLine(NoDataFolderSentence(false)),
            "kestrova-cli: no game data folder was found (where --verbose names each place looked "
            "at).\n");
  EXPECT_EQ(ErrorLine(NoDataFolderSentence(true)),
            "kestrova-cli: no game data folder was found.\n");
  EXPECT_EQ(ErrorLine(AutoFoundNoneSentence()),
            "kestrova-cli: --data-dir auto found no game data folder (kestrova-cli where "
            "--verbose names each place looked at).\n");
  EXPECT_EQ(ErrorLine(AutoFoundSeveralSentence(2)),
            "kestrova-cli: --data-dir auto found 2 game data folders; name one with "
            "--data-dir:\n");
}

}  // namespace
}  // namespace kestrova::cli
