#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrova::testing {

/// The program `name` as the folders of PATH give it, in their order (on Windows `name` and
/// `name`.exe), or nothing when none holds it.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

}  // namespace kestrova::testing
