#pragma once

// The FSH tool's work folder ('velmora') belongs to the import: it is emptied before the unpack,
// because the FSH tool will not unpack into a folder that is not empty, and again after the
// repack. Only files are removed; a folder inside it is left for the user. Not part of the
// engine's interface.

#include "install_files.h"
#include "outcome.h"

namespace kestrova::install_detail {

/// A failure, with a sentence that names it, when the work folder cannot be emptied: it holds a
/// folder, or is itself something other than a folder. Nothing is removed. A work folder that
/// does not exist is fine.
Outcome CheckWorkFolder(const DataFolder& game);

/// Removes every file (a symbolic link is removed as a link) that the work folder holds, after
/// CheckWorkFolder. A failure names the first entry that could not be removed; the sentence
/// says that no game file was changed.
Outcome EmptyWorkFolder(const DataFolder& game);

}  // namespace kestrova::install_detail
