#include "cmdUtils.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kestrova {
namespace {

using namespace std::string_view_literals;

TEST(WildcardMatch, SinglePassWithoutBacktracking) {
  struct Case {
    std::string_view name;
    std::string_view pattern;
    bool fits;
  };
  const Case cases[] = {
      // The ball pattern.
      {"ball.bmp", "*.bmp", true},
      {".bmp", "*.bmp", true},
      {"red star.bmp", "*.bmp", true},
      {"a.b.bmp", "*.bmp", false},  // the star stops at the first dot
      {"old.bmp.bak", "*.bmp", false},
      {"readme.txt", "*.bmp", false},
      {"Ball.BMP", "*.bmp", false},  // case counts
      {"ball.bmpx", "*.bmp", false},
      {"ball.bm", "*.bmp", false},
      {"bmp", "*.bmp", false},
      {".", "*.bmp", false},
      {"..", "*.bmp", false},
      // A star never reconsiders where it stopped.
      {"banana", "*a", false},
      {"ba", "*a", true},
      {"a", "*a", true},
      {"abcabd", "*b?d", false},
      // A star at the end needs at least one byte left.
      {"ab", "ab*", false},
      {"abc", "ab*", true},
      {"abcdef", "ab*", true},
      {"x", "*", true},
      // A star before '*' or '?' is dropped.
      {"abx", "*?x", false},
      {"ax", "*?x", true},
      {"abc", "**", true},
      {"abc", "**c", true},
      {"ab", "a**", true},
      {"a", "a**", false},
      {"abc", "*?", false},
      {"a", "*?", true},
      // '?' takes exactly one byte.
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      // Wildcards in the name are matched by the same byte first.
      {"a*b", "a*b", true},
      {"a?b", "a?b", true},
      {"*", "*", true},
      {"?", "?", true},
      {"*x", "**x", true},
      // Dots.
      {"..", "*.*", true},
      {".", "*.*", false},
      {"a.b", "*.*", true},
      {"ab", "*.*", false},
      // Exact text.
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "abcd", false},
      {"abcd", "abc", false},
      // Nothing fits an empty pattern, and an empty name fits nothing.
      {"", "*", false},
      {"", "", false},
      {"", "?", false},
      {"abc", "", false},
      // Bytes, not characters: non-ASCII and NUL bytes are compared as they are.
      {"pi\xc5\x82ka.bmp", "*.bmp", true},
      {"pi\xc5\x82ka", "pi?ka", false},
      {"pi\xc5\x82ka", "pi??ka", true},
      {"\xff.bmp", "*.bmp", true},
      {"a\0b"sv, "a?b", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.fits)
        << "name '" << c.name << "' pattern '" << c.pattern << "'";
  }
}

}  // namespace
}  // namespace kestrova
