#pragma once

// The ball textures that the user can import, and the picture that previews each.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

inline constexpr std::string_view kBallPattern = "*.bmp";
inline constexpr std::string_view kBallFolderText = ".\\Qubrin\\";

/// The ball names of the folder `folderText` (written the Windows way, relative to `dataFolder`,
/// found without regard to case): each entry's name lower-cased (A-Z only), kept when it fits the
/// lower-cased `pattern` and holds no control character (a line break would make two items),
/// less its last four characters; sorted ascending without regard to case,
/// duplicates kept. Empty when the folder cannot be listed.
std::vector<std::string> ListBallNames(const std::filesystem::path& dataFolder,
                                       std::string_view pattern = kBallPattern,
                                       std::string_view folderText = kBallFolderText);

/// The picture to preview `ballName` with: its screenshot in the screens folder if that file
/// exists (found without regard to case), else the placeholder there, whether or not it exists.
std::filesystem::path PreviewFileFor(const std::filesystem::path& dataFolder,
                                     std::string_view ballName);

}  // namespace kestrova
