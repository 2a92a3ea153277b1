/*
 * Searches game installs and single folders for data folders and records every outcome in the
 * result. The platform's LookEverywhere offers the places; a path is first made real, then checked
 * against the folders seen before, and an install is then walked downwards. The key lists in Look
 * last for one search, so the first way a folder is found is the one kept.
 */
#include "data_folder_look.h"

#include <algorithm>
#include <exception>

#include "data_folder.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// The install itself is level 0, so its grandchildren are still tested for game data but no longer
// listed.
constexpr int kSubfolderLevels = 2;

}  // namespace

// Compares whole components, not text: /a/bc is not inside /a/b, although its text starts that
// way.
bool LiesInside(const fs::path& path, const fs::path& folder) {
  auto inner = path.begin();
  for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner) {
    if (outer->empty())
      continue;  // the empty last component of a folder written with a trailing separator
    if (inner == path.end() || FolderKey(*inner) != FolderKey(*outer))
      return false;
  }
  return true;
}

void Look::Note(std::string place, std::string outcome) {
  result_->looked.push_back({std::move(place), std::move(outcome)});
}

bool Look::FirstTime(const fs::path& real) {
  const std::string key = FolderKey(real);
  if (std::find(firstTimes_.begin(), firstTimes_.end(), key) != firstTimes_.end())
    return false;
  firstTimes_.push_back(key);
  return true;
}

// False means the folder is known already; its first `how` stays and no second entry is made.
bool Look::AddDataFolder(const fs::path& folder, const std::string& how) {
  const std::string key = FolderKey(folder);
  if (std::find(dataFolders_.begin(), dataFolders_.end(), key) != dataFolders_.end())
    return false;
  dataFolders_.push_back(key);
  result_->dataFolders.push_back({folder, how});
  return true;
}

size_t Look::Walk(const fs::path& folder, const std::string& how, const fs::path& inside,
                  int depth) {
  if (DataFolder(folder).HoldsGameData()) {
    Note(Quoted(folder),
         AddDataFolder(folder, how) ? "a data folder" : "a data folder, found before");
    // A data folder found before counts too, else its install would be reported as having no data.
    // The walk goes no deeper once it has found one.
    return 1;
  }
  if (depth == kSubfolderLevels)
    return 0;
  std::error_code error;
  std::vector<fs::path> subfolders;
  // A listing that fails midway ends the loop, but the subfolders gathered so far are still
  // walked.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    if (it->is_directory(statusError))
      subfolders.push_back(it->path());
    else if (statusError)
      Note(Quoted(it->path()), "skipped: it cannot be reached: " + ReasonOf(statusError));
  }
  if (error)
    Note(Quoted(folder), "skipped: it cannot be listed: " + ReasonOf(error));
  // The order of a directory listing is unspecified; sorting gives the same notes and results on
  // every run.
  std::sort(subfolders.begin(), subfolders.end());
  size_t found = 0;
  for (const fs::path& subfolder : subfolders) {
    std::error_code realError;
    const std::optional<fs::path> real = RealFolder(subfolder, &realError);
    if (!real) {
      Note(Quoted(subfolder), "skipped: it cannot be reached: " + ReasonOf(realError));
      continue;
    }
    // Tested on the real path, since a link inside the prefix may point anywhere. The walk then
    // goes on from that real path, so deeper checks hold as well.
    if (!inside.empty() && !LiesInside(*real, inside)) {
      Note(Quoted(subfolder), "skipped: a link that leads out of the prefix");
      continue;
    }
    found += Walk(*real, how, inside, depth + 1);
  }
  return found;
}

void Look::LookAtInstall(const fs::path& folder, const std::string& how, const fs::path& inside) {
  const std::string place = "the game install " + Quoted(folder) + " (" + how + ")";
  std::error_code error;
  const std::optional<fs::path> real = RealFolder(folder, &error);
  if (!real) {
    Note(place, error == std::errc::no_such_file_or_directory
                    ? "skipped: there is no such folder"
                    : "skipped: it cannot be reached: " + ReasonOf(error));
    return;
  }
  if (!inside.empty() && !LiesInside(*real, inside)) {
    Note(place, "skipped: it leads out of the prefix");
    return;
  }
  if (!fs::is_directory(*real, error)) {
    Note(place, "skipped: it is not a folder");
    return;
  }
  const std::string key = FolderKey(*real);
  if (std::find(installs_.begin(), installs_.end(), key) != installs_.end()) {
    Note(place, "skipped: looked at already");
    return;
  }
  // Recorded before the walk, so the same install reached by another route is turned away even
  // when it held no data.
  installs_.push_back(key);
  Note(place, "the game is installed there");
  // Zero means no data folder at any level, which is kept apart so that the caller can tell an
  // install without data from no install.
  if (Walk(*real, how, inside, 0) == 0)
    result_->installsWithoutData.push_back({*real, how});
}

void Look::LookAtFolder(const fs::path& folder, const std::string& how) {
  const std::string place = Quoted(folder) + " (" + how + ")";
  std::error_code error;
  const std::optional<fs::path> real = RealFolder(folder, &error);
  if (!real) {
    Note(place, "skipped: it cannot be reached: " + ReasonOf(error));
    return;
  }
  if (!DataFolder(*real).HoldsGameData()) {
    Note(place, "no game data there");
    return;
  }
  Note(place, AddDataFolder(*real, how) ? "a data folder" : "a data folder, found before");
}

// An exception ends the search but not the result: what was found before it is kept, with a last
// note saying why the look stopped.
DataFolderLook FindDataFolders(const LookInputs& inputs) {
  DataFolderLook result;
  try {
    Look look(&result);
    LookEverywhere(inputs, look);
  } catch (const std::exception& error) {
    result.looked.push_back({"the look", std::string("stopped: ") + error.what()});
  }
  return result;
}

}  // namespace kestrova
