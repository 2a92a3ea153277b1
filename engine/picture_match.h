#pragma once

// Tells whether an FSH archive's picture is a ball's picture, as a rebuild with it stores it.
// Not part of the engine's interface.

#include <cstddef>

#include "ball_picture.h"
#include "fsh_picture.h"

namespace kestrova {

/// True when `entry`, decoded to `picture`, shows `ball`: the same size, and each pixel's red,
/// green and blue within what the entry's format loses (nothing for the 24- and 32-bit formats,
/// a step for the 16-bit ones); for DXT and 8-bit palette pictures, whose loss no single pixel
/// bounds, the mean difference over the picture within a few steps. Alpha is not compared: the
/// ball has none, the entry takes it from elsewhere.
bool ShowsBall(const FshEntry& entry, const FshPicture& picture, const BallPicture& ball);

}  // namespace kestrova
