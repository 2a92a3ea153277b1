#pragma once

// The demo data folder: a complete game data folder with the ball pack, the game's own per-ID
// files and their backups, the template archive, the scripts and (optionally) the two stand-in
// tools, for trying the program and for tests.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kestrova::demo {

struct Ball {
  std::string_view name;  // the file name in the ball folder, less ".bmp"
  std::string_view maker;
};

/// The demo ball pack, in the order the credits list it (29 balls).
std::span<const Ball> BallPack();

struct DemoOptions {
  std::filesystem::path fshTool;      // copied in as "fshtoolVM.exe" (executable); empty: left out
  std::filesystem::path archiveTool;  // copied in as "fifaFS.exe"; empty: left out
  size_t ballCount = 29;              // the first N balls of the pack (tests use a few)
  bool screenshots = true;
};

/// The game archive that the demo's scripts write, in the data folder.
inline constexpr std::string_view kGameArchive = "balls.big";

/// Lays out a complete game data folder in `folder` (created if needed): the ball bitmaps of the
/// first options.ballCount balls and their screenshots, the placeholder picture, the ID-5
/// models, the game's own four files of every ID and their backups, the template "velmora.fsh",
/// the fifteen scripts and the tools that `options` names. Files that exist are overwritten.
/// False with one sentence in *error when something cannot be written or a tool cannot be
/// copied.
bool LayOutDemoFolder(const std::filesystem::path& folder, const DemoOptions& options,
                      std::string* error);

}  // namespace kestrova::demo
