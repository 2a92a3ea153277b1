#pragma once

// Where the window program starts: its command line (`--data-dir DIR`, `--help`, `--version`),
// the rule by which the current folder holds no game data (then the user is asked for the data
// folder), and the start-up that settles on the data folder before any window is made. The
// front ends give the folder chooser, show what the start-up ends with and open the windows on
// its folder; the process's current folder is never changed.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "data_folder.h"

namespace kestrova::window {

/// The exit code of a command line that the program does not take.
inline constexpr int kStartUsageError = 2;

/// The window program's usage, as --help prints it: several lines, each ending in a line break.
std::string_view StartUsage();

/// The window program's name and version, as --version prints it: "kestrova 1.0.0" and a line
/// break.
std::string_view StartVersion();

/// What the command line asks for.
struct StartArguments {
  enum class Action {
    Open,         // open the windows: on `dataFolder` when given, else as the current folder says
    ShowUsage,    // --help: print the usage and end
    ShowVersion,  // --version: print the version and end
    Refuse,       // a command line that the program does not take: `problem` says why
  };
  Action action = Action::Open;
  std::optional<std::filesystem::path> dataFolder;  // --data-dir's folder, as given
  bool lookForGame = false;  // --data-dir auto: the folder found by looking (see game_look.h)
  std::string problem;       // Refuse: one sentence naming the argument
};

/// Reads the program's own arguments (UTF-8, without the program's name): nothing, or
/// `--data-dir DIR` (also written `--data-dir=DIR`) once, or `--help` or `--version` (the first
/// of them wins over what follows it). The first argument that is none of these, a --data-dir
/// without a folder or one given twice is refused.
StartArguments ReadStartArguments(const std::vector<std::string>& arguments);

/// The sentence for the argument `argument`, which is none that the program takes:
///   "kestrova: unknown argument '--bogus' (it takes --data-dir DIR or --help)."
std::string UnknownArgumentText(std::string_view argument);

/// The sentence for a --data-dir that ReadDataDir refused (NoFolder or GivenTwice): "kestrova: ",
/// DataDirProblem and a full stop.
std::string DataDirProblemText(DataDirWord word);

/// The sentence for an argument that is not Unicode text (Windows gives the command line in
/// UTF-16, which can hold a lone surrogate): `position` counts from 1.
std::string NotUnicodeArgument(size_t position);

/// True when `folder` holds none of the things by which a game data folder is known: the ball
/// folder "Qubrin", the template "velmora.fsh", the model folder "Qubrin/model", the FSH tool
/// "fshtoolVM.exe" and the archive tool "fifaFS.exe". Names are found without regard to case,
/// and only in `folder` itself (a tool on PATH makes no folder a data folder). A folder with
/// any one of them is a data folder, however much else it lacks.
bool HoldsNoGameData(const std::filesystem::path& folder);

/// The sentence for a folder that the windows cannot work in, as the program shows it: its name
/// and FolderProblemSentence ("kestrova: the data folder 'x' does not exist.").
std::string FolderProblemText(const FolderProblem& problem);

/// What the folder chooser gave: the folder, nothing when the user cancelled it, or one
/// sentence when it could not be shown.
struct ChosenFolder {
  std::optional<std::filesystem::path> folder;
  std::string failure;
  std::string statusLine;  // the main window's first status line (a folder opened unasked)
};

/// How the start-up ends.
struct StartOutcome {
  bool openWindows = false;                    // make the windows on `dataFolder`
  std::filesystem::path dataFolder;            // openWindows: the data folder, absolute
  int exitCode = 0;                            // otherwise: end the program with this code...
  std::string text;                            // ...after showing this (empty: show nothing)
  std::optional<FolderProblem> folderProblem;  // the folder that it ended on (`text` says it)
  bool isUsage = false;    // `text` is what --help or --version asked for, not a failure
  bool chosen = false;     // the folder came from the chooser
  std::string statusLine;  // the chooser's status line for the main window, if any
};

enum class StandardStream { Output, Error };

/// What a start-up that ends says on a standard stream: the text of --help or --version on the
/// output; a failure's sentence and a line break on the error output, followed by the usage
/// after a command line that the program does not take (not after a folder from the chooser).
/// Nothing when it ends without a word (a cancelled chooser).
struct EndText {
  StandardStream stream = StandardStream::Error;
  std::string lines;
};
std::optional<EndText> EndTextOf(const StartOutcome& end);

/// What the command line alone decides, so that it is decided before the front end opens a
/// display: the end after --help or --version (code 0), after a command line that the program
/// does not take, or with a --data-dir folder that cannot be the data folder (DataFolder::Problem;
/// kStartUsageError and its FolderProblemText). Nothing when the program goes on to
/// StartInDataFolder, which may show the folder chooser. Changes no folder.
std::optional<StartOutcome> EndFromArguments(const std::vector<std::string>& arguments);

/// The program's start before any window is made. It reads `arguments` (ReadStartArguments) and
/// settles on the data folder: the one --data-dir names; without arguments the current folder,
/// unless it holds no game data (HoldsNoGameData), when `choose` is called and the folder chosen
/// is taken as a --data-dir one; `--data-dir auto` calls it too. The chooser looks for the game
/// first (game_look.h). It ends the program with 0 after --help, --version or a cancelled
/// chooser, with kStartUsageError and a sentence for a command line that it does not take or a
/// folder that cannot be entered (the system lets no names be looked up in it), and with 1 and
/// the chooser's sentence when the chooser could not be shown. Changes no folder; nothing is
/// stored between runs.
StartOutcome StartInDataFolder(const std::vector<std::string>& arguments,
                               const std::function<ChosenFolder()>& choose);

/// The title of the folder chooser.
std::string_view ChooserTitle();

/// Writes `text` (UTF-8, lines ending in "\n") to the program's standard output or error, if it
/// has one. A Windows window program has one only when its starter gave it one (a pipe, a file)
/// or runs it from a console, to which it then writes. True when the text was written.
bool WriteToStandardStream(StandardStream stream, std::string_view text);

}  // namespace kestrova::window
