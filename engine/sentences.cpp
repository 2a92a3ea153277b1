#include "sentences.h"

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
