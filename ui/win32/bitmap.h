#pragma once

// Pictures as the windows hold them: a GDI bitmap that deletes itself, loaded from a BMP file
// through the system, or from the program's resources (the PNG background, the JPEG logo),
// decoded by stb_image.

#include <windows.h>

#include <filesystem>
#include <string>

namespace kestrova::win32 {

class Bitmap {
 public:
  Bitmap() = default;
  /// Takes `handle` over (may be null).
  explicit Bitmap(HBITMAP handle);
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  HBITMAP handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  /// Its width and height in pixels; 0 x 0 for none.
  SIZE size() const;

 private:
  HBITMAP handle_ = nullptr;
};

/// The width and height in pixels of `bitmap`; 0 x 0 for none.
SIZE BitmapSize(HBITMAP bitmap);

/// A new top-down 32-bit bitmap of `width` x `height` (B G R x per pixel, rows without padding),
/// compatible with `dc` (the screen when null), and `*bits`, its pixels; null when it cannot be
/// made.
HBITMAP TopDownBitmap(int width, int height, void** bits, HDC dc = nullptr);

/// A picture file loaded for the preview, or the sentence that tells the user why there is none.
struct LoadedBitmap {
  Bitmap bitmap;      // null when loading failed
  std::string error;  // empty on success; no full stop at its end
};

/// Loads the Windows bitmap `file` through the system (LoadImage). A file that cannot be opened
/// gives 'Cannot open file "<shownAs>". <the system's reason>', a folder the same with "It is a
/// folder"; a file that is no bitmap gives "Bitmap image is not valid".
LoadedBitmap LoadBitmapFile(const std::filesystem::path& file,
                            const std::filesystem::path& shownAs);

/// The picture (PNG or JPEG) stored in the program's
/// resources under `id` as RCDATA; null when it is missing or cannot be decoded.
Bitmap LoadResourcePicture(int id);

/// The bytes stored in the program's resources under `id` as RCDATA; empty when missing.
std::string ResourceBytes(int id);

}  // namespace kestrova::win32
