#pragma once

// Writes Windows icon (.ico) files.

#include <QByteArray>
#include <QImage>
#include <vector>

namespace kestrova::artwork {

/// One picture of an icon file and the colour depth to store it in.
struct IcoImage {
  QImage image;           // square, at most 255 pixels a side; its alpha gives the mask
  int bitsPerPixel = 32;  // 4 (16 colours), 8 (256 colours) or 32 (with alpha)
};

/// The bytes of an .ico file holding `images` in that order, each as a bitmap (a
/// BITMAPINFOHEADER of twice the height, the colour rows, then the 1-bit transparency mask).
/// Palettised images get a palette quantised from the picture whose first colour is black, the
/// colour under the mask's transparent pixels. Empty if an image cannot be stored.
QByteArray EncodeIco(const std::vector<IcoImage>& images);

}  // namespace kestrova::artwork
