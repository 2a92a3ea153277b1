#include "fsh_picture.h"

#include <squish.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "fsh_archive.h"
#include "refpack.h"

namespace kestrova {

namespace {

constexpr std::size_t kArchiveHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kRecordHeaderSize = 16;  // code, next offset, 6 16-bit words
constexpr std::size_t kChainedHeaderSize = 4;  // code, next offset
// A record's RefPack stream unpacks to at most the 3-byte size its header can give.
constexpr std::size_t kLargestUnpackedRecord = (std::size_t{1} << 24) - 1;

std::uint32_t At(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}
std::uint32_t Little16(std::string_view bytes, std::size_t at) {
  return At(bytes, at) | At(bytes, at + 1) << 8;
}
std::uint32_t Little24(std::string_view bytes, std::size_t at) {
  return Little16(bytes, at) | At(bytes, at + 2) << 16;
}
std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  return Little24(bytes, at) | At(bytes, at + 3) << 24;
}

using What = FshProblem::What;
using Problem = std::optional<FshProblem>;

// How many bytes one colour of a palette takes, 0 for a code that is no palette.
std::size_t PaletteColourSize(std::uint8_t code) {
  switch (code) {
    case fsh_code::kPalette666:
    case fsh_code::kPalette888:
      return 3;
    case fsh_code::kPalette8888:
      return 4;
    case fsh_code::kPalette1555:
    case fsh_code::kPalette565:
      return 2;
    default:
      return 0;
  }
}

// The bytes of a picture's top level, 0 for a code that is no picture.
std::uint64_t PictureSize(std::uint8_t code, std::uint64_t width, std::uint64_t height) {
  const std::uint64_t blocks = ((width + 3) / 4) * ((height + 3) / 4);
  switch (code) {
    case fsh_code::kArgb8888:
      return width * height * 4;
    case fsh_code::kRgb888:
      return width * height * 3;
    case fsh_code::kRgb565:
    case fsh_code::kArgb1555:
    case fsh_code::kArgb4444:
      return width * height * 2;
    case fsh_code::kIndexed8:
      return width * height;
    case fsh_code::kDxt1:
      return blocks * 8;
    case fsh_code::kDxt3:
    case fsh_code::kDxt5:
      return blocks * 16;
    default:
      return 0;
  }
}

// The data of a record after its 16-byte header; a packed one unpacked into *storage. Returns
// what is wrong with the record of `entry`, nothing when the data is there.
Problem RecordData(std::string_view content, const FshRecord& record, const std::string& entry,
                   std::string* storage, std::string_view* data) {
  *data = content.substr(record.offset + kRecordHeaderSize,
                         record.end - record.offset - kRecordHeaderSize);
  if ((record.code & kFshPacked) == 0)
    return {};
  if (std::string fault = UnpackRefPack(*data, kLargestUnpackedRecord, storage); !fault.empty())
    return FshProblem{.what = What::RecordPackDamaged, .entry = entry, .fault = std::move(fault)};
  *data = *storage;
  return {};
}

// Checks the first record of the entry at `offset` up to `end` and fills in *entry. Returns
// what is wrong, nothing when the entry can be read.
Problem ReadEntry(std::string_view content, std::size_t offset, std::size_t end, FshEntry* entry) {
  const std::string& named = entry->name;
  if (end - offset < kRecordHeaderSize)
    return FshProblem{.what = What::RecordHeaderCutShort,
                      .entry = named,
                      .has = end - offset,
                      .needs = kRecordHeaderSize};
  const std::uint8_t stored = static_cast<std::uint8_t>(At(content, offset));
  entry->code = stored & ~kFshPacked;
  entry->packed = (stored & kFshPacked) != 0;
  const bool palette = IsFshPalette(entry->code);
  if (!palette && PictureSize(entry->code, 1, 1) == 0)
    return FshProblem{.what = What::UnknownCode, .entry = named, .code = stored};
  entry->width = Little16(content, offset + 4);
  entry->height = Little16(content, offset + 6);
  entry->levels = 1 + (Little16(content, offset + 14) >> 12);

  // The chain of records: the first one, then those attached to it.
  std::uint32_t next = Little24(content, offset + 1);
  if (next != 0 && next < kRecordHeaderSize)
    return FshProblem{.what = What::FirstRecordTooSmall, .entry = named, .gives = next};
  if (next > end - offset)
    return FshProblem{
        .what = What::FirstRecordPastEnd, .entry = named, .gives = next, .has = end - offset};
  entry->first = {stored, offset, next == 0 ? end : offset + next};
  std::size_t at = entry->first.end;
  while (next != 0 && at < end) {
    if (end - at < kChainedHeaderSize)
      return FshProblem{.what = What::ChainedHeaderCutShort, .entry = named, .offset = at};
    next = Little24(content, at + 1);
    if (next != 0 && next < kChainedHeaderSize)
      return FshProblem{.what = What::RecordTooSmall, .entry = named, .offset = at, .gives = next};
    if (next > end - at)
      return FshProblem{.what = What::RecordPastEnd,
                        .entry = named,
                        .offset = at,
                        .gives = next,
                        .has = end - at};
    const std::size_t recordEnd = next == 0 ? end : at + next;
    entry->records.push_back({static_cast<std::uint8_t>(At(content, at)), at, recordEnd});
    at = recordEnd;
  }

  const std::size_t room = entry->first.end - offset - kRecordHeaderSize;
  if (palette) {
    if (entry->width == 0)
      return FshProblem{.what = What::PaletteEntryEmpty, .entry = named};
    if (entry->packed)
      return {};
    const std::uint64_t needs = std::uint64_t{entry->width} * PaletteColourSize(entry->code);
    if (needs > room)
      return FshProblem{
          .what = What::PaletteEntryCutShort, .entry = named, .has = room, .needs = needs};
    return {};
  }
  if (entry->width == 0 || entry->height == 0)
    return FshProblem{
        .what = What::NoPixels, .entry = named, .width = entry->width, .height = entry->height};
  const std::uint64_t needs = PictureSize(entry->code, entry->width, entry->height);
  if (entry->packed) {
    const std::string_view data = content.substr(offset + kRecordHeaderSize, room);
    if (!IsRefPack(data) || data.size() < 5)
      return FshProblem{.what = What::NotRefPack, .entry = named};
    return {};
  }
  if (needs > room)
    return FshProblem{.what = What::PictureCutShort,
                      .entry = named,
                      .has = room,
                      .needs = needs,
                      .width = entry->width,
                      .height = entry->height};
  return {};
}

FshListing Refused(FshListing listing, FshProblem problem) {
  listing.problem = std::move(problem);
  listing.entries.clear();
  listing.content.clear();
  return listing;
}

FshListing List(std::string bytes) {
  FshListing listing;
  const FshArchiveCheck check = CheckFshArchiveContent(std::move(bytes), &listing.content);
  listing.compressed = check.compressed;
  if (!check.whole)
    return Refused(std::move(listing), *check.problem);
  const std::string_view content = listing.content;
  const std::size_t count = check.entries;
  if (count > (content.size() - kArchiveHeaderSize) / kDirectoryEntrySize)
    return Refused(std::move(listing),
                   {.what = What::DirectoryTooLarge, .gives = count, .has = content.size()});
  const std::size_t directoryEnd = kArchiveHeaderSize + count * kDirectoryEntrySize;
  std::vector<std::size_t> offsets(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kArchiveHeaderSize + i * kDirectoryEntrySize;
    offsets[i] = Little32(content, at + 4);
    if (offsets[i] < directoryEnd || offsets[i] >= content.size())
      return Refused(std::move(listing), {.what = What::EntryOutside,
                                          .entry = std::string(content.substr(at, 4)),
                                          .offset = offsets[i],
                                          .has = content.size(),
                                          .needs = directoryEnd});
  }
  // An entry ends where the next one in the file begins.
  std::vector<std::size_t> starts = offsets;
  std::sort(starts.begin(), starts.end());
  listing.entries.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    FshEntry& entry = listing.entries[i];
    entry.name = content.substr(kArchiveHeaderSize + i * kDirectoryEntrySize, 4);
    const auto after = std::upper_bound(starts.begin(), starts.end(), offsets[i]);
    const std::size_t end = after == starts.end() ? content.size() : *after;
    if (Problem fault = ReadEntry(content, offsets[i], end, &entry))
      return Refused(std::move(listing), std::move(*fault));
  }
  return listing;
}

using Rgba = std::array<std::uint8_t, 4>;

std::uint8_t Expand5(std::uint32_t v) {
  return static_cast<std::uint8_t>(v << 3 | v >> 2);
}
std::uint8_t Expand6(std::uint32_t v) {
  return static_cast<std::uint8_t>(v << 2 | v >> 4);
}
std::uint8_t Expand4(std::uint32_t v) {
  return static_cast<std::uint8_t>(v << 4 | v);
}

Rgba From565(std::uint32_t v) {
  return {Expand5(v >> 11 & 0x1F), Expand6(v >> 5 & 0x3F), Expand5(v & 0x1F), 255};
}
Rgba From1555(std::uint32_t v) {
  return {Expand5(v >> 10 & 0x1F), Expand5(v >> 5 & 0x1F), Expand5(v & 0x1F),
          static_cast<std::uint8_t>((v & 0x8000) != 0 ? 255 : 0)};
}
Rgba From4444(std::uint32_t v) {
  return {Expand4(v >> 8 & 0xF), Expand4(v >> 4 & 0xF), Expand4(v & 0xF), Expand4(v >> 12 & 0xF)};
}

// B G R A to R G B A for `count` pixels: the first and third byte of each swap places. Whole
// pixels at a time, which the compiler can turn into vector shuffles.
void SwapRedAndBlue(const std::uint8_t* __restrict in, std::uint8_t* __restrict out,
                    std::size_t count) {
  static_assert(std::endian::native == std::endian::little);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t v;
    std::memcpy(&v, in + 4 * i, 4);
    v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    std::memcpy(out + 4 * i, &v, 4);
  }
}

// The colours of a palette record, as R G B A.
Problem ReadPalette(const FshListing& listing, const FshRecord& record, const std::string& name,
                    std::vector<Rgba>* colours) {
  const std::string_view content = listing.content;
  if (record.end - record.offset < kRecordHeaderSize)
    return FshProblem{.what = What::PaletteRecordCutShort, .entry = name};
  std::string storage;
  std::string_view data;
  if (Problem fault = RecordData(content, record, name, &storage, &data))
    return fault;
  const std::uint8_t code = record.code & ~kFshPacked;
  const std::size_t colourSize = PaletteColourSize(code);
  const std::size_t count = Little16(content, record.offset + 4);
  if (count == 0)
    return FshProblem{.what = What::PaletteEmpty, .entry = name};
  if (std::uint64_t{count} * colourSize > data.size())
    return FshProblem{.what = What::PaletteColoursCutShort,
                      .entry = name,
                      .gives = count,
                      .has = data.size(),
                      .needs = std::uint64_t{count} * colourSize,
                      .unpacked = (record.code & kFshPacked) != 0};
  colours->resize(std::min<std::size_t>(count, 256));
  for (std::size_t i = 0; i < colours->size(); ++i) {
    const std::size_t at = i * colourSize;
    auto& c = (*colours)[i];
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(At(data, at + k)); };
    switch (code) {
      case fsh_code::kPalette666:
        c = {static_cast<std::uint8_t>(b(0) << 2), static_cast<std::uint8_t>(b(1) << 2),
             static_cast<std::uint8_t>(b(2) << 2), 255};
        break;
      case fsh_code::kPalette888:
        c = {b(0), b(1), b(2), 255};
        break;
      case fsh_code::kPalette8888:
        c = {b(2), b(1), b(0), b(3)};
        break;
      case fsh_code::kPalette1555:
        c = From1555(Little16(data, at));
        break;
      case fsh_code::kPalette565:
        c = From565(Little16(data, at));
        break;
      default:
        break;
    }
  }
  return {};
}

// The palette of the 0x7B picture `entry`: its own palette record, else the entry "!pal".
Problem FindPalette(const FshListing& listing, const FshEntry& entry, std::vector<Rgba>* colours) {
  for (const FshRecord& record : entry.records) {
    if (IsFshPalette(record.code & ~kFshPacked))
      return ReadPalette(listing, record, entry.name, colours);
  }
  for (const FshEntry& other : listing.entries) {
    std::string name = other.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (name == "!pal" && IsFshPalette(other.code))
      return ReadPalette(listing, other.first, other.name, colours);
  }
  return FshProblem{.what = What::NoPalette, .entry = entry.name};
}

FshPicture Undecoded(FshProblem problem) {
  FshPicture picture;
  picture.problem = std::move(problem);
  return picture;
}

FshPicture Decode(const FshListing& listing, std::size_t index) {
  if (listing.problem)
    return Undecoded(*listing.problem);
  if (index >= listing.entries.size())
    return Undecoded({.what = What::NoEntry, .has = listing.entries.size(), .index = index + 1});
  const FshEntry& entry = listing.entries[index];
  const std::string& named = entry.name;
  if (IsFshPalette(entry.code))
    return Undecoded({.what = What::PaletteNotPicture, .entry = named});
  const std::uint64_t pixels = std::uint64_t{entry.width} * entry.height;
  if (pixels * 4 > kLargestFshPicture)
    return Undecoded({.what = What::TooLargeToShow,
                      .entry = named,
                      .needs = kLargestFshPicture / 4,
                      .width = entry.width,
                      .height = entry.height});
  std::string storage;
  std::string_view data;
  if (Problem fault = RecordData(listing.content, entry.first, entry.name, &storage, &data))
    return Undecoded(std::move(*fault));
  const std::uint64_t needs = PictureSize(entry.code, entry.width, entry.height);
  if (needs > data.size())
    return Undecoded({.what = What::PictureCutShort,
                      .entry = named,
                      .has = data.size(),
                      .needs = needs,
                      .width = entry.width,
                      .height = entry.height,
                      .unpacked = entry.packed});

  std::vector<Rgba> palette;
  if (entry.code == fsh_code::kIndexed8) {
    if (Problem fault = FindPalette(listing, entry, &palette))
      return Undecoded(std::move(*fault));
  }

  FshPicture picture;
  picture.width = entry.width;
  picture.height = entry.height;
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
  const auto n = static_cast<std::size_t>(pixels);
  if (entry.code == fsh_code::kArgb8888) {
    // Turned a piece at a time in a small buffer and appended: the memory of the picture is
    // written once, with no pass that only clears it first.
    constexpr std::size_t kPiece = 1024;
    std::array<std::uint8_t, kPiece * 4> piece;
    picture.rgba.reserve(n * 4);
    for (std::size_t done = 0; done < n; done += kPiece) {
      const std::size_t count = std::min(kPiece, n - done);
      SwapRedAndBlue(in + done * 4, piece.data(), count);
      picture.rgba.insert(picture.rgba.end(), piece.data(), piece.data() + count * 4);
    }
    return picture;
  }
  picture.rgba.resize(n * 4);
  std::uint8_t* out = picture.rgba.data();
  const auto put = [&out](const Rgba& c) {
    std::copy(c.begin(), c.end(), out);
    out += 4;
  };
  switch (entry.code) {
    case fsh_code::kRgb888:
      for (std::size_t i = 0; i < n; ++i) {
        out[4 * i] = in[3 * i + 2];
        out[4 * i + 1] = in[3 * i + 1];
        out[4 * i + 2] = in[3 * i];
        out[4 * i + 3] = 255;
      }
      break;
    case fsh_code::kRgb565:
      for (std::size_t i = 0; i < n; ++i, in += 2)
        put(From565(in[0] | in[1] << 8));
      break;
    case fsh_code::kArgb1555:
      for (std::size_t i = 0; i < n; ++i, in += 2)
        put(From1555(in[0] | in[1] << 8));
      break;
    case fsh_code::kArgb4444:
      for (std::size_t i = 0; i < n; ++i, in += 2)
        put(From4444(in[0] | in[1] << 8));
      break;
    case fsh_code::kIndexed8:
      for (std::size_t i = 0; i < n; ++i) {
        if (in[i] >= palette.size())
          return Undecoded({.what = What::ColourPastPalette,
                            .entry = named,
                            .has = palette.size(),
                            .column = static_cast<std::uint32_t>(i % entry.width),
                            .row = static_cast<std::uint32_t>(i / entry.width),
                            .colour = in[i]});
        put(palette[in[i]]);
      }
      break;
    default: {
      const int flags = entry.code == fsh_code::kDxt1   ? squish::kDxt1
                        : entry.code == fsh_code::kDxt3 ? squish::kDxt3
                                                        : squish::kDxt5;
      squish::DecompressImage(picture.rgba.data(), static_cast<int>(entry.width),
                              static_cast<int>(entry.height), data.data(), flags);
      break;
    }
  }
  return picture;
}

}  // namespace

bool IsFshPalette(std::uint8_t code) {
  return PaletteColourSize(code) != 0;
}

std::string_view FshFormatName(std::uint8_t code) {
  switch (code) {
    case fsh_code::kArgb8888:
    case fsh_code::kPalette8888:
      return "8888";
    case fsh_code::kRgb888:
    case fsh_code::kPalette666:
    case fsh_code::kPalette888:
      return "888";
    case fsh_code::kRgb565:
    case fsh_code::kPalette565:
      return "565";
    case fsh_code::kArgb1555:
    case fsh_code::kPalette1555:
      return "1555";
    case fsh_code::kArgb4444:
      return "4444";
    case fsh_code::kIndexed8:
      return "P8";
    case fsh_code::kDxt1:
      return "DXT1";
    case fsh_code::kDxt3:
      return "DXT3";
    case fsh_code::kDxt5:
      return "DXT5";
    default:
      return {};
  }
}

FshListing ListFshEntries(std::string bytes) {
  try {
    return List(std::move(bytes));
  } catch (const std::bad_alloc&) {
    FshListing listing;
    listing.problem = FshProblem{.what = What::OutOfMemory, .step = FshStep::Read};
    return listing;
  } catch (...) {
    FshListing listing;
    listing.problem = FshProblem{.what = What::UnexpectedError, .step = FshStep::Read};
    return listing;
  }
}

FshListing ListFshFile(const std::filesystem::path& file) {
  std::string bytes;
  if (Problem problem = ReadFshArchiveFile(file, &bytes)) {
    FshListing listing;
    listing.problem = std::move(problem);
    return listing;
  }
  return ListFshEntries(std::move(bytes));
}

std::optional<std::size_t> FirstFshPicture(const FshListing& listing) {
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    if (!IsFshPalette(listing.entries[i].code))
      return i;
  }
  return std::nullopt;
}

}  // namespace kestrova

namespace kestrova {

FshPicture DecodeFshPicture(const FshListing& listing, std::size_t index) {
  try {
    return Decode(listing, index);
  } catch (const std::bad_alloc&) {
    return Undecoded({.what = What::OutOfMemory, .step = FshStep::Decode});
  } catch (...) {
    return Undecoded({.what = What::UnexpectedError, .step = FshStep::Decode});
  }
}

}  // namespace kestrova
