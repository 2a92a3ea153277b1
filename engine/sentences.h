#pragma once

// The sentences that the user reads about a file that could not be read, written, renamed or
// deleted, made from the file layer's errors. Not part of the engine's interface.

#include <string>

#include "data_folder.h"
#include "files.h"
#include "outcome.h"

namespace kestrova {

/// The sentence for `error`, with each path in `game`'s folder shown relative to it and every
/// other path as the engine reached it:
///   Read       "Could not read 'Qubrin/red star.bmp': Permission denied."
///   WriteCopy  "Could not write a copy of 'velmora.fsh' beside
///              'balltexobj.texobj55__texture56__7.fsh': No space left on device."
///   Write      "Could not write '.kestrova-journal': No space left on device."
///   Rename     "Could not put the new 'ball____model58__7.o' in place: Is a directory."
///   Delete     "Could not delete 'velmora/0000.bmp': Permission denied."
std::string FileSentence(const FileError& error, const DataFolder& game);

/// As above, with every path as the engine reached it.
std::string FileSentence(const FileError& error);

/// A failure of kind File with the sentence for `error`, concerning its file.
Outcome FileFailure(const FileError& error, const DataFolder& game);

}  // namespace kestrova
