#include "files.h"

#include <memory>
#include <random>
#include <system_error>
#include <thread>

#include "files_platform.h"
#include "regular_file.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTemporaryPrefix = ".kestrova-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kRandomDigits = 16;
}  // namespace

namespace files_detail {

std::string NewTemporaryName() {
  // Seeded once per thread; O_EXCL (or CREATE_NEW) settles the rare clash.
  thread_local std::mt19937_64 generator{[] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t bits = generator();
  std::string name(kTemporaryPrefix);
  for (size_t i = 0; i < kRandomDigits; ++i, bits >>= 4)
    name += kHex[bits & 0xF];
  name += kTemporarySuffix;
  return name;
}

FileResult ReadFailure(const fs::path& source, const FileReason& reason) {
  return FileResult::Failed(FileOperation::Read, source, reason);
}

FileResult WriteFailure(const fs::path& source, const fs::path& target, const FileReason& reason) {
  return FileResult::Failed(FileOperation::WriteCopy, target, reason, source);
}

FileResult ContentFailure(const fs::path& target, const FileReason& reason) {
  return FileResult::Failed(FileOperation::Write, target, reason);
}

FileResult RenameFailure(const fs::path& target, const FileReason& reason) {
  return FileResult::Failed(FileOperation::Rename, target, reason);
}

FileResult DeleteFailure(const fs::path& file, const FileReason& reason) {
  return FileResult::Failed(FileOperation::Delete, file, reason);
}

}  // namespace files_detail

bool FileExists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool FolderExists(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

namespace {

// Renames the staged copy `staged` over `target`, or removes it when that fails.
FileResult CommitOrDiscard(const fs::path& staged, const fs::path& target,
                           Flush flush = Flush::Now) {
  FileResult outcome = CommitStaged(staged, target, flush);
  if (!outcome.ok)
    RemoveFile(staged);
  return outcome;
}

}  // namespace

FileResult ReplaceWithCopy(const fs::path& target, const fs::path& source, Flush flush) {
  fs::path staged;
  const FileResult outcome = StageCopy(source, target, &staged, flush);
  return outcome.ok ? CommitOrDiscard(staged, target, flush) : outcome;
}

FileResult WriteFileSafely(const fs::path& target, std::string_view content) {
  fs::path staged;
  const FileResult outcome = StageContent(content, target, &staged);
  return outcome.ok ? CommitOrDiscard(staged, target) : outcome;
}

std::optional<std::string> ReadSmallFile(const fs::path& file, size_t mostBytes) {
  InputFile in(file);  // a named pipe or a device is no file, and would block or never end
  if (!in.ok() || in.size() > mostBytes)
    return std::nullopt;
  std::string content;
  char buffer[4096];
  std::error_code error;
  for (;;) {
    const std::ptrdiff_t got = in.Read(buffer, sizeof buffer, &error);
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      return content;
    content.append(buffer, static_cast<size_t>(got));
    if (content.size() > mostBytes)
      return std::nullopt;
  }
}

namespace {

// The failure for a file that InputFile could not open.
FileResult OpenFailure(const fs::path& file, const InputFile& in) {
  return files_detail::ReadFailure(file, in.reason());
}

}  // namespace

FileResult CompareFiles(const fs::path& a, const fs::path& b, bool* same, std::span<char> left,
                        std::span<char> right) {
  *same = false;
  InputFile first(a);
  if (!first.ok())
    return OpenFailure(a, first);
  InputFile second(b);
  if (!second.ok())
    return OpenFailure(b, second);
  std::unique_ptr<char[]> own;
  if (left.empty() || right.size() != left.size()) {
    static constexpr size_t kOwnChunk = 64 * 1024;
    own.reset(new char[2 * kOwnChunk]);
    left = {own.get(), kOwnChunk};
    right = {own.get() + kOwnChunk, kOwnChunk};
  }
  const size_t chunk = left.size();
  std::error_code error;
  for (;;) {
    const std::ptrdiff_t got = ReadFull(first, left.data(), chunk, &error);
    if (got < 0)
      return files_detail::ReadFailure(a, error);
    const std::ptrdiff_t other = ReadFull(second, right.data(), chunk, &error);
    if (other < 0)
      return files_detail::ReadFailure(b, error);
    if (got != other ||
        std::char_traits<char>::compare(left.data(), right.data(), static_cast<size_t>(got)) != 0)
      return FileResult{};
    if (got < static_cast<std::ptrdiff_t>(chunk)) {
      *same = true;  // both ended at the same byte
      return FileResult{};
    }
  }
}

FileResult KeepAside(const fs::path& file, fs::path* kept) {
  const fs::path folder = file.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path link = folder / files_detail::NewTemporaryName();
    std::error_code error;
    fs::create_hard_link(file, link, error);
    if (!error) {
      *kept = link;
      return FileResult{};
    }
    if (error != std::errc::file_exists)
      break;  // no hard links here (FAT, some shares): a copy does the same
  }
  return StageCopy(file, file, kept);
}

namespace {

// Calls `work(i)` for every i below `count`: the first on this thread, the others beside it.
template <typename Work>
void SideBySide(size_t count, Work work) {
  std::vector<std::jthread> others;
  for (size_t i = 1; i < count; ++i)
    others.emplace_back(work, i);
  if (count > 0)
    work(0);
}

}  // namespace

std::vector<FileResult> FlushTogether(const std::vector<PendingFlush>& files) {
  std::vector<FileResult> flushed(files.size());
  SideBySide(files.size(), [&](size_t i) {
    const PendingFlush& file = files[i];
    flushed[i] = file.source.empty() ? FlushFile(file.staged, file.target)
                                     : FlushStaged(file.staged, file.source, file.target);
  });
  return flushed;
}

void FlushFolders(const std::vector<fs::path>& folders) {
  SideBySide(folders.size(), [&](size_t i) { FlushFolder(folders[i]); });
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kRandomDigits + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
    return false;
  const std::string_view digits = name.substr(kTemporaryPrefix.size(), kRandomDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void RemoveStaleTemporaries(const fs::path& folder) {
  const std::optional<std::vector<std::string>> names = ListFolder(folder);
  if (!names)
    return;
  for (const std::string& name : *names) {
    if (!IsTemporaryName(name))
      continue;
    const fs::path file = folder / PathFromUtf8(name);
    if (FileExists(file))
      RemoveFile(file);
  }
}

}  // namespace kestrova
