#pragma once

// What the window checks of the data folder by itself: whether it holds what an import needs, and
// whether the archive tool opens a console window of its own.

#include <filesystem>
#include <optional>
#include <string>

namespace kestrova::window {

/// One sentence naming what an import needs and `dataFolder` lacks (the ball folder, the
/// template, the ID-5 model files, the two outside tools), or nothing when all of it is there.
/// Names are found without regard to case; the tools also on PATH, as the runner finds them.
std::optional<std::string> MissingForImport(const std::filesystem::path& dataFolder);

/// True when the archive tool of `dataFolder` runs in a console window of its own, as the
/// completion messages assume: always on Windows; elsewhere only a Windows program run through
/// Wine does, a native one runs in the background.
bool ArchiveToolOpensConsole(const std::filesystem::path& dataFolder);

/// The name of the archive tool as its command line gives it ("fifaFS.exe").
std::string ArchiveToolName();

}  // namespace kestrova::window
