#include "install_files.h"

#include <system_error>

#include "files.h"
#include "sentences.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

std::array<fs::path, 4> TargetsOf(const DataFolder& game, BallId id) {
  std::array<fs::path, 4> targets;
  for (size_t i = 0; i < kPerIdFiles.size(); ++i)
    targets[i] = game.At(TargetPath(kPerIdFiles[i], id));
  return targets;
}

std::string ToolTrouble(const RunResult& run, bool stillRunningIsFine) {
  if (stillRunningIsFine && run.status == RunResult::Status::StillRunning)
    return {};
  return RunClause(run);
}

std::string ToolDetails(const Command& command, const RunResult& run) {
  std::string details = "Command line: " + CommandLineOf(command);
  if (!run.output.empty())
    details += "\nWhat it wrote last:\n" + run.output;
  return details;
}

Outcome CheckBackupPlaces(const DataFolder& game, BallId id) {
  const fs::path folder = game.At(BackupFolder());
  std::error_code ignored;
  if (fs::exists(fs::symlink_status(folder, ignored)) && !FolderExists(folder))
    return BackupFolderPlaceFailure(game, folder);
  for (const PerIdFile file : kPerIdFiles) {
    const fs::path backup = game.At(BackupPath(file, id));
    std::error_code error;
    const fs::file_status status = fs::status(backup, error);
    if (!fs::exists(fs::symlink_status(backup, error)) || fs::is_regular_file(status))
      continue;
    return BackupPlaceFailure(game, backup,
                              fs::is_directory(status) ? InPlace::Folder : InPlace::NotPlainFile);
  }
  return Outcome::Success();
}

Outcome CheckTargets(const DataFolder& game, const std::array<fs::path, 4>& targets) {
  for (const fs::path& target : targets) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!fs::exists(status) || fs::is_regular_file(status))
      continue;
    return TargetPlaceFailure(game, target,
                              fs::is_directory(status) ? InPlace::Folder : InPlace::NotPlainFile);
  }
  return Outcome::Success();
}

}  // namespace kestrova::install_detail
