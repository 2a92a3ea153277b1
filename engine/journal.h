#pragma once

// The journal of a transaction (transaction.h): a small text file in the data folder, written
// crash-safely (a flushed file renamed into place) before a run changes what a killed run could
// leave half done, and removed last, once that is done or undone. It names every file that the
// run relies on to put the folder back as it was: the template's kept copy, the backups that it
// makes, and the set of files that it replaces together, each with the staged file of its new
// content, the file that keeps its old content aside, and the fingerprint of the new content.
// Not part of the engine's interface.
//
// The format, one line each, paths relative to the data folder with "/" between folders and
// escaped as the install record escapes a ball's name ("\\", "\n", "\r"):
//   kestrova-journal 3
//   run import <ID> | run restore <ID> | run add
//   record installed <the ball's name> | record original | record none
//   template .kestrova-template.kept            (an import that rebuilds the template; optional)
//   backup <staged copy> <backup>               (one for each backup that the run makes)
//   file <size> <SHA-256> <staged> <kept, or - when the target did not exist> <target>
//                                               (the set: the ID's four files, or a ball and its
//                                                screenshot; none while the template is rebuilt)
//   end
// The staged and kept files are temporary names in their target's folder. The record line is
// what the install record gets once the set is whole. A journal of format 2, which the release
// before wrote, is read too, as one of this format (journal_format2.cpp).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "install_files.h"
#include "install_record.h"
#include "outcome.h"
#include "sha256.h"

namespace kestrova::install_detail {

/// The record line's words, in every format that names it.
inline constexpr std::string_view kRecordInstalled = "record installed ";  // + the ball's name
inline constexpr std::string_view kRecordOriginal = "record original";
inline constexpr std::string_view kRecordNone = "record none";  // format 3 only

/// One file of a set.
struct SetFile {
  std::filesystem::path target;
  std::filesystem::path staged;               // removed by the rename that installs it
  std::optional<std::filesystem::path> kept;  // none when the target did not exist
  FileFingerprint fresh;                      // what `staged` holds
};

/// A backup that the run makes: the game's own file, copied to `staged` beside it.
struct NewBackup {
  std::filesystem::path backup;
  std::filesystem::path staged;
};

struct Journal {
  enum class Run { Import, Restore, Add };
  Run run = Run::Import;
  std::optional<BallId> id;  // for an import or restore
  std::optional<RecordUpdate> record;
  std::optional<std::filesystem::path> keptTemplate;
  std::vector<NewBackup> backups;
  std::vector<SetFile> files;
};

/// What is wrong with a journal that cannot be read back, with the values that its clause
/// (JournalDamageClause, sentences.h) quotes:
struct JournalDamage {
  enum class What {
    Unreadable,     // "it could not be read"
    NotWhole,       // "it is not a whole journal"
    NoBallId,       // "its ball ID is missing"
    RecordDamaged,  // "its record line is damaged"
    RecordMissing,  // "its record line is missing"
    OtherTemplate,  // "line `line` names a template copy that is not the program's"
    OtherBackups,   // "line `line` names files that are not the ball ID's backups"
    OtherFiles,     // "line `line` names files that are not the run's"
    OtherIdFiles,   // "line `line` names files that are not the ball ID's" (format 2)
    UnknownLine,    // "line `line` cannot be read"
    NotWholeSet,    // "it does not name a whole set of files"
    NotPlainEntry,  // "it names `file`, which " and NotAFileClause of `notAFile`
  };
  What what = What::Unreadable;
  std::size_t line = 0;  // counted from 1
  std::filesystem::path file{};
  NotAFile notAFile = NotAFile::Other;
};

/// The name of the template's copy kept while the FSH tool rebuilds it, in the data folder.
std::filesystem::path KeptTemplateFile();

/// True when there is a journal in the data folder (or something else under its name).
bool JournalExists(const DataFolder& game);

/// Writes `journal` into a staged file beside the journal, not flushed: for a phase that flushes
/// it together with the files it names (FlushTogether, as `*pending`), then renames it in with
/// CommitJournal. A failure names the journal.
FileResult StageJournal(const DataFolder& game, const Journal& journal, PendingFlush* pending);

/// Renames a staged and flushed journal into place and flushes the data folder.
FileResult CommitJournal(const DataFolder& game, const std::filesystem::path& staged);

/// Removes the journal: the last step of a transaction. Its removal need not outlast a power cut:
/// a journal found again is finished or undone again, to the same end.
FileResult RemoveJournal(const DataFolder& game);

/// The update that the record line `line` names, in `*record`: an import's ball (kRecordInstalled
/// and the ball's escaped name), a restore's (kRecordOriginal), or none (kRecordNone). False, with
/// `*wrong` saying what is wrong with the line, when it is none of these.
bool ReadRecordLine(std::string_view line, std::optional<RecordUpdate>* record,
                    JournalDamage* wrong);

/// True when `text` is a journal of format 2, which the release before format 3 wrote.
bool IsFormat2(std::string_view text);

/// The journal of format 2 in `text` as one of this format (journal_format2.cpp says how the
/// fingerprints of the new contents, which it does not carry, are learnt from the files), or
/// nothing with `*wrong` saying what is wrong with it.
std::optional<Journal> ReadFormat2(const DataFolder& game, std::string_view text,
                                   JournalDamage* wrong);

/// The journal of the data folder (of this format, or of format 2), or a failure whose sentence
/// says that it is damaged and what the user can do. Only the files that a run of its kind may name
/// are accepted (an ID's four files and backups, a ball and its screenshot, temporary names beside
/// them), so that no journal, however it came to be, can make a run rename or delete anything else.
Outcome ReadJournal(const DataFolder& game, Journal* journal);

}  // namespace kestrova::install_detail
