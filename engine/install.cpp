#include "install.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "ball_fit.h"
#include "ball_name.h"
#include "data_folder.h"
#include "files.h"
#include "fsh_archive.h"
#include "fsh_picture.h"
#include "install_files.h"
#include "install_record.h"
#include "layout.h"
#include "picture_match.h"
#include "protected_folder.h"
#include "regular_file.h"
#include "sentences.h"
#include "status.h"
#include "text.h"
#include "transaction.h"
#include "work_folder.h"

namespace kestrova {

namespace fs = std::filesystem;
using install_detail::Journal;
using install_detail::ToolDetails;
using install_detail::ToolTrouble;
using install_detail::Transaction;

namespace {

void Announce(const InstallOptions& options, InstallStep step) {
  if (options.onStep)
    options.onStep(step);
}

// The first of `lacking` that is `what`, or nothing.
const ImportLack* Lacked(const std::vector<ImportLack>& lacking, ImportLack::What what) {
  for (const ImportLack& lack : lacking) {
    if (lack.what == what)
      return &lack;
  }
  return nullptr;
}

// The archive tool and the ID's script, which both import and restore end with, exist.
Outcome CheckArchiveTool(const DataFolder& game, const std::vector<ImportLack>& lacking,
                         BallId id) {
  if (const ImportLack* tool = Lacked(lacking, ImportLack::What::ArchiveTool))
    return ToolNotFoundFailure(ToolRole::ArchiveTool, tool->relative);
  if (const ImportLack* script = Lacked(lacking, ImportLack::What::Script))
    return ScriptFailure(game, script->path, id, *script->notAFile, Importuj3Command(id).program);
  return Outcome::Success();
}

// The install record, written anew at the end of the run, is no named pipe, device or socket:
// such a file belongs to some other program, which its replacement would break. (A folder or a
// link that leads nowhere is a record that cannot be written: the run ends as it would, with a
// note.)
Outcome CheckRecordPlace(const DataFolder& game) {
  const fs::path record = game.At(InstallRecordFile());
  const std::optional<NotAFile> what = WhatIsAt(record);
  if (!what || what == NotAFile::Nothing || what == NotAFile::Folder ||
      what == NotAFile::LinkToNothing)
    return Outcome::Success();
  return RecordPlaceFailure(game, record, *what);
}

// Everything an import needs exists, and nothing is touched. `*templateEntries` is then the
// number of entries of the template archive.
Outcome CheckImport(const DataFolder& game, std::string_view ballName, BallId id,
                    std::uint32_t* templateEntries) {
  const std::vector<ImportLack> lacking = game.LackingForImport(id);
  if (ballName.empty())
    return ImportNameFailure(game, ballName, ImportNameProblem::Empty);
  // A separator would reach a file outside the ball folder.
  if (ballName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return ImportNameFailure(game, ballName, ImportNameProblem::Separator);
  // On Windows a drive ('C:x') would still lead elsewhere.
  if (const fs::path relative = BallBitmapPath(ballName); relative.parent_path() != BallFolder())
    return ImportNameFailure(game, ballName, ImportNameProblem::OutsideBallFolder);
  const fs::path bitmap = game.At(BallBitmapPath(ballName));
  if (const std::optional<NotAFile> what = WhatIsAt(bitmap))
    return UnfitFileFailure(game, ImportFile::BallBitmap, bitmap, NotAFileClause(*what));
  if (const ImportLack* lack = Lacked(lacking, ImportLack::What::TemplateArchive))
    return UnfitFileFailure(game, ImportFile::TemplateArchive, lack->path,
                            NotAFileClause(*lack->notAFile));
  const fs::path archive = game.At(TemplateArchive());
  const FshArchiveCheck looked = CheckFshArchive(archive);
  if (!looked.whole)
    return UnfitFileFailure(game, ImportFile::TemplateArchive, archive,
                            FshProblemClause(*looked.problem));
  *templateEntries = looked.entries;
  if (const Outcome fits = install_detail::CheckBallFitsTemplate(game, bitmap, archive); !fits.ok())
    return fits;
  if (const Outcome checked = install_detail::CheckWorkFolder(game); !checked.ok())
    return checked;
  if (const ImportLack* model = Lacked(lacking, ImportLack::What::ModelFile))
    return UnfitFileFailure(game, ImportFile::ModelFile, model->path,
                            NotAFileClause(*model->notAFile));
  if (const Outcome checked =
          install_detail::CheckTargets(game, install_detail::TargetsOf(game, id));
      !checked.ok())
    return checked;
  if (const Outcome checked = install_detail::CheckBackupPlaces(game, id); !checked.ok())
    return checked;
  if (const Outcome checked = CheckRecordPlace(game); !checked.ok())
    return checked;
  if (const ImportLack* tool = Lacked(lacking, ImportLack::What::FshTool))
    return ToolNotFoundFailure(ToolRole::FshTool, tool->relative);
  return CheckArchiveTool(game, lacking, id);
}

// What is wrong with the template archive that the FSH tool's repack left, or nothing when it is
// a whole archive whose first picture is the ball's `bitmap`. `before` is the template as it was.
// Its picture is the proof of the rebuild: a tool may write the old bytes again, with a fresh
// time. A file that cannot be read is trouble too: unchecked is not trusted.
std::optional<RepackProblem> RepackTrouble(const fs::path& archive, const fs::path& before,
                                           std::uint32_t entriesBefore, const fs::path& bitmap) {
  using What = RepackProblem::What;
  const FshArchiveCheck looked = CheckFshArchive(archive);
  if (!looked.whole)
    return RepackProblem{.what = What::Damaged, .archive = *looked.problem};
  if (looked.entries != entriesBefore)
    return RepackProblem{
        .what = What::EntryCount, .entries = looked.entries, .entriesBefore = entriesBefore};
  const FshListing listing = ListFshFile(archive);
  if (listing.problem)
    return RepackProblem{.what = What::Damaged, .archive = *listing.problem};
  const std::optional<std::size_t> first = FirstFshPicture(listing);
  if (!first)
    return RepackProblem{.what = What::NoPicture};
  const FshPicture picture = DecodeFshPicture(listing, *first);
  if (picture.problem)
    return RepackProblem{.what = What::Damaged, .archive = *picture.problem};
  const BallPicture ball = ReadBallPicture(bitmap);
  if (ball.problem)
    return RepackProblem{.what = What::BallUnreadable, .ball = *ball.problem};
  if (ShowsBall(listing.entries[*first], picture, ball))
    return std::nullopt;  // perhaps the same bytes: the ball is the template's picture
  bool same = false;
  if (const FileResult compared = CompareFiles(archive, before, &same); !compared.ok)
    return RepackProblem{.what = What::NotCompared, .error = compared.error};
  if (same)
    return RepackProblem{.what = What::NotRebuilt};
  return RepackProblem{.what = What::OtherPicture};
}

// The work folder's files, deleted at the end of the scope whatever happened (the next run
// deletes them again should that fail), unless an FSH tool that outlasted its waits may still
// be using them.
class WorkFiles {
 public:
  explicit WorkFiles(const DataFolder& game) : game_(game) {}
  WorkFiles(const WorkFiles&) = delete;
  WorkFiles& operator=(const WorkFiles&) = delete;
  ~WorkFiles() {
    if (!leave_)
      install_detail::EmptyWorkFolder(game_);
  }
  // Looked up each time: the FSH tool may create the work folder.
  fs::path picture() const { return game_.At(WorkPicture()); }
  fs::path index() const { return game_.At(WorkIndex()); }

  void KeepIfStillUsedBy(const RunResult& run) {
    if (run.status == RunResult::Status::StillRunning)
      leave_ = true;
  }

 private:
  const DataFolder& game_;
  bool leave_ = false;
};

// The archive tool's run after the four files are in place: a run that outlasts its waits is
// normal (the user waits for its window).
Outcome RunArchiveTool(const DataFolder& game, BallId id, const Waits& waits, FilesDone done,
                       std::string_view completion) {
  const Command command = Importuj3Command(id);
  const RunResult run = Importuj3(game.path(), id, waits);
  const std::string trouble = ToolTrouble(run, /*stillRunningIsFine=*/true);
  if (!trouble.empty())
    return ArchiveToolFailure(id, done, trouble, ToolDetails(command, run))
        .WithTool(command.program);
  Outcome outcome = Outcome::Success(std::string(completion));
  outcome.gameFilesChanged = true;
  return outcome;
}

Outcome Import(Transaction& run, const DataFolder& game, std::string_view ballName, BallId id,
               const InstallOptions& options) {
  if (const Outcome recovered = run.Recover(); !recovered.ok())
    return recovered;
  std::uint32_t entriesBefore = 0;
  if (const Outcome checked = CheckImport(game, ballName, id, &entriesBefore); !checked.ok())
    return checked;
  const fs::path bitmap = game.At(BallBitmapPath(ballName));
  const fs::path archive = game.At(TemplateArchive());

  Announce(options, InstallStep::Unpacking);
  WorkFiles work(game);
  // Leftovers of an earlier run would pass for what this unpack wrote, and the FSH tool
  // unpacks only into an empty folder.
  if (const Outcome emptied = install_detail::EmptyWorkFolder(game); !emptied.ok())
    return emptied;
  // The template as it is now, put back should the import fail before the game's files change:
  // copied aside while the FSH tool unpacks it (which only reads it), so that the flushes of the
  // copy and of the journal wait for the disk beside the tool's run.
  std::optional<FileResult> kept;
  std::exception_ptr thrown;
  const RunResult unpack = Importuj(game.path(), options.waits, [&] {
    try {
      kept = run.KeepTemplate(archive);
    } catch (...) {
      thrown = std::current_exception();
    }
  });
  if (thrown)
    std::rethrow_exception(thrown);
  work.KeepIfStillUsedBy(unpack);
  if (const std::string trouble = ToolTrouble(unpack, false); !trouble.empty()) {
    run.DropTemplateCopy();
    return UnpackFailure(game, archive, trouble, ToolDetails(ImportujCommand(), unpack))
        .WithTool(ImportujCommand().program);
  }
  // Looked up once: the tool names its pictures in its own case, and the copy below must replace
  // the very file that it wrote and will read back.
  const fs::path picture = work.picture();
  for (const fs::path& written : {picture, work.index()}) {
    const bool exists = FileExists(written);
    std::error_code error;
    if (!exists || fs::file_size(written, error) == 0 || error) {
      run.DropTemplateCopy();
      return UnpackedFileFailure(game, unpack.program, written,
                                 exists ? UnpackedFile::Empty : UnpackedFile::Missing, archive,
                                 ToolDetails(ImportujCommand(), unpack))
          .WithTool(ImportujCommand().program);
    }
  }
  if (!kept)  // the tool started, so this is never needed
    kept = run.KeepTemplate(archive);
  if (!kept->ok)
    return FileFailure(kept->error, game, Consequence::NoGameFileChanged);
  // A tool that wrote the template while it was being copied leaves a copy that is not the
  // template as the repack finds it: the copy is made again, of what the unpack left.
  bool same = false;
  if (const FileResult compared = CompareFiles(archive, *run.keptTemplate(), &same); !compared.ok) {
    run.DropTemplateCopy();
    return FileFailure(compared.error, game, Consequence::NoGameFileChanged);
  }
  if (!same) {
    run.DropTemplateCopy();
    if (const FileResult again = run.KeepTemplate(archive); !again.ok)
      return FileFailure(again.error, game, Consequence::NoGameFileChanged);
  }
  const fs::path keptArchive = *run.keptTemplate();
  // A work file: a crash leaves nothing that needs it.
  if (const FileResult copied = ReplaceWithCopy(picture, bitmap, Flush::Later); !copied.ok)
    return FileFailure(copied.error, game, Consequence::NoGameFileChanged);

  Announce(options, InstallStep::Repacking);
  const RunResult repack = Importuj2(game.path(), options.waits);
  work.KeepIfStillUsedBy(repack);
  std::string trouble = ToolTrouble(repack, false);
  if (trouble.empty()) {
    // Old tools often end with 0 when they failed: what the repack left is checked, not trusted.
    if (const std::optional<RepackProblem> left =
            RepackTrouble(archive, keptArchive, entriesBefore, bitmap))
      trouble = RepackLeftClause(game, repack.program, archive, bitmap, *left);
  }
  if (!trouble.empty()) {
    TemplateAfter after = TemplateAfter::PutBack;
    if (!run.PutBackTemplate())
      after = TemplateAfter::NotPutBack;
    else if (repack.status == RunResult::Status::StillRunning)
      after = TemplateAfter::PutBackToolRunning;
    return RebuildFailure(game, archive, bitmap, trouble, after, keptArchive,
                          ToolDetails(Importuj2Command(), repack))
        .WithTool(Importuj2Command().program);
  }
  install_detail::EmptyWorkFolder(game);

  Announce(options, InstallStep::InstallingFiles);
  const std::array<fs::path, 4> targets = install_detail::TargetsOf(game, id);
  Transaction::Set set;
  set.record = install_detail::ImportUpdate(game, ballName);
  // The rebuilt template is on disk before its kept copy goes, which the journal's end removes.
  set.alsoFlush.push_back(archive);
  for (size_t i = 0; i < kPerIdFiles.size(); ++i) {
    set.files.push_back({targets[i], kPerIdFiles[i] == PerIdFile::Texture
                                         ? archive
                                         : game.At(ModelSourcePath(kPerIdFiles[i]))});
    // The game's own file is kept before its first replacement; a later import never
    // overwrites its backup.
    const fs::path backup = game.At(BackupPath(kPerIdFiles[i], id));
    std::error_code error;
    if (FileExists(targets[i]) && !fs::exists(fs::symlink_status(backup, error)))
      set.backups.push_back({backup, targets[i]});
  }
  std::string note;
  if (const Outcome installed = run.InstallSet(set, &note); !installed.ok())
    return installed;

  Announce(options, InstallStep::RunningArchiveTool);
  return install_detail::WithRecordNote(
      RunArchiveTool(game, id, options.waits, FilesDone::Installed, kImportCompletionMessage),
      note);
}

Outcome Restore(Transaction& run, const DataFolder& game, BallId id,
                const InstallOptions& options) {
  if (const Outcome recovered = run.Recover(); !recovered.ok())
    return recovered;
  Transaction::Set set;
  set.record = install_detail::RecordUpdate{install_detail::RecordEntry::Kind::Original, {}};
  const std::array<fs::path, 4> targets = install_detail::TargetsOf(game, id);
  for (size_t i = 0; i < kPerIdFiles.size(); ++i) {
    const fs::path backup = game.At(BackupPath(kPerIdFiles[i], id));
    if (const std::optional<NotAFile> what = WhatIsAt(backup))
      return MissingBackupFailure(game, backup, NotAFileClause(*what), id);
    set.files.push_back({targets[i], backup});
  }
  if (const Outcome checked = install_detail::CheckTargets(game, targets); !checked.ok())
    return checked;
  if (const Outcome checked = CheckRecordPlace(game); !checked.ok())
    return checked;
  if (const Outcome checked = CheckArchiveTool(game, game.LackingForRestore(id), id); !checked.ok())
    return checked;

  Announce(options, InstallStep::InstallingFiles);
  std::string note;
  if (const Outcome installed = run.InstallSet(set, &note); !installed.ok())
    return installed;

  Announce(options, InstallStep::RunningArchiveTool);
  return install_detail::WithRecordNote(
      RunArchiveTool(game, id, options.waits, FilesDone::PutBack, kRestoreCompletionMessage), note);
}

// Runs `work` as a transaction that holds the data folder's lock; a second run at the same time
// is refused at once.
template <typename Work>
Outcome Locked(const DataFolder& game, Journal::Run kind, BallId id, const InstallOptions& options,
               Work work) {
  Announce(options, InstallStep::Checking);
  Transaction run(game, kind, id);
  if (const Outcome held = run.Held(kBusyMessage, Consequence::NoGameFileChanged); !held.ok())
    return held;
  return work(run);
}

}  // namespace

// The engine's calls never throw: a failure to allocate, the one thing that could, ends each of
// them in UnexpectedFailure.
Outcome ImportBall(const fs::path& dataFolder, std::string_view ballName, BallId id,
                   const InstallOptions& options) {
  try {
    const DataFolder game(dataFolder);
    return WithProtectedFolderAdvice(
        dataFolder, Locked(game, Journal::Run::Import, id, options, [&](Transaction& run) {
          return Import(run, game, ballName, id, options);
        }));
  } catch (const std::exception& e) {
    return UnexpectedFailure(StoppedCall::Import, e);
  }
}

Outcome RecoverUnfinishedWork(const fs::path& dataFolder) {
  try {
    const DataFolder game(dataFolder);
    Transaction run(game, Journal::Run::Import);
    if (!run.Held({}, Consequence::None).ok())
      return Outcome::Success();  // a run that holds the lock recovers first itself
    return run.Recover();
  } catch (const std::exception& e) {
    return UnexpectedFailure(StoppedCall::Recovery, e);
  }
}

Outcome RestoreBall(const fs::path& dataFolder, BallId id, const InstallOptions& options) {
  try {
    const DataFolder game(dataFolder);
    return WithProtectedFolderAdvice(
        dataFolder, Locked(game, Journal::Run::Restore, id, options,
                           [&](Transaction& run) { return Restore(run, game, id, options); }));
  } catch (const std::exception& e) {
    return UnexpectedFailure(StoppedCall::Restore, e);
  }
}

}  // namespace kestrova
