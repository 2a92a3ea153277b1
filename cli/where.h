#pragma once

// `where` and `--data-dir auto`: what kestrova-cli makes of the data folders that the engine's
// look found.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data_folder.h"

namespace kestrova::cli {

/// What a command prints and the code it ends with.
struct Printed {
  std::string out;
  std::string err;
  int exitCode = 0;
};

/// `where [--verbose]`: a line "FOLDER<TAB>HOW" on the output for each data folder found, a
/// sentence on the error output for each game install without one, and with `verbose` a line
/// there for each place looked at. Exit 0 when a data folder was found, 1 when none was.
Printed Where(const DataFolderLook& look, bool verbose);

/// `--data-dir auto`: the one data folder found, or nothing with `*failure` set (exit 1 and a
/// sentence when none was found, the usage error and the list when several were).
std::optional<std::filesystem::path> AutoDataFolder(const DataFolderLook& look, Printed* failure);

}  // namespace kestrova::cli
