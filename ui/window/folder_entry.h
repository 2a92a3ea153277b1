#pragma once

// Whether the program could enter a folder, asked without entering it: the windows work in the
// data folder by its path and never change the current folder.

#include <filesystem>
#include <system_error>

namespace kestrova::window {

/// The system's reason why `folder` (an existing folder) could not be made the current folder:
/// no names may be looked up in it (POSIX: no search permission; Windows: no right to traverse
/// it). Empty when it could.
std::error_code EnterError(const std::filesystem::path& folder);

}  // namespace kestrova::window
