#include "folder_checks.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "data_folder.h"
#include "layout.h"
#include "runner.h"

namespace kestrova::window {

namespace fs = std::filesystem;

namespace {

std::string ProgramName(const Command& command) {
  return command.program;
}

// What the sentence names for `lack`: the first folder on its way that is missing ('Qubrin' for
// the model files when there is no ball folder), else the file or tool itself.
fs::path MissingPart(const DataFolder& folder, const ImportLack& lack) {
  if (!lack.notAFile)
    return lack.relative;  // a tool
  fs::path part;
  for (const fs::path& component : lack.relative) {
    part /= component;
    std::error_code error;
    if (!fs::exists(folder.At(part), error))
      return part;
  }
  return lack.relative;
}

}  // namespace

std::string ArchiveToolName() {
  return ProgramName(Importuj3Command("5"));
}

std::vector<fs::path> MissingForImport(const fs::path& dataFolder, BallId id) {
  const DataFolder folder(dataFolder);
  std::vector<fs::path> missing;
  for (const ImportLack& lack : folder.LackingForImport(id)) {
    fs::path part = MissingPart(folder, lack);
    if (std::find(missing.begin(), missing.end(), part) == missing.end())
      missing.push_back(std::move(part));
  }
  return missing;
}

}  // namespace kestrova::window
