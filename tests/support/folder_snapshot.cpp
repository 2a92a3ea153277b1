#include "folder_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <system_error>

#include "status.h"
#include "test_support.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

namespace {

std::string Generic(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

bool IsLeftOut(const std::string& name, const std::vector<std::string>& leftOut) {
  return std::any_of(leftOut.begin(), leftOut.end(), [&name](const std::string& out) {
    return name == out ||
           (name.size() > out.size() && name.starts_with(out) && name[out.size()] == '/');
  });
}

}  // namespace

Snapshot TakeSnapshot(const fs::path& folder, Listing listing,
                      const std::vector<fs::path>& leftOutPaths) {
  std::vector<std::string> leftOut;
  for (const fs::path& path : leftOutPaths)
    leftOut.push_back(Generic(path));

  Snapshot snapshot;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = Generic(it->path().lexically_relative(folder));
    if (IsLeftOut(name, leftOut)) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code ignored;
    if (it->is_symlink(ignored))
      snapshot[name] = "<link to " + Generic(fs::read_symlink(it->path(), ignored)) + ">";
    else if (it->is_directory(ignored)) {
      if (listing == Listing::FilesAndFolders)
        snapshot[name] = std::string(kFolderContent);
    } else if (it->is_regular_file(ignored))
      snapshot[name] = ReadFile(it->path());
  }
  EXPECT_FALSE(error) << "cannot list " << folder << ": " << error.message();
  return snapshot;
}

Snapshot WithoutRecordTimes(Snapshot snapshot) {
  const auto record = snapshot.find(Generic(InstallRecordFile()));
  if (record != snapshot.end()) {
    static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z");
    record->second = std::regex_replace(record->second, time, "<time>");
  }
  return snapshot;
}

std::set<std::string> ChangedNames(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const auto& [name, content] : before) {
    const auto it = after.find(name);
    if (it == after.end() || it->second != content)
      changed.insert(name);
  }
  for (const auto& [name, content] : after) {
    if (!before.contains(name))
      changed.insert(name);
  }
  return changed;
}

std::string ListNames(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += "\n  " + name;
  return text;
}

std::string DescribeDifferences(const Snapshot& expected, const Snapshot& actual) {
  std::string text;
  for (const auto& [name, content] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end())
      text += "  missing: " + name + "\n";
    else if (it->second != content)
      text += "  changed: " + name + " (" + std::to_string(it->second.size()) + " bytes, " +
              std::to_string(content.size()) + " expected)\n";
  }
  for (const auto& [name, content] : actual) {
    if (!expected.contains(name))
      text += "  extra: " + name + " (" + std::to_string(content.size()) + " bytes)\n";
  }
  return text;
}

}  // namespace kestrova::testing
