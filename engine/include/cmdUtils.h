#pragma once

#include <string_view>

namespace kestrova {

/// Whether `name` fits `pattern` with the wildcards "*" and "?": one forward pass, byte by byte,
/// case-sensitive. A star jumps to the first occurrence of the character after it and never
/// reconsiders, so 'a.b.bmp' does not fit "*.bmp". An empty name or pattern never fits.
bool WildcardMatch(std::string_view name, std::string_view pattern);

}  // namespace kestrova
