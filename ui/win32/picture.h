#pragma once

// The picture control (the VCL's TImage): a child window that draws one bitmap from its top-left
// corner, either at its own size (times the layout's scale) or stretched to fit its box with its
// proportions kept. It takes no keyboard focus. Where it draws no picture, a backdrop picture
// beneath it shows through, as a picture with no background of its own does over another.

#include <windows.h>

#include "bitmap.h"

namespace kestrova::win32 {

/// The window class of picture controls; RegisterPictureClass() registers it once.
inline constexpr wchar_t kPictureClass[] = L"KestrovaPicture";
void RegisterPictureClass();

enum class PictureScaling {
  None,          // at its own size times the scale; what lies outside the box is cut off
  Proportional,  // stretched up or down to fit the box, aspect ratio kept
};

/// How `picture` draws: the scaling, and for PictureScaling::None the scale in percent (the
/// layout's DPI over 96).
void SetPictureScaling(HWND picture, PictureScaling scaling, int scalePercent = 100);

/// Shows `bitmap` in `picture` (which keeps it); a null bitmap shows nothing.
void SetPicture(HWND picture, Bitmap bitmap);

/// The bitmap that `picture` shows, or null.
HBITMAP PictureBitmap(HWND picture);

/// Where the bitmap lands in `picture`'s client area; empty when it shows none.
RECT PictureRect(HWND picture);

/// Draws the part of picture `backdrop` that lies beneath `picture` where `picture` has nothing
/// to draw (both children of one window).
void SetPictureBackdrop(HWND picture, HWND backdrop);

}  // namespace kestrova::win32
