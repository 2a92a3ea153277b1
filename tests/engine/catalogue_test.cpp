#include "catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;
using Names = std::vector<std::string>;

// A data folder whose ball folder holds the given entries: names ending in '/' are folders.
class BallFolderTest : public ::testing::Test {
 protected:
  void Add(const std::vector<std::string>& entries, const fs::path& folder = "Qubrin") {
    for (const std::string& entry : entries) {
      if (!entry.empty() && entry.back() == '/')
        fs::create_directories(data_ / folder / PathFromUtf8(entry.substr(0, entry.size() - 1)));
      else
        WriteFile(data_ / folder / PathFromUtf8(entry), "BM");
    }
  }

  // False on a file system that does not tell the two spellings apart.
  bool TellsCaseApart(const fs::path& folder) {
    WriteFile(data_ / folder / "probe", "");
    const bool apart = !fs::exists(data_ / folder / "PROBE");
    fs::remove(data_ / folder / "probe");
    return apart;
  }

  TempFolder data_;
};

TEST_F(BallFolderTest, ListsFittingEntriesLowerCasedWithoutExtension) {
  Add({"Comet.bmp", "zenit.BMP", "readme.txt", "old.bmp.bak", "screens/", "model/"});
  EXPECT_EQ(ListBallNames(data_.path()), (Names{"comet", "zenit"}));
}

TEST_F(BallFolderTest, EntriesTheMatcherDecides) {
  Add({"a.b.bmp", ".bmp", ".x.bmp", "dir.bmp/", "Red Star.BMP", "bmp", "x.bmpx", "ball.bmp.bmp"});
  // The star stops at the first dot, so 'a.b.bmp', 'ball.bmp.bmp' and the hidden '.x.bmp' are
  // refused; the hidden '.bmp' is an empty item; a folder is listed like a file.
  EXPECT_EQ(ListBallNames(data_.path()), (Names{"", "dir", "red star"}));
  // Every entry reaches the matcher, hidden ones too.
  EXPECT_EQ(ListBallNames(data_.path(), "*"),
            (Names{"", "", ".x", "a.b", "ball.bmp", "dir", "red star", "x."}));
}

TEST_F(BallFolderTest, SortsIgnoringCase) {
  Add({"b.bmp", "Zulu.bmp", "ALPHA.bmp", "charlie.BMP", "Bravo.bmp", "a_b.bmp", "ab.bmp", "1st.bmp",
       "~x.bmp"});
  EXPECT_EQ(ListBallNames(data_.path()),
            (Names{"1st", "a_b", "ab", "alpha", "b", "bravo", "charlie", "zulu", "~x"}));
}

TEST_F(BallFolderTest, NamesEqualIgnoringCaseAreKeptTwice) {
  Add({"Ball.bmp", "ball.bmp", "BALL.BMP", "other.bmp"});
  if (!TellsCaseApart("Qubrin"))
    GTEST_SKIP() << "this file system does not tell 'Ball.bmp' and 'ball.bmp' apart";
  EXPECT_EQ(ListBallNames(data_.path()), (Names{"ball", "ball", "ball", "other"}));
}

TEST_F(BallFolderTest, UnusualNamesAreListedAsTheyAre) {
  const std::string longName(250, 'x');
  Add({"  spaced  out .bmp", "pi\xc5\x82ka.bmp", "\xc3\x89T\xc3\x89.bmp", longName + ".bmp"});
#ifndef _WIN32
  Add({"bad\xff\xfe.bmp"});  // not UTF-8: only a byte-named file system can hold it
#endif
  Names expected = {"  spaced  out ", "pi\xc5\x82ka", "\xc3\x89t\xc3\x89", longName};
#ifndef _WIN32
  expected.push_back("bad\xff\xfe");
#endif
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListBallNames(data_.path()), expected);
}

TEST_F(BallFolderTest, ShortNamesGiveEmptyItemsForAnyPattern) {
  Add({"ab", "abcd", "abcde", "x.bmp"});
  EXPECT_EQ(ListBallNames(data_.path(), "*"), (Names{"", "", "a", "x"}));
  EXPECT_EQ(ListBallNames(data_.path(), "?"), Names{});
  EXPECT_EQ(ListBallNames(data_.path(), "??"), (Names{""}));
}

TEST_F(BallFolderTest, PatternIsLowerCasedToo) {
  Add({"one.BMP", "two.bmp", "three.txt"});
  EXPECT_EQ(ListBallNames(data_.path(), "*.BMP"), (Names{"one", "two"}));
  EXPECT_EQ(ListBallNames(data_.path(), "T*"), (Names{"three", "two"}));
}

TEST(ListBallNames, FolderTextIsFoundWithoutRegardToCase) {
  struct Case {
    fs::path onDisk;
    std::string folderText;
  };
  const Case cases[] = {
      {"Qubrin", ".\\Qubrin\\"},         {"QUBRIN", ".\\Qubrin\\"},
      {"qubrin", ".\\qubrin\\"},         {"Balls/Extra", ".\\BALLS\\extra\\"},
      {"Balls/Extra", "./balls/Extra/"}, {"Balls/Extra", "balls\\extra"},
  };
  for (const Case& c : cases) {
    TempFolder data;
    WriteFile(data / c.onDisk / "Comet.bmp", "BM");
    EXPECT_EQ(ListBallNames(data.path(), kBallPattern, c.folderText), (Names{"comet"}))
        << c.folderText << " for " << c.onDisk;
  }
}

TEST_F(BallFolderTest, MissingOrUnlistableFolderGivesNothing) {
  EXPECT_EQ(ListBallNames(data_.path()), Names{});
  EXPECT_EQ(ListBallNames(data_ / "no such data folder"), Names{});
  WriteFile(data_ / "Qubrin", "a file where the ball folder should be");
  EXPECT_EQ(ListBallNames(data_.path()), Names{});
}

TEST_F(BallFolderTest, EmptyFolderGivesNothing) {
  fs::create_directories(data_ / "Qubrin");
  EXPECT_EQ(ListBallNames(data_.path()), Names{});
}

TEST(ListFolder, EveryEntryButTheFolderItselfAndItsParent) {
  TempFolder folder;
  for (const char* file : {"a.bmp", ".hidden", "B.TXT", "..x", ".bmp"})
    WriteFile(folder / file, "");
  fs::create_directories(folder / "sub");
  fs::create_directories(folder / ".dir");
  std::optional<Names> names = ListFolder(folder.path());
  ASSERT_TRUE(names.has_value());
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (Names{"..x", ".bmp", ".dir", ".hidden", "B.TXT", "a.bmp", "sub"}));

  WriteFile(folder / "file", "");
  EXPECT_FALSE(ListFolder(folder / "missing").has_value());
  EXPECT_FALSE(ListFolder(folder / "file").has_value());
  EXPECT_EQ(ListFolder(folder / "sub"), Names{});
}

TEST(PreviewFileFor, ScreenshotWhenItExistsElseThePlaceholder) {
  KESTROVA_SKIP_ON_WINDOWS("Windows finds a name in any case as written");
  struct Case {
    std::vector<std::string> files;  // under Qubrin/screens; names ending in '/' are folders
    std::string ballName;
    std::string chosen;  // under Qubrin/screens
  };
  const Case cases[] = {
      {{"zenit-screen.bmp", "noball.bmp"}, "zenit", "zenit-screen.bmp"},
      {{"noball.bmp"}, "zenit", "noball.bmp"},
      {{}, "zenit", "noball.bmp"},  // the placeholder even when it is missing
      {{"ZENIT-Screen.BMP"}, "zenit", "ZENIT-Screen.BMP"},
      {{"zenit-screen.bmp"}, "Zenit", "zenit-screen.bmp"},
      {{"red star-screen.bmp"}, "red star", "red star-screen.bmp"},
      {{"zenit-screen.bmp/"}, "zenit", "noball.bmp"},  // a folder is no picture
      {{"-screen.bmp"}, "", "-screen.bmp"},
      {{"NoBall.BMP"}, "comet", "NoBall.BMP"},
  };
  for (const Case& c : cases) {
    TempFolder data;
    const fs::path screens = data / "Qubrin" / "screens";
    fs::create_directories(screens);
    for (const std::string& file : c.files) {
      if (file.back() == '/')
        fs::create_directories(screens / file.substr(0, file.size() - 1));
      else
        WriteFile(screens / file, "BM");
    }
    EXPECT_EQ(PreviewFileFor(data.path(), c.ballName), screens / c.chosen) << c.ballName;
  }
}

TEST(PreviewFileFor, FindsTheBallFolderWithoutRegardToCase) {
  KESTROVA_SKIP_ON_WINDOWS("Windows finds a name in any case as written");
  TempFolder data;
  WriteFile(data / "QUBRIN" / "Screens" / "zenit-screen.bmp", "BM");
  EXPECT_EQ(PreviewFileFor(data.path(), "zenit"), data / "QUBRIN" / "Screens" / "zenit-screen.bmp");
  EXPECT_EQ(PreviewFileFor(data.path(), "comet"), data / "QUBRIN" / "Screens" / "noball.bmp");
}

TEST(PreviewFileFor, NameWithASeparatorNeverLeavesTheScreensFolder) {
  TempFolder data;
  const fs::path screens = data / "Qubrin" / "screens";
  WriteFile(screens / "noball.bmp", "BM");
  WriteFile(data / "Qubrin" / "outside-screen.bmp", "BM");
  WriteFile(screens / "sub" / "inside-screen.bmp", "BM");
  WriteFile(data / "secret-screen.bmp", "BM");
  for (const std::string_view name :
       {"../outside", "..\\outside", "sub/inside", "sub\\inside", "../../secret", "/etc/x"}) {
    EXPECT_EQ(PreviewFileFor(data.path(), name), screens / "noball.bmp") << name;
  }
}

}  // namespace
}  // namespace kestrova
