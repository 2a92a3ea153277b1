#include "status.h"

#include <array>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "files.h"
#include "install_files.h"
#include "install_record.h"
#include "layout.h"
#include "regular_file.h"
#include "sha256.h"

namespace kestrova {

namespace fs = std::filesystem;
using install_detail::RecordEntry;

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The size of a regular file, or nothing.
std::optional<std::uintmax_t> SizeOf(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);  // an error for all but files
  if (error)
    return std::nullopt;
  return size;
}

// A file of an ID or its backup as the status finds it: the path that DataFolder::At gives, and
// the size when it is a regular file.
struct Found {
  fs::path path;
  std::optional<std::uintmax_t> size;
};

// `relative` in the data folder. The exact name comes first: when it is a file, it is the one
// that the lookup without regard to case would find, and the lookup of each name on the way is
// saved.
Found Find(const DataFolder& game, const fs::path& relative) {
  Found found{game.path() / relative, std::nullopt};
  found.size = SizeOf(found.path);
  if (!found.size) {
    found.path = game.At(relative);
    found.size = SizeOf(found.path);
  }
  return found;
}

// Large enough for a texture in one read.
constexpr size_t kChunk = 256 * 1024;

// True when the files `a` and `b` hold the same bytes; false also when one cannot be read (a
// named pipe or a device is no file, and is never read). `left` and `right` are buffers of
// kChunk bytes, shared by the comparisons of one ID.
bool SameBytes(const fs::path& a, const fs::path& b, const PageBuffer& left,
               const PageBuffer& right) {
  bool same = false;
  return CompareFiles(a, b, &same, {left.get(), kChunk}, {right.get(), kChunk}).ok && same;
}

BallStatus StatusIn(const DataFolder& game, BallId id) {
  // Sizes first, so that only files that may be equal to their backups are read.
  std::array<fs::path, 4> files;
  std::array<fs::path, 4> backups;
  bool anyBackup = false;
  bool sameSizes = true;
  for (size_t i = 0; i < kPerIdFiles.size(); ++i) {
    Found file = Find(game, TargetPath(kPerIdFiles[i], id));
    Found backup = Find(game, BackupPath(kPerIdFiles[i], id));
    anyBackup = anyBackup || backup.size.has_value();
    sameSizes = sameSizes && file.size && file.size == backup.size;
    files[i] = std::move(file.path);
    backups[i] = std::move(backup.path);
  }
  bool original = sameSizes;
  if (original) {
    const PageBuffer left(kChunk);
    const PageBuffer right(kChunk);
    for (size_t i = 0; i < files.size() && original; ++i)
      original = SameBytes(files[i], backups[i], left, right);
  }
  if (original)
    return {BallState::Original, {}, std::nullopt};

  const install_detail::InstallRecord record = install_detail::ReadRecord(game);
  const std::optional<RecordEntry>& entry = record.entries[id.number()];
  if (entry && install_detail::FilesMatch(game, id, *entry)) {
    if (entry->kind == RecordEntry::Kind::Original)
      return {BallState::Original, {}, std::nullopt};
    return {BallState::Installed, entry->ballName, entry->time};
  }
  if (anyBackup || entry)
    return {BallState::Changed, {}, std::nullopt};
  return {};
}

// "21 Dec 2026": the day of `time` in the local time zone.
std::string LocalDate(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  // std::localtime shares one result among its callers; this is the engine's one call.
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr || local->tm_mon < 0 || local->tm_mon > 11)
    return {};
  return std::to_string(local->tm_mday) + " " + std::string(kMonths[local->tm_mon]) + " " +
         std::to_string(local->tm_year + 1900);
}

}  // namespace

fs::path InstallRecordFile() {
  return BallFolder() / "kestrova-installs.txt";
}

BallStatus Status(const fs::path& dataFolder, BallId id) {
  try {
    return StatusIn(DataFolder(dataFolder), id);
  } catch (const std::exception&) {
    return {};  // out of memory: nothing can be told
  }
}

std::string_view StateName(BallState state) {
  switch (state) {
    case BallState::Original:
      return "original";
    case BallState::Installed:
      return "installed";
    case BallState::Changed:
      return "changed";
    case BallState::Unknown:
      break;
  }
  return "unknown";
}

std::string StatusLineText(BallId id, const BallStatus& status) {
  std::string line = "ID " + id.text() + ": ";
  switch (status.state) {
    case BallState::Original:
      return line + "the game's own ball";
    case BallState::Installed: {
      line += status.ballName;
      const std::string date = status.installedAt ? LocalDate(*status.installedAt) : "";
      return date.empty() ? line : line + ", installed " + date;
    }
    case BallState::Changed:
      return line + "changed by another program";
    case BallState::Unknown:
      break;
  }
  return line + "unknown, no backup to compare it with";
}

}  // namespace kestrova
