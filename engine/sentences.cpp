/*
 * Turns failures into the words the user reads, and keeps no state between calls. Small clause
 * builders choose text by the error's operation, reason or run status and return it without a full
 * stop. Sentence and Outcome builders then join clauses, add the consequence and the final stop,
 * and mostly attach the file concerned. Paths go through DataFolder::Shown where a game folder is
 * given, and through Quoted otherwise. Because clauses get embedded in longer sentences, a stop or
 * capital added to one of them shows up in the middle of others.
 */
#include "sentences.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "folder_lock.h"
#include "journal.h"
#include "layout.h"
#include "regular_file.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// Why the FSH tool's work folder must be emptied, as the end of a clause about it.
constexpr std::string_view kOnlyIntoAnEmptyFolder =
    ", but the FSH tool unpacks the template only into an empty folder";

// How a clause shows a path: as the data folder shows it, or as the engine reached it.
using ShowPath = std::function<std::string(const fs::path&)>;

// The shared core of FileClause and FileSentence: the operation picks the wording and `shown`
// decides how paths look. The switch has no default, so a compiler that checks enum switches can
// report a new FileOperation that has no words yet.
std::string Clause(const FileError& error, const ShowPath& shown) {
  const std::string file = shown(error.path);
  const std::string reason = ": " + ReasonText(error.reason);
  switch (error.operation) {
    case FileOperation::Read:
      return "Could not read " + file + reason;
    case FileOperation::WriteCopy:
      // The only case that names two files: `source` is what was being copied, `path` is the file
      // the copy was meant to sit beside.
      return "Could not write a copy of " + shown(error.source) + " beside " + file + reason;
    case FileOperation::Write:
      return "Could not write " + file + reason;
    case FileOperation::Rename:
      return "Could not put the new " + file + " in place" + reason;
    case FileOperation::Delete:
      return "Could not delete " + file + reason;
    case FileOperation::MakeFolder:
      return "Could not create the folder " + file + reason;
    case FileOperation::List:
      return "Could not list " + file + reason;
    case FileOperation::Create:
      return "Could not make a file in " + file + reason;
    case FileOperation::Open:
      return "Could not open " + file + reason;
    case FileOperation::Lock:
      return "Could not lock " + file + reason;
  }
  // Reached only by an operation value that no case names; the file and the reason are still told.
  return "Could not use " + file + reason;
}

// The returned function holds a reference to `game`, not a copy, so it must not outlive the
// DataFolder. FileClause uses it within a single call.
ShowPath ShownIn(const DataFolder& game) {
  return [&game](const fs::path& path) { return game.Shown(path); };
}

}  // namespace

// Every result is a string literal, so the view stays valid for the whole run. The words start
// with a verb, so they fit after a file name as well as after "it ".
std::string_view NotAFileClause(NotAFile what) {
  switch (what) {
    case NotAFile::Nothing:
      return "does not exist";
    case NotAFile::Folder:
      return "is a folder, not a file";
    case NotAFile::NamedPipe:
      return "is a named pipe, not a file";
    case NotAFile::Device:
      return "is a device, not a file";
    case NotAFile::Socket:
      return "is a socket, not a file";
    case NotAFile::SymbolicLink:
      return "is a symbolic link, not a file";
    case NotAFile::LinkToNothing:
      return "is a symbolic link that leads nowhere";
    case NotAFile::PipeOrDevice:
      return "is not a plain file (a named pipe or a device)";
    case NotAFile::Other:
      break;
  }
  return "is not a plain file";
}

// An empty text is the signal for a plain file, so callers can test the result instead of asking
// WhatIsAt a second time.
std::string NotAFileProblem(const fs::path& path, bool followLinks) {
  const std::optional<NotAFile> what = WhatIsAt(path, followLinks);
  return what ? std::string(NotAFileClause(*what)) : std::string();
}

// Prefers what lies at the path over the system's error. A named pipe gives "it is a named pipe,
// not a file" even when an error code is set too; Nothing with an error code gives the system's
// message, and Nothing without one gives "it does not exist".
std::string ReasonText(const FileReason& reason) {
  // Nothing at the path is said in the system's words, when it gave some.
  if (reason.notAFile && (*reason.notAFile != NotAFile::Nothing || !reason.system))
    return "it " + std::string(NotAFileClause(*reason.notAFile));
  return reason.system.message();
}

// Unlike ReasonText, this says "does not exist" for Nothing even when the system gave an error,
// because the clause follows the file's name directly.
std::string UnreadableClause(const FileReason& reason) {
  if (reason.notAFile)
    return std::string(NotAFileClause(*reason.notAFile));
  // With `notAFile` unset, ReasonText can only return the system's message here.
  return "could not be read: " + ReasonText(reason);
}

// The clause must come without a full stop, since each branch adds the ending: "X failed" with
// NothingWritten becomes "X failed; nothing was written."
std::string SentenceOf(std::string_view clause, Consequence consequence) {
  std::string sentence(clause);
  switch (consequence) {
    case Consequence::None:
      return sentence + ".";
    case Consequence::NoGameFileChanged:
      return sentence + "; no game file was changed.";
    case Consequence::NothingWritten:
      return sentence + "; nothing was written.";
  }
  return sentence + ".";
}

// FailedKind is built from the FailureKind at compile time, which is why PartlyChanged cannot be
// passed. Failures of that kind call Outcome::Failure themselves and write their own ending.
Outcome Failed(FailedKind kind, Consequence consequence, std::string_view clause,
               std::string details) {
  return Outcome::Failure(kind.kind(), SentenceOf(clause, consequence), std::move(details));
}

std::string FileClause(const FileError& error, const DataFolder& game) {
  return Clause(error, ShownIn(game));
}

std::string FileSentence(const FileError& error, const DataFolder& game) {
  return FileClause(error, game) + ".";
}

// With no DataFolder to shorten paths, each one is quoted just as the error holds it.
std::string FileSentence(const FileError& error) {
  return Clause(error, [](const fs::path& path) { return Quoted(path); }) + ".";
}

// The outcome concerns `error.path`; for a failed copy that is the file it was to sit beside, not
// the source.
Outcome FileFailure(const FileError& error, const DataFolder& game, Consequence consequence) {
  return Failed(FailureKind::File, consequence, FileClause(error, game)).WithFile(error.path);
}

namespace {

// Whole seconds are told in seconds, anything else in milliseconds so that nothing is rounded
// away: 20000 gives "20 seconds", 1000 "1 second", 1500 "1500 milliseconds".
std::string Duration(std::chrono::milliseconds bound) {
  const auto count = bound.count();
  if (count % 1000 != 0)
    return std::to_string(count) + " milliseconds";
  const auto seconds = count / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The NTSTATUS code of an exception that ended a Windows program, with the name of the kind when
// it is a common one: "0xC0000005 (access violation)".
std::string ExceptionText(std::uint32_t code) {
  struct Known {
    std::uint32_t code;
    const char* name;
  };
  static constexpr Known kKnown[] = {
      {0xC0000005u, "access violation"},         {0xC000001Du, "illegal instruction"},
      {0xC0000094u, "integer division by zero"}, {0xC00000FDu, "stack overflow"},
      {0xC000013Au, "ended with Ctrl+C"},        {0xC0000374u, "heap corruption"},
      {0xC0000409u, "stack buffer overrun"},
  };
  // Ten characters and the terminator are needed for "0x" and eight digits, so 16 is enough for
  // any 32-bit code.
  char hex[16];
  // The cast makes the argument match %lX, whatever type std::uint32_t is on the platform.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  std::string text = hex;
  for (const Known& known : kKnown) {
    if (known.code == code)
      text += std::string(" (") + known.name + ")";
  }
  // A code that is not in the table is returned as its hex digits alone.
  return text;
}

// The first three obstacles have fixed words; System falls out of the switch to the general text,
// which carries `run.reason`.
std::string NotStartedClause(const RunResult& run) {
  const std::string& program = run.program;
  switch (run.obstacle) {
    case RunResult::Obstacle::NoProgram:
      return "No program was given to start";
    case RunResult::Obstacle::NotFound:
      return program + " was not found in the game's data folder or on PATH";
    case RunResult::Obstacle::NoWine:
      return program +
             " is a Windows program and Wine is needed to run it; install the 'wine' package";
    case RunResult::Obstacle::System:
      break;
  }
  // A run can fail before any program is named, and the sentence still needs a subject.
  const std::string who = program.empty() ? std::string("A program") : program;
  return who + " could not be started" + (run.reason.empty() ? "" : ": " + run.reason);
}

// `signal`, `exception` and `reason` are read only for the ending they belong to; an Unknown
// ending uses none of them.
std::string CrashClause(const RunResult& run) {
  switch (run.ending) {
    case RunResult::Ending::Signal:
      return run.program + " was ended by signal " + std::to_string(run.signal) +
             (run.reason.empty() ? "" : " (" + run.reason + ")");
    case RunResult::Ending::Exception:
      return run.program + " was ended by the exception " + ExceptionText(run.exception);
    case RunResult::Ending::Unknown:
      break;
  }
  return run.program + " ended, but how it ended could not be learnt";
}

}  // namespace

// Status decides which other fields of `run` are read: `obstacle` for NotStarted, `exitCode` for
// Exited, `ending` for Crashed, `waited` for the last two.
std::string RunClause(const RunResult& run) {
  switch (run.status) {
    case RunResult::Status::NotStarted:
      return NotStartedClause(run);
    case RunResult::Status::Exited:
      // Code 0 is success, so there is nothing to say; the empty text is how callers tell a good
      // run from a bad one.
      if (run.exitCode == 0)
        return {};
      return run.program + " ended with code " + std::to_string(run.exitCode);
    case RunResult::Status::Crashed:
      return CrashClause(run);
    case RunResult::Status::StillRunning:
      return run.program + " did not finish within " + Duration(run.waited);
    case RunResult::Status::Stopped:
      return run.program + " did not finish within " + Duration(run.waited) + " and was stopped";
  }
  return run.program + " ended, but how it ended could not be learnt";
}

// An empty clause stays empty, so a successful run does not turn into a lone full stop.
std::string RunSentence(const RunResult& run) {
  const std::string clause = RunClause(run);
  return clause.empty() ? clause : clause + ".";
}

namespace {

// What stopped `putBack`, as a clause with no full stop.
std::string PutBackClause(const PutBackError& putBack, const DataFolder& game) {
  // A failed file operation explains itself. Without one, `target` and `kept` must be filled in,
  // as the text below is built from them.
  if (putBack.failed)
    return FileClause(*putBack.failed, game);
  return "the old content of " + game.Shown(putBack.target) + " kept in " +
         game.Shown(putBack.kept) + " is not a plain file";
}

}  // namespace

// Built with Outcome::Failure since game files did change, so the full stop is written here by
// hand. The outcome concerns the file whose rename failed, while the trouble in putting files back
// appears only in the parentheses.
Outcome HalfReplacedFailure(const FileError& renamed, const PutBackError& putBack,
                            const DataFolder& game) {
  return Outcome::Failure(FailureKind::PartlyChanged,
                          FileClause(renamed, game) +
                              ", and the files already replaced could not be put back (" +
                              PutBackClause(putBack, game) +
                              "); the next import or restore puts them back before anything else.")
      .WithFile(renamed.path);
}

Outcome UnfinishedRunFailure(const install_detail::Journal& left, const PutBackError& putBack,
                             const DataFolder& game) {
  using install_detail::Journal;
  // A journal that lists no files concerns the template archive alone. No game file was touched
  // then, so the kind is File and the usual consequence can end the sentence.
  if (left.files.empty()) {
    const fs::path archive = game.At(TemplateArchive());
    const std::string kept = left.keptTemplate ? game.Shown(*left.keptTemplate) : std::string();
    return Failed(FailureKind::File, Consequence::NoGameFileChanged,
                  "The template archive " + game.Shown(archive) +
                      " could not be put back as it was before an import that did not finish (" +
                      PutBackClause(putBack, game) + "); the good copy is kept in " + kept +
                      ", rename it to " + game.Shown(archive) + " by hand")
        .WithFile(archive);
  }
  // A ball ID is named only when the journal has one and the run was not an addition; otherwise
  // the files are just "The ball files".
  const std::string whose = left.run == Journal::Run::Add || !left.id
                                ? std::string("The ball files")
                                : "The files of ball ID " + left.id->text();
  const std::string what =
      left.run == Journal::Run::Add ? "an addition to the ball folder" : "an import or restore";
  // The file attached is where putting back stopped: the path of the failed operation, or the kept
  // copy that is not a plain file.
  return Outcome::Failure(FailureKind::PartlyChanged,
                          whose + ", which " + what +
                              " that did not finish left half replaced, could not be put back as "
                              "they were: " +
                              PutBackClause(putBack, game) + ".")
      .WithFile(putBack.file());
}

// The order of the tests matters: an Open is settled by the first two, so whatever comes after
// them is about locking.
std::string LockFileClause(const FileError& error) {
  if (error.operation == FileOperation::Open && error.reason.notAFile)
    return std::string(NotAFileClause(*error.reason.notAFile)) +
           ", where the program keeps a plain file; delete it";
  if (error.operation == FileOperation::Open)
    return "could not be opened: " + ReasonText(error.reason);
  // No system error here means the locking gave up after kLockAttempts tries, because the file
  // kept being removed or replaced.
  if (!error.reason.system)
    return "was removed or replaced " + std::to_string(kLockAttempts) +
           " times while it was being locked";
  return "could not be locked: " + ReasonText(error.reason);
}

// The clause follows the file's shown name, so it has to start with a verb, as each result of
// LockFileClause does.
Outcome LockFailure(const FileError& error, const DataFolder& game, Consequence consequence) {
  return Failed(FailureKind::File, consequence,
                "Could not make sure that no other import or restore runs in the data folder: the "
                "lock file " +
                    game.Shown(error.path) + " " + LockFileClause(error))
      .WithFile(error.path);
}

std::string CouldNotBeReadClause(const FileError& error, const DataFolder& game) {
  return game.Shown(error.path) + " could not be read: " + ReasonText(error.reason);
}

// The operation is not looked at: any error passed in is described as a failure to create the
// backup folder.
Outcome BackupFolderFailure(const FileError& error, const DataFolder& game,
                            Consequence consequence) {
  return Failed(FailureKind::File, consequence,
                "Could not create the backup folder " + game.Shown(error.path) + ": " +
                    ReasonText(error.reason))
      .WithFile(error.path);
}

// `what` must be a verb phrase such as "cannot be listed"; the reason why the folder has to be
// empty is added after it.
std::string WorkFolderClause(const DataFolder& game, std::string_view what) {
  return "The FSH tool's work folder " + game.Shown(game.At(WorkFolder())) + " " +
         std::string(what) + std::string(kOnlyIntoAnEmptyFolder);
}

Outcome WorkFolderFailure(const FileError& error, const DataFolder& game) {
  // A failed List is about the folder itself, and the system's reason is left out. Any other error
  // keeps its own FileClause, with reason, and gets the same ending.
  const std::string clause = error.operation == FileOperation::List
                                 ? WorkFolderClause(game, "cannot be listed")
                                 : FileClause(error, game) + std::string(kOnlyIntoAnEmptyFolder);
  return Failed(FailureKind::File, Consequence::NoGameFileChanged, clause).WithFile(error.path);
}

Outcome MadeBallFailure(const FileError& error, const DataFolder& game) {
  // Tested first because an empty path means there is no folder to show or to attach to the
  // outcome.
  if (error.operation == FileOperation::Create && error.path.empty())
    return Failed(FailureKind::File, Consequence::NothingWritten,
                  "There is no temporary folder to make the ball in: " + ReasonText(error.reason));
  // Anything but a Create is worded as a failed write. Neither text includes the system's reason.
  const std::string clause =
      error.operation == FileOperation::Create
          ? "Could not make a file for the ball in the temporary folder " + game.Shown(error.path)
          : "Could not write the ball made from the picture into " + game.Shown(error.path);
  return Failed(FailureKind::File, Consequence::NothingWritten, clause).WithFile(error.path);
}

// The data folder itself: what it lacks for an import, why it cannot be the data folder, and the
// advice for one that the program may not write to.

std::string NotReadyForImportSentence(const std::vector<fs::path>& missing) {
  // Joins the names with commas and "and" before the last one: three give "'a', 'b' and 'c' are
  // missing.", one gives "'a' is missing."
  std::string list;
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i > 0)
      list += i + 1 == missing.size() ? " and " : ", ";
    list += Quoted(missing[i]);
  }
  return "This folder is not a game data folder ready for import: " + list +
         (missing.size() == 1 ? " is" : " are") + " missing.";
}

// Starts with a small letter but ends with its own full stop, so callers must not add another.
// Only the last two kinds have a system reason to tell.
std::string FolderProblemSentence(const FolderProblem& problem) {
  const std::string folder = "the data folder " + Quoted(problem.folder);
  switch (problem.what) {
    case FolderProblem::What::Missing:
      return folder + " does not exist.";
    case FolderProblem::What::NotAFolder:
      return folder + " is not a folder.";
    case FolderProblem::What::Unreachable:
      return folder + " cannot be reached: " + ReasonOf(problem.reason) + ".";
    case FolderProblem::What::CannotBeEntered:
      return folder + " cannot be entered: " + ReasonOf(problem.reason) + ".";
  }
  return folder + " cannot be used.";
}

// `failure` must already end with its full stop, since the advice follows as a new sentence after
// a single space.
std::string ProtectedFolderSentence(std::string_view failure, const fs::path& folder) {
  return std::string(failure) + " The data folder " + Quoted(folder) +
         " is protected against writing: run the program as administrator, or copy the data "
         "folder to a place that you can write to and work there.";
}

}  // namespace kestrova
