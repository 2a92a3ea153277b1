#include "folder_snapshot.h"

#include "test_support.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

std::map<std::string, std::string> SnapshotOf(const fs::path& folder) {
  std::map<std::string, std::string> snapshot;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    snapshot[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path());
  }
  return snapshot;
}

}  // namespace kestrova::testing
