#pragma once

// The install record: which ball each ball ID got from this program, when, and the fingerprint
// of each of the four files that it put in place, so that the status of an ID can later tell
// those files from anything else. One small text file in the ball folder
// (InstallRecordFile(), 'Qubrin/kestrova-installs.txt'), rewritten crash-safely (a flushed
// temporary renamed into place) by every successful import and restore while they hold the data
// folder's lock. It is never in the way of one: a record that is missing or damaged is read as
// far as its entries are whole and the files still match them, and written anew; one that
// cannot be written leaves the import or restore as it ended, with a note. Not part of the
// engine's interface.
//
// The format, UTF-8 text, one fact a line, "\n" at the ends of lines ("\r\n" is read too):
//   kestrova-installs 1
//   <ID> installed <time> <ball name>
//   <ID> original <time>
//   <ID> file <file name> <size in bytes> <SHA-256 in lower-case hexadecimal>
// The first line names the format. Each entry is a head line ("installed", the ball as the ball
// list shows it, after an import; "original" after a restore put the game's own files back),
// followed by its four "file" lines, one for each of the ID's files in the order of kPerIdFiles;
// the IDs come in order, one entry each. <time> is UTC, as 2026-12-21T14:03:05Z. In the ball
// name a backslash is written "\\", a line break "\n" and a carriage return "\r". Blank lines
// and lines that begin with "#" are passed over. An entry that is not whole (a head line without
// its four file lines, a field that cannot be read) is left out, as if the ID had none; a file
// whose first line is not "kestrova-installs 1" holds no entries.
//
// Example:
//   kestrova-installs 1
//   7 installed 2026-12-21T14:03:05Z red star
//   7 file balltexobj.texobj55__texture56__7.fsh 266304 5a0c... (64 digits)
//   7 file ball____model58__7.o 239 9e1f...
//   7 file ballhud____model311279296875__7.o 252 07d2...
//   7 file ball____model8428955078125__7.o 250 c3a8...

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "install_files.h"
#include "outcome.h"
#include "sha256.h"

namespace kestrova::install_detail {

/// What the record holds for one ID.
struct RecordEntry {
  enum class Kind { Installed, Original };
  Kind kind = Kind::Installed;
  std::string ballName;  // Installed only
  std::chrono::sys_seconds time{};
  std::array<FileFingerprint, 4> files{};  // in the order of kPerIdFiles
};

/// The record's entries, one place for each ball ID (0 to 14).
struct InstallRecord {
  std::array<std::optional<RecordEntry>, BallId::kCount> entries;
};

/// The text of `record` in the format above.
std::string RecordText(const InstallRecord& record);

/// The whole entries of `text`; entries that are not whole are left out.
InstallRecord RecordFromText(std::string_view text);

/// The record of the data folder; no entries when it is missing or cannot be read.
InstallRecord ReadRecord(const DataFolder& game);

/// True when the four files of `id` hold what `entry` took of them: the sizes first, so that
/// only files that may match are read. A file that is missing or cannot be read matches nothing.
bool FilesMatch(const DataFolder& game, BallId id, const RecordEntry& entry);

/// What a run records for its ID once the four files are in place: an import the ball's name
/// as the ball list shows it, a restore that the game's own files are back.
struct RecordUpdate {
  RecordEntry::Kind kind = RecordEntry::Kind::Installed;
  std::string ballName;
};

/// The update of an import of `ballName`: the name of its bitmap lower-cased, less ".bmp".
RecordUpdate ImportUpdate(const DataFolder& game, std::string_view ballName);

/// Records `update` for ball ID `id`, with the time and `files`, the fingerprints of the four
/// files now in place (taken from the ID's files when not given). Called when a set is finished
/// whose record did not go in with its files (RecordTextWith), before its journal goes. Empty
/// when it was written, else a sentence for the user naming the record and what failed; the
/// run's outcome is not changed by it.
std::string ApplyRecordUpdate(const DataFolder& game, BallId id, const RecordUpdate& update,
                              const std::optional<std::array<FileFingerprint, 4>>& files);

/// The record's text once `update` (with the time now and `files`, the fingerprints of the four
/// files that the run puts in place) is recorded for `id`: for a run that writes the record as a
/// part of its set, in a staged file renamed in with the set's files.
std::string RecordTextWith(const DataFolder& game, BallId id, const RecordUpdate& update,
                           const std::array<FileFingerprint, 4>& files);

/// The note of a record that could not be written because `failed` failed, as ApplyRecordUpdate
/// gives it.
std::string RecordNote(const DataFolder& game, BallId id, const RecordUpdate& update,
                       const FileError& failed);

/// A ball name as a line of the record or the journal holds it ("\\", "\n", "\r"), and back.
std::string EscapedName(std::string_view name);
std::optional<std::string> UnescapedName(std::string_view text);

/// `outcome` with `note` (a sentence from ApplyRecordUpdate or RecordNote, or empty) added to its
/// details; its success, message and changed files stay as they are.
Outcome WithRecordNote(Outcome outcome, const std::string& note);

}  // namespace kestrova::install_detail
