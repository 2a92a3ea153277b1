#pragma once

// What the window checks of the data folder by itself: whether it holds what an import needs.

#include <filesystem>
#include <string>
#include <vector>

#include "ball_id.h"

namespace kestrova::window {

/// What an import into `id` needs and `dataFolder` lacks (DataFolder::LackingForImport: the ID-5
/// model files, the template, the two outside tools, the ID's script), each once and relative to
/// the folder, in that order; empty when all of it is there. A file whose folder is missing is
/// named by that folder ('Qubrin' for the model files when there is no ball folder).
/// NotReadyForImportSentence says it.
std::vector<std::filesystem::path> MissingForImport(const std::filesystem::path& dataFolder,
                                                    BallId id);

/// The name of the archive tool as its command line gives it ("fifaFS.exe").
std::string ArchiveToolName();

}  // namespace kestrova::window
