/*
 * Builds the text that the command line program prints; the functions return strings and leave the
 * writing to their callers. A refused command line takes two steps: MistakeClause turns the
 * mistake and the word at fault into a clause, and UsageMessage makes that clause an error line
 * with the usage after it. The sentences about data folders come without prefix or line break,
 * which ErrorLine adds.
 */
#include "cli_sentences.h"

#include <string>

#include "text.h"

namespace kestrova::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: kestrova-cli [--data-dir DIR] import BALL ID | restore ID | list | preview BALL\n"
    "       kestrova-cli [--data-dir DIR] status [ID]\n"
    "       kestrova-cli [--data-dir DIR] show ID [--png FILE]\n"
    "       kestrova-cli [--data-dir DIR] add [--replace] [--screenshot PICTURE] FILE [NAME]\n"
    "       kestrova-cli where [--verbose]\n"
    "       kestrova-cli --help | --version\n"
    "       (ID is 0 to 14; DIR is the game's data folder, the current folder by default,\n"
    "       or auto for the one that where finds;\n"
    "       --detailed-exit-codes, anywhere, makes a failed work exit with 3 when another\n"
    "       run holds the folder, 4 when a check refused it, 5 for a file, 6 for a tool,\n"
    "       7 when game files were changed, 1 for an unexpected error;\n"
    "       add puts the picture FILE (PNG, JPEG, BMP) into the ball folder as NAME.bmp,\n"
    "       NAME being FILE's name less its extension unless it is given; show lists the entries "
    "of the ID's\n"
    "       texture archive, NAME FORMAT WIDTHxHEIGHT LEVELS, and --png writes its first\n"
    "       picture as the PNG FILE)\n";

// The quotes keep an empty word visible: an empty ID reads "not ''".
std::string InQuotes(std::string_view word) {
  return "'" + std::string(word) + "'";
}

}  // namespace

// Five of the mistakes use `word`; the others ignore it. The switch has no default, so that a
// compiler which warns of unhandled enumerators can point out a new Mistake without a clause.
std::string MistakeClause(Mistake what, std::string_view word) {
  switch (what) {
    case Mistake::NoCommand:
      return "no command given";
    case Mistake::UnknownCommand:
      return "unknown command " + InQuotes(word);
    case Mistake::TakesNoArguments:
      return std::string(word) + " takes no arguments";
    case Mistake::WhereTakesVerbose:
      return "where takes --verbose alone";
    case Mistake::ImportNeedsBallAndId:
      return "import needs a ball name and an ID";
    case Mistake::RestoreNeedsId:
      return "restore needs an ID";
    case Mistake::PreviewNeedsBall:
      return "preview needs a ball name";
    case Mistake::StatusTakesOneId:
      return "status takes one ID at most";
    case Mistake::ShowNeedsId:
      return "show needs an ID";
    case Mistake::ShowTakesOnePng:
      return "show takes one --png";
    case Mistake::PngNeedsFile:
      return "--png needs a file";
    case Mistake::ShowHasNoOption:
      return "show has no option " + InQuotes(word);
    case Mistake::AddTakesOneScreenshot:
      return "add takes one --screenshot";
    case Mistake::ScreenshotNeedsPicture:
      return "--screenshot needs a picture";
    case Mistake::AddHasNoOption:
      return "add has no option " + InQuotes(word);
    case Mistake::AddNeedsBitmap:
      return "add needs a bitmap and, if you like, a ball name";
    case Mistake::BadId:
      return "the ID must be one of 0 to 14, not " + InQuotes(word);
  }
  // Reached only by a value that is none of the enumerators; the clause is then empty.
  return {};
}

// The view is of a constant with static storage, so it stays valid for the whole run.
std::string_view UsageText() {
  return kUsage;
}

std::string UsageMessage(std::string_view clause) {
  return ErrorLine(clause) + std::string(kUsage);
}

// `problem` must come without a full stop, since the sentence adds its own.
std::string PngFailureSentence(BallId id, const std::filesystem::path& file,
                               std::string_view problem) {
  return "The picture of ball ID " + id.text() + ", the PNG " + Quoted(file) + ", " +
         std::string(problem) + ".";
}

std::string ErrorLine(std::string_view sentence) {
  return "kestrova-cli: " + std::string(sentence) + "\n";
}

std::string InstallWithoutDataSentence(const FoundFolder& install) {
  return "the game is installed in " + Quoted(install.folder) + " (" + install.how +
         "), but neither that folder nor its subfolders two levels down hold game data.";
}

// The hint is left out under `verbose`, because Where() has then already listed the places.
std::string NoDataFolderSentence(bool verbose) {
  return verbose ? "no game data folder was found."
                 : "no game data folder was found (where --verbose names each place looked at).";
}

std::string AutoFoundNoneSentence() {
  return "--data-dir auto found no game data folder (kestrova-cli where --verbose names each "
         "place looked at).";
}

// The colon leads into the folder lines that AutoDataFolder appends; it calls this only for two or
// more, hence the fixed plural.
std::string AutoFoundSeveralSentence(std::size_t count) {
  return "--data-dir auto found " + std::to_string(count) +
         " game data folders; name one with --data-dir:";
}

}  // namespace kestrova::cli
