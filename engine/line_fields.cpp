/*
 * Cuts text into views without copying, so the text must outlive the result.
 */
#include "line_fields.h"

namespace kestrova {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    lines.push_back(line);
    // A final "\n" adds no empty line: "a\n" gives one line, "a\n\n" two.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// Two blanks in a row give an empty field. With a count of 1, "id 5 x" gives "id" and "5 x".
std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() < count) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
      break;
    fields.push_back(line.substr(0, blank));
    line.remove_prefix(blank + 1);
  }
  fields.push_back(line);
  return fields;
}

}  // namespace kestrova
