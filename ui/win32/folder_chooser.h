#pragma once

// The folder chooser of the start, as the Qt window program has it: it shows at once with
// "Looking for the game...", looks for the game off the window thread (window::GameLook), then
// opens the one folder found by itself, lists several to pick from, or says where it looked;
// "Other folder..." opens the system's folder picker.

#include <functional>

#include "start_folder.h"

namespace kestrova::win32 {

/// Shows the chooser and gives what it ended with. `pickOther` shows the system's folder picker.
window::ChosenFolder ChooseWithLook(const std::function<window::ChosenFolder()>& pickOther);

}  // namespace kestrova::win32
