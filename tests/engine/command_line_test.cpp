// What both programs read from their command lines alike. A Windows command line's words in
// UTF-8: what is UTF-16 text becomes the same text, and a lone surrogate, which no file name
// holds, is refused. The option --data-dir: `--data-dir DIR` or `--data-dir=DIR`, at any word,
// once.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

namespace kestrova {
namespace {

TEST(StrictUtf8, TakesUtf16TextAndRefusesALoneSurrogate) {
  const struct {
    std::wstring wide;
    std::optional<std::string> utf8;
  } cases[] = {
      {L"", ""},
      {L"--data-dir", "--data-dir"},
      {L"\u0141atka",
       "\xC5\x81"
       "atka"},                                                              // 'Łatka'
      {L"\uFF17", "\xEF\xBC\x97"},                                           // a full-width '7'
      {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},  // U+1F600
      {std::wstring{L'a', wchar_t(0xD800)}, std::nullopt},
      {std::wstring{wchar_t(0xDC00), L'a'}, std::nullopt},
      {std::wstring{wchar_t(0xD800), L'a'}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8.value_or("(refused)"));
    EXPECT_EQ(StrictUtf8(c.wide), c.utf8);
  }
}

TEST(ReadDataDir, TakesTheOptionInEitherFormOnceAndNothingElse) {
  using Word = DataDirWord;
  const struct {
    std::vector<std::string> words;
    std::size_t at;                      // the word read
    std::optional<std::string> earlier;  // the folder of an earlier --data-dir
    Word word;
    std::optional<std::string> folder;  // the folder afterwards
    std::size_t next;                   // where the reading goes on afterwards
  } cases[] = {
      {{"--data-dir", "x"}, 0, std::nullopt, Word::Read, "x", 2},
      {{"--data-dir=x"}, 0, std::nullopt, Word::Read, "x", 1},
      {{"list", "--data-dir", "x", "7"}, 1, std::nullopt, Word::Read, "x", 3},
      {{"list", "--data-dir=x", "7"}, 1, std::nullopt, Word::Read, "x", 2},
      // What follows is the folder, whatever it looks like; only the first "=" separates.
      {{"--data-dir", "--help"}, 0, std::nullopt, Word::Read, "--help", 2},
      {{"--data-dir", "--data-dir"}, 0, std::nullopt, Word::Read, "--data-dir", 2},
      {{"--data-dir=a=b"}, 0, std::nullopt, Word::Read, "a=b", 1},
      {{"--data-dir", "fifa 2005"}, 0, std::nullopt, Word::Read, "fifa 2005", 2},
      {{"--data-dir", "auto"}, 0, std::nullopt, Word::Read, "auto", 2},
      // No folder: the last word, an empty one, or nothing after "=".
      {{"--data-dir"}, 0, std::nullopt, Word::NoFolder, std::nullopt, 0},
      {{"list", "--data-dir"}, 1, std::nullopt, Word::NoFolder, std::nullopt, 1},
      {{"--data-dir", ""}, 0, std::nullopt, Word::NoFolder, std::nullopt, 0},
      {{"--data-dir="}, 0, std::nullopt, Word::NoFolder, std::nullopt, 0},
      // A second one, in either form; a second one without a folder lacks the folder first.
      {{"--data-dir", "y"}, 0, "x", Word::GivenTwice, "x", 0},
      {{"--data-dir=y"}, 0, "x", Word::GivenTwice, "x", 0},
      {{"--data-dir"}, 0, "x", Word::NoFolder, "x", 0},
      // Other words, however close.
      {{"list"}, 0, std::nullopt, Word::Other, std::nullopt, 0},
      {{"--data-dirx"}, 0, std::nullopt, Word::Other, std::nullopt, 0},
      {{"--data-dir-x", "y"}, 0, std::nullopt, Word::Other, std::nullopt, 0},
      {{"-data-dir", "x"}, 0, std::nullopt, Word::Other, std::nullopt, 0},
      {{"--DATA-DIR", "x"}, 0, std::nullopt, Word::Other, std::nullopt, 0},
      {{"--data-dir x"}, 0, std::nullopt, Word::Other, std::nullopt, 0},
      {{"--"}, 0, "x", Word::Other, "x", 0},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& word : c.words)
      line += " [" + word + "]";
    SCOPED_TRACE(line + " at " + std::to_string(c.at));
    std::optional<std::string> folder = c.earlier;
    std::size_t at = c.at;
    EXPECT_EQ(ReadDataDir(c.words, &at, &folder), c.word);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(at, c.next) << "only a read moves on";
  }
}

}  // namespace
}  // namespace kestrova
