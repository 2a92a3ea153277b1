#include "script.h"

namespace kestrova::fifafs {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A relative name that stays inside the script's folder: no root, drive or ".." component.
bool StaysInFolder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\' ||
      name.find(':') != std::string_view::npos) {
    return false;
  }
  size_t at = 0;
  while (at <= name.size()) {
    size_t end = name.find_first_of("/\\", at);
    if (end == std::string_view::npos)
      end = name.size();
    if (name.substr(at, end - at) == "..")
      return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

bool ParseScript(std::string_view data, std::string_view displayName, Script* script,
                 std::string* error) {
  Script parsed;
  size_t lineNumber = 0;
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find('\n', at);
    if (end == std::string_view::npos)
      end = data.size();
    const std::string_view line = Trimmed(data.substr(at, end - at));
    at = end + 1;
    ++lineNumber;
    const auto fail = [&](const std::string& what) {
      *error =
          "'" + std::string(displayName) + "' line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (line.empty() || line.front() == '#')
      continue;
    const size_t space = line.find_first_of(" \t");
    const std::string_view command = line.substr(0, space);
    const std::string_view name =
        space == std::string_view::npos ? std::string_view() : Trimmed(line.substr(space));
    if (command != "archive" && command != "add")
      return fail("'" + std::string(command) + "' is not understood");
    if (name.empty())
      return fail("'" + std::string(command) + "' needs a file name");
    if (!StaysInFolder(name))
      return fail("'" + std::string(name) + "' is not a file in the script's folder");
    if (command == "archive") {
      if (!parsed.archive.empty() || !parsed.files.empty())
        return fail("the archive is named once, before the files");
      parsed.archive = std::string(name);
    } else {
      if (parsed.archive.empty())
        return fail("the archive must be named before the files");
      parsed.files.emplace_back(name);
    }
  }
  if (parsed.archive.empty() || parsed.files.empty()) {
    *error = "'" + std::string(displayName) + "' names no archive or no file to take in";
    return false;
  }
  *script = std::move(parsed);
  return true;
}

}  // namespace kestrova::fifafs
