// The Windows file layer on real files: another program holding a file for a moment or for good,
// a read-only game file, names beyond the ANSI code page, and the folder listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "files.h"
#include "files_platform.h"
#include "sentences.h"
#include "test_support.h"
#include "text.h"
#include "win32.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

using win::UniqueHandle;

// The file opened as a virus scanner or the running game may hold it: shared with no one.
UniqueHandle HoldExclusively(const fs::path& file) {
  HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE) << file;
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Lets go of `handle` after `delay`, on a thread of its own.
std::thread ReleaseAfter(UniqueHandle& handle, milliseconds delay) {
  return std::thread([&handle, delay] {
    std::this_thread::sleep_for(delay);
    handle.reset();
  });
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class WindowsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(target, "the game's own texture");
    WriteFile(source, "the new texture");
  }

  milliseconds Timed(const std::function<void()>& work) const {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  }

  // True when only the two files of the test are left: no temporary file stayed behind.
  bool NothingLeftBehind() const {
    const auto names = ListFolder(data.path());
    return names && Sorted(*names) == std::vector<std::string>{"balltexobj.fsh", "velmora.fsh"};
  }

  TempFolder data;
  const fs::path target = data / "balltexobj.fsh";
  const fs::path source = data / "velmora.fsh";
};

TEST_F(WindowsFilesTest, AFileHeldForAMomentIsReplacedOnceItIsLetGo) {
  UniqueHandle held = HoldExclusively(target);
  std::thread release = ReleaseAfter(held, 300ms);
  const FileResult outcome = ReplaceWithCopy(target, source);
  release.join();
  EXPECT_TRUE(outcome.ok) << FileSentence(outcome.error);
  EXPECT_EQ(ReadFile(target), "the new texture");
  EXPECT_TRUE(NothingLeftBehind());
}

TEST_F(WindowsFilesTest, AFileHeldForGoodIsNamedAndLeftWhole) {
  const UniqueHandle held = HoldExclusively(target);
  const unsigned long waits = files_detail::WaitsForHolders();
  FileResult outcome;
  const milliseconds took = Timed([&] { outcome = ReplaceWithCopy(target, source); });
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error.operation, FileOperation::Rename);
  EXPECT_EQ(outcome.error.path, target);
  // It waited for the holder, and gave up: the holder never lets go while it runs.
  EXPECT_GE(took, 500ms);
  EXPECT_GT(files_detail::WaitsForHolders(), waits);
  EXPECT_TRUE(NothingLeftBehind());
  EXPECT_EQ(ReadFile(source), "the new texture");
}

TEST_F(WindowsFilesTest, ASourceHeldForGoodIsNamed) {
  const UniqueHandle held = HoldExclusively(source);
  fs::path staged;
  const FileResult outcome = StageCopy(source, target, &staged);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error.operation, FileOperation::Read);
  EXPECT_EQ(outcome.error.path, source);
  EXPECT_TRUE(NothingLeftBehind());
}

TEST_F(WindowsFilesTest, DeleteWaitsForAHolderAndAMissingFileIsNoError) {
  UniqueHandle held = HoldExclusively(target);
  std::thread release = ReleaseAfter(held, 300ms);
  const FileResult deleted = RemoveFile(target);
  release.join();
  EXPECT_TRUE(deleted.ok) << FileSentence(deleted.error);
  EXPECT_FALSE(fs::exists(target));

  EXPECT_TRUE(RemoveFile(target).ok);
  EXPECT_TRUE(RemoveFile(data / "no folder" / "no file").ok);

  const UniqueHandle heldForGood = HoldExclusively(source);
  const FileResult refused = RemoveFile(source);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error.operation, FileOperation::Delete);
  EXPECT_EQ(refused.error.path, source);
}

TEST_F(WindowsFilesTest, AFolderInTheTargetsPlaceFailsAtOnce) {
  fs::remove(target);
  fs::create_directory(target);
  const unsigned long waits = files_detail::WaitsForHolders();
  const FileResult outcome = ReplaceWithCopy(target, source);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(files_detail::WaitsForHolders(), waits) << "a folder will not go away by waiting";
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(WindowsFilesTest, NamesBeyondTheAnsiCodePageAreKept) {
  const std::string ball = "żółta piłka ⚽.bmp";
  const fs::path bitmap = data / PathFromUtf8(ball);
  WriteFile(bitmap, "BM pixels");
  const fs::path picture = data / PathFromUtf8("velmora ∂") / "0000.bmp";
  fs::create_directory(picture.parent_path());

  const FileResult outcome = ReplaceWithCopy(picture, bitmap);
  EXPECT_TRUE(outcome.ok) << FileSentence(outcome.error);
  EXPECT_EQ(ReadFile(picture), "BM pixels");

  const auto names = ListFolder(data.path());
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(Sorted(*names), Sorted({"balltexobj.fsh", "velmora.fsh", ball, "velmora ∂"}));
}

bool IsReadOnly(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void SetReadOnly(const fs::path& file, bool readOnly) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << file;
  const DWORD changed =
      readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), changed != 0 ? changed : FILE_ATTRIBUTE_NORMAL))
      << file;
}

// The game's file is read-only, as a copy from a CD or a user's precaution leaves it.
class WindowsReadOnlyFileTest : public WindowsFilesTest {
 protected:
  void SetUp() override {
    WindowsFilesTest::SetUp();
    SetReadOnly(target, true);
  }
  // Whatever is left must be writable for the temporary folder to go.
  void TearDown() override {
    for (const fs::directory_entry& entry : fs::directory_iterator(data.path()))
      SetReadOnly(entry.path(), false);
  }
};

TEST_F(WindowsReadOnlyFileTest, ItsCopyKeptAsideIsRemovedAndItStaysReadOnly) {
  fs::path kept;
  const FileResult keptAside = KeepAside(target, &kept);
  ASSERT_TRUE(keptAside.ok) << FileSentence(keptAside.error);
  EXPECT_TRUE(IsReadOnly(kept)) << "a hard link shares the file's read-only attribute";

  const FileResult deleted = RemoveFile(kept);
  EXPECT_TRUE(deleted.ok) << FileSentence(deleted.error);
  EXPECT_TRUE(NothingLeftBehind());
  EXPECT_TRUE(IsReadOnly(target));
  EXPECT_EQ(ReadFile(target), "the game's own texture");
}

TEST_F(WindowsReadOnlyFileTest, AReplacementLeavesNoTemporaryWhetherOrNotTheRenameIsRefused) {
  // What an import does with each of the ID's files: the new content staged, the old kept aside,
  // the rename, then whatever temporary is left removed.
  fs::path staged;
  fs::path kept;
  ASSERT_TRUE(StageCopy(source, target, &staged).ok);
  ASSERT_TRUE(KeepAside(target, &kept).ok);
  // Windows refuses to rename over a read-only file; Wine does not.
  const FileResult renamed = CommitStaged(staged, target);
  if (!renamed.ok) {
    EXPECT_TRUE(RemoveFile(staged).ok);
  }
  const FileResult deleted = RemoveFile(kept);
  EXPECT_TRUE(deleted.ok) << FileSentence(deleted.error);

  EXPECT_TRUE(NothingLeftBehind());
  if (renamed.ok) {
    EXPECT_EQ(ReadFile(target), "the new texture");
  } else {
    EXPECT_EQ(ReadFile(target), "the game's own texture");
    EXPECT_TRUE(IsReadOnly(target));
  }
}

TEST_F(WindowsReadOnlyFileTest, AReadOnlyLeftoverIsRemovedButTheGamesFileIsNot) {
  // A temporary that a run of an earlier version could not remove.
  const fs::path leftover = data / ".kestrova-0123456789abcdef.tmp";
  WriteFile(leftover, "the game's own texture");
  SetReadOnly(leftover, true);
  RemoveStaleTemporaries(data.path());
  EXPECT_TRUE(NothingLeftBehind());

  const FileResult refused = RemoveFile(target);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error.operation, FileOperation::Delete);
  EXPECT_EQ(refused.error.path, target);
  EXPECT_TRUE(IsReadOnly(target));
  EXPECT_EQ(ReadFile(target), "the game's own texture");
}

TEST_F(WindowsFilesTest, ListFolderGivesHiddenEntriesAndNothingForAMissingFolder) {
  WriteFile(data / "hidden.txt", "");
  ASSERT_TRUE(::SetFileAttributesW((data / "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  fs::create_directory(data / "screens");
  fs::create_directory(data / "empty");

  const auto names = ListFolder(data.path());
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(Sorted(*names),
            Sorted({"balltexobj.fsh", "empty", "hidden.txt", "screens", "velmora.fsh"}));
  EXPECT_EQ(ListFolder(data / "empty"), std::vector<std::string>{});
  EXPECT_EQ(ListFolder(data / "missing"), std::nullopt);
  EXPECT_EQ(ListFolder(data / "velmora.fsh"), std::nullopt);
}

}  // namespace
}  // namespace kestrova
