#pragma once

// Pictures that an addition to the ball folder refuses, and one that it takes, written into a
// folder of the user's own: kestrova-cli's add test and the engine's wording table refuse the
// same files.

#include <filesystem>
#include <optional>
#include <string>

#include "outcome.h"

namespace kestrova::testing {

/// The good bitmap among them, 'good.bmp': a whole 4 x 4 bitmap of 24 bits a pixel.
std::string GoodPicture();

/// Writes into `folder` 'good.bmp' and, damaged or no bitmap: 'png.bmp' and 'jpeg.bmp' (the first
/// bytes of a PNG and a JPEG), 'text.bmp', 'empty.bmp', 'cut header.bmp', 'cut pixels.bmp' (its
/// last byte gone), 'lying size.bmp' (a size of 70000), 'cut without size.bmp' (cut, and a size of
/// 0), 'strange header.bmp' (an info header of 99 bytes), 'no width.bmp', 'pixels in header.bmp'
/// (its pixels at byte 20), and 'my.ball.bmp' (good, a name that the ball list cannot show).
void WriteRefusedPictures(const std::filesystem::path& folder);

/// AddBall into `data` of the picture `bitmap` of the folder `pictures`, with `name` and the
/// screenshot `screenshot` of `pictures` when they are given.
Outcome AddFromPictures(const std::filesystem::path& data, const std::filesystem::path& pictures,
                        const std::string& bitmap, const std::optional<std::string>& name,
                        const std::optional<std::string>& screenshot);

}  // namespace kestrova::testing
