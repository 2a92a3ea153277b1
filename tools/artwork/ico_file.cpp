/*
 * Packs square pictures into the bytes of a Windows icon. EncodeIco encodes all the pictures
 * before it writes anything, because the directory in front of the bitmaps needs their sizes.
 * EncodeBitmap joins a header, a palette below 32 bits, the colour rows and the mask rows.
 * ColourRows relies on Quantise and MaskRows on its own test, and both split at alpha 128, so they
 * agree on which pixels are drawn.
 */
#include "ico_file.h"

#include <cstdint>

#include "palette.h"

namespace kestrova::artwork {
namespace {

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12.
void Put16(QByteArray& out, std::uint16_t value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>(value >> 8));
}

void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xffff));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Rounds up to whole 32-bit units: 48 one-bit pixels give (48 + 31) / 32 * 4 = 8 bytes, not 6.
int RowBytes(int width, int bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// The colour rows, bottom row first, each padded to four bytes.
QByteArray ColourRows(const QImage& image, int bitsPerPixel, const Palettised& reduced) {
  const int w = image.width(), h = image.height();
  QByteArray rows;
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(RowBytes(w, bitsPerPixel), '\0');
    for (int x = 0; x < w; ++x) {
      // Quantise numbers pixels from the top row down, so the index uses y itself although the
      // rows are written from the bottom.
      const size_t at = static_cast<size_t>(y * w + x);
      if (bitsPerPixel == 32) {
        const QRgb pixel = image.pixel(x, y);
        row[4 * x] = static_cast<char>(qBlue(pixel));
        row[4 * x + 1] = static_cast<char>(qGreen(pixel));
        row[4 * x + 2] = static_cast<char>(qRed(pixel));
        row[4 * x + 3] = static_cast<char>(qAlpha(pixel));
        continue;
      }
      // Index 0 is the black of the transparent pixels; the picture's colours follow it.
      const int index = reduced.opaque[at] ? reduced.indices[at] + 1 : 0;
      if (bitsPerPixel == 8) {
        row[x] = static_cast<char>(index);
      } else {
        // Two pixels share a byte, the left one in the high half: indices 3 and 5 give 0x35.
        row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? index : index << 4));
      }
    }
    rows += row;
  }
  return rows;
}

// The transparency mask: one bit a pixel, set where the picture is not drawn.
QByteArray MaskRows(const QImage& image) {
  const int w = image.width(), h = image.height();
  QByteArray rows;
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(RowBytes(w, 1), '\0');
    for (int x = 0; x < w; ++x) {
      if (qAlpha(image.pixel(x, y)) < 128) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    rows += row;
  }
  return rows;
}

QByteArray EncodeBitmap(const QImage& source, int bitsPerPixel) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  Palettised reduced;
  if (bitsPerPixel != 32) {
    // One entry is held back for the black at index 0, so 4 bits leave 15 colours and the shifted
    // indices still end at 15.
    reduced = Quantise(image, (1 << bitsPerPixel) - 1);
  }
  const QByteArray colours = ColourRows(image, bitsPerPixel, reduced);
  const QByteArray mask = MaskRows(image);

  QByteArray out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width()));
  Put32(out, static_cast<std::uint32_t>(image.height() * 2));
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(bitsPerPixel));
  Put32(out, 0);  // uncompressed
  Put32(out, static_cast<std::uint32_t>(colours.size() + mask.size()));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);  // a palette, when there is one, has all 2^bits entries
  Put32(out, 0);
  if (bitsPerPixel != 32) {
    for (int i = 0; i < (1 << bitsPerPixel); ++i) {
      // Undoes the shift made in ColourRows. Entries past the end of the reduced palette become
      // black, which keeps the table at its full length.
      const int at = i - 1;
      const QRgb colour = i > 0 && at < static_cast<int>(reduced.palette.size())
                              ? reduced.palette[static_cast<size_t>(at)]
                              : qRgb(0, 0, 0);
      out.append(static_cast<char>(qBlue(colour)));
      out.append(static_cast<char>(qGreen(colour)));
      out.append(static_cast<char>(qRed(colour)));
      out.append('\0');
    }
  }
  return out + colours + mask;
}

}  // namespace

QByteArray EncodeIco(const std::vector<IcoImage>& images) {
  std::vector<QByteArray> bitmaps;
  for (const IcoImage& entry : images) {
    const QImage& image = entry.image;
    const int bits = entry.bitsPerPixel;
    // A single unsuitable picture rejects the whole set. The side must fit the directory's
    // one-byte fields.
    if (image.isNull() || image.width() != image.height() || image.width() > 255 ||
        (bits != 4 && bits != 8 && bits != 32)) {
      return {};
    }
    bitmaps.push_back(EncodeBitmap(image, bits));
  }

  QByteArray out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<std::uint16_t>(images.size()));
  // The first bitmap follows the 6-byte header and one 16-byte entry per picture: nine pictures
  // start at 6 + 144 = 150.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].image.width();
    const int bits = images[i].bitsPerPixel;
    out.append(static_cast<char>(size));
    out.append(static_cast<char>(size));
    // The number of colours, where 0 stands for 256 or more since the field is one byte.
    out.append(static_cast<char>(bits == 4 ? 16 : 0));
    out.append('\0');
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(bits));
    Put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const QByteArray& bitmap : bitmaps) {
    out += bitmap;
  }
  return out;
}

}  // namespace kestrova::artwork
