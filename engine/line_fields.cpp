#include "line_fields.h"

namespace kestrova {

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
