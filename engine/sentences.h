#pragma once

// The sentences of failures, made once from their parts: what failed, as a clause, and what the
// failure left as it was, as the clause that ends the sentence; for a file that could not be read,
// written, renamed, deleted, made or listed, what failed comes from the file layer's error, and
// for an outside tool, from the runner's RunResult. Not part of the engine's interface.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ball_id.h"
#include "ball_name.h"
#include "ball_picture.h"
#include "bitmap_check.h"
#include "data_folder.h"
#include "files.h"
#include "fsh_picture.h"
#include "outcome.h"
#include "runner.h"

namespace kestrova {

namespace install_detail {
struct Journal;
struct JournalDamage;
}  // namespace install_detail

/// What a failure left as it was, as the end of its sentence.
enum class Consequence {
  None,               // "."
  NoGameFileChanged,  // "; no game file was changed."
  NothingWritten,     // "; nothing was written." (an addition to the ball folder)
};

/// `clause` (no full stop) as a sentence that ends with `consequence`.
std::string SentenceOf(std::string_view clause, Consequence consequence);

/// The kind of a failure that Failed makes: any but PartlyChanged, which does not compile. Its
/// sentence ends with what the failure left as it was; a failure that changed the game's files
/// says what it changed in words of its own (Outcome::Failure).
class FailedKind {
 public:
  consteval FailedKind(FailureKind kind) : kind_(kind) {  // NOLINT: implicit on purpose
    if (kind == FailureKind::PartlyChanged)
      throw "not a kind for Failed";  // in a constant expression: the call does not compile
  }
  FailureKind kind() const { return kind_; }

 private:
  FailureKind kind_;
};

/// A failure of `kind` whose sentence is `clause` (no full stop) ending with `consequence`.
Outcome Failed(FailedKind kind, Consequence consequence, std::string_view clause,
               std::string details = {});

/// What lies at a path in place of a plain file, as a clause that follows its name:
///   Nothing "does not exist", Folder "is a folder, not a file", NamedPipe "is a named pipe, not
///   a file", Device "is a device, not a file", Socket "is a socket, not a file", SymbolicLink
///   "is a symbolic link, not a file", LinkToNothing "is a symbolic link that leads nowhere",
///   PipeOrDevice "is not a plain file (a named pipe or a device)", Other "is not a plain file".
std::string_view NotAFileClause(NotAFile what);

/// NotAFileClause for what lies at `path` (WhatIsAt), or an empty text for a plain file.
std::string NotAFileProblem(const std::filesystem::path& path, bool followLinks = true);

/// `reason` as it ends a sentence "Could not read 'x': <reason>.": the system's words ("No such
/// file or directory", "Permission denied"), or what the file is ("it is a named pipe, not a
/// file").
std::string ReasonText(const FileReason& reason);

/// Why a file cannot be read, as a clause that follows its name: NotAFileClause for what lies
/// there, or "could not be read: " and the system's words.
std::string UnreadableClause(const FileReason& reason);

/// What `error` failed to do, as a clause with no full stop, with each path as `game` shows it
/// (DataFolder::Shown):
///   "Could not read 'Qubrin/red star.bmp': Permission denied"
std::string FileClause(const FileError& error, const DataFolder& game);

/// The sentence for `error`, FileClause with its full stop:
///   Read        "Could not read 'Qubrin/red star.bmp': Permission denied."
///   WriteCopy   "Could not write a copy of 'velmora.fsh' beside
///               'balltexobj.texobj55__texture56__7.fsh': No space left on device."
///   Write       "Could not write '.kestrova-journal': No space left on device."
///   Rename      "Could not put the new 'ball____model58__7.o' in place: Is a directory."
///   Delete      "Could not delete 'velmora/0000.bmp': Permission denied."
///   MakeFolder  "Could not create the folder 'Qubrin': Permission denied."
///   List        "Could not list 'velmora': Permission denied."
///   Create      "Could not make a file in '/tmp': Permission denied."
///   Open        "Could not open '.kestrova-lock': Permission denied."
///   Lock        "Could not lock '.kestrova-lock': No locks available."
std::string FileSentence(const FileError& error, const DataFolder& game);

/// As above, with every path as the engine reached it.
std::string FileSentence(const FileError& error);

/// A failure of kind File whose sentence is the clause of `error` ending with `consequence`,
/// concerning its file.
Outcome FileFailure(const FileError& error, const DataFolder& game,
                    Consequence consequence = Consequence::None);

/// How `run` went wrong, as a clause with no full stop, or an empty text when it ended with code 0:
///   NotStarted    "fshtoolVM.exe was not found in the game's data folder or on PATH"
///                 "fifaFS.exe could not be started: Permission denied"
///   Exited        "fshtoolVM.exe ended with code 3"
///   Crashed       "fshtoolVM.exe was ended by signal 11 (Segmentation fault)"
///                 "fshtoolVM.exe was ended by the exception 0xC0000005 (access violation)"
///   StillRunning  "fifaFS.exe did not finish within 20 seconds"
///   Stopped       "fshtoolVM.exe did not finish within 20 seconds and was stopped"
/// RunSentence (runner.h) is this clause with its full stop.
std::string RunClause(const RunResult& run);

/// Where putting the files of a set back as they were stopped: at a file operation that failed
/// (`failed`), or, with none, at the target `target` whose old content is kept in `kept`, which is
/// not a plain file.
struct PutBackError {
  std::optional<FileError> failed{};
  std::filesystem::path target{};
  std::filesystem::path kept{};

  /// The file that it concerns.
  const std::filesystem::path& file() const { return failed ? failed->path : kept; }
};

/// The failure of a run whose rename failed (`renamed`) and whose files already replaced could not
/// be put back (`putBack`), of kind PartlyChanged, concerning the file that was not renamed:
///   "Could not put the new 'ball____model58__7.o' in place: Is a directory, and the files already
///   replaced could not be put back (Could not delete '.kestrova-journal': Permission denied); the
///   next import or restore puts them back before anything else."
Outcome HalfReplacedFailure(const FileError& renamed, const PutBackError& putBack,
                            const DataFolder& game);

/// The failure of a run that found the set of the run of `left` unfinished and could not put it
/// back as it was (`putBack`). A journal of the template alone, of kind File, concerning the
/// template:
///   "The template archive 'velmora.fsh' could not be put back as it was before an import that
///   did not finish (Could not put the new 'velmora.fsh' in place: Is a directory); the good copy
///   is kept in '.kestrova-template.kept', rename it to 'velmora.fsh' by hand; no game file was
///   changed."
/// Else of kind PartlyChanged, concerning the file where it stopped:
///   "The files of ball ID 7, which an import or restore that did not finish left half replaced,
///   could not be put back as they were: the old content of 'ball____model58__7.o' kept in
///   '.kestrova-0123456789abcdef.tmp' is not a plain file."
Outcome UnfinishedRunFailure(const install_detail::Journal& left, const PutBackError& putBack,
                             const DataFolder& game);

/// What `error`, an Open or a Lock of the data folder's lock file, says of that file, as a
/// clause that follows its name:
///   Open, what lies there  "is a folder, not a file, where the program keeps a plain file;
///                          delete it"
///   Open, system's error   "could not be opened: Permission denied"
///   Lock, system's error   "could not be locked: No locks available"
///   Lock, no reason        "was removed or replaced 10 times while it was being locked"
std::string LockFileClause(const FileError& error);

/// The failure for the data folder's lock that could not be taken, LockFileClause after
/// "Could not make sure that no other import or restore runs in the data folder: the lock file
/// '.kestrova-lock' " and ending with `consequence`.
Outcome LockFailure(const FileError& error, const DataFolder& game, Consequence consequence);

/// The file of `error` (a Read) followed by "could not be read" and the reason, as a clause:
///   "'ball____model58__7.o' could not be read: Permission denied"
std::string CouldNotBeReadClause(const FileError& error, const DataFolder& game);

/// FileFailure for the backup folder that `error` (a MakeFolder) could not make:
///   "Could not create the backup folder 'Qubrin/backup': Permission denied"
Outcome BackupFolderFailure(const FileError& error, const DataFolder& game,
                            Consequence consequence);

/// The FSH tool's work folder, followed by `what`, as the clause that a sentence about it
/// begins with: "The FSH tool's work folder 'velmora' is not a folder, but the FSH tool unpacks
/// the template only into an empty folder".
std::string WorkFolderClause(const DataFolder& game, std::string_view what);

/// The failure of emptying the FSH tool's work folder, where `error` is a List of it ("The FSH
/// tool's work folder 'velmora' cannot be listed, but ...") or a Delete of a file in it ("Could
/// not delete 'velmora/0000.bmp': Permission denied, but ..."), ending with "; no game file was
/// changed.".
Outcome WorkFolderFailure(const FileError& error, const DataFolder& game);

/// The failure of writing a ball made from a picture into the system's temporary folder, ending
/// with "; nothing was written.": `error` is a Create with no folder ("There is no temporary
/// folder to make the ball in: " and the system's words), a Create in the folder that has no
/// free name ("Could not make a file for the ball in the temporary folder '/tmp'"), or a Write
/// of the file ("Could not write the ball made from the picture into '/tmp/kestrova-ball-1.bmp'").
Outcome MadeBallFailure(const FileError& error, const DataFolder& game);

/// `failure` (a failure's sentence, with its full stop) followed by the sentence for a data folder
/// that the program may not write to, `folder` as it is shown:
///   "Could not write '.kestrova-journal': Permission denied. The data folder '/games/FIFA 2005'
///   is protected against writing: run the program as administrator, or copy the data folder to
///   a place that you can write to and work there."
std::string ProtectedFolderSentence(std::string_view failure, const std::filesystem::path& folder);

// ---- An import's and a restore's sentences (sentences_install.cpp) ----

/// The outside tool of an import or a restore, as its sentences name it.
enum class ToolRole {
  FshTool,      // "The FSH tool"
  ArchiveTool,  // "The archive tool"
};

/// The failure, of kind Refused, for the tool `tool` (as its command line names it) not found:
///   "The FSH tool fshtoolVM.exe was not found in the game's data folder or on PATH; no game file
///   was changed."
Outcome ToolNotFoundFailure(ToolRole role, const std::filesystem::path& tool);

/// The failure, of kind Refused, for the archive tool's script `script` of `id`, where `what`
/// lies (ImportLack::notAFile), concerning the script and the archive tool `tool`:
///   "The archive tool's script 'pilka7.txt' for ball ID 7 does not exist; no game file was
///   changed."
Outcome ScriptFailure(const DataFolder& game, const std::filesystem::path& script, BallId id,
                      NotAFile what, std::string tool);

/// The failure, of kind Refused, for the install record `record`, where `what` lies:
///   "The install record 'Qubrin/kestrova-installs.txt' is a named pipe, not a file, where the
///   program keeps a plain file; delete it; no game file was changed."
Outcome RecordPlaceFailure(const DataFolder& game, const std::filesystem::path& record,
                           NotAFile what);

/// Why a ball name given for an import cannot name a bitmap in the ball folder.
enum class ImportNameProblem {
  Empty,              // "No ball name was given"
  Separator,          // "The ball name 'x/y' holds '/', '\\' or a NUL character, but a ball name
                      // can only name a bitmap in the ball folder 'Qubrin'"
  OutsideBallFolder,  // "The ball name 'C:x' names a file outside the ball folder 'Qubrin'"
};

/// The failure, of kind Refused, for the ball name `ballName` of an import, ending with "; no game
/// file was changed.".
Outcome ImportNameFailure(const DataFolder& game, std::string_view ballName,
                          ImportNameProblem problem);

/// A file that an import reads, as its sentences name it.
enum class ImportFile {
  BallBitmap,       // "The ball bitmap"
  TemplateArchive,  // "The template archive"
  ModelFile,        // "The ball model file"
};

/// The failure, of kind Refused, for `file`, which is `what`, followed by `problem` (the clause of
/// the check that found it):
///   "The ball bitmap 'Qubrin/Red Star.bmp' does not exist; no game file was changed."
Outcome UnfitFileFailure(const DataFolder& game, ImportFile what, const std::filesystem::path& file,
                         std::string_view problem);

/// The failure, of kind File, for `file`, which is `what`, that could not be read:
///   "The template archive 'velmora.fsh' could not be read; no game file was changed."
Outcome UnreadableFileFailure(const DataFolder& game, ImportFile what,
                              const std::filesystem::path& file);

/// The failure, of kind Refused, for the ball bitmap `bitmap`, which the FSH tool cannot take, as
/// `problem` (the bitmap check's) says:
///   "The ball bitmap 'Qubrin/text.bmp' is not a Windows bitmap (it does not start with \"BM\"),
///   so the FSH tool cannot take it; no game file was changed."
Outcome UntakableBallFailure(const DataFolder& game, const std::filesystem::path& bitmap,
                             const BitmapProblem& problem);

/// A picture's size in pixels.
struct PictureSize {
  int width = 0;
  int height = 0;
};

/// The failure, of kind Refused, for the ball bitmap `bitmap` of the size `ball`, which is not the
/// size of the template's picture, `picture`:
///   "'Qubrin/small.bmp' is 128 × 128 pixels, but the template's picture is 256 × 256; the FSH
///   tool takes only a picture of the template's size; no game file was changed."
Outcome BallSizeFailure(const DataFolder& game, const std::filesystem::path& bitmap,
                        PictureSize ball, PictureSize picture);

/// The failure, of kind Refused, for the ball bitmap `bitmap` of `bits` bits a pixel, where the FSH
/// tool takes only `depth`:
///   "'Qubrin/deep.bmp' has 32 bits a pixel, but the FSH tool takes only a 24-bit bitmap for the
///   template's picture; no game file was changed."
Outcome BallDepthFailure(const DataFolder& game, const std::filesystem::path& bitmap, int bits,
                         int depth);

/// The failure, of kind Refused, for the backup `backup` of `id`, followed by `problem` (what lies
/// there in place of the file):
///   "The backup 'Qubrin/backup/ball____model58__7.o' does not exist, so ball ID 7 cannot be
///   restored; no game file was changed."
Outcome MissingBackupFailure(const DataFolder& game, const std::filesystem::path& backup,
                             std::string_view problem, BallId id);

/// What lies where a run would keep or replace a file, in place of a plain file.
enum class InPlace {
  Folder,        // "a folder"
  NotPlainFile,  // "not a plain file"
};

/// The failure, of kind Refused, for the backup folder `folder`, which is not a folder:
///   "The backup folder 'Qubrin/backup' is not a folder, so the game's own files cannot be kept
///   there; no game file was changed."
Outcome BackupFolderPlaceFailure(const DataFolder& game, const std::filesystem::path& folder);

/// The failure, of kind Refused, for the backup `backup`, where `what` lies:
///   "The backup 'Qubrin/backup/ball____model58__7.o' is a folder, so the game's own file cannot be
///   kept there; no game file was changed."
Outcome BackupPlaceFailure(const DataFolder& game, const std::filesystem::path& backup,
                           InPlace what);

/// The failure, of kind Refused, for the game's file `target`, where `what` lies:
///   "The game's file 'ball____model58__7.o' is a folder, so it cannot be replaced; no game file
///   was changed."
Outcome TargetPlaceFailure(const DataFolder& game, const std::filesystem::path& target,
                           InPlace what);

/// The failure, of kind Refused, for the FSH tool's work folder, which is not a folder:
///   "The FSH tool's work folder 'velmora' is not a folder, but the FSH tool unpacks the template
///   only into an empty folder; remove or rename it; no game file was changed."
Outcome WorkFolderPlaceFailure(const DataFolder& game);

/// The failure, of kind Refused, for the folder `entry` in the FSH tool's work folder:
///   "The FSH tool's work folder 'velmora' holds the folder 'velmora/extra', but the FSH tool
///   unpacks the template only into an empty folder; move that folder out of it; no game file was
///   changed."
Outcome WorkFolderEntryFailure(const DataFolder& game, const std::filesystem::path& entry);

/// The failure, of kind Tool, for the template archive `archive` that the FSH tool could not
/// unpack, as `trouble` (RunClause) says, with `details` (ToolDetails):
///   "The template archive 'velmora.fsh' could not be unpacked: fshtoolVM.exe ended with code 3;
///   no game file was changed."
Outcome UnpackFailure(const DataFolder& game, const std::filesystem::path& archive,
                      std::string_view trouble, std::string details);

/// What the FSH tool's unpack left of a work file that it should have written.
enum class UnpackedFile {
  Missing,  // "did not write"
  Empty,    // "left ... empty"
};

/// The failure, of kind Tool, for the work file `written` that `program` did not write or left
/// empty when it unpacked `archive`, concerning `written`:
///   "fshtoolVM.exe left 'velmora/0000.bmp' empty when it unpacked the template archive
///   'velmora.fsh'; no game file was changed."
Outcome UnpackedFileFailure(const DataFolder& game, std::string_view program,
                            const std::filesystem::path& written, UnpackedFile state,
                            const std::filesystem::path& archive, std::string details);

/// What is wrong with the template archive that the FSH tool's repack left.
struct RepackProblem {
  enum class What {
    Damaged,         // FshProblemClause of `archive`, the check's or the reader's ("is not an
                     // FSH archive (...)")
    EntryCount,      // "holds 3 entries where the template had 2"
    NoPicture,       // "holds no picture"
    BallUnreadable,  // "could not be checked: 'Qubrin/red.bmp' " and PictureClause of `ball`
    NotCompared,     // "could not be checked: " and FileClause of `error`
    NotRebuilt,      // "was not rebuilt: it is byte for byte the template as it was before"
    OtherPicture,    // "was rebuilt with another picture than 'Qubrin/red.bmp'"
  };
  What what = What::Damaged;
  FshProblem archive{};
  std::uint32_t entries = 0;
  std::uint32_t entriesBefore = 0;
  std::optional<FileError> error{};
  PictureProblem ball{};
};

/// How the repack of `program`, which ended with code 0, went wrong by what it left, as the
/// clause that follows a rebuild's failure, with `bitmap` the ball:
///   "fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left holds no
///   picture"
std::string RepackLeftClause(const DataFolder& game, std::string_view program,
                             const std::filesystem::path& archive,
                             const std::filesystem::path& bitmap, const RepackProblem& problem);

/// What became of the template archive after a rebuild that failed.
enum class TemplateAfter {
  PutBack,             // nothing more is said
  PutBackToolRunning,  // " (it was put back as it was, but the tool may still write it when it
                       // ends)"
  NotPutBack,          // "; it could not be put back as it was, and the template as it was is kept
                       // in '.kestrova-template.kept': rename it to 'velmora.fsh' by hand"
};

/// The failure, of kind Tool, for the template archive `archive` that could not be rebuilt with
/// `bitmap`, as `trouble` (RunClause or RepackLeftClause) says, where `kept` is its kept copy:
///   "The template archive 'velmora.fsh' could not be rebuilt with 'Qubrin/red.bmp':
///   fshtoolVM.exe ended with code 3; no game file was changed."
Outcome RebuildFailure(const DataFolder& game, const std::filesystem::path& archive,
                       const std::filesystem::path& bitmap, std::string_view trouble,
                       TemplateAfter after, const std::filesystem::path& kept, std::string details);

/// The failure, of kind Refused, for the journal `journal`, where `what` lies:
///   "The journal '.kestrova-journal' is a named pipe, not a file, where the program keeps a plain
///   file; no run left it, delete it; no game file was changed."
Outcome JournalPlaceFailure(const DataFolder& game, const std::filesystem::path& journal,
                            NotAFile what);

/// The failure, of kind Refused, for the journal `journal` that could not be read back, as the
/// clause of `wrong` (the reader's, JournalDamageClause) says:
///   "The journal '.kestrova-journal' of an import or restore that did not finish is damaged (line
///   3 cannot be read), so its ball's files cannot be put back as they were; delete it and restore
///   the ball ID it names; no game file was changed."
Outcome DamagedJournalFailure(const DataFolder& game, const std::filesystem::path& journal,
                              const install_detail::JournalDamage& wrong);

/// What an import or a restore did with the ID's files before the archive tool ran.
enum class FilesDone {
  Installed,  // "installed"
  PutBack,    // "put back"
};

/// The failure, of kind PartlyChanged, for the archive tool that failed, as `trouble` (RunClause)
/// says, after the files of `id` were `done`:
///   "The files for ball ID 7 were installed, but the archive tool failed: fifaFS.exe ended with
///   code 2; the game has not taken them in."
Outcome ArchiveToolFailure(BallId id, FilesDone done, std::string_view trouble,
                           std::string details);

/// Why the install record could not be updated at the end of a run.
enum class RecordTrouble {
  FileFailed,          // `error` failed: its FileClause, the first letter lowered
  GameFileUnreadable,  // a game file, the Read `error`, could not be read for its fingerprint
};

/// The note of a run that did its work but could not update the install record; `installed` is
/// the ball that `id` now holds after an import, which the ID's status then does not show:
///   "The install record 'Qubrin/kestrova-installs.txt' could not be updated: could not write
///   'Qubrin/kestrova-installs.txt': No space left on device, so the status of ball ID 7 does not
///   show 'aurora' until it is imported again."
std::string RecordNoteSentence(const DataFolder& game, RecordTrouble trouble,
                               const FileError& error, BallId id,
                               std::optional<std::string_view> installed);

/// The engine's call that an unexpected error (memory ran out) stopped.
enum class StoppedCall {
  Import,    // "The import stopped on an unexpected error: "
  Restore,   // "The restore stopped on ..."
  Recovery,  // "The recovery of an unfinished import or restore stopped on ..."
  Addition,  // "Adding the ball stopped on ..."
};

/// The failure, of kind Unexpected, for `call` stopped by `error`.
Outcome UnexpectedFailure(StoppedCall call, const std::exception& error);

// ---- The checks' clauses (sentences_checks.cpp) ----

/// What is wrong with a bitmap, as a clause that follows its name (the values of BitmapProblem,
/// bitmap_check.h, are the words of each):
///   "is cut short (its header gives 4096 bytes, the file has 1200)"
std::string BitmapClause(const BitmapProblem& problem);

/// What kind of picture `kind` is, as the sentences name it: "PNG picture", "JPEG picture",
/// "8-bit bitmap".
std::string PictureKindText(PictureKind kind);

/// Why a picture could not be decoded, as a clause that follows its name (the values of
/// PictureProblem, ball_picture.h, are the words of each):
///   "is too large a picture (20000 × 20000 pixels; at most 16 million)"
std::string PictureClause(const PictureProblem& problem);

/// Why Windows could not hold a file of a name, as a clause that follows "The ball name 'x' "
/// (the values of WindowsNameProblem, ball_name.h, are the words of each):
///   "is the name of the device COM1 on Windows, which no file there can take, even with an
///   extension"
std::string WindowsNameClause(const WindowsNameProblem& problem);

/// What is wrong with a journal that cannot be read back, as the clause in the parentheses of
/// DamagedJournalFailure's sentence (the values of JournalDamage, journal.h, are the words of
/// each), with each path as `game` shows it:
///   "line 3 cannot be read"
std::string JournalDamageClause(const DataFolder& game, const install_detail::JournalDamage& wrong);

// ---- The command line's refusals (sentences_command_line.cpp) ----

// Both programs read their command lines alike (command_line.h), and so refuse them alike: the
// refusals that command_line.h declares, NotUnicodeArgument (an argument that StrictUtf8 refused,
// by its position) and DataDirProblem (a --data-dir that ReadDataDir refused, by its DataDirWord),
// are made in sentences_command_line.cpp.

// ---- The FSH reader's clauses (sentences_fsh.cpp) ----

// The reader's problems are public (fsh_picture.h), since `show` and the window of all IDs quote
// them: FshProblemClause, the clause for an FshProblem, and TextureArchiveClause, which names the
// texture archive of a ball ID before it, are declared there and made in sentences_fsh.cpp.

// ---- An addition's sentences (sentences_add.cpp) ----

/// Why a name given for a ball that is added cannot be its name.
struct AddNameProblem {
  enum class What {
    Empty,          // "No ball name was given"
    Separator,      // "The ball name 'a/b' holds '/', '\\', ':' or a NUL character, but a ball
                    // name can only name a bitmap in the ball folder 'Qubrin'"
    NotListed,      // "The ball list could never show a ball named 'a.b': it lists the files that
                    // fit \"*.bmp\", whose star ends at a name's first dot, so 'a.b.bmp' does not
                    // fit; name it 'a b' instead"
    NotForWindows,  // "The ball name 'CON' " and WindowsNameClause of `windows`, ", and the game's
                    // folder may be shared with Windows; give the ball another name"
  };
  What what = What::Empty;
  std::string file{};            // NotListed: the bitmap's name, which does not fit the pattern
  std::string suggestion{};      // NotListed: the name that fits
  WindowsNameProblem windows{};  // NotForWindows
};

/// The failure, of kind Refused, for the ball name `name`, ending with "; nothing was written.".
Outcome AddNameFailure(const DataFolder& game, std::string_view name,
                       const AddNameProblem& problem);

/// A picture that an addition copies into the data folder, as its sentences name it.
enum class AddedPicture {
  Bitmap,      // "bitmap"
  Screenshot,  // "screenshot"
};

/// The failure, of kind Refused, for the picture `file` given to be added, followed by the clause
/// of `problem` (the bitmap check's), with the path as it was given:
///   "The screenshot '/tmp/shot.bmp' does not exist; nothing was written."
Outcome PictureFailure(AddedPicture what, const std::filesystem::path& file,
                       const BitmapProblem& problem);

/// The failure, of kind Refused, for the picture `existing` of the ball `ballName` that is there
/// already and may not be replaced:
///   "The bitmap 'Qubrin/aurora.bmp' of the ball 'aurora' is there already; give the new ball
///   another name, or have it replaced; nothing was written."
Outcome AlreadyThereFailure(const DataFolder& game, AddedPicture what,
                            const std::filesystem::path& existing, std::string_view ballName);

/// The failure, of kind Refused, for `existing`, which cannot be replaced:
///   "'Qubrin/aurora.bmp' is a folder, so it cannot be replaced; nothing was written."
Outcome NotReplaceableFailure(const DataFolder& game, const std::filesystem::path& existing,
                              InPlace what);

/// The failure, of kind Refused, for the picture `file` given to be made into a ball, as the
/// clause of `problem` (the picture reader's) says, with the path as it was given:
///   "The picture '/tmp/ball.png' is a damaged PNG picture (...); nothing was written."
Outcome PictureUnreadableFailure(const std::filesystem::path& file, const PictureProblem& problem);

/// The failure, of kind Unexpected, for the picture `file` that `error` kept from being made into
/// a ball: "The picture could not be made into a ball: std::bad_alloc; nothing was written."
Outcome BallNotMadeFailure(const std::filesystem::path& file, const std::exception& error);

/// How a ball was made from the picture `file`, of the kind `kind` (PictureKindText) and the size
/// `from`, as a bitmap of the size `to`, which is the template's picture
/// size unless `templateSize` is false (it could not be read), for the details of the addition:
///   "'/tmp/ball.png' is a PNG picture of 300 × 200 pixels; the ball was written as a 24-bit
///   bitmap of 256 × 256 pixels, the template's picture size, which the FSH tool takes."
/// and, when `stretched`, a second line: "Its proportions differ from the template picture's by
/// more than 5 %, so the ball is stretched."
std::string MadeBallNote(const std::filesystem::path& file, PictureKind kind, PictureSize from,
                         PictureSize to, bool templateSize, bool stretched);

/// The sentence of an addition that succeeded, with the screenshot when one was added:
///   "Added the ball 'aurora' as 'Qubrin/aurora.bmp', with its screenshot
///   'Qubrin/screens/aurora-screen.bmp'."
std::string AddedSentence(const DataFolder& game, std::string_view name, bool replaced,
                          const std::filesystem::path& ball,
                          const std::optional<std::filesystem::path>& screenshot);

}  // namespace kestrova
