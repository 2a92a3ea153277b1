#include "files.h"
#include "sentences.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "small_disk.h"
#include "test_support.h"
#include "text.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::SmallDisk;
using testing::TempFolder;
using testing::WriteFile;

// Content that no buffer size divides evenly, with every byte value in it.
std::string Pattern(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return text;
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(Utf8FromPath(entry.path().filename()));
  return names;
}

TEST(ReplaceWithCopy, CopiesTheWholeContentOverTheOldAndLeavesNoTemporary) {
  TempFolder folder;
  const fs::path source = folder / "source.bin";
  const fs::path target = folder / "target.bin";
  const std::string content = Pattern(3 * 256 * 1024 + 4093);
  WriteFile(source, content);
  WriteFile(target, "the old content, longer than nothing");

  const FileResult outcome = ReplaceWithCopy(target, source);
  ASSERT_TRUE(outcome.ok) << FileSentence(outcome.error);
  EXPECT_EQ(ReadFile(target), content);
  EXPECT_EQ(ReadFile(source), content);
  EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"source.bin", "target.bin"}));

  // An empty source empties the target; a new target is created.
  WriteFile(source, "");
  ASSERT_TRUE(ReplaceWithCopy(target, source).ok);
  EXPECT_EQ(fs::file_size(target), 0u);
  ASSERT_TRUE(ReplaceWithCopy(folder / "new.bin", target).ok);
  EXPECT_TRUE(FileExists(folder / "new.bin"));
}

#ifndef _WIN32
TEST(ReplaceWithCopy, KeepsThePermissionBitsOfTheFileItReplaces) {
  TempFolder folder;
  const fs::path source = folder / "source";
  WriteFile(source, "new");
  ::chmod(source.c_str(), 0640);
  for (const mode_t mode : {0600, 0755, 0444}) {
    const fs::path target = folder / ("target" + std::to_string(mode));
    WriteFile(target, "old");
    ::chmod(target.c_str(), mode);
    ASSERT_TRUE(ReplaceWithCopy(target, source).ok);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << target;
    EXPECT_EQ(ReadFile(target), "new");
  }
  // A new file gets the usual bits, less the umask.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(ReplaceWithCopy(folder / "fresh", source).ok);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "fresh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644 & ~mask);
}
#endif

// Each way a copy can fail leaves the target's old content, no temporary file, and a failure
// naming the file: the source that could not be read, or the target beside which the copy could
// not be written.
struct CopyFault {
  const char* name;
  size_t diskBytes;  // 0: an ordinary folder, else a small disk of that size
  bool (*prepare)(SmallDisk* disk, const fs::path& source);
  bool namesTarget;
};

void PrintTo(const CopyFault& c, std::ostream* os) {
  *os << c.name;
}

class ReplaceFileFault : public ::testing::TestWithParam<CopyFault> {};

TEST_P(ReplaceFileFault, KeepsTheOldContent) {
  const CopyFault& c = GetParam();
  std::optional<SmallDisk> disk;
  if (c.diskBytes != 0) {
    disk.emplace(c.diskBytes);
    if (!disk->mounted())
      GTEST_SKIP() << disk->whyNot();
  }
  TempFolder outside;
  const fs::path folder = disk ? disk->path() : outside.path();
  const fs::path source = outside / "big source";
  const fs::path target = folder / "target.o";
  WriteFile(source, Pattern(256 * 1024));
  WriteFile(target, "old");
  if (!c.prepare(disk ? &*disk : nullptr, source))
    GTEST_SKIP() << "the fault cannot be set up here";
  const std::set<std::string> before = NamesIn(folder);

  const FileResult outcome = ReplaceWithCopy(target, source);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(NamesIn(folder), before);
  EXPECT_EQ(outcome.error.operation,
            c.namesTarget ? FileOperation::WriteCopy : FileOperation::Read);
  EXPECT_EQ(outcome.error.path, c.namesTarget ? target : source);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReplaceFileFault,
    ::testing::Values(
        CopyFault{"SourceMissing", 0,
                  [](SmallDisk*, const fs::path& source) { return fs::remove(source); }, false},
        CopyFault{"DiskFull", 64 * 1024, [](SmallDisk*, const fs::path&) { return true; }, true},
        CopyFault{"FolderReadOnly", 64 * 1024,
                  [](SmallDisk* disk, const fs::path&) { return disk->MakeReadOnly(); }, true}),
    [](const ::testing::TestParamInfo<CopyFault>& info) { return std::string(info.param.name); });

TEST(ReplaceWithCopy, AFolderInTheTargetsPlaceIsLeftAndNamed) {
  TempFolder folder;
  WriteFile(folder / "source", "new");
  WriteFile(folder / "target" / "inside", "kept");
  const FileResult outcome = ReplaceWithCopy(folder / "target", folder / "source");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error.operation, FileOperation::Rename);
  EXPECT_EQ(outcome.error.path, folder / "target");
  EXPECT_EQ(ReadFile(folder / "target" / "inside"), "kept");
  EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"source", "target"}));
}

TEST(StageCopy, WritesBesideTheTargetAndChangesNothingUntilCommitted) {
  TempFolder folder;
  WriteFile(folder / "source", "new");
  WriteFile(folder / "sub" / "target", "old");
  fs::path staged;
  ASSERT_TRUE(StageCopy(folder / "source", folder / "sub" / "target", &staged).ok);
  EXPECT_EQ(staged.parent_path(), folder / "sub");
  EXPECT_TRUE(IsTemporaryName(Utf8FromPath(staged.filename()))) << staged;
  EXPECT_EQ(ReadFile(staged), "new");
  EXPECT_EQ(ReadFile(folder / "sub" / "target"), "old");

  ASSERT_TRUE(CommitStaged(staged, folder / "sub" / "target").ok);
  EXPECT_EQ(ReadFile(folder / "sub" / "target"), "new");
  EXPECT_EQ(NamesIn(folder / "sub"), (std::set<std::string>{"target"}));
}

TEST(StageCopy, TwoCopiesBesideOneTargetGetTheirOwnNames) {
  TempFolder folder;
  WriteFile(folder / "target", "old");
  fs::path first, second;
  ASSERT_TRUE(StageCopy(folder / "target", folder / "target", &first).ok);
  ASSERT_TRUE(StageCopy(folder / "target", folder / "target", &second).ok);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadFile(first), "old");
  EXPECT_EQ(ReadFile(second), "old");
}

TEST(KeepAside, PutsTheOldContentBackAfterTheFileWasReplaced) {
  TempFolder folder;
  WriteFile(folder / "source", "new");
  WriteFile(folder / "target", "old");
  fs::path kept;
  ASSERT_TRUE(KeepAside(folder / "target", &kept).ok);
  EXPECT_TRUE(IsTemporaryName(Utf8FromPath(kept.filename()))) << kept;
  ASSERT_TRUE(ReplaceWithCopy(folder / "target", folder / "source").ok);
  EXPECT_EQ(ReadFile(folder / "target"), "new");
  EXPECT_EQ(ReadFile(kept), "old");

  ASSERT_TRUE(CommitStaged(kept, folder / "target").ok);
  EXPECT_EQ(ReadFile(folder / "target"), "old");
  EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"source", "target"}));
}

TEST(RemoveStaleTemporaries, RemovesOnlyTheFilesOfAKilledRun) {
  TempFolder folder;
  fs::path staged;
  WriteFile(folder / "game.o", "game");
  ASSERT_TRUE(StageCopy(folder / "game.o", folder / "game.o", &staged).ok);
  WriteFile(folder / ".kestrova-0123456789abcdef.tmp", "left by a killed run");
  const std::set<std::string> kept = {"game.o",
                                      ".kestrova-.tmp",
                                      ".kestrova-notes.tmp",
                                      ".kestrova-00000000000000AB.tmp",
                                      "kestrova-0123456789abcdef.tmp",
                                      ".kestrova-0123456789abcdef.tmpx",
                                      "x.tmp"};
  for (const std::string& name : kept) {
    if (name != "game.o")
      WriteFile(folder / name, "kept");
  }
  fs::create_directory(folder / ".kestrova-fedcba9876543210.tmp");

  RemoveStaleTemporaries(folder.path());
  std::set<std::string> expected = kept;
  expected.insert(".kestrova-fedcba9876543210.tmp");  // a folder is no temporary file
  EXPECT_EQ(NamesIn(folder.path()), expected);
  RemoveStaleTemporaries(folder / "missing");  // nothing to do, nothing to say
}

TEST(RemoveFile, AMissingFileIsASuccessAndAFolderIsNamed) {
  TempFolder folder;
  WriteFile(folder / "file", "x");
  EXPECT_TRUE(RemoveFile(folder / "file").ok);
  EXPECT_FALSE(fs::exists(folder / "file"));
  EXPECT_TRUE(RemoveFile(folder / "file").ok);
  EXPECT_TRUE(RemoveFile(folder / "no folder" / "file").ok);

  fs::create_directory(folder / "folder");
  const FileResult outcome = RemoveFile(folder / "folder");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error.operation, FileOperation::Delete);
  EXPECT_EQ(outcome.error.path, folder / "folder");
  EXPECT_TRUE(FolderExists(folder / "folder"));
}

}  // namespace
}  // namespace kestrova
