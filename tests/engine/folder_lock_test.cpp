// The folder lock is the file at its path: removing or replacing the lock file while a run holds
// it lets no second run in, and whatever else stands at the path (a symbolic link, a folder, a
// named pipe) is refused with a clause that says what it is, never followed or waited on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "demo_data_folder.h"
#include "folder_lock.h"
#include "folder_snapshot.h"
#include "install.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

// What happens to the lock file while the first run holds it.
enum class Meddling { RemovedByHand, ReplacedByAnotherFile, RenamedAway };

TEST(FolderLock, ALockFileRemovedOrReplacedDuringARunLetsNoSecondRunIn) {
  for (const Meddling meddling :
       {Meddling::RemovedByHand, Meddling::ReplacedByAnotherFile, Meddling::RenamedAway}) {
    TempFolder data;
    const fs::path lockFile = data / LockFile();
    const FolderLock first(data.path());
    ASSERT_EQ(first.state(), FolderLock::State::Held) << first.problem();
    // On Windows the held lock file cannot be removed or renamed: that is the mend there.
    std::error_code error;
    switch (meddling) {
      case Meddling::RemovedByHand:
        fs::remove(lockFile, error);
        break;
      case Meddling::ReplacedByAnotherFile:
        WriteFile(data / "other", "");
        fs::rename(data / "other", lockFile, error);
        break;
      case Meddling::RenamedAway:
        fs::rename(lockFile, data / "old lock", error);
        break;
    }
    const FolderLock second(data.path());
    EXPECT_EQ(second.state(), FolderLock::State::Busy)
        << static_cast<int>(meddling) << ": " << second.problem();
  }
  // Once the first has ended, the next run takes the lock again.
  TempFolder data;
  { const FolderLock first(data.path()); }
  fs::remove(data / LockFile());
  EXPECT_EQ(FolderLock(data.path()).state(), FolderLock::State::Held);
}

// The words of the problem are the wording table's (tests/engine/sentences_test.cpp).
TEST(FolderLock, WhatIsNotAPlainFileAtTheLockFilesPathIsRefused) {
  struct Case {
    const char* name;
  };
  const Case cases[] = {
      {"dangling link"},
      {"link to a file"},
      {"folder"},
#ifndef _WIN32
      {"named pipe"},
#endif
  };
  for (const Case& c : cases) {
    TempFolder data;
    testing::LayOutDemo(data.path());
    TempFolder elsewhere;
    const fs::path lockFile = data / LockFile();
    const std::string name = c.name;
    std::error_code error;
    if (name == "dangling link") {
      fs::create_symlink(elsewhere / "created", lockFile, error);
    } else if (name == "link to a file") {
      WriteFile(elsewhere / "a file", "");
      fs::create_symlink(elsewhere / "a file", lockFile, error);
    } else if (name == "folder") {
      fs::create_directory(lockFile, error);
    } else {
#ifndef _WIN32
      if (::mkfifo(lockFile.c_str(), 0644) != 0)
        error = std::error_code(errno, std::generic_category());
#endif
    }
    if (error) {
      std::printf("[skipped] %s: %s\n", c.name, error.message().c_str());
      continue;  // a symbolic link needs a privilege on Windows
    }
    const FolderLock lock(data.path());
    EXPECT_EQ(lock.state(), FolderLock::State::Failed) << c.name;
    EXPECT_EQ(lock.file(), lockFile) << c.name;
    EXPECT_FALSE(lock.problem().empty()) << c.name;
    // An import then fails on the lock file, and changes nothing.
    const testing::Snapshot before = testing::TakeSnapshot(data.path());
    const Outcome refused = ImportBall(data.path(), "aurora", "7");
    EXPECT_EQ(refused.failure, FailureKind::File) << c.name << ": " << refused.message;
    EXPECT_EQ(refused.file, lockFile) << c.name;
    EXPECT_EQ(testing::TakeSnapshot(data.path()), before) << c.name;
    // Nothing was made where a link leads.
    EXPECT_FALSE(fs::exists(elsewhere / "created")) << c.name;
  }
}

}  // namespace
}  // namespace kestrova
