#include "sentences.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "journal.h"
#include "layout.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// `path` quoted, without the folder `inside` (with its separator) when it begins with it.
std::string ShownPath(const fs::path& path, const std::optional<fs::path>& inside) {
  const std::string text = Utf8FromPath(path);
  if (inside) {
    const std::string prefix = Utf8FromPath(*inside / "");
    if (text.starts_with(prefix))
      return "'" + text.substr(prefix.size()) + "'";
  }
  return "'" + text + "'";
}

std::string Clause(const FileError& error, const std::optional<fs::path>& inside) {
  const std::string file = ShownPath(error.path, inside);
  const std::string reason = ": " + error.reason;
  switch (error.operation) {
    case FileOperation::Read:
      return "Could not read " + file + reason;
    case FileOperation::WriteCopy:
      return "Could not write a copy of " + ShownPath(error.source, inside) + " beside " + file +
             reason;
    case FileOperation::Write:
      return "Could not write " + file + reason;
    case FileOperation::Rename:
      return "Could not put the new " + file + " in place" + reason;
    case FileOperation::Delete:
      return "Could not delete " + file + reason;
  }
  return "Could not use " + file + reason;
}

}  // namespace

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

Outcome Failed(FailedKind kind, Consequence consequence, std::string_view clause,
               std::string details) {
  return Outcome::Failure(kind.kind(), SentenceOf(clause, consequence), std::move(details));
}

std::string FileClause(const FileError& error, const DataFolder& game) {
  return Clause(error, game.path());
}

std::string FileSentence(const FileError& error, const DataFolder& game) {
  return FileClause(error, game) + ".";
}

std::string FileSentence(const FileError& error) {
  return Clause(error, std::nullopt) + ".";
}

Outcome FileFailure(const FileError& error, const DataFolder& game, Consequence consequence) {
  return Failed(FailureKind::File, consequence, FileClause(error, game)).WithFile(error.path);
}

namespace {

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
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  std::string text = hex;
  for (const Known& known : kKnown) {
    if (known.code == code)
      text += std::string(" (") + known.name + ")";
  }
  return text;
}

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
  const std::string who = program.empty() ? std::string("A program") : program;
  return who + " could not be started" + (run.reason.empty() ? "" : ": " + run.reason);
}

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

std::string RunClause(const RunResult& run) {
  switch (run.status) {
    case RunResult::Status::NotStarted:
      return NotStartedClause(run);
    case RunResult::Status::Exited:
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

std::string RunSentence(const RunResult& run) {
  const std::string clause = RunClause(run);
  return clause.empty() ? clause : clause + ".";
}

namespace {

// What stopped `putBack`, as a clause with no full stop.
std::string PutBackClause(const PutBackError& putBack, const DataFolder& game) {
  if (putBack.failed)
    return FileClause(*putBack.failed, game);
  return "the old content of " + game.Shown(putBack.target) + " kept in " +
         game.Shown(putBack.kept) + " is not a plain file";
}

}  // namespace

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
  const std::string whose = left.run == Journal::Run::Add || !left.id
                                ? std::string("The ball files")
                                : "The files of ball ID " + left.id->text();
  const std::string what =
      left.run == Journal::Run::Add ? "an addition to the ball folder" : "an import or restore";
  return Outcome::Failure(FailureKind::PartlyChanged,
                          whose + ", which " + what +
                              " that did not finish left half replaced, could not be put back as "
                              "they were: " +
                              PutBackClause(putBack, game) + ".")
      .WithFile(putBack.file());
}

}  // namespace kestrova
