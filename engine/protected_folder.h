#pragma once

// A data folder that the program may not write to, such as the game's folder under Program Files
// for a program run without elevation: the failure that meets it says what the user can do.

#include <filesystem>

#include "outcome.h"

namespace kestrova {

/// True when the system refuses this program the creation of files in `folder` for want of the
/// right to (not for a read-only file system or a full disk). Leaves nothing behind.
bool IsProtectedFolder(const std::filesystem::path& folder);

/// `outcome`, and when it is a failure in the protected folder `folder`, a second sentence that
/// says so: the program can be run as administrator, or the data folder copied to a place that
/// can be written to.
Outcome WithProtectedFolderAdvice(const std::filesystem::path& folder, Outcome outcome);

}  // namespace kestrova
