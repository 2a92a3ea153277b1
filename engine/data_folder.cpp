/*
 * Answers questions about one data folder: where a relative path lies in it, how to show a path,
 * whether the folder is usable, and what an import or a restore lacks. Files are looked up through
 * At, while tools go through FindProgram. The two Lacking methods gather every gap into a list
 * instead of stopping at the first, and the import's list ends with the restore's.
 */
#include "data_folder.h"

#include <system_error>

#include "layout.h"
#include "regular_file.h"
#include "runner.h"
#include "sentences.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

// An empty path becomes ".", so that status checks and relative paths have a real folder to work
// on.
DataFolder::DataFolder(const fs::path& folder) : folder_(folder.empty() ? fs::path(".") : folder) {}

fs::path DataFolder::At(const fs::path& relative) const {
  return ResolvePath(folder_, relative);
}

std::string DataFolder::Shown(const fs::path& path) const {
  // A path outside the folder (or the folder itself) is shown as the engine reached it.
  const fs::path relative = path.lexically_relative(folder_);
  // An empty result means no relative path exists, "." is the folder itself, and a leading ".."
  // lies outside. With folder /d, /d/a/b is shown as a/b, but /e in full.
  const bool inside = !relative.empty() && relative != "." && *relative.begin() != "..";
  return Quoted(inside ? relative : path);
}

std::optional<FolderProblem> DataFolder::Problem() const {
  std::error_code error;
  const fs::file_status status = fs::status(folder_, error);
  if (fs::is_directory(status))
    return std::nullopt;
  if (status.type() == fs::file_type::not_found)
    return FolderProblem{FolderProblem::What::Missing, folder_};
  // These types mean the status could not be determined, so only here does the system's error go
  // along.
  if (status.type() == fs::file_type::none || status.type() == fs::file_type::unknown)
    return FolderProblem{FolderProblem::What::Unreachable, folder_, error};
  return FolderProblem{FolderProblem::What::NotAFolder, folder_};
}

// One known entry is enough, so a partly filled folder counts too.
bool DataFolder::HoldsGameData() const {
  // The tools by their names alone: FindProgram would also look on PATH.
  for (const fs::path& known :
       {BallFolder(), TemplateArchive(), ModelFolder(), PathFromUtf8(ImportujCommand().program),
        PathFromUtf8(Importuj3Command(kDefaultBallId).program)}) {
    std::error_code error;
    if (fs::exists(At(known), error))
      return true;
  }
  return false;
}

void DataFolder::AddLackingFile(std::vector<ImportLack>* lacking, ImportLack::What what,
                                const fs::path& relative) const {
  const fs::path path = At(relative);
  if (const std::optional<NotAFile> notAFile = WhatIsAt(path))
    lacking->push_back({what, relative, path, notAFile});
}

void DataFolder::AddLackingTool(std::vector<ImportLack>* lacking, ImportLack::What what,
                                const std::string& program) const {
  // A tool found on PATH is not lacking. The bare name serves as both paths, since there is no
  // single place where it should have been.
  if (!FindProgram(folder_, program))
    lacking->push_back({what, PathFromUtf8(program), PathFromUtf8(program), {}});
}

std::vector<ImportLack> DataFolder::LackingForImport(BallId id) const {
  std::vector<ImportLack> lacking;
  for (const PerIdFile model : kPerIdFiles) {
    // A missing texture is not reported as a lack.
    if (model != PerIdFile::Texture)
      AddLackingFile(&lacking, ImportLack::What::ModelFile, ModelSourcePath(model));
  }
  AddLackingFile(&lacking, ImportLack::What::TemplateArchive, TemplateArchive());
  AddLackingTool(&lacking, ImportLack::What::FshTool, ImportujCommand().program);
  // Taking the restore's list whole keeps its needs in one place: a need added there shows up for
  // the import as well.
  for (ImportLack& lack : LackingForRestore(id))
    lacking.push_back(std::move(lack));
  return lacking;
}

std::vector<ImportLack> DataFolder::LackingForRestore(BallId id) const {
  std::vector<ImportLack> lacking;
  AddLackingTool(&lacking, ImportLack::What::ArchiveTool, Importuj3Command(id).program);
  AddLackingFile(&lacking, ImportLack::What::Script, PathFromUtf8(ScriptName(id)));
  return lacking;
}

}  // namespace kestrova
