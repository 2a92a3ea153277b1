#pragma once

// Reduces a picture to a few colours, for the palettised images of the icon file.

#include <QImage>
#include <QRgb>
#include <vector>

namespace kestrova::artwork {

/// A picture as palette indices, one byte a pixel, rows top to bottom.
struct Palettised {
  std::vector<QRgb> palette;  // opaque colours, at most the number asked for
  std::vector<unsigned char> indices;
  std::vector<bool> opaque;  // whether each pixel is drawn (alpha of at least one half)
};

/// `image` reduced to at most `colours` colours by median cut over its drawn pixels, each pixel
/// then taking the nearest colour of the palette. Pixels less than half opaque are left out
/// (index 0, not opaque).
Palettised Quantise(const QImage& image, int colours);

}  // namespace kestrova::artwork
