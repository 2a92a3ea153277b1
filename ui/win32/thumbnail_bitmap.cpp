#include "thumbnail_bitmap.h"

#include <cstdint>
#include <cstring>

namespace kestrova::win32 {

namespace {

constexpr int kSide = window::kThumbnailSide;

// A top-down 32-bit bitmap of kSide x kSide and its pixels (B G R x).
HBITMAP Canvas(std::uint8_t** bits) {
  void* pixels = nullptr;
  const HBITMAP bitmap = TopDownBitmap(kSide, kSide, &pixels);
  *bits = static_cast<std::uint8_t*>(pixels);
  return bitmap;
}

}  // namespace

Bitmap ThumbnailBitmap(const window::Thumbnail& thumbnail) {
  std::uint8_t* bits = nullptr;
  Bitmap bitmap(Canvas(&bits));
  if (!bitmap)
    return bitmap;
  std::memset(bits, 0xff, std::size_t{kSide} * kSide * 4);
  const int left = (kSide - thumbnail.width) / 2;
  const int top = (kSide - thumbnail.height) / 2;
  for (int y = 0; y < thumbnail.height && top + y < kSide; ++y) {
    for (int x = 0; x < thumbnail.width && left + x < kSide; ++x) {
      const std::uint8_t* from =
          thumbnail.rgba.data() + (std::size_t(y) * thumbnail.width + std::size_t(x)) * 4;
      std::uint8_t* to = bits + (std::size_t(top + y) * kSide + std::size_t(left + x)) * 4;
      const unsigned alpha = from[3];
      for (int c = 0; c < 3; ++c)
        to[2 - c] = static_cast<std::uint8_t>((from[c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  }
  GdiFlush();
  return bitmap;
}

Bitmap PlaceholderBitmap(HFONT font, const wchar_t* caption) {
  std::uint8_t* bits = nullptr;
  Bitmap bitmap(Canvas(&bits));
  if (!bitmap)
    return bitmap;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap.handle());
  RECT box{0, 0, kSide, kSide};
  const HBRUSH fill = CreateSolidBrush(RGB(238, 238, 238));
  FillRect(dc, &box, fill);
  DeleteObject(fill);
  if (caption && *caption) {
    // A cross over the square, and the caption on a band across its middle.
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, kSide, kSide);
    MoveToEx(dc, kSide - 1, 0, nullptr);
    LineTo(dc, -1, kSide);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    RECT band{0, kSide / 2 - 8, kSide, kSide / 2 + 8};
    FillRect(dc, &band, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(128, 40, 40));
    DrawTextW(dc, caption, -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
  }
  GdiFlush();
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace kestrova::win32
