#pragma once

// Whether a ball bitmap fits the template, checked before an import touches anything: the FSH
// tool rebuilds the template's first picture only from a bitmap of that picture's width and
// height and of a colour depth that it takes for the picture's format. Not part of the engine's
// interface.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fsh_picture.h"
#include "install_files.h"
#include "outcome.h"

namespace kestrova::install_detail {

/// The template's first picture, as its record header gives it.
struct TemplatePicture {
  std::uint8_t code = 0;  // the record's format code: 0x7D, 0x7F, 0x7B, 0x60…
  int width = 0;
  int height = 0;
};

/// The colour depth, in bits a pixel, of the bitmap from which the FSH tool rebuilds a picture of
/// format `code`: 24 for the 32-, 24- and 16-bit formats and for DXT1 and DXT3, which it encodes
/// itself; 8 for the indexed 0x7B. Nothing for DXT5 (0x62) and any other format, which the FSH
/// tool may or may not know: its own words will say.
std::optional<int> BallDepthFor(std::uint8_t code);

/// What the template archive held in `bytes` (compressed as a whole with RefPack or not) shows
/// of its first picture: the picture, or why it cannot be listed.
struct TemplateLook {
  std::optional<TemplatePicture> picture;
  std::optional<FshProblem> problem;
};
TemplateLook LookAtTemplate(std::string bytes);

/// A failure, with the sentence that says why, when the ball bitmap `bitmap` does not fit the
/// first picture of the template `archive`: it is not a Windows bitmap, or has another width,
/// height or colour depth than the FSH tool takes for that picture; or either file cannot be
/// read. Nothing is refused when the template's first picture cannot be told or its format has
/// no known depth.
Outcome CheckBallFitsTemplate(const DataFolder& game, const std::filesystem::path& bitmap,
                              const std::filesystem::path& archive);

}  // namespace kestrova::install_detail
