#pragma once

// Files that are not plain files, put where the program expects one: a named pipe, a link to a
// device, a folder, a link that leads nowhere. POSIX only: Windows makes none of these with a
// plain call.

#include <filesystem>

namespace kestrova::testing {

enum class SpecialFile { NamedPipe, DeviceLink, Folder, DanglingLink };

/// "named pipe", "link to /dev/zero", "folder", "dangling link".
const char* NameOf(SpecialFile kind);

/// Puts a file of `kind` at `path`, in place of what is there, its folder made if missing.
void MakeSpecialFile(const std::filesystem::path& path, SpecialFile kind);

}  // namespace kestrova::testing
