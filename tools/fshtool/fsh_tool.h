#pragma once

// What the FSH stand-in does with its one argument.

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova::fshtool {

/// Unpacks the FSH archive 'X.fsh', whose content is `data`, into the folder 'X' beside it: one
/// 32-bit bitmap per entry ("0000.bmp", "0001.bmp"… in the archive's order), then "index.fsh".
/// Nothing is written when the archive cannot be read. False with one sentence in *error.
bool Unpack(const std::filesystem::path& archive, std::string_view data, std::string* error);

/// Rebuilds 'X.fsh' beside the folder 'X' that holds `index` (whose content is `data`) from the
/// index and its bitmaps (24-bit bitmaps become 32-bit entries with full alpha). Nothing is
/// written when the index or a bitmap cannot be read. False with one sentence in *error;
/// *written gets the archive's path.
bool Repack(const std::filesystem::path& index, std::string_view data,
            std::filesystem::path* written, std::string* error);

/// The folder that Unpack writes for `archive`: the archive's path less its extension.
std::filesystem::path UnpackFolderFor(const std::filesystem::path& archive);

}  // namespace kestrova::fshtool
