#pragma once

// kestrova-cli's own sentences, made once from their parts: the mistakes on its command line that
// it refuses before any work, its usage, the failure to write a PNG, and what `where` and
// `--data-dir auto` say when they find no one data folder.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "ball_id.h"
#include "data_folder.h"

namespace kestrova::cli {

/// A mistake on the command line, as the clause that follows "kestrova-cli: ".
enum class Mistake {
  NoCommand,               // "no command given"
  UnknownCommand,          // "unknown command 'frobnicate'" (`word`: the command)
  TakesNoArguments,        // "list takes no arguments" (`word`: the command)
  WhereTakesVerbose,       // "where takes --verbose alone"
  ImportNeedsBallAndId,    // "import needs a ball name and an ID"
  RestoreNeedsId,          // "restore needs an ID"
  PreviewNeedsBall,        // "preview needs a ball name"
  StatusTakesOneId,        // "status takes one ID at most"
  ShowNeedsId,             // "show needs an ID"
  ShowTakesOnePng,         // "show takes one --png"
  PngNeedsFile,            // "--png needs a file"
  ShowHasNoOption,         // "show has no option '--jpeg'" (`word`: the option)
  AddTakesOneScreenshot,   // "add takes one --screenshot"
  ScreenshotNeedsPicture,  // "--screenshot needs a picture"
  AddHasNoOption,          // "add has no option '--x'" (`word`: the option)
  AddNeedsBitmap,          // "add needs a bitmap and, if you like, a ball name"
  BadId,                   // "the ID must be one of 0 to 14, not '15'" (`word`: the ID given)
};

/// The clause of `what`, with `word` where it names one.
std::string MistakeClause(Mistake what, std::string_view word = {});

/// What --help prints: the usage of every command.
std::string_view UsageText();

/// What a refused command line prints on the error output: "kestrova-cli: ", `clause`, and the
/// usage.
std::string UsageMessage(std::string_view clause);

/// The sentence for the PNG `file` of ball ID `id` that could not be written, as `problem`
/// (WritePng's clause) says:
///   "The picture of ball ID 7, the PNG 'out/7.png', could not be written: Is a directory."
std::string PngFailureSentence(BallId id, const std::filesystem::path& file,
                               std::string_view problem);

/// `sentence` as a line of the error output: "kestrova-cli: ", the sentence, a line break.
std::string ErrorLine(std::string_view sentence);

// ---- What `where` and `--data-dir auto` say of the look for the game's data folder ----

/// A game install that holds no game data:
///   "the game is installed in '/games/FIFA 2005' (wine prefix ~/.wine), but neither that folder
///   nor its subfolders two levels down hold game data."
std::string InstallWithoutDataSentence(const FoundFolder& install);

/// `where` that found no data folder; without `verbose` it says how to see the places looked at:
///   "no game data folder was found (where --verbose names each place looked at)."
std::string NoDataFolderSentence(bool verbose);

/// `--data-dir auto` that found no data folder:
///   "--data-dir auto found no game data folder (kestrova-cli where --verbose names each place
///   looked at)."
std::string AutoFoundNoneSentence();

/// `--data-dir auto` that found `count` data folders, which the lines that follow name:
///   "--data-dir auto found 2 game data folders; name one with --data-dir:"
std::string AutoFoundSeveralSentence(std::size_t count);

}  // namespace kestrova::cli
