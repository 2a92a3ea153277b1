#pragma once

// What files.cpp shares with the platform's file layer (files_posix.cpp / files_win.cpp): the
// temporary names and the failures of both platforms, each naming its file. Not part of the
// engine's interface.

#include <filesystem>
#include <string>

#include "files.h"

namespace kestrova::files_detail {

/// A fresh name for a temporary file: ".kestrova-" + 16 random hex digits + ".tmp".
std::string NewTemporaryName();

/// "Could not read 'Qubrin/red star.bmp': Permission denied."
FileResult ReadFailure(const std::filesystem::path& source, const FileReason& reason);

/// "Could not write a copy of 'velmora.fsh' beside 'balltexobj.texobj55__texture56__7.fsh': No
/// space left on device."
FileResult WriteFailure(const std::filesystem::path& source, const std::filesystem::path& target,
                        const FileReason& reason);

/// "Could not write '.kestrova-journal': No space left on device."
FileResult ContentFailure(const std::filesystem::path& target, const FileReason& reason);

/// "Could not put the new 'ball____model58__7.o' in place: Is a directory."
FileResult RenameFailure(const std::filesystem::path& target, const FileReason& reason);

/// "Could not delete 'velmora/0000.bmp': Permission denied."
FileResult DeleteFailure(const std::filesystem::path& file, const FileReason& reason);

#ifdef _WIN32
/// How many pauses the calling thread's file operations have made so far to wait for another
/// program to let go of a file: a failure that waiting cannot mend comes without one.
unsigned long WaitsForHolders();
#endif

}  // namespace kestrova::files_detail
