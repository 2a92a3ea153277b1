#pragma once

// Finding the data folders of the games installed on this machine by themselves
// (DataFolder::HoldsGameData tells one). On Windows the look goes through the game's registry
// key, the default install folders and the program's own folder; elsewhere through the usual
// Wine prefixes (plain Wine, Lutris, Bottles, Steam's Proton, PlayOnLinux, Heroic), each one's
// registry file and default folders.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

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
