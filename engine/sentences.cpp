#include "sentences.h"

#include <optional>
#include <string_view>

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

std::string Sentence(const FileError& error, const std::optional<fs::path>& inside) {
  const std::string file = ShownPath(error.path, inside);
  const std::string reason = ": " + error.reason + ".";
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

std::string FileSentence(const FileError& error, const DataFolder& game) {
  return Sentence(error, game.path());
}

std::string FileSentence(const FileError& error) {
  return Sentence(error, std::nullopt);
}

Outcome FileFailure(const FileError& error, const DataFolder& game) {
  return Outcome::Failure(FailureKind::File, FileSentence(error, game)).WithFile(error.path);
}

}  // namespace kestrova
