#pragma once

// The demo's pictures: ball textures, screenshots of balls on the pitch, the "no ball"
// placeholder and the template's shading map.

#include <functional>

#include "canvas.h"
#include "image.h"

namespace kestrova::demo {

using SurfaceFunction = std::function<Rgb(Vec3)>;

/// The equirectangular texture (`size` x `size`, alpha 255) of the ball whose surface colour
/// `surface` gives, smoothed over four samples a pixel.
formats::Image PaintTexture(const SurfaceFunction& surface, int size);

/// A `size` x `size` picture of the ball wearing `texture`, lit, lying on the pitch.
formats::Image PaintScreenshot(const formats::Image& texture, int size);

/// The placeholder shown for a ball without a screenshot: a grey "no ball" picture.
formats::Image PaintNoBall(int size);

/// A soft round shading map (grey with falling alpha), the template's second entry.
formats::Image PaintShadingMap(int size);

}  // namespace kestrova::demo
