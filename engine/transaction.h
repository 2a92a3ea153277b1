#pragma once

// Every run that writes into the data folder (an import, a restore, an addition to the ball
// folder) is one transaction: it holds the folder's lock from its first look at the folder to its
// end, knows every file that it creates, and writes one journal (journal.h) before it changes
// anything that a killed run could leave half done. Not part of the engine's interface.
//
// THE STATES OF A DATA FOLDER, as a transaction finds them once it holds the lock:
//
//   CLEAN      No journal. Every game file, backup, ball and the template holds what a run that
//              ended left in it. Temporary files (".kestrova-" + 16 hex digits + ".tmp") and a
//              template copy '.kestrova-template.kept' may lie in the folders that runs write
//              into: a killed run made them before it wrote its journal, no one owns them, and
//              Recover() removes them.
//
//   REPACKING  A journal with a template line and no set: an import copied the template aside,
//              and the FSH tool may have rewritten 'velmora.fsh' in part. Recovery puts the
//              copy back over the template.
//
//   STAGED     A journal with its set: each staged file, each backup's staged copy and each
//              kept-aside old content that it names is whole and flushed, and any number of the
//              renames may be done (the backups first, then the set's files in their order).
//              Recovery fingerprints the targets. When every one holds its new content, the set
//              is finished: the backups still staged are renamed in, and the install record gets
//              the journal's record line. Otherwise it is rolled back: each target that holds its
//              new content gets its kept content back (or is removed, when there was none); the
//              backups are finished too, as they hold the game's own files; and the template goes
//              back from its copy. A missing staged file is never taken as proof of a rename.
//
//   DAMAGED    A journal that cannot be read, or that names files which a run of its kind never
//              names. Nothing is touched: every run is refused with a sentence that names the
//              journal, until the user removes it.
//
// From REPACKING and STAGED, recovery (or the failing run itself) removes the staged and kept
// files, flushes the folders that it changed, and removes the journal last, so that a power cut
// at any point leaves a state of this list.
//
// What moves a folder between them:
//   CLEAN -> REPACKING           KeepTemplate(): the copy and the journal are flushed together,
//                                renamed in, and their folder flushed, while the FSH tool unpacks
//                                (which only reads the template); its repack runs after.
//   CLEAN, REPACKING -> STAGED   InstallSet() renames the journal with its set in, once every
//                                file it names (and the journal) is flushed, and their folders.
//   REPACKING, STAGED -> CLEAN   the run's own end (Finish() or a rollback), or Recover() in the
//                                next run after a kill or a power cut.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "folder_lock.h"
#include "install_files.h"
#include "install_record.h"
#include "journal.h"
#include "outcome.h"
#include "sentences.h"

namespace kestrova::install_detail {

class Transaction {
 public:
  /// Takes the lock of `game`'s folder, once, without waiting. `run` is what the journal names.
  Transaction(const DataFolder& game, Journal::Run run, std::optional<BallId> id = std::nullopt);
  /// Undoes a journal that the run wrote and did not close (as Recover() would), and removes the
  /// temporary files that the run made and no journal names.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// Success when the lock is held; else a failure with `busy` when another run holds it, or a
  /// sentence saying that the lock could not be taken, ending with `consequence`.
  Outcome Held(std::string_view busy, Consequence consequence) const;

  /// Finishes or undoes what a run that did not end left (see the states above), then removes
  /// the temporary files that no one owns. The first phase of every run.
  Outcome Recover();

  /// Copies the template `archive` aside and writes the journal (REPACKING), so that whatever
  /// the FSH tool does to it, it can be put back. A failure names the file.
  FileResult KeepTemplate(const std::filesystem::path& archive);

  /// The template's kept copy, while there is one.
  const std::optional<std::filesystem::path>& keptTemplate() const { return journal_.keptTemplate; }

  /// Puts the kept template back and removes the journal (CLEAN). False when it could not be put
  /// back: the copy and the journal then stay, for the next run or the user.
  bool PutBackTemplate();

  /// Removes the kept template and the journal (CLEAN) without putting the copy back: for a
  /// template that no tool has rewritten (a journal found again puts back a copy of the same
  /// bytes).
  void DropTemplateCopy();

  /// A file of the set: the target and the file whose content it gets.
  struct Placement {
    std::filesystem::path target;
    std::filesystem::path source;
  };

  /// What InstallSet does.
  struct Set {
    std::vector<Placement> files;  // renamed in in this order
    /// The backups to make first, each with the target whose current content it keeps.
    std::vector<Placement> backups;
    std::optional<RecordUpdate> record;
    /// Files that the set relies on and another program wrote (the rebuilt template), flushed
    /// with the staged files before the journal is written.
    std::vector<std::filesystem::path> alsoFlush;
    /// How the sentence of a failure that changed nothing ends.
    Consequence consequence = Consequence::NoGameFileChanged;
  };

  /// Puts `set` in place as one set (STAGED, then CLEAN): stages each new content beside its
  /// target, makes the backups' copies, keeps each target's old content aside, writes the
  /// journal, renames the backups and then the files in, writes the install record, and removes
  /// the journal. Should a rename fail, everything is put back as it was, the template too. On
  /// success `*note` is a sentence about a record that could not be written, or empty.
  Outcome InstallSet(const Set& set, std::string* note);

 private:
  // Undoes the set of `journal` (or only its template), as recovery does; the journal goes last.
  // Nothing when all is put back, else where it stopped.
  std::optional<PutBackError> RollBack(const Journal& journal);
  // Finishes the set of `journal` whose targets all hold their new contents; the install record
  // gets its record line unless `recordWritten` (by the run itself, with its set).
  FileResult Finish(const Journal& journal,
                    const std::optional<std::vector<FileFingerprint>>& fingerprints,
                    bool recordWritten = false);
  // Forgets a temporary file that a rename has taken.
  void Disown(const std::filesystem::path& file);
  // Removes the staged and kept files of `journal`, flushes their folders (unless `flush` is
  // Later), and removes the journal. A failure names the journal.
  FileResult Close(const Journal& journal, Flush flush);
  // Removes each temporary file in the folders that runs write into, and a template copy that
  // no journal names.
  void Sweep();

  const DataFolder& game_;
  FolderLock lock_;
  Journal journal_;
  bool journalWritten_ = false;
  std::vector<std::filesystem::path> owned_;  // temporaries made and not yet named by a journal
};

}  // namespace kestrova::install_detail
