// The message boxes' line breaking: only at spaces, never inside an address, an option, a path or
// a quoted name, the text's own line breaks kept.

#include <gtest/gtest.h>

#include <string>

#include "text_wrap.h"

namespace kestrova::window {
namespace {

// Each byte one pixel wide.
int Bytes(std::string_view line) {
  return static_cast<int>(line.size());
}

TEST(TextWrapTest, BreaksOnlyAtSpacesOutsideQuotes) {
  const struct {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"Done!", 40, "Done!"},
      {"", 10, ""},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one two three four", 18, "one two three four"},
      {"one two three four", 17, "one two three\nfour"},
      // An address, an option and a path keep their lines whole, wider than the line or not.
      {"Open https://tarnwick.example.net/ in a browser.", 20,
       "Open\nhttps://tarnwick.example.net/\nin a browser."},
      {"kestrova: --data-dir needs a folder.", 12, "kestrova:\n--data-dir\nneeds a\nfolder."},
      {"The file /home/user/.wine/drive_c/fifa/velmora.fsh is missing.", 16,
       "The file\n/home/user/.wine/drive_c/fifa/velmora.fsh\nis missing."},
      // A quoted path or name is one word, spaces and all.
      {"the data folder 'C:\\Program Files\\FIFA 2005' does not exist.", 20,
       "the data folder\n'C:\\Program Files\\FIFA 2005'\ndoes not exist."},
      {"Installed 'red star' into ID 7.", 12, "Installed\n'red star'\ninto ID 7."},
      {"('red star') is in", 11, "('red star')\nis in"},
      // An apostrophe inside a word opens no quote.
      {"it doesn't matter at all", 10, "it doesn't\nmatter at\nall"},
      {"'unclosed quote here", 9, "'unclosed\nquote\nhere"},
      // The text's own lines are filled each on its own.
      {"first line here\nsecond line here", 11, "first line\nhere\nsecond line\nhere"},
      {"a\n\nb", 5, "a\n\nb"},
      {"averyveryverylongword short", 5, "averyveryverylongword\nshort"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapAtSpaces(c.text, c.width, Bytes), c.wrapped) << c.text << " at " << c.width;
}

}  // namespace
}  // namespace kestrova::window
