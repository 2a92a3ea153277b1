#pragma once

// The folder chooser of the window program's start: it shows at once with "Looking for the
// game...", looks for the game off the window thread (window::GameLook) and then opens the one
// folder found by itself, lists several to pick from, or says where it looked; "Other folder..."
// opens the system's folder chooser.

#include "start_folder.h"

namespace kestrova::qt {

/// Shows the chooser and gives what it ended with: the folder (and, when it was opened without
/// asking, the main window's first status line), or nothing when the user cancelled.
window::ChosenFolder ChooseDataFolder();

}  // namespace kestrova::qt
