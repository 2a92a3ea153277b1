/*
 * Words the failures of importing, restoring, adding and recovering balls. Most functions build
 * one sentence, hand it to Failed with a failure kind and a consequence, and attach the file or
 * tool concerned to the outcome. ArchiveToolFailure and UnexpectedFailure use Outcome::Failure
 * instead and write their sentence out with its full stop, which the texts given to Failed leave
 * off. A few functions return plain text, to be used inside another message or as a note. None of
 * them checks whether its consequence holds, so a caller must pick the function that matches what
 * has happened on disk.
 */
#include <string>
#include <utility>

#include "ball_name.h"
#include "journal.h"
#include "layout.h"
#include "sentences.h"
#include "status.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// The names begin with a capital because they open the sentence.
std::string_view ImportFileName(ImportFile what) {
  switch (what) {
    case ImportFile::BallBitmap:
      return "The ball bitmap";
    case ImportFile::TemplateArchive:
      return "The template archive";
    case ImportFile::ModelFile:
      return "The ball model file";
  }
  // Reached by a value without a case, so the sentence still has a subject.
  return "The file";
}

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + " × " + std::to_string(size.height);
}

// Every clause here takes the rebuilt archive as its subject, because RepackLeftClause puts it
// right after "the template archive ... it left".
std::string RepackProblemClause(const DataFolder& game, const fs::path& bitmap,
                                const RepackProblem& problem) {
  using What = RepackProblem::What;
  switch (problem.what) {
    case What::Damaged:
      // The archive's own problem is already worded as a clause with a verb, so it fits without
      // any joining words.
      return FshProblemClause(problem.archive);
    case What::EntryCount:
      return "holds " + std::to_string(problem.entries) + " entries where the template had " +
             std::to_string(problem.entriesBefore);
    case What::NoPicture:
      return "holds no picture";
    case What::BallUnreadable:
      // The trouble lies with the bitmap, not the archive. The archive is therefore said to be
      // unchecked, and the bitmap becomes the subject of the second half.
      return "could not be checked: " + game.Shown(bitmap) + " " + PictureClause(problem.ball);
    case What::NotCompared:
      // The error may be absent, so it is tested before it is dereferenced.
      return "could not be checked: " +
             (problem.error ? FileClause(*problem.error, game) : std::string());
    case What::NotRebuilt:
      return "was not rebuilt: it is byte for byte the template as it was before";
    // Leaves the switch for the return below, which also serves a value without a case, so the
    // function returns a text on every path.
    case What::OtherPicture:
      break;
  }
  return "was rebuilt with another picture than " + game.Shown(bitmap);
}

}  // namespace

Outcome ToolNotFoundFailure(ToolRole role, const fs::path& tool) {
  // Converted once, since the same text goes into the sentence and onto the outcome as the tool's
  // name.
  const std::string name = Utf8FromPath(tool);
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                std::string(role == ToolRole::FshTool ? "The FSH tool" : "The archive tool") + " " +
                    name + " was not found in the game's data folder or on PATH")
      .WithTool(name);
}

// The outcome carries both the script, as the file at fault, and the tool it was meant for. `tool`
// is taken by value and moved on, as it is not used again.
Outcome ScriptFailure(const DataFolder& game, const fs::path& script, BallId id, NotAFile what,
                      std::string tool) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The archive tool's script " + game.Shown(script) + " for ball ID " + id.text() +
                    " " + std::string(NotAFileClause(what)))
      .WithFile(script)
      .WithTool(std::move(tool));
}

Outcome RecordPlaceFailure(const DataFolder& game, const fs::path& record, NotAFile what) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The install record " + game.Shown(record) + " " +
                    std::string(NotAFileClause(what)) +
                    ", where the program keeps a plain file; delete it")
      .WithFile(record);
}

Outcome ImportNameFailure(const DataFolder& game, std::string_view ballName,
                          ImportNameProblem problem) {
  // Computed before the switch because two of the cases name the folder.
  const std::string ballFolder = game.Shown(game.At(BallFolder()));
  switch (problem) {
    // Goes to the return after the switch, so a value without a case is reported as a missing name
    // too.
    case ImportNameProblem::Empty:
      break;
    case ImportNameProblem::Separator:
      return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                    "The ball name " + QuotedText(ballName) +
                        " holds '/', '\\' or a NUL character, but a ball name can only name a "
                        "bitmap in the ball folder " +
                        ballFolder);
    case ImportNameProblem::OutsideBallFolder:
      return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                    "The ball name " + QuotedText(ballName) +
                        " names a file outside the ball folder " + ballFolder);
  }
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged, "No ball name was given");
}

// `problem` has to be a clause that starts with a verb, as it follows the file's name directly.
// UnreadableFileFailure has a fixed wording instead and reports the kind File, not Refused.
Outcome UnfitFileFailure(const DataFolder& game, ImportFile what, const fs::path& file,
                         std::string_view problem) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                std::string(ImportFileName(what)) + " " + game.Shown(file) + " " +
                    std::string(problem))
      .WithFile(file);
}

Outcome UnreadableFileFailure(const DataFolder& game, ImportFile what, const fs::path& file) {
  return Failed(FailureKind::File, Consequence::NoGameFileChanged,
                std::string(ImportFileName(what)) + " " + game.Shown(file) + " could not be read")
      .WithFile(file);
}

Outcome UntakableBallFailure(const DataFolder& game, const fs::path& bitmap,
                             const BitmapProblem& problem) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The ball bitmap " + game.Shown(bitmap) + " " + BitmapClause(problem) +
                    ", so the FSH tool cannot take it")
      .WithFile(bitmap);
}

// The bitmap's size comes first and the template's second. Both have the same type, so swapped
// arguments would compile and give a wrong sentence. A ball of 256 by 128 against a picture of 128
// by 128 reads "is 256 × 128 pixels, but the template's picture is 128 × 128".
Outcome BallSizeFailure(const DataFolder& game, const fs::path& bitmap, PictureSize ball,
                        PictureSize picture) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                game.Shown(bitmap) + " is " + SizeText(ball) +
                    " pixels, but the template's picture is " + SizeText(picture) +
                    "; the FSH tool takes only a picture of the template's size")
      .WithFile(bitmap);
}

// `bits` belongs to the bitmap and `depth` to the template; both are int, so their order needs the
// same care as in BallSizeFailure. With 32 and 24 the sentence says "has 32 bits a pixel" and asks
// for a "24-bit bitmap".
Outcome BallDepthFailure(const DataFolder& game, const fs::path& bitmap, int bits, int depth) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                game.Shown(bitmap) + " has " + std::to_string(bits) +
                    " bits a pixel, but the FSH tool takes only a " + std::to_string(depth) +
                    "-bit bitmap for the template's picture")
      .WithFile(bitmap);
}

// `problem` is the middle of the sentence and must start with a verb; the ending about the ball ID
// is added here.
Outcome MissingBackupFailure(const DataFolder& game, const fs::path& backup,
                             std::string_view problem, BallId id) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The backup " + game.Shown(backup) + " " + std::string(problem) + ", so ball ID " +
                    id.text() + " cannot be restored")
      .WithFile(backup);
}

namespace {

// Fits after "is" in the two failures below. Any value other than Folder gets the general wording.
std::string_view InPlaceText(InPlace what) {
  return what == InPlace::Folder ? "a folder" : "not a plain file";
}

}  // namespace

// There is no InPlace argument, unlike in the two functions below: here a folder is what is
// wanted, so the one thing to report is that it is not one.
Outcome BackupFolderPlaceFailure(const DataFolder& game, const fs::path& folder) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The backup folder " + game.Shown(folder) +
                    " is not a folder, so the game's own files cannot be kept there")
      .WithFile(folder);
}

Outcome BackupPlaceFailure(const DataFolder& game, const fs::path& backup, InPlace what) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The backup " + game.Shown(backup) + " is " + std::string(InPlaceText(what)) +
                    ", so the game's own file cannot be kept there")
      .WithFile(backup);
}

Outcome TargetPlaceFailure(const DataFolder& game, const fs::path& target, InPlace what) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The game's file " + game.Shown(target) + " is " + std::string(InPlaceText(what)) +
                    ", so it cannot be replaced")
      .WithFile(target);
}

// Takes no path: the sentence and the attached file both come from the game's own work folder.
Outcome WorkFolderPlaceFailure(const DataFolder& game) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                WorkFolderClause(game, "is not a folder") + "; remove or rename it")
      .WithFile(game.At(WorkFolder()));
}

// Attaches the inner folder rather than the work folder, as that is what the user has to move.
Outcome WorkFolderEntryFailure(const DataFolder& game, const fs::path& entry) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                WorkFolderClause(game, "holds the folder " + game.Shown(entry)) +
                    "; move that folder out of it")
      .WithFile(entry);
}

// `trouble` becomes part of the sentence, while `details` is passed to Failed as a separate text.
Outcome UnpackFailure(const DataFolder& game, const fs::path& archive, std::string_view trouble,
                      std::string details) {
  return Failed(FailureKind::Tool, Consequence::NoGameFileChanged,
                "The template archive " + game.Shown(archive) +
                    " could not be unpacked: " + std::string(trouble),
                std::move(details))
      .WithFile(archive);
}

Outcome UnpackedFileFailure(const DataFolder& game, std::string_view program,
                            const fs::path& written, UnpackedFile state, const fs::path& archive,
                            std::string details) {
  // One flag switches both halves of the sentence. An empty file gives "left ... empty", any other
  // state gives "did not write ...". The attached file is the expected output, not the archive it
  // came from.
  const bool empty = state == UnpackedFile::Empty;
  return Failed(FailureKind::Tool, Consequence::NoGameFileChanged,
                std::string(program) + (empty ? " left " : " did not write ") +
                    game.Shown(written) + (empty ? " empty" : "") +
                    " when it unpacked the template archive " + game.Shown(archive),
                std::move(details))
      .WithFile(written);
}

// The words "ended with code 0" are fixed, so this is for a tool that reported success and yet
// left an archive that fails the check. The text has no full stop, so it can stand inside a longer
// sentence.
std::string RepackLeftClause(const DataFolder& game, std::string_view program,
                             const fs::path& archive, const fs::path& bitmap,
                             const RepackProblem& problem) {
  return std::string(program) + " ended with code 0, but the template archive " +
         game.Shown(archive) + " it left " + RepackProblemClause(game, bitmap, problem);
}

// The consequence stays NoGameFileChanged even when the template could not be put back: it speaks
// of the game's files, and the template archive is not counted among them.
Outcome RebuildFailure(const DataFolder& game, const fs::path& archive, const fs::path& bitmap,
                       std::string_view trouble, TemplateAfter after, const fs::path& kept,
                       std::string details) {
  std::string clause = "The template archive " + game.Shown(archive) +
                       " could not be rebuilt with " + game.Shown(bitmap) + ": " +
                       std::string(trouble);
  switch (after) {
    // A template that was put back needs no further advice, so the clause stays as it is.
    case TemplateAfter::PutBack:
      break;
    // Putting the template back is not final while the tool still runs, because the tool may write
    // over it; the user has to be told.
    case TemplateAfter::PutBackToolRunning:
      clause += " (it was put back as it was, but the tool may still write it when it ends)";
      break;
    // The one state in which `kept` is read. The sentence tells the user where the earlier
    // template lies and which name to give it back.
    case TemplateAfter::NotPutBack:
      clause += "; it could not be put back as it was, and the template as it was is kept in " +
                game.Shown(kept) + ": rename it to " + game.Shown(archive) + " by hand";
      break;
  }
  return Failed(FailureKind::Tool, Consequence::NoGameFileChanged, clause, std::move(details))
      .WithFile(archive);
}

// The ball's files are already in place when the tool fails, so the kind is PartlyChanged and no
// claim is made that nothing changed. `trouble` must come without a full stop, as a semicolon
// follows it.
Outcome ArchiveToolFailure(BallId id, FilesDone done, std::string_view trouble,
                           std::string details) {
  return Outcome::Failure(FailureKind::PartlyChanged,
                          "The files for ball ID " + id.text() + " were " +
                              (done == FilesDone::Installed ? "installed" : "put back") +
                              ", but the archive tool failed: " + std::string(trouble) +
                              "; the game has not taken them in.",
                          std::move(details));
}

// Returns a note rather than an Outcome, so a record that cannot be updated does not by itself
// turn the run into a failure.
std::string RecordNoteSentence(const DataFolder& game, RecordTrouble trouble,
                               const FileError& error, BallId id,
                               std::optional<std::string_view> installed) {
  // When a game file could not be read, the error is worded as a failed read; otherwise it takes
  // the general wording for file errors.
  std::string failed = trouble == RecordTrouble::GameFileUnreadable
                           ? CouldNotBeReadClause(error, game)
                           : FileClause(error, game);
  // The text follows a colon, so a leading capital is lowered: 'W' becomes 'w'. The empty test
  // must come before failed[0] is looked at. The range test leaves quotes, digits and non-ASCII
  // bytes as they are.
  if (trouble == RecordTrouble::FileFailed && !failed.empty() && failed[0] >= 'A' &&
      failed[0] <= 'Z')
    failed[0] = static_cast<char>(failed[0] - 'A' + 'a');
  std::string note = "The install record " + game.Shown(game.At(InstallRecordFile())) +
                     " could not be updated: " + failed;
  // `installed` is the status word that will be missing. Without it the note says nothing about
  // the status.
  if (installed)
    note += ", so the status of ball ID " + id.text() + " does not show '" +
            std::string(*installed) + "' until it is imported again";
  // The full stop is added last because the part about the status may or may not have been
  // appended.
  return note + ".";
}

// Whatever stands at the journal's place is not a plain file, so it cannot be the remains of an
// interrupted run, and deleting it loses no recovery data.
Outcome JournalPlaceFailure(const DataFolder& game, const fs::path& journal, NotAFile what) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The journal " + game.Shown(journal) + " " + std::string(NotAFileClause(what)) +
                    ", where the program keeps a plain file; no run left it, delete it")
      .WithFile(journal);
}

// Here, by contrast, the journal does come from an unfinished run. Its ball may be left half
// changed, which is why the advice goes beyond deleting it and asks for a restore.
Outcome DamagedJournalFailure(const DataFolder& game, const fs::path& journal,
                              const install_detail::JournalDamage& wrong) {
  return Failed(FailureKind::Refused, Consequence::NoGameFileChanged,
                "The journal " + game.Shown(journal) +
                    " of an import or restore that did not finish is damaged (" +
                    JournalDamageClause(game, wrong) +
                    "), so its ball's files cannot be put back as they were; delete it and "
                    "restore the ball ID it names")
      .WithFile(journal);
}

Outcome UnexpectedFailure(StoppedCall call, const std::exception& error) {
  // The starting text serves Import and any value without a case.
  std::string_view stopped = "The import";
  switch (call) {
    case StoppedCall::Import:
      break;
    case StoppedCall::Restore:
      stopped = "The restore";
      break;
    case StoppedCall::Recovery:
      stopped = "The recovery of an unfinished import or restore";
      break;
    case StoppedCall::Addition:
      stopped = "Adding the ball";
      break;
  }
  // An exception can come from any point of the call, so the outcome states no consequence for the
  // game's files. The exception's own text is inserted unchanged before the full stop.
  return Outcome::Failure(
      FailureKind::Unexpected,
      std::string(stopped) + " stopped on an unexpected error: " + error.what() + ".");
}

}  // namespace kestrova
