#pragma once

// The bitmaps of the window of all IDs' thumbnails, made on the window's thread from what the
// decoding thread gave: the thumbnail centred in its square over white (its alpha blended), or a
// placeholder.

#include <windows.h>

#include "ball_ids.h"
#include "bitmap.h"

namespace kestrova::win32 {

/// `thumbnail` (which has pixels) centred in a window::kThumbnailSide square over white.
Bitmap ThumbnailBitmap(const window::Thumbnail& thumbnail);

/// The square shown while the thumbnail is decoded (`caption` empty) or where the texture
/// cannot be decoded (`caption` says so), in `font`.
Bitmap PlaceholderBitmap(HFONT font, const wchar_t* caption);

}  // namespace kestrova::win32
