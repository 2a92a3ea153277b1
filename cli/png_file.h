#pragma once

// Writes an RGBA picture as a PNG file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::cli {

/// Writes `width` × `height` pixels of 8-bit R G B A, rows top-down, as the PNG `file`, alpha
/// kept, replacing what is there. Returns what went wrong as a clause that follows the file's
/// name ("could not be written: No space left on device"), empty when written.
std::string WritePng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height,
                     const std::vector<std::uint8_t>& rgba);

}  // namespace kestrova::cli
