// What kestrova-cli's add takes into the ball folder, and what list shows of it: names that
// every platform can hold, case twins in any case the file system folds, bitmaps of the kinds
// the game takes. The real program on a demo data folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "add_ball.h"
#include "cli_run.h"
#include "demo_data_folder.h"
#include "folder_snapshot.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::IsTemplateSizedBall;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCli;
using testing::Snapshot;
using testing::TakeSnapshot;
using testing::TempFolder;
using testing::WriteFile;

// A Windows bitmap of 4 x 4 pixels of `bits` each with a 40-byte info header that gives
// `compression`; with bit fields (3), the three colour masks follow the header.
std::string Bitmap(int bits, std::uint32_t compression) {
  return testing::BitmapFile(4, 4, bits, 40, compression);
}

class CliBallNames : public testing::DemoDataFolderTest {
 protected:
  void SetUp() override {
    DemoDataFolderTest::SetUp();
    WriteFile(good(), Bitmap(24, 0));
  }

  fs::path good() const { return pictures_ / "good.bmp"; }

  ProcessResult Add(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"add"};
    command.insert(command.end(), args.begin(), args.end());
    return RunCli(data_.path(), command);
  }

  TempFolder pictures_;
};

// Windows holds none of these, so they are refused on every platform, the game's folder being
// shared with Windows (or Wine) so often; nothing is written.
TEST_F(CliBallNames, AddRefusesNamesThatWindowsCannotHold) {
  const std::string names[] = {
      "star*",       "why?",     "a|b",   "say \"hi\"", "<ball>", "a>b",         "tab\there",
      "line\nbreak", "bell\x07", "ball ", "CON",        "con",    "Nul",         "prn  ",
      "aux",         "COM1",     "com9",  "LPT1",       "lpt5",   "COM\xc2\xb9",
  };
  const Snapshot before =
      TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()});
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    const ProcessResult result = Add({Utf8FromPath(good()), name});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // The engine's sentence for the same addition, whose words the engine's wording table holds.
    const Outcome engine = AddBall(data_.path(), good(), name);
    EXPECT_EQ(engine.failure, FailureKind::Refused);
    EXPECT_EQ(result.err, engine.message + "\n");
  }
  EXPECT_TRUE(TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()}) ==
              before);

  // Names that only look like those are taken.
  for (const std::string name : {"console", "com10", "lpt", "nul ball", "auxiliary", "COM0"}) {
    const ProcessResult result = Add({Utf8FromPath(good()), name});
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err;
    EXPECT_TRUE(IsTemplateSizedBall(ReadFile(data_ / BallBitmapPath(name)))) << name;
  }
}

// A ball folder may be shared with a file system that folds every case, not only A-Z: there a
// second ball in another case is the first one's file. Refused without --replace; with it, the
// new bitmap goes into the file that is there, and no twin is made.
TEST_F(CliBallNames, AddTakesANameInAnyCaseForTheBallThatIsThere) {
  struct Case {
    std::string existing;
    std::string added;
  };
  const Case cases[] = {
      {"\xc5\xbc\xc3\xb3\xc5\x82w", "\xc5\xbb\xc3\x93\xc5\x81W"},  // żółw, ŻÓŁW
      {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"},                  // été, ÉTÉ
      {"\xcf\x89mega", "\xce\xa9MEGA"},                            // ωmega, ΩMEGA
      {"\xd0\xbc\xd1\x8f\xd1\x87", "\xd0\x9c\xd0\xaf\xd0\xa7"},    // мяч, МЯЧ
      {"Twin", "twin"},
  };
  const std::string old = Bitmap(32, 3);
  for (const Case& c : cases) {
    const fs::path existing = data_ / BallBitmapPath(c.existing);
    WriteFile(existing, old);
    const Snapshot before =
        TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()});
    const ProcessResult refused = Add({Utf8FromPath(good()), c.added});
    EXPECT_EQ(refused.exitCode, 1) << c.added;
    const Outcome engine = AddBall(data_.path(), good(), c.added);
    EXPECT_EQ(engine.failure, FailureKind::Refused);
    EXPECT_EQ(engine.file, existing);
    EXPECT_EQ(refused.err, engine.message + "\n");
    EXPECT_TRUE(TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()}) ==
                before);
    EXPECT_TRUE(ReadFile(existing) == old) << c.existing;

    const ProcessResult replaced = Add({Utf8FromPath(good()), c.added, "--replace"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "Replaced the ball '" + AsciiLower(c.added) + "' as " +
                                Quoted(BallBitmapPath(c.existing)) + ", with its screenshot " +
                                Quoted(ScreenshotPath(c.added)) + ".\n");
    EXPECT_TRUE(ReadFile(existing) != old && IsTemplateSizedBall(ReadFile(existing))) << c.existing;
  }
  // Each ball once in the list, under the name of its file.
  const std::string list = RunCli(data_.path(), {"list"}).out;
  for (const Case& c : cases) {
    const std::string item = "\n" + AsciiLower(c.existing) + "\n";
    EXPECT_NE(list.find(item), std::string::npos) << list;
    EXPECT_EQ(list.find(item), list.rfind(item)) << list;
    if (AsciiLower(c.added) != AsciiLower(c.existing)) {
      EXPECT_EQ(list.find("\n" + AsciiLower(c.added) + "\n"), std::string::npos) << list;
    }
  }
}

// Only plain rows go into the game: none, or bit fields. Any other compression is refused.
TEST_F(CliBallNames, AddRefusesCompressedBitmaps) {
  struct Case {
    const char* name;
    int bits;
    std::uint32_t compression;
    bool taken;
  };
  const Case cases[] = {
      {"plain", 24, 0, true},
      {"bit fields", 32, 3, true},
      {"sixteen bit fields", 16, 3, true},
      {"rle eight", 8, 1, false},
      {"rle four", 4, 2, false},
      {"jpeg inside", 0, 4, false},
      {"png inside", 0, 5, false},
      {"jpeg at 24 bits", 24, 4, false},
      {"png at 24 bits", 24, 5, false},
      {"alpha bit fields", 32, 6, false},
      {"unknown", 24, 99, false},
  };
  for (const Case& c : cases) {
    const fs::path file = pictures_ / (std::string(c.name) + ".bmp");
    WriteFile(file, Bitmap(c.bits, c.compression));
    const Snapshot before =
        TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()});
    const ProcessResult result = Add({Utf8FromPath(file)});
    if (c.taken) {
      EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
      EXPECT_TRUE(IsTemplateSizedBall(ReadFile(data_ / BallBitmapPath(c.name)))) << c.name;
      continue;
    }
    EXPECT_EQ(result.exitCode, 1) << c.name;
    const Outcome engine = AddBall(data_.path(), file);
    EXPECT_EQ(engine.failure, FailureKind::Refused);
    EXPECT_EQ(engine.file, file);
    EXPECT_EQ(result.err, engine.message + "\n");
    EXPECT_TRUE(TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()}) ==
                before);
  }
}

#ifndef _WIN32
// Windows cannot hold such names, but a Linux folder can: the list leaves them out, since a line
// break would print one ball as two.
TEST(CliListNames, NamesWithControlCharactersAreLeftOut) {
  TempFolder data;
  for (const char* name : {"comet.bmp", "line\nbreak.bmp", "tab\there.bmp", "cr\r.bmp",
                           "\x1b[31mred.bmp", "del\x7f.bmp", "zenit.bmp"})
    WriteFile(data / "Qubrin" / name, "BM");
  const ProcessResult result = RunCli(data.path(), {"list"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "comet\nzenit\n");
}
#endif

}  // namespace
}  // namespace kestrova
