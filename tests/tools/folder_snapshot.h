#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kestrova::testing {

/// Every file under `folder` (relative path, generic form) with its content; folders appear
/// with the content "<folder>". Two snapshots are equal when nothing was written.
std::map<std::string, std::string> SnapshotOf(const std::filesystem::path& folder);

}  // namespace kestrova::testing
