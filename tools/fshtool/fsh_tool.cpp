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

std::string BitmapNameFor(size_t position) {
  std::string digits = std::to_string(position);
  if (digits.size() < 4)
    digits.insert(0, 4 - digits.size(), '0');
  return digits + ".bmp";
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

}  // namespace

fs::path UnpackFolderFor(const fs::path& archive) {
  return fs::path(archive).replace_extension();
}

bool Unpack(const fs::path& archivePath, std::string_view data, std::string* error) {
  const fs::path folder = UnpackFolderFor(archivePath);
  if (folder == archivePath || folder.filename().empty()) {
    *error = "'" + formats::DisplayName(archivePath) + "' needs an extension such as .fsh";
    return false;
  }
  formats::FshArchive archive;
  if (!formats::DecodeFsh(data, formats::DisplayName(archivePath), &archive, error))
    return false;

  std::error_code code;
  fs::create_directories(folder, code);
  if (code || !fs::is_directory(folder, code)) {
    *error = "the folder '" + formats::DisplayName(folder) + "' cannot be created";
    return false;
  }
  Index index;
  index.directoryId = archive.directoryId;
  for (size_t i = 0; i < archive.entries.size(); ++i) {
    const formats::FshEntry& entry = archive.entries[i];
    IndexEntry listed{entry.name, BitmapNameFor(i), entry.misc};
    if (!formats::WriteFileSafely(folder / listed.bitmap, formats::EncodeBmp(entry.image, 32),
                                  error)) {
      return false;
    }
    index.entries.push_back(std::move(listed));
  }
  // The index goes last: a folder with an index always has every bitmap it names.
  return formats::WriteFileSafely(folder / "index.fsh", FormatIndex(index), error);
}

bool Repack(const fs::path& indexPath, std::string_view data, fs::path* written,
            std::string* error) {
  Index index;
  if (!ParseIndex(data, formats::DisplayName(indexPath), &index, error))
    return false;

  const fs::path folder = indexPath.parent_path();
  formats::FshArchive archive;
  archive.directoryId = index.directoryId;
  for (const IndexEntry& listed : index.entries) {
    const fs::path bitmapPath = formats::ResolveIgnoringCase(folder, listed.bitmap);
    std::string bitmap;
    if (!formats::ReadWholeFile(bitmapPath, &bitmap, error))
      return false;
    formats::FshEntry entry;
    entry.name = listed.name;
    entry.misc = listed.misc;
    if (!formats::DecodeBmp(bitmap, formats::DisplayName(bitmapPath), &entry.image, nullptr,
                            error)) {
      return false;
    }
    if (entry.image.width > kLargestSide || entry.image.height > kLargestSide) {
      *error = "'" + formats::DisplayName(bitmapPath) +
               "' is larger than an FSH entry can hold (65535 pixels a side)";
      return false;
    }
    archive.entries.push_back(std::move(entry));
  }
  *written = ArchiveFor(folder);
  return formats::WriteFileSafely(*written, formats::EncodeFsh(archive), error);
}

}  // namespace kestrova::fshtool
