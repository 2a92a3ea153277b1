#include "files.h"

#include <random>
#include <system_error>

#include "files_platform.h"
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

std::string ReadFailure(const fs::path& source, std::string_view reason) {
  return "Could not read " + Quoted(source) + ": " + std::string(reason) + ".";
}

std::string WriteFailure(const fs::path& source, const fs::path& target, std::string_view reason) {
  return "Could not write a copy of " + Quoted(source) + " beside " + Quoted(target) + ": " +
         std::string(reason) + ".";
}

std::string RenameFailure(const fs::path& target, std::string_view reason) {
  return "Could not put the new " + Quoted(target) + " in place: " + std::string(reason) + ".";
}

std::string DeleteFailure(const fs::path& file, std::string_view reason) {
  return "Could not delete " + Quoted(file) + ": " + std::string(reason) + ".";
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

Outcome ReplaceFile(const fs::path& target, const fs::path& source) {
  fs::path staged;
  Outcome outcome = StageCopy(source, target, &staged);
  if (!outcome.ok)
    return outcome;
  outcome = CommitStaged(staged, target);
  if (!outcome.ok)
    DeleteFile(staged);
  return outcome;
}

Outcome KeepAside(const fs::path& file, fs::path* kept) {
  const fs::path folder = file.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path link = folder / files_detail::NewTemporaryName();
    std::error_code error;
    fs::create_hard_link(file, link, error);
    if (!error) {
      *kept = link;
      return Outcome::Success();
    }
    if (error != std::errc::file_exists)
      break;  // no hard links here (FAT, some shares): a copy does the same
  }
  return StageCopy(file, file, kept);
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
      DeleteFile(file);
  }
}

}  // namespace kestrova
