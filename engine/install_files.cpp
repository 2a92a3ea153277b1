#include "install_files.h"

#include <optional>
#include <system_error>

#include "files.h"
#include "install_record.h"
#include "journal.h"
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

// Temporary files of one installation, removed at the end of its scope unless taken.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles() {
    for (const std::optional<fs::path>& file : files_) {
      if (file)
        RemoveFile(*file);
    }
  }

  std::optional<fs::path>& operator[](size_t i) { return files_[i]; }

  /// Leaves the files to someone else.
  void Release() { files_ = {}; }

 private:
  std::array<std::optional<fs::path>, 4> files_;
};

std::array<fs::path, 4> TargetsOf(const GameFolder& game, std::string_view id) {
  std::array<fs::path, 4> targets;
  for (size_t i = 0; i < kPerIdFiles.size(); ++i)
    targets[i] = game.At(TargetPath(kPerIdFiles[i], id));
  return targets;
}

// Copies each existing target whose backup is missing into the backup folder.
Outcome BackUpFirstTime(const GameFolder& game, std::string_view id,
                        const std::array<fs::path, 4>& targets) {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!FileExists(targets[i]))
      continue;
    const fs::path backup = game.At(BackupPath(kPerIdFiles[i], id));
    std::error_code error;
    if (fs::exists(fs::symlink_status(backup, error)))
      continue;  // the game's own file is kept already; a later import never overwrites it
    const fs::path folder = backup.parent_path();
    if (!FolderExists(folder)) {
      fs::create_directories(folder, error);
      if (error)
        return Unchanged("Could not create the backup folder " + game.Shown(folder) + ": " +
                         error.message());
    }
    if (const Outcome copied = ReplaceWithCopy(backup, targets[i]); !copied.ok)
      return Unchanged(game.Relative(copied.message));
  }
  return Outcome::Success();
}

}  // namespace

std::string WithoutFullStop(std::string_view sentence) {
  if (sentence.ends_with('.'))
    sentence.remove_suffix(1);
  return std::string(sentence);
}

GameFolder::GameFolder(const fs::path& folder)
    : folder_(folder.empty() ? fs::path(".") : folder),
      quotedPrefix_("'" + Utf8FromPath(folder_ / "")) {}

fs::path GameFolder::At(const fs::path& relative) const {
  return ResolvePath(folder_, relative);
}

std::string GameFolder::Shown(const fs::path& path) const {
  const fs::path relative = path.lexically_relative(folder_);
  return Quoted(relative.empty() ? path : relative);
}

std::string GameFolder::Relative(std::string sentence) const {
  for (size_t at = sentence.find(quotedPrefix_); at != std::string::npos;
       at = sentence.find(quotedPrefix_, at + 1))
    sentence.replace(at, quotedPrefix_.size(), "'");
  return sentence;
}

Outcome Unchanged(std::string_view sentence, std::string details) {
  return Outcome::Failure(WithoutFullStop(sentence) + "; no game file was changed.",
                          std::move(details));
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

Outcome CheckBackupPlaces(const GameFolder& game, std::string_view id) {
  for (const PerIdFile file : kPerIdFiles) {
    const fs::path backup = game.At(BackupPath(file, id));
    std::error_code error;
    const fs::file_status status = fs::status(backup, error);
    if (!fs::exists(fs::symlink_status(backup, error)) || fs::is_regular_file(status))
      continue;
    const std::string what = fs::is_directory(status) ? "a folder" : "not a plain file";
    return Unchanged("The backup " + game.Shown(backup) + " is " + what +
                     ", so the game's own file cannot be kept there");
  }
  return Outcome::Success();
}

Outcome CheckTargets(const GameFolder& game, std::string_view id) {
  for (const fs::path& target : TargetsOf(game, id)) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!fs::exists(status) || fs::is_regular_file(status))
      continue;
    const std::string what = fs::is_directory(status) ? "a folder" : "not a plain file";
    return Unchanged("The game's file " + game.Shown(target) + " is " + what +
                     ", so it cannot be replaced");
  }
  return Outcome::Success();
}

Outcome InstallPerIdFiles(const GameFolder& game, std::string_view id,
                          const std::array<fs::path, 4>& sources, bool backUp,
                          const RecordUpdate& record) {
  if (const Outcome checked = CheckTargets(game, id); !checked.ok)
    return checked;
  const std::array<fs::path, 4> targets = TargetsOf(game, id);
  if (backUp) {
    if (const Outcome checked = CheckBackupPlaces(game, id); !checked.ok)
      return checked;
    if (const Outcome backedUp = BackUpFirstTime(game, id, targets); !backedUp.ok)
      return backedUp;
  }

  StagedFiles fresh;
  StagedFiles kept;  // the targets' current content, named by the journal
  Journal journal{std::string(id), record, {}};
  for (size_t i = 0; i < targets.size(); ++i) {
    fs::path staged;
    if (const Outcome copied = StageCopy(sources[i], targets[i], &staged); !copied.ok)
      return Unchanged(game.Relative(copied.message));
    fresh[i] = staged;
    journal.files[i].target = targets[i];
    journal.files[i].staged = std::move(staged);
  }
  // What the install record will hold, read from the staged copies while nothing has changed.
  std::array<FileFingerprint, 4> fingerprints;
  for (size_t i = 0; i < targets.size(); ++i) {
    std::string error;
    const std::optional<FileFingerprint> fingerprint = FingerprintOf(*fresh[i], &error);
    if (!fingerprint)
      return Unchanged("Could not read " + game.Shown(*fresh[i]) + ": " + error);
    fingerprints[i] = *fingerprint;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!FileExists(targets[i]))
      continue;
    fs::path aside;
    if (const Outcome keptAside = KeepAside(targets[i], &aside); !keptAside.ok)
      return Unchanged(game.Relative(keptAside.message));
    kept[i] = aside;
    journal.files[i].kept = std::move(aside);
  }
  if (const Outcome written = WriteJournal(game, journal); !written.ok)
    return Unchanged(written.message);
  // From here on the journal owns the temporary files: only it may remove them.
  fresh.Release();
  kept.Release();

  for (size_t i = 0; i < targets.size(); ++i) {
    const Outcome renamed = CommitStaged(journal.files[i].staged, targets[i]);
    if (renamed.ok)
      continue;
    const std::string sentence = game.Relative(renamed.message);
    if (const Outcome rolledBack = RollBack(game, journal); !rolledBack.ok) {
      Outcome failed = Outcome::Failure(
          WithoutFullStop(sentence) + ", and the files already replaced could not be put back (" +
          WithoutFullStop(rolledBack.message) +
          "); the next import or restore puts them back before anything else.");
      failed.gameFilesChanged = true;
      return failed;
    }
    return Unchanged(sentence);
  }
  // The set is whole and new. A journal that cannot be removed is finished by the next run.
  const std::string note = ApplyRecordUpdate(game, id, record, fingerprints);
  if (RemoveJournal(game).ok) {
    for (const SetFile& file : journal.files) {
      if (file.kept)
        RemoveFile(*file.kept);
    }
  }
  Outcome installed = Outcome::Success();
  installed.details = note;
  installed.gameFilesChanged = true;
  return installed;
}

}  // namespace kestrova::install_detail
