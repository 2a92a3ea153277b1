#pragma once

// Uncompressed 24- and 32-bit Windows bitmaps (BITMAPINFOHEADER or a later header of the same
// family). Anything else is refused, never guessed at.

#include <string>
#include <string_view>

#include "image.h"

namespace kestrova::formats {

/// Decodes the bitmap file held in `data`. Rows may run bottom-up or top-down and are padded to
/// four bytes. A 24-bit bitmap gets alpha 255; a 32-bit one keeps its fourth byte as alpha.
/// Returns false with one sentence naming `displayName` in *error when `data` is not an
/// uncompressed 24- or 32-bit bitmap or is damaged. *bitsPerPixel (may be null) gets 24 or 32.
bool DecodeBmp(std::string_view data, std::string_view displayName, Image* image, int* bitsPerPixel,
               std::string* error);

/// The bitmap file of `image` with 24 (alpha dropped) or 32 bits a pixel, rows bottom-up.
std::string EncodeBmp(const Image& image, int bitsPerPixel);

/// The alpha channel of `image` as an uncompressed 8-bit bitmap with a grey palette (index i is
/// grey level i), rows bottom-up.
std::string EncodeAlphaBmp(const Image& image);

/// Decodes an uncompressed 8-bit bitmap held in `data` into `image`'s alpha channel: each pixel's
/// alpha is the red component of its palette colour (a grey palette gives the index itself); the
/// colour components are left as they are. `image` must already have the bitmap's size.
/// Returns false with one sentence naming `displayName` in *error when `data` is not such a
/// bitmap, is damaged, or has another width or height than `image`. *bitsPerPixel (may be null)
/// gets the bitmap's bit count even when it is not 8.
bool DecodeAlphaBmp(std::string_view data, std::string_view displayName, Image* image,
                    int* bitsPerPixel, std::string* error);

}  // namespace kestrova::formats
