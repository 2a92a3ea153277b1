#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "ball_name.h"

namespace kestrova {

namespace {

// The Unicode case mapping of the C.UTF-8 locale, whatever locale the process runs in; nothing
// where the system has no such locale (then only A-Z are folded).
locale_t UnicodeLocale() {
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (const locale_t found = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0)))
        return found;
    }
    return static_cast<locale_t>(0);
  }();
  return locale;
}

// The next character of `text` from `*at` on: its code point, or a byte that is not UTF-8 as
// 0x110000 + the byte, which equals only the same byte.
std::uint32_t NextCharacter(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  size_t length = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  }
  if (length == 0 || *at + length > text.size()) {
    ++*at;
    return 0x110000 + lead;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) {
      ++*at;
      return 0x110000 + lead;
    }
    point = point << 6 | (byte(*at + i) & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8 either.
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++*at;
    return 0x110000 + lead;
  }
  *at += length;
  return point;
}

std::uint32_t Upper(std::uint32_t point) {
  if (point >= 0x110000)
    return point;
  if (const locale_t locale = UnicodeLocale())
    return static_cast<std::uint32_t>(::towupper_l(static_cast<wint_t>(point), locale));
  return point >= 'a' && point <= 'z' ? point - 'a' + 'A' : point;
}

}  // namespace

bool NamesSameFile(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (Upper(NextCharacter(a, &i)) != Upper(NextCharacter(b, &j)))
      return false;
  }
  return i == a.size() && j == b.size();
}

}  // namespace kestrova
