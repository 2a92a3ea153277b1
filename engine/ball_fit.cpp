/*
 * Compares a ball bitmap with the first picture in a template archive. The archive's bytes are
 * listed, the first picture's format code is turned into the bit depth expected of the bitmap, and
 * only then is the bitmap opened. Its headers must pass CheckBitmap before its sizes are read
 * here. A template without a listed picture, or with a format of no known depth, ends the check in
 * success with the bitmap unread.
 */
#include "ball_fit.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bitmap_check.h"
#include "files.h"
#include "fsh_picture.h"
#include "sentences.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLargestTemplate = 64u << 20;

// Through unsigned char, since a plain char may be signed: 0xFF would turn into -1 and set the
// higher bits of the joined number.
unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at) | Byte(bytes, at + 1) << 8 | Byte(bytes, at + 2) << 16 |
         static_cast<std::uint32_t>(Byte(bytes, at + 3)) << 24;
}

int Little16(std::string_view bytes, std::size_t at) {
  return static_cast<int>(Byte(bytes, at) | Byte(bytes, at + 1) << 8);
}

// The first bytes of `file`, as many as it has up to `count`.
std::string Head(const fs::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  // The length tells callers how much was read: a file of 10 bytes gives 10, one that did not open
  // gives 0.
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

}  // namespace

std::optional<int> BallDepthFor(std::uint8_t code) {
  switch (code) {
    case 0x7D:  // 32-bit
    case 0x7F:  // 24-bit
    case 0x78:  // 16-bit 565
    case 0x7E:  // 16-bit 1555
    case 0x6D:  // 16-bit 4444
    case 0x60:  // DXT1
    case 0x61:  // DXT3
      return 24;
    case 0x7B:  // 8-bit indexed
      return 8;
    default:
      return std::nullopt;
  }
}

TemplateLook LookAtTemplate(std::string bytes) {
  const FshListing listing = ListFshEntries(std::move(bytes));
  if (listing.problem)
    return {std::nullopt, listing.problem};
  const std::optional<std::size_t> first = FirstFshPicture(listing);
  // An archive without a picture gives neither picture nor problem.
  if (!first)
    return {};
  const FshEntry& entry = listing.entries[*first];
  return {
      TemplatePicture{entry.code, static_cast<int>(entry.width), static_cast<int>(entry.height)},
      {}};
}

Outcome CheckBallFitsTemplate(const DataFolder& game, const fs::path& bitmap,
                              const fs::path& archive) {
  const std::optional<std::string> bytes = ReadSmallFile(archive, kLargestTemplate);
  if (!bytes)
    return UnreadableFileFailure(game, ImportFile::TemplateArchive, archive);
  // What the reader cannot list the FSH tool may still read: its own words will say.
  const std::optional<TemplatePicture> picture = LookAtTemplate(*bytes).picture;
  if (!picture)
    return Outcome::Success();
  const std::optional<int> depth = BallDepthFor(picture->code);
  if (!depth)
    return Outcome::Success();
  const BitmapCheck checked = CheckBitmap(bitmap);
  if (!checked.whole)
    return UntakableBallFailure(game, bitmap, checked.problem);
  const std::string head = Head(bitmap, 30);
  // A whole bitmap has at least 30 bytes: 14 + 12 of headers and one row of 4, or 14 + 16 of
  // headers. Fewer here mean that this second read failed or the file has changed since the check.
  if (head.size() < 30)
    return UnreadableFileFailure(game, ImportFile::BallBitmap, bitmap);
  // A 12-byte OS/2 header holds 16-bit sizes; the bit count then lies at byte 24.
  const bool os2 = Little32(head, 14) == 12;
  const int width = os2 ? Little16(head, 18) : static_cast<int>(Little32(head, 18));
  // A negative height marks rows that run top-down, so only its magnitude is compared. It is
  // negated in 64 bits, where even the lowest 32-bit value has a positive counterpart.
  const std::int64_t rawHeight =
      os2 ? Little16(head, 20) : static_cast<std::int32_t>(Little32(head, 22));
  const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  const int bits = Little16(head, os2 ? 24 : 28);
  if (width != picture->width || height != picture->height)
    return BallSizeFailure(game, bitmap, {width, static_cast<int>(height)},
                           {picture->width, picture->height});
  if (bits != *depth)
    return BallDepthFailure(game, bitmap, bits, *depth);
  return Outcome::Success();
}

}  // namespace kestrova::install_detail
