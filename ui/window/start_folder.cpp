/*
 * Settles, from the command line and the current folder, whether the program ends at once or opens
 * its windows, and on which data folder. ReadStartArguments parses the words, and EndFromArguments
 * turns help, refusals and unusable folders into a StartOutcome. StartInDataFolder repeats that
 * check, then calls the chooser if it is needed and tests the folder. EndTextOf turns an outcome
 * that ends the program into the text for a standard stream.
 */
#include "start_folder.h"

#include <system_error>

#include "command_line.h"
#include "data_folder.h"
#include "folder_entry.h"
#include "layout.h"
#include "runner.h"
#include "text.h"

namespace kestrova::window {

namespace fs = std::filesystem;

namespace {

StartArguments Refused(std::string problem) {
  StartArguments refused;
  refused.action = StartArguments::Action::Refuse;
  refused.problem = std::move(problem);
  return refused;
}

StartOutcome Ended(int exitCode, std::string text = {}) {
  StartOutcome outcome;
  outcome.exitCode = exitCode;
  outcome.text = std::move(text);
  return outcome;
}

// `outcome` ended with kStartUsageError on `problem`.
StartOutcome EndedOn(FolderProblem problem, StartOutcome outcome = {}) {
  // The text is made while `problem` is still whole, which is why the move comes last. The outcome
  // passed in keeps its `chosen` flag, by which EndTextOf leaves out the usage.
  outcome.exitCode = kStartUsageError;
  outcome.text = FolderProblemText(problem);
  outcome.folderProblem = std::move(problem);
  return outcome;
}

// Why the windows cannot work in `folder`: it cannot be the data folder, or the system lets no
// names be looked up in it.
std::optional<FolderProblem> CannotWorkIn(const fs::path& folder) {
  if (std::optional<FolderProblem> problem = DataFolder(folder).Problem())
    return problem;
  if (const std::error_code error = EnterError(folder))
    return FolderProblem{FolderProblem::What::CannotBeEntered, folder, error};
  return std::nullopt;
}

// The data folder as the windows hold it: `folder` made absolute, the current folder without
// one; as given when the current folder cannot be known.
fs::path Absolute(const std::optional<fs::path>& folder) {
  std::error_code error;
  fs::path absolute = folder ? fs::absolute(*folder, error) : fs::current_path(error);
  if (error)
    return folder.value_or(fs::path("."));
  return absolute;
}

}  // namespace

std::string_view StartUsage() {
  return "usage: kestrova [--data-dir DIR]\n"
         "       kestrova --help | --version\n"
         "       (DIR is the game's data folder, the one with fshtoolVM.exe, fifaFS.exe,\n"
         "       velmora.fsh and Qubrin; without --data-dir the program works on the current\n"
         "       folder, and when it holds none of them, or DIR is auto, it looks for the\n"
         "       game and asks for the data folder unless it found exactly one)\n";
}

std::string_view StartVersion() {
  return "kestrova " KESTROVA_VERSION "\n";
}

StartArguments ReadStartArguments(const std::vector<std::string>& arguments) {
  std::optional<std::string> folder;
  // The loop does not advance `i` itself: ReadDataDir has to move it past what it read, as DIR may
  // be a word of its own.
  for (size_t i = 0; i < arguments.size();) {
    const std::string& argument = arguments[i];
    // Words are taken from left to right, so "--help --bogus" prints the usage while "--bogus
    // --help" is refused.
    if (argument == "--help" || argument == "--version") {
      StartArguments answer;
      answer.action = argument == "--help" ? StartArguments::Action::ShowUsage
                                           : StartArguments::Action::ShowVersion;
      return answer;
    }
    switch (const DataDirWord word = ReadDataDir(arguments, &i, &folder)) {
      case DataDirWord::Read:
        break;
      case DataDirWord::Other:
        return Refused(UnknownArgumentText(argument));
      case DataDirWord::NoFolder:
      case DataDirWord::GivenTwice:
        return Refused(DataDirProblemText(word));
    }
  }
  StartArguments start;
  // False when no folder was given, since an empty optional equals no value.
  if (folder == kAutoDataFolder)
    start.lookForGame = true;
  else if (folder)
    start.dataFolder = PathFromUtf8(*folder);
  return start;
}

std::string UnknownArgumentText(std::string_view argument) {
  return "kestrova: unknown argument '" + std::string(argument) +
         "' (it takes --data-dir DIR or --help).";
}

std::string DataDirProblemText(DataDirWord word) {
  return "kestrova: " + DataDirProblem(word) + ".";
}

// The qualified name is needed: inside this namespace the plain one finds this one-argument
// function and hides the outer one.
std::string NotUnicodeArgument(size_t position) {
  return "kestrova: " + kestrova::NotUnicodeArgument(position, "a folder") + ".";
}

bool HoldsNoGameData(const fs::path& folder) {
  return !DataFolder(folder).HoldsGameData();
}

std::string FolderProblemText(const FolderProblem& problem) {
  return "kestrova: " + FolderProblemSentence(problem);
}

std::optional<EndText> EndTextOf(const StartOutcome& end) {
  if (end.isUsage)
    return EndText{StandardStream::Output, end.text};
  if (end.text.empty())
    return std::nullopt;
  // A failure's sentence gets its line break here, while the usage and version texts above already
  // end in one.
  EndText said{StandardStream::Error, end.text + "\n"};
  if (end.exitCode == kStartUsageError && !end.chosen)
    said.lines += StartUsage();
  return said;
}

std::optional<StartOutcome> EndFromArguments(const std::vector<std::string>& arguments) {
  const StartArguments start = ReadStartArguments(arguments);
  switch (start.action) {
    case StartArguments::Action::ShowUsage:
    case StartArguments::Action::ShowVersion: {
      StartOutcome answer =
          Ended(0, std::string(start.action == StartArguments::Action::ShowUsage ? StartUsage()
                                                                                 : StartVersion()));
      answer.isUsage = true;
      return answer;
    }
    case StartArguments::Action::Refuse:
      return Ended(kStartUsageError, start.problem);
    case StartArguments::Action::Open:
      break;
  }
  // Whether the folder can be entered is not asked here but in StartInDataFolder. With --data-dir
  // auto there is no folder yet, so nothing is tested.
  if (start.dataFolder) {
    if (std::optional<FolderProblem> problem = DataFolder(*start.dataFolder).Problem())
      return EndedOn(std::move(*problem));
  }
  return std::nullopt;
}

StartOutcome StartInDataFolder(const std::vector<std::string>& arguments,
                               const std::function<ChosenFolder()>& choose) {
  if (std::optional<StartOutcome> end = EndFromArguments(arguments))
    return std::move(*end);
  // Only the Open action gets this far, so the action need not be looked at again.
  const StartArguments start = ReadStartArguments(arguments);

  std::optional<fs::path> folder = start.dataFolder;
  // The current folder is examined only when the command line named no folder and did not ask for
  // the look.
  const bool chosen = start.lookForGame || (!folder && HoldsNoGameData("."));
  StartOutcome outcome;
  if (chosen) {
    ChosenFolder choice = choose();
    // Looked at before the folder, because a failure that came without one would otherwise pass
    // for a cancelled chooser and end with code 0 and no text.
    if (!choice.failure.empty())
      return Ended(1, std::move(choice.failure));
    if (!choice.folder)
      return Ended(0);
    folder = std::move(choice.folder);
    outcome.statusLine = std::move(choice.statusLine);
  }

  outcome.chosen = chosen;
  // Empty only when the current folder holds game data; CannotWorkIn is then not asked, and
  // Absolute supplies the current folder's path.
  if (folder) {
    if (std::optional<FolderProblem> problem = CannotWorkIn(*folder))
      return EndedOn(std::move(*problem), std::move(outcome));
  }
  outcome.openWindows = true;
  outcome.dataFolder = Absolute(folder);
  return outcome;
}

std::string_view ChooserTitle() {
  return "Kestrova 2005: choose the game's data folder";
}

}  // namespace kestrova::window
