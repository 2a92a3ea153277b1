#include "transaction.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "files.h"
#include "layout.h"
#include "sentences.h"
#include "status.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

namespace {

// True when `path` is a file of its own and not a link to one: only such a file may be renamed
// over a game file by a rollback.
bool PlainFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Whether the target of `file` holds the new content that the journal gives it.
bool HoldsNewContent(const SetFile& file) {
  std::error_code error;
  if (!PlainFile(file.target) || fs::file_size(file.target, error) != file.fresh.size || error)
    return false;
  return FingerprintOf(file.target) == file.fresh;
}

}  // namespace

Transaction::Transaction(const DataFolder& game, Journal::Run run, std::optional<BallId> id)
    : game_(game), lock_(game.path()) {
  journal_.run = run;
  journal_.id = id;
}

Transaction::~Transaction() {
  // A run that ends while its journal stands (it returned before its set was whole) is undone
  // here, as the next run would undo it; should that fail, the journal stays for the next run.
  if (journalWritten_)
    RollBack(journal_);
  for (const fs::path& file : owned_)
    RemoveFile(file);
}

Outcome Transaction::Held(std::string_view busy, Consequence consequence) const {
  switch (lock_.state()) {
    case FolderLock::State::Held:
      return Outcome::Success();
    case FolderLock::State::Busy:
      return Outcome::Failure(FailureKind::Busy, std::string(busy));
    case FolderLock::State::Failed:
      break;
  }
  return LockFailure(lock_.error(), game_, consequence);
}

Outcome Transaction::Recover() {
  if (JournalExists(game_)) {
    Journal left;
    if (Outcome read = ReadJournal(game_, &left); !read.ok())
      return read;
    // Finished only when every target holds its new content: a staged file that is gone proves
    // nothing, since a power cut may keep the removal and lose the rename.
    bool finished = !left.files.empty();
    for (const SetFile& file : left.files)
      finished = finished && HoldsNewContent(file);
    if (finished) {
      std::vector<FileFingerprint> fingerprints;
      for (const SetFile& file : left.files)
        fingerprints.push_back(file.fresh);
      if (const FileResult done = Finish(left, fingerprints); !done.ok)
        return FileFailure(done.error, game_, Consequence::NoGameFileChanged);
    } else if (const std::optional<PutBackError> stopped = RollBack(left)) {
      return UnfinishedRunFailure(left, *stopped, game_);
    }
  }
  Sweep();
  return Outcome::Success();
}

FileResult Transaction::KeepTemplate(const fs::path& archive) {
  const fs::path kept = game_.path() / KeptTemplateFile();
  PendingFlush copy{{}, archive, kept};
  if (const FileResult copied = StageCopy(archive, kept, &copy.staged, Flush::Later); !copied.ok)
    return copied;
  owned_.push_back(copy.staged);
  Journal journal = journal_;
  journal.keptTemplate = kept;
  PendingFlush journalFile;
  if (const FileResult staged = StageJournal(game_, journal, &journalFile); !staged.ok)
    return staged;
  owned_.push_back(journalFile.staged);
  // The copy and the journal are flushed together, and both renames with one flush of the
  // folder that holds them; the FSH tool runs only after. Should a power cut keep the journal
  // and lose the copy, the journal names a copy that is not there, and the template that the
  // tool never touched stays as it is.
  for (const FileResult& flushed : FlushTogether({copy, journalFile})) {
    if (!flushed.ok)
      return flushed;
  }
  if (const FileResult committed = CommitStaged(copy.staged, kept, Flush::Later); !committed.ok)
    return committed;
  Disown(copy.staged);
  if (const FileResult committed = CommitJournal(game_, journalFile.staged); !committed.ok) {
    RemoveFile(kept);
    return committed;
  }
  Disown(journalFile.staged);
  journal_ = std::move(journal);
  journalWritten_ = true;
  return {};
}

void Transaction::Disown(const fs::path& file) {
  std::erase(owned_, file);
}

void Transaction::DropTemplateCopy() {
  if (!journalWritten_ || !journal_.keptTemplate || !journal_.files.empty())
    return;
  Close(journal_, Flush::Later);
  journal_.keptTemplate.reset();
  journalWritten_ = false;
}

bool Transaction::PutBackTemplate() {
  if (!journalWritten_ || !journal_.keptTemplate)
    return false;
  if (RollBack(journal_))
    return false;
  journal_.keptTemplate.reset();
  journalWritten_ = false;
  return true;
}

Outcome Transaction::InstallSet(const Set& set, std::string* note) {
  note->clear();
  Journal journal = journal_;
  journal.record = set.record;
  // A failure before the journal names the set: the template goes back, the staged files go.
  const auto fail = [&](Outcome failed) {
    if (journalWritten_ && journal_.keptTemplate)
      PutBackTemplate();
    return failed;
  };

  // Every file is written first and flushed after, once each, and each folder once, so that
  // the disk is waited for as seldom as the journal allows.
  using Written = PendingFlush;
  std::vector<Written> written;
  for (const Placement& placement : set.files) {
    SetFile file;
    file.target = placement.target;
    if (const FileResult copied =
            StageCopy(placement.source, placement.target, &file.staged, Flush::Later);
        !copied.ok)
      return fail(FileFailure(copied.error, game_, set.consequence));
    owned_.push_back(file.staged);
    written.push_back({file.staged, placement.source, placement.target});
    journal.files.push_back(std::move(file));
  }
  // What the install record will hold, read from the staged copies while nothing has changed.
  for (SetFile& file : journal.files) {
    FileReason error;
    const std::optional<FileFingerprint> fingerprint = FingerprintOf(file.staged, &error);
    if (!fingerprint)
      return fail(
          FileFailure({FileOperation::Read, file.staged, {}, error}, game_, set.consequence));
    file.fresh = *fingerprint;
  }
  for (const Placement& backup : set.backups) {
    const fs::path folder = backup.target.parent_path();
    if (const FileResult made = MakeFolders(folder); !made.ok)
      return fail(BackupFolderFailure(made.error, game_, set.consequence));
    NewBackup made{backup.target, {}};
    if (const FileResult copied =
            StageCopy(backup.source, backup.target, &made.staged, Flush::Later);
        !copied.ok)
      return fail(FileFailure(copied.error, game_, set.consequence));
    owned_.push_back(made.staged);
    written.push_back({made.staged, backup.source, backup.target});
    journal.backups.push_back(std::move(made));
  }
  for (SetFile& file : journal.files) {
    if (!FileExists(file.target))
      continue;
    fs::path aside;
    if (const FileResult keptAside = KeepAside(file.target, &aside); !keptAside.ok)
      return fail(FileFailure(keptAside.error, game_, set.consequence));
    owned_.push_back(aside);
    file.kept = std::move(aside);
  }
  // The names of the staged and kept files outlast a power cut before the journal that names
  // them does: the data folder's is flushed by the journal's own rename.
  std::vector<fs::path> folders;
  for (const Written& file : written) {
    if (std::find(folders.begin(), folders.end(), file.target.parent_path()) == folders.end())
      folders.push_back(file.target.parent_path());
  }
  // The install record, written anew as a part of the set: a record that cannot be written
  // never stops the run, which ends with a note.
  std::optional<PendingFlush> record;
  if (set.record && journal.id && journal.files.size() == kPerIdFiles.size()) {
    std::array<FileFingerprint, 4> fresh;
    for (size_t i = 0; i < fresh.size(); ++i)
      fresh[i] = journal.files[i].fresh;
    record.emplace();
    record->target = game_.At(InstallRecordFile());
    if (const FileResult staged =
            StageContent(RecordTextWith(game_, *journal.id, *set.record, fresh), record->target,
                         &record->staged, Flush::Later);
        staged.ok) {
      owned_.push_back(record->staged);
    } else {
      *note = RecordNote(game_, *journal.id, *set.record, staged.error);
      record.reset();
    }
  }
  PendingFlush journalFile;
  if (const FileResult staged = StageJournal(game_, journal, &journalFile); !staged.ok)
    return fail(FileFailure(staged.error, game_, set.consequence));
  owned_.push_back(journalFile.staged);

  // Every file once, all at once: the staged ones, the files that the set relies on, the
  // journal and the record.
  // The files that the set relies on first: FlushTogether flushes the first on this thread.
  std::vector<PendingFlush> flushes;
  for (const fs::path& file : set.alsoFlush)
    flushes.push_back({file, {}, {}});
  flushes.insert(flushes.end(), written.begin(), written.end());
  flushes.push_back(journalFile);
  if (record)
    flushes.push_back(*record);
  const std::vector<FileResult> flushed = FlushTogether(flushes);
  for (size_t i = 0; i + (record ? 1 : 0) < flushed.size(); ++i) {
    if (!flushed[i].ok)
      return fail(FileFailure(flushed[i].error, game_, set.consequence));
  }
  if (record && !flushed.back().ok) {
    *note = RecordNote(game_, *journal.id, *set.record, flushed.back().error);
    RemoveFile(record->staged);
    record.reset();
  }
  std::vector<fs::path> others;
  for (const fs::path& folder : folders) {
    if (folder != game_.path())
      others.push_back(folder);
  }
  FlushFolders(others);
  if (const FileResult journalled = CommitJournal(game_, journalFile.staged); !journalled.ok)
    return fail(FileFailure(journalled.error, game_, set.consequence));
  // From here on the journal owns the temporary files: only it may remove them.
  journal_ = journal;
  journalWritten_ = true;
  owned_.clear();
  if (record)
    owned_.push_back(record->staged);

  const auto renameFailed = [&](const FileResult& renamed) {
    if (record) {  // the record stays as it was
      RemoveFile(record->staged);
      Disown(record->staged);
    }
    if (const std::optional<PutBackError> stopped = RollBack(journal_))
      return HalfReplacedFailure(renamed.error, *stopped, game_);
    journalWritten_ = false;
    return FileFailure(renamed.error, game_, set.consequence);
  };
  for (const NewBackup& backup : journal.backups) {
    if (const FileResult renamed = CommitStaged(backup.staged, backup.backup, Flush::Later);
        !renamed.ok)
      return renameFailed(renamed);
  }
  for (const SetFile& file : journal.files) {
    if (const FileResult renamed = CommitStaged(file.staged, file.target, Flush::Later);
        !renamed.ok)
      return renameFailed(renamed);
  }
  if (record) {
    if (const FileResult renamed = CommitStaged(record->staged, record->target, Flush::Later);
        !renamed.ok)
      *note = RecordNote(game_, *journal.id, *set.record, renamed.error);
    else if (std::find(folders.begin(), folders.end(), record->target.parent_path()) ==
             folders.end())
      folders.push_back(record->target.parent_path());
  }
  // Every rename outlasts a power cut before the journal can go.
  FlushFolders(folders);
  // The set is whole and new. A journal that cannot be removed is finished by the next run.
  Finish(journal, std::nullopt, /*recordWritten=*/true);
  journalWritten_ = false;
  Outcome installed = Outcome::Success();
  installed.gameFilesChanged = true;
  return installed;
}

std::optional<PutBackError> Transaction::RollBack(const Journal& journal) {
  // Every target that holds its new content gets its old content back first (each rename
  // flushed); only then do the staged files go, and the journal last.
  for (const SetFile& file : journal.files) {
    if (!HoldsNewContent(file))
      continue;  // never renamed in, or put back already
    FileResult putBack;
    if (!file.kept)
      putBack = RemoveFile(file.target);  // there was no file before
    else if (PlainFile(*file.kept))
      putBack = CommitStaged(*file.kept, file.target);
    else if (Exists(*file.kept))
      return PutBackError{.target = file.target, .kept = *file.kept};
    // else: put back already by a rollback whose end was lost, the old content being the new one
    if (!putBack.ok)
      return PutBackError{.failed = putBack.error};
  }
  // The backups hold the game's own files: those not yet in place are finished.
  for (const NewBackup& backup : journal.backups) {
    if (!Exists(backup.backup) && PlainFile(backup.staged))
      CommitStaged(backup.staged, backup.backup);
  }
  if (journal.keptTemplate && PlainFile(*journal.keptTemplate)) {
    if (const FileResult back = CommitStaged(*journal.keptTemplate, game_.At(TemplateArchive()));
        !back.ok)
      return PutBackError{.failed = back.error};
  }
  if (const FileResult closed = Close(journal, Flush::Now); !closed.ok)
    return PutBackError{.failed = closed.error};
  return std::nullopt;
}

FileResult Transaction::Finish(const Journal& journal,
                               const std::optional<std::vector<FileFingerprint>>& fingerprints,
                               bool recordWritten) {
  for (const NewBackup& backup : journal.backups) {
    if (Exists(backup.backup) || !PlainFile(backup.staged))
      continue;
    // The staged copy is the only one of the game's own file now: it stays until it is in place.
    if (const FileResult renamed = CommitStaged(backup.staged, backup.backup); !renamed.ok)
      return renamed;
  }
  if (journal.record && journal.id && !recordWritten &&
      journal.files.size() == kPerIdFiles.size()) {
    std::optional<std::array<FileFingerprint, 4>> files;
    if (fingerprints && fingerprints->size() == kPerIdFiles.size()) {
      files.emplace();
      std::copy(fingerprints->begin(), fingerprints->end(), files->begin());
    }
    ApplyRecordUpdate(game_, *journal.id, *journal.record, files);  // no one to tell of a note
  }
  // The set is whole and on disk: should the removals below not outlast a power cut, the
  // journal found again is finished again.
  Close(journal, Flush::Later);
  return {};
}

FileResult Transaction::Close(const Journal& journal, Flush flush) {
  std::vector<fs::path> leftovers;
  for (const SetFile& file : journal.files) {
    leftovers.push_back(file.staged);
    if (file.kept)
      leftovers.push_back(*file.kept);
  }
  for (const NewBackup& backup : journal.backups)
    leftovers.push_back(backup.staged);
  if (journal.keptTemplate)
    leftovers.push_back(*journal.keptTemplate);
  std::vector<fs::path> folders;
  for (const fs::path& file : leftovers) {
    if (!Exists(file))
      continue;
    RemoveFile(file);
    if (std::find(folders.begin(), folders.end(), file.parent_path()) == folders.end())
      folders.push_back(file.parent_path());
  }
  // What was undone or removed is on disk before the journal that tells how to do it goes.
  if (flush == Flush::Now) {
    for (const fs::path& folder : folders)
      FlushFolder(folder);
  }
  return RemoveJournal(game_);
}

void Transaction::Sweep() {
  for (const fs::path& folder :
       {fs::path(), WorkFolder(), BackupFolder(), BallFolder(), ScreensFolder()})
    RemoveStaleTemporaries(folder.empty() ? game_.path() : game_.At(folder));
}

}  // namespace kestrova::install_detail
