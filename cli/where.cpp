#include "where.h"

#include "cli.h"
#include "one_line.h"
#include "text.h"

namespace kestrova::cli {

namespace {

std::string FoundLine(const FoundFolder& found) {
  return OnOneLine(Utf8FromPath(found.folder)) + "\t" + OnOneLine(found.how) + "\n";
}

std::string WithoutData(const FoundFolder& install) {
  return "kestrova-cli: the game is installed in " + Quoted(install.folder) + " (" + install.how +
         "), but neither that folder nor its subfolders two levels down hold game data.\n";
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
  if (look.dataFolders.empty()) {
    printed.err += "kestrova-cli: no game data folder was found";
    printed.err += verbose ? ".\n" : " (where --verbose names each place looked at).\n";
    printed.exitCode = kFailure;
  }
  return printed;
}

std::optional<std::filesystem::path> AutoDataFolder(const DataFolderLook& look, Printed* failure) {
  if (look.dataFolders.size() == 1)
    return look.dataFolders.front().folder;
  if (look.dataFolders.empty()) {
    for (const FoundFolder& install : look.installsWithoutData)
      failure->err += WithoutData(install);
    failure->err +=
        "kestrova-cli: --data-dir auto found no game data folder (kestrova-cli where --verbose "
        "names each place looked at).\n";
    failure->exitCode = kFailure;
    return std::nullopt;
  }
  failure->err = "kestrova-cli: --data-dir auto found " + std::to_string(look.dataFolders.size()) +
                 " game data folders; name one with --data-dir:\n";
  for (const FoundFolder& found : look.dataFolders)
    failure->err += FoundLine(found);
  failure->exitCode = kUsageError;
  return std::nullopt;
}

}  // namespace kestrova::cli
