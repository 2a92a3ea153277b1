#include "install_files.h"

#include <system_error>

#include "files.h"
#include "sentences.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

namespace {

std::string Duration(std::chrono::milliseconds bound) {
  const auto count = bound.count();
  if (count % 1000 != 0)
    return std::to_string(count) + " milliseconds";
  const auto seconds = count / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

std::array<fs::path, 4> TargetsOf(const DataFolder& game, BallId id) {
  std::array<fs::path, 4> targets;
  for (size_t i = 0; i < kPerIdFiles.size(); ++i)
    targets[i] = game.At(TargetPath(kPerIdFiles[i], id));
  return targets;
}

std::string WithoutFullStop(std::string_view sentence) {
  if (sentence.ends_with('.'))
    sentence.remove_suffix(1);
  return std::string(sentence);
}

std::string ToolTrouble(const RunResult& run, const Waits& waits, bool stillRunningIsFine) {
  switch (run.status) {
    case RunResult::Status::Exited:
      if (run.exitCode == 0)
        return {};
      return run.program + " ended with code " + std::to_string(run.exitCode);
    case RunResult::Status::StillRunning:
      if (stillRunningIsFine)
        return {};
      return run.program + " did not finish within " + Duration(waits.process + waits.thread);
    case RunResult::Status::Stopped:
      return run.program + " did not finish within " + Duration(waits.process + waits.thread) +
             " and was stopped";
    case RunResult::Status::NotStarted:
    case RunResult::Status::Crashed:
      break;
  }
  if (run.message.empty())
    return run.program + " could not be started";
  return WithoutFullStop(run.message);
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
    return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                  "The backup folder " + game.Shown(folder) +
                      " is not a folder, so the game's own files cannot be kept there")
        .WithFile(folder);
  for (const PerIdFile file : kPerIdFiles) {
    const fs::path backup = game.At(BackupPath(file, id));
    std::error_code error;
    const fs::file_status status = fs::status(backup, error);
    if (!fs::exists(fs::symlink_status(backup, error)) || fs::is_regular_file(status))
      continue;
    const std::string what = fs::is_directory(status) ? "a folder" : "not a plain file";
    return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                  "The backup " + game.Shown(backup) + " is " + what +
                      ", so the game's own file cannot be kept there")
        .WithFile(backup);
  }
  return Outcome::Success();
}

Outcome CheckTargets(const DataFolder& game, const std::array<fs::path, 4>& targets) {
  for (const fs::path& target : targets) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!fs::exists(status) || fs::is_regular_file(status))
      continue;
    const std::string what = fs::is_directory(status) ? "a folder" : "not a plain file";
    return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                  "The game's file " + game.Shown(target) + " is " + what +
                      ", so it cannot be replaced")
        .WithFile(target);
  }
  return Outcome::Success();
}

}  // namespace kestrova::install_detail
