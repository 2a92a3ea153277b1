#include "folder_checks.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "data_folder.h"
#include "layout.h"
#include "runner.h"
#include "text.h"

namespace kestrova::window {

namespace fs = std::filesystem;

namespace {

std::string ProgramName(const Command& command) {
  return command.program;
}

// What the sentence names for `lack`: the first folder on its way that is missing ('Qubrin' for
// the model files when there is no ball folder), else the file or tool itself.
fs::path MissingPart(const DataFolder& folder, const ImportLack& lack) {
  if (lack.problem.empty())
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

std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace

std::string ArchiveToolName() {
  return ProgramName(Importuj3Command("5"));
}

std::optional<std::string> MissingForImport(const fs::path& dataFolder, BallId id) {
  const DataFolder folder(dataFolder);
  std::vector<std::string> missing;
  for (const ImportLack& lack : folder.LackingForImport(id)) {
    std::string shown = Quoted(MissingPart(folder, lack));
    if (std::find(missing.begin(), missing.end(), shown) == missing.end())
      missing.push_back(std::move(shown));
  }
  if (missing.empty())
    return std::nullopt;
  return "This folder is not a game data folder ready for import: " + Listed(missing) +
         (missing.size() == 1 ? " is" : " are") + " missing.";
}

}  // namespace kestrova::window
