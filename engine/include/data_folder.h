#pragma once

// The game's data folder as a value: the files in it, whatever the case of their names, how
// messages show the paths in it, and what makes a folder one. And finding the data folders of
// the games installed on this machine by themselves (FindDataFolders): on Windows the look goes
// through the game's registry key, the default install folders and the program's own folder;
// elsewhere through the usual Wine prefixes (plain Wine, Lutris, Bottles, Steam's Proton,
// PlayOnLinux, Heroic), each one's registry file and default folders.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ball_id.h"
#include "not_a_file.h"

namespace kestrova {

/// One of the things that an import needs of the data folder, beside the ball and the places of
/// the ID's own files, when the folder lacks it.
struct ImportLack {
  enum class What { ModelFile, TemplateArchive, FshTool, ArchiveTool, Script };
  What what;
  /// Relative to the folder, as the game names it: 'Qubrin/model/ball____model58__5.o',
  /// 'velmora.fsh', 'pilka7.txt'; a tool's name as its command line gives it ('fshtoolVM.exe').
  std::filesystem::path relative;
  /// A file's place in the folder (DataFolder::At); for a tool the same as `relative`.
  std::filesystem::path path;
  /// What lies at `path` in place of the file; none for a tool, which was not found.
  std::optional<NotAFile> notAFile;
};

/// The sentence for a data folder that lacks `missing` (paths relative to it, at least one) for an
/// import, as the window's status line says it:
///   "This folder is not a game data folder ready for import: 'velmora.fsh' is missing."
///   "This folder is not a game data folder ready for import: 'Qubrin', 'velmora.fsh' and
///   'fifaFS.exe' are missing."
std::string NotReadyForImportSentence(const std::vector<std::filesystem::path>& missing);

/// Why a folder cannot be the data folder (DataFolder::Problem), or why the windows cannot work
/// in it.
struct FolderProblem {
  enum class What {
    Missing,          // it does not exist
    NotAFolder,       // something other than a folder lies there
    Unreachable,      // what lies there cannot be learnt: `reason` says why
    CannotBeEntered,  // a folder in which no name may be looked up: `reason` says why
  };
  What what;
  std::filesystem::path folder;  // as it was given
  std::error_code reason{};      // Unreachable and CannotBeEntered: the system's

  bool operator==(const FolderProblem&) const = default;
};

/// The sentence for `problem`, which the program's name goes before:
///   Missing          "the data folder '/games/FIFA 2004' does not exist."
///   NotAFolder       "the data folder '/games/notes.txt' is not a folder."
///   Unreachable      "the data folder '/games/loop' cannot be reached: Too many levels of
///                    symbolic links."
///   CannotBeEntered  "the data folder '/games/FIFA 2005' cannot be entered: Permission denied."
std::string FolderProblemSentence(const FolderProblem& problem);

/// The game's data folder, and how messages show the paths in it: relative, quoted.
class DataFolder {
 public:
  /// An empty path is the current folder.
  explicit DataFolder(const std::filesystem::path& folder);

  const std::filesystem::path& path() const { return folder_; }

  /// The file that `relative` names in the folder, whatever the case of its name.
  std::filesystem::path At(const std::filesystem::path& relative) const;

  /// `path` as a message shows it, quoted: relative to the folder when it lies in it ('Qubrin/red
  /// star.bmp'), else as the engine reached it ('/home/me/pictures/red star.bmp'). Every
  /// sentence shows a path so.
  std::string Shown(const std::filesystem::path& path) const;

  /// Why the folder cannot be the data folder: it is missing, not a folder or cannot be reached
  /// (FolderProblemSentence says it). Nothing when it is an existing folder (links followed).
  std::optional<FolderProblem> Problem() const;

  /// True when the folder holds any one of the things by which a game data folder is known: the
  /// ball folder "Qubrin", the model folder "Qubrin/model", the template "velmora.fsh", the FSH
  /// tool "fshtoolVM.exe" or the archive tool "fifaFS.exe". Names are found without regard to
  /// case, and only in the folder itself (a tool on PATH makes no folder a data folder).
  bool HoldsGameData() const;

  /// What an import into `id` needs of the folder and does not find, in this order: the three
  /// ID-5 model files, the template archive, the FSH tool, then what a restore lacks. Tools are
  /// looked for in the folder (names matched without regard to case) and on PATH, as the runner
  /// finds them; files must be plain files. Empty when nothing is lacking.
  std::vector<ImportLack> LackingForImport(BallId id) const;

  /// What a restore of `id` needs of them: the archive tool, then the ID's script.
  std::vector<ImportLack> LackingForRestore(BallId id) const;

 private:
  void AddLackingFile(std::vector<ImportLack>* lacking, ImportLack::What what,
                      const std::filesystem::path& relative) const;
  void AddLackingTool(std::vector<ImportLack>* lacking, ImportLack::What what,
                      const std::string& program) const;

  std::filesystem::path folder_;
};

// The look for the game data folders on this machine.

/// What the look starts from, given rather than taken from the process so that a test can lay
/// out a home folder of its own.
struct LookInputs {
  std::filesystem::path home;  // the user's home folder (POSIX)
  // The environment variables the look reads: WINEPREFIX, XDG_DATA_HOME, XDG_CONFIG_HOME
  // (POSIX); ProgramFiles(x86), ProgramFiles, ProgramW6432, LOCALAPPDATA (Windows). A missing
  // or empty one is not set.
  std::map<std::string, std::string> environment;
  std::filesystem::path programFolder;  // the folder the running program lies in (Windows)
};

/// The home folder, the environment variables above and the program's folder of this process.
LookInputs LookInputsOfThisProcess();

/// A folder the look found, and how: "registry", "default folder", "program folder",
/// "wine prefix ~/.wine", "lutris fifa-2005", "bottles FIFA", "proton 2431234567"...
struct FoundFolder {
  std::filesystem::path folder;
  std::string how;
};

/// One place the look went to, and what came of it: "skipped: ..." with the reason, or what it
/// found there. For `where --verbose`; never holds a registry value other than the install
/// folder's.
struct LookedPlace {
  std::string place;
  std::string outcome;
};

struct DataFolderLook {
  std::vector<FoundFolder> dataFolders;  // each folder once, in the order found
  // Game installs in and under which (two levels down) no folder holds game data.
  std::vector<FoundFolder> installsWithoutData;
  std::vector<LookedPlace> looked;  // every place looked at, in order
};

/// Where FindDataFolders looks, as a phrase for a sentence: "the game's registry key, ..." on
/// Windows, "the Wine prefixes of ..." elsewhere.
std::string PlacesLookedIn();

/// Looks for the game everywhere it is usually installed and returns every folder that holds
/// game data (DataFolder::HoldsGameData): each game install found, and its subfolders down to two
/// levels. Of the game's registry key only the values "Install Dir" and "InstallDir" are ever read.
/// A place that cannot be read is passed over, its reason kept in `looked`; links are followed
/// only where they stay inside the Wine prefix they lie in. Never throws.
DataFolderLook FindDataFolders(const LookInputs& inputs);

}  // namespace kestrova
