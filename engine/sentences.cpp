#include "sentences.h"

#include <optional>
#include <string_view>
#include <utility>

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

}  // namespace kestrova
