#pragma once

// The platform-free half of FindDataFolders: the results as they are gathered, the look at one
// game install and its subfolders, and the helpers that both platform files share.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data_folder.h"

namespace kestrova {

/// The folder `path` leads to, links resolved (POSIX) or made absolute (Windows), or nothing
/// with `*error` set when it cannot be reached.
std::optional<std::filesystem::path> RealFolder(const std::filesystem::path& path,
                                                std::error_code* error);

/// The key under which the platform counts two real folders as one (case-insensitive on Windows).
std::string FolderKey(const std::filesystem::path& real);

/// True when the real path `path` is `folder` or lies inside it (both as RealFolder gives them).
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

class Look {
 public:
  explicit Look(DataFolderLook* result) : result_(result) {}

  /// Notes a place looked at and what came of it, for `where --verbose`.
  void Note(std::string place, std::string outcome);

  /// Looks at the game install `folder` (found as `how`) and its subfolders down to two levels.
  /// When `inside` is given, `folder` and every subfolder must lie inside it once links are
  /// followed; the others are passed over. An install is looked at once however often found.
  void LookAtInstall(const std::filesystem::path& folder, const std::string& how,
                     const std::filesystem::path& inside = {});

  /// Looks at `folder` alone, which is no game install (the program's own folder).
  void LookAtFolder(const std::filesystem::path& folder, const std::string& how);

  /// True the first time a real folder is offered (a Wine prefix, a Steam library), so that
  /// each is looked at once.
  bool FirstTime(const std::filesystem::path& real);

 private:
  // Adds the data folders in `folder` and below it, `depth` levels down at most; how many.
  size_t Walk(const std::filesystem::path& folder, const std::string& how,
              const std::filesystem::path& inside, int depth);
  bool AddDataFolder(const std::filesystem::path& folder, const std::string& how);

  DataFolderLook* result_;
  std::vector<std::string> installs_;
  std::vector<std::string> dataFolders_;
  std::vector<std::string> firstTimes_;
};

/// Looks in every place of the platform (data_folder_posix.cpp, data_folder_win.cpp).
void LookEverywhere(const LookInputs& inputs, Look& look);

}  // namespace kestrova
