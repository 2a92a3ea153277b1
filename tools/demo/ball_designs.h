#pragma once

// The look of each demo ball: a colour for every point of the ball's surface.

#include <cstddef>

#include "canvas.h"

namespace kestrova::demo {

/// The colour of the pack's ball number `index` (0-based, in the pack's order) at the unit
/// point `p`.
Rgb PackBallSurface(size_t index, Vec3 p);

/// The game's own ball of an ID in the demo: a plain classic ball in a colour of its own.
Rgb PlainBallSurface(int id, Vec3 p);

/// The template's default ball: white hexagons and black pentagons.
Rgb DefaultBallSurface(Vec3 p);

}  // namespace kestrova::demo
