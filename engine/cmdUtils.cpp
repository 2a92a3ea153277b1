#include "cmdUtils.h"

namespace kestrova {

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  if (name.empty() || pattern.empty())
    return false;
  size_t i = 0;  // in the pattern
  size_t j = 0;  // in the name
  while (j < name.size() && i < pattern.size()) {
    const char c = pattern[i];
    // Equality comes first, so a '*' or '?' in the name is matched by the same pattern byte.
    if (c == name[j] || c == '?') {
      ++i;
      ++j;
      continue;
    }
    if (c != '*')
      return false;
    if (i + 1 == pattern.size())
      return true;
    const char next = pattern[i + 1];
    if (next == '*' || next == '?') {
      ++i;
      continue;
    }
    // The star ends at the first occurrence of the byte after it and is never reconsidered.
    const size_t found = name.find(next, j);
    if (found == std::string_view::npos)
      return false;
    j = found;
    ++i;
  }
  return j == name.size() && i == pattern.size();
}

}  // namespace kestrova
