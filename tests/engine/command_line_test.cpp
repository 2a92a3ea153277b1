// A Windows command line's words in UTF-8: what is UTF-16 text becomes the same text, and a lone
// surrogate, which no file name holds, is refused.

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
  EXPECT_EQ(NotUnicodeArgument(2, "a folder"),
            "argument 2 is not Unicode text, so it cannot name a folder");
}

}  // namespace
}  // namespace kestrova
