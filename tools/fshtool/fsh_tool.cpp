#include "fsh_tool.h"

#include <system_error>

#include "bmp.h"
#include "file_io.h"
#include "fsh.h"
#include "fsh_index.h"

namespace kestrova::fshtool {

namespace fs = std::filesystem;

namespace {

constexpr int kLargestSide = 65535;
constexpr int kPictureBits = 24;

std::string PositionName(size_t position) {
  std::string digits = std::to_string(position);
  if (digits.size() < 4)
    digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

// The archive that Repack writes for the folder `folder`: beside it, named after it.
fs::path ArchiveFor(const fs::path& folder) {
  fs::path normal = folder.empty() ? fs::path(".") : folder.lexically_normal();
  if (normal.filename().empty())
    normal = normal.parent_path();
  if (normal.empty() || normal == "." || normal.filename() == "..") {
    normal = fs::absolute(normal).lexically_normal();
    if (normal.filename().empty())
      normal = normal.parent_path();
  }
  fs::path archive = normal;
  archive += ".fsh";
  return archive;
}

Result Failed(std::string message) {
  return {Ending::Failed, std::move(message), {}};
}

Result Refused(std::string message) {
  return {Ending::Refused, std::move(message), {}};
}

// True when `folder` can be unpacked into without a question: it does not exist yet and can be
// made, or it is an empty folder.
bool ReadyToUnpackInto(const fs::path& folder) {
  std::error_code code;
  if (!fs::exists(fs::symlink_status(folder, code))) {
    fs::create_directories(folder, code);
    return !code && fs::is_directory(folder, code);
  }
  return fs::is_directory(folder, code) && fs::is_empty(folder, code) && !code;
}

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

fs::path UnpackFolderFor(const fs::path& archive) {
  return fs::path(archive).replace_extension();
}

std::string NotEmptyQuestion(std::string_view folder) {
  return "The directory '" + std::string(folder) +
         "' is not empty or cannot be created. Choose one of the following and press Enter:\n"
         "1. Overwrite the files in it\n"
         "2. Unpack into another directory\n"
         "3. Abort execution <default>";
}

Result Unpack(const fs::path& archivePath, std::string_view data, const Ask& ask) {
  const fs::path folder = UnpackFolderFor(archivePath);
  if (folder == archivePath || folder.filename().empty())
    return Failed("'" + formats::DisplayName(archivePath) + "' needs an extension such as .fsh");
  formats::FshArchive archive;
  std::string error;
  if (!formats::DecodeFsh(data, formats::DisplayName(archivePath), &archive, &error))
    return Failed(error);

  if (!ReadyToUnpackInto(folder)) {
    const std::string answer = ask(NotEmptyQuestion(formats::DisplayName(folder)));
    std::error_code code;
    if (answer != "1" || !fs::is_directory(folder, code))
      return Refused({});
  }
  Index index;
  index.directoryId = archive.directoryId;
  for (size_t i = 0; i < archive.entries.size(); ++i) {
    const formats::FshEntry& entry = archive.entries[i];
    const std::string position = PositionName(i);
    IndexEntry listed{entry.name,
                      position + ".BMP",
                      position + "-a.BMP",
                      static_cast<uint16_t>(entry.image.width),
                      static_cast<uint16_t>(entry.image.height),
                      entry.misc};
    if (!formats::WriteFileSafely(folder / listed.bitmap,
                                  formats::EncodeBmp(entry.image, kPictureBits), &error) ||
        !formats::WriteFileSafely(folder / listed.alpha, formats::EncodeAlphaBmp(entry.image),
                                  &error))
      return Failed(error);
    index.entries.push_back(std::move(listed));
  }
  // The index goes last: a folder with an index always has every picture it names.
  if (!formats::WriteFileSafely(folder / "index.fsh", FormatIndex(index), &error))
    return Failed(error);
  return {Ending::Done, {}, folder};
}

Result Repack(const fs::path& indexPath, std::string_view data) {
  Index index;
  std::string error;
  if (!ParseIndex(data, formats::DisplayName(indexPath), &index, &error))
    return Failed(error);

  const fs::path folder = indexPath.parent_path();
  formats::FshArchive archive;
  archive.directoryId = index.directoryId;
  for (const IndexEntry& listed : index.entries) {
    const fs::path bitmapPath = formats::ResolveIgnoringCase(folder, listed.bitmap);
    std::string bitmap;
    if (!formats::ReadWholeFile(bitmapPath, &bitmap, &error))
      return Failed(error);
    formats::FshEntry entry;
    entry.name = listed.name;
    entry.misc = listed.misc;
    int bits = 0;
    if (!formats::DecodeBmp(bitmap, formats::DisplayName(bitmapPath), &entry.image, &bits, &error))
      return Failed(error);
    if (entry.image.width > kLargestSide || entry.image.height > kLargestSide)
      return Failed("'" + formats::DisplayName(bitmapPath) +
                    "' is larger than an FSH entry can hold (65535 pixels a side)");
    if (entry.image.width != listed.width || entry.image.height != listed.height)
      return Refused("Incorrect geometry (" + Size(entry.image.width, entry.image.height) +
                     " instead of " + Size(listed.width, listed.height) + ")");
    if (bits != kPictureBits)
      return Refused("Incorrect colour depth (" + std::to_string(bits) + " bits instead of " +
                     std::to_string(kPictureBits) + ") in '" + formats::DisplayName(bitmapPath) +
                     "'");
    if (!listed.alpha.empty()) {
      const fs::path alphaPath = formats::ResolveIgnoringCase(folder, listed.alpha);
      std::string alpha;
      if (!formats::ReadWholeFile(alphaPath, &alpha, &error))
        return Failed(error);
      int alphaBits = 0;
      if (!formats::DecodeAlphaBmp(alpha, formats::DisplayName(alphaPath), &entry.image, &alphaBits,
                                   &error))
        return alphaBits != 0 && alphaBits != 8 ? Refused(error) : Failed(error);
    }
    archive.entries.push_back(std::move(entry));
  }
  const fs::path written = ArchiveFor(folder);
  if (!formats::WriteFileSafely(written, formats::EncodeFsh(archive), &error))
    return Failed(error);
  return {Ending::Done, {}, written};
}

}  // namespace kestrova::fshtool
