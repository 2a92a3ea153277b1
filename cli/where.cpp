/*
 * Turns the result of the look for data folders into printed text and an exit code, without
 * printing anything itself. Where() reports all that was found, while AutoDataFolder() needs
 * exactly one folder and otherwise fills the caller's Printed; both share the line and sentence
 * helpers.
 */
#include "where.h"

#include "cli.h"
#include "cli_sentences.h"
#include "one_line.h"
#include "text.h"

namespace kestrova::cli {

namespace {

// Escaping both fields leaves the tab between them as the line's only one.
std::string FoundLine(const FoundFolder& found) {
  return OnOneLine(Utf8FromPath(found.folder)) + "\t" + OnOneLine(found.how) + "\n";
}

std::string WithoutData(const FoundFolder& install) {
  return ErrorLine(InstallWithoutDataSentence(install));
}

}  // namespace

Printed Where(const DataFolderLook& look, bool verbose) {
  Printed printed;
  for (const FoundFolder& found : look.dataFolders)
    printed.out += FoundLine(found);
  for (const FoundFolder& install : look.installsWithoutData)
    printed.err += WithoutData(install);
  if (verbose) {
    for (const LookedPlace& place : look.looked)
      printed.err += "looked at " + OnOneLine(place.place) + ": " + OnOneLine(place.outcome) + "\n";
  }
  // Installs without data do not count as found, so they alone still give kFailure.
  if (look.dataFolders.empty()) {
    printed.err += ErrorLine(NoDataFolderSentence(verbose));
    printed.exitCode = kFailure;
  }
  return printed;
}

// `failure` must not be null unless exactly one folder was found; on success it is left untouched.
std::optional<std::filesystem::path> AutoDataFolder(const DataFolderLook& look, Printed* failure) {
  if (look.dataFolders.size() == 1)
    return look.dataFolders.front().folder;
  if (look.dataFolders.empty()) {
    for (const FoundFolder& install : look.installsWithoutData)
      failure->err += WithoutData(install);
    failure->err += ErrorLine(AutoFoundNoneSentence());
    failure->exitCode = kFailure;
    return std::nullopt;
  }
  // Several folders are a usage error, as the user has to name one; the list goes to `err`, not
  // `out`.
  failure->err = ErrorLine(AutoFoundSeveralSentence(look.dataFolders.size()));
  for (const FoundFolder& found : look.dataFolders)
    failure->err += FoundLine(found);
  failure->exitCode = kUsageError;
  return std::nullopt;
}

}  // namespace kestrova::cli
