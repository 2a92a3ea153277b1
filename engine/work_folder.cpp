/*
 * Works in two passes: the check looks at every entry and refuses before anything is removed, and
 * only then does the emptying delete file by file.
 */
#include "work_folder.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "files.h"
#include "layout.h"
#include "sentences.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

Outcome CheckWorkFolder(const DataFolder& game) {
  const fs::path folder = game.At(WorkFolder());
  std::error_code error;
  // The status is that of the entry itself, so a symbolic link in the folder's place is refused
  // even when it leads to a folder.
  const fs::file_status status = fs::symlink_status(folder, error);
  if (!fs::exists(status))
    return Outcome::Success();
  if (!fs::is_directory(status))
    return WorkFolderPlaceFailure(game);
  FileError unlisted;
  const std::optional<std::vector<std::string>> names = ListFolder(folder, &unlisted);
  if (!names)
    return WorkFolderFailure(unlisted, game);
  for (const std::string& name : *names) {
    const fs::path entry = folder / PathFromUtf8(name);
    if (fs::is_directory(fs::symlink_status(entry, error)))
      return WorkFolderEntryFailure(game, entry);
  }
  return Outcome::Success();
}

Outcome EmptyWorkFolder(const DataFolder& game) {
  if (Outcome checked = CheckWorkFolder(game); !checked.ok())
    return checked;
  const fs::path folder = game.At(WorkFolder());
  std::error_code error;
  // The check also succeeds when there is no folder, so that case must end here, before the
  // listing.
  if (!fs::exists(fs::symlink_status(folder, error)))
    return Outcome::Success();
  FileError unlisted;
  const std::optional<std::vector<std::string>> names = ListFolder(folder, &unlisted);
  if (!names)
    return WorkFolderFailure(unlisted, game);
  for (const std::string& name : *names) {
    // Stops at the first failure; files removed before it stay removed, and another call goes on
    // with what is left.
    if (const FileResult removed = RemoveFile(folder / PathFromUtf8(name)); !removed.ok)
      return WorkFolderFailure(removed.error, game);
  }
  return Outcome::Success();
}

}  // namespace kestrova::install_detail
