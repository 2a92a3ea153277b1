/*
 * Checks a data folder for what an import needs and joins the missing names into one sentence.
 * Folders and files are looked up by resolved path, the tools by the program names in their
 * commands.
 */
#include "data_folder.h"

#include <system_error>
#include <vector>

#include "layout.h"
#include "runner.h"
#include "text.h"

namespace kestrova::window {

namespace fs = std::filesystem;

namespace {

std::string ProgramName(const Command& command) {
  return command.program;
}

// A lookup that fails with an error also counts as not there.
bool Exists(const fs::path& dataFolder, const fs::path& relative) {
  std::error_code error;
  return fs::exists(ResolvePath(dataFolder, relative), error);
}

// Joins names as a sentence does: "a", "a and b", "a, b and c"; no names give an empty text.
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

std::optional<std::string> MissingForImport(const fs::path& dataFolder) {
  std::vector<std::string> missing;
  // Stops at the first missing level, so an absent folder is named once instead of with every file
  // in it. The texture is not asked for.
  if (!Exists(dataFolder, BallFolder())) {
    missing.push_back(Quoted(BallFolder()));
  } else if (!Exists(dataFolder, ModelFolder())) {
    missing.push_back(Quoted(ModelFolder()));
  } else {
    for (PerIdFile file : kPerIdFiles) {
      if (file != PerIdFile::Texture && !Exists(dataFolder, ModelSourcePath(file)))
        missing.push_back(Quoted(ModelSourcePath(file)));
    }
  }
  if (!Exists(dataFolder, TemplateArchive()))
    missing.push_back(Quoted(TemplateArchive()));
  for (const std::string& tool : {ProgramName(ImportujCommand()), ArchiveToolName()}) {
    if (!FindProgram(dataFolder, tool))
      missing.push_back(Quoted(PathFromUtf8(tool)));
  }
  if (missing.empty())
    return std::nullopt;
  return "This folder is not a game data folder ready for import: " + Listed(missing) +
         (missing.size() == 1 ? " is" : " are") + " missing.";
}

}  // namespace kestrova::window
