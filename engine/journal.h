#pragma once

// The journal that makes the four files of one ball ID a single set across crashes. Before the
// first of the four renames, a small text file in the data folder names the ID, each target,
// the staged file that holds its new content and the file that keeps its old content aside. It
// is removed once the last rename is done. A run that finds one left behind (the program was
// killed, the power went) puts the set back to its old contents, or finishes it when every new
// file is already in place, before it does anything else. Not part of the engine's interface.
//
// The format, one line each, file names relative to the data folder:
//   kestrova-journal 2
//   id 7
//   record installed <the ball's name, escaped as the install record has it> | record original
//   file <target> <staged new content> <kept old content, or - when the target did not exist>
//   (four file lines, in the order of kPerIdFiles)
//   end
// The record line is what the install record gets once the set is whole: the run that finishes
// the set writes it before the journal goes.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "install_files.h"
#include "install_record.h"
#include "outcome.h"

namespace kestrova::install_detail {

/// One file of a set: all three lie in the data folder.
struct SetFile {
  std::filesystem::path target;
  std::filesystem::path staged;               // removed by the rename that installs it
  std::optional<std::filesystem::path> kept;  // none when the target did not exist
};

struct Journal {
  std::string id;
  RecordUpdate record;
  std::array<SetFile, 4> files;
};

/// Writes `journal` crash-safely (a flushed file renamed into place).
Outcome WriteJournal(const GameFolder& game, const Journal& journal);

/// Removes the journal once its set is finished. Every named file is left as it is.
Outcome RemoveJournal(const GameFolder& game);

/// Puts the files of `journal` that were already renamed in back to their kept-aside contents,
/// then removes the staged and kept files and the journal. On failure the journal and every
/// kept-aside file stay, so that the next run can try again; the sentence names the file.
Outcome RollBack(const GameFolder& game, const Journal& journal);

/// What RepairUnfinishedSet found.
enum class Repair { None, RolledBack, Finished };

/// Looks for a journal left by an unfinished run and rolls its set back, or finishes it when
/// every staged file has been renamed in. A journal that cannot be read, or that names files
/// other than an ID's four files and temporary files beside them, is a failure that touches
/// nothing.
Outcome RepairUnfinishedSet(const GameFolder& game, Repair* repair);

}  // namespace kestrova::install_detail
