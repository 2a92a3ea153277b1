#pragma once

// What import, restore and add share: how their messages name files and tools, and the checks of
// the four files of one ball ID. Not part of the engine's interface.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "data_folder.h"
#include "layout.h"
#include "outcome.h"
#include "runner.h"

namespace kestrova::install_detail {

/// How a tool run went wrong, as a clause (RunClause: "fshtoolVM.exe ended with code 3"), or an
/// empty text when it ended with code 0. `stillRunningIsFine` makes a run that outlasted the waits
/// a success.
std::string ToolTrouble(const RunResult& run, bool stillRunningIsFine);

/// The details of a tool run for whoever has to help: the command line and the tool's own last
/// words (its output and error output).
std::string ToolDetails(const Command& command, const RunResult& run);

/// A failure when a backup of `id` exists as something other than a file (a folder, a broken
/// link): the game's own file could not be kept there before its first replacement.
Outcome CheckBackupPlaces(const DataFolder& game, BallId id);

/// A failure unless every one of `targets` (TargetsOf) either does not exist or is a file that
/// can be replaced.
Outcome CheckTargets(const DataFolder& game, const std::array<std::filesystem::path, 4>& targets);

/// The four files of `id` as they are named in the folder, in the order of kPerIdFiles.
std::array<std::filesystem::path, 4> TargetsOf(const DataFolder& game, BallId id);

}  // namespace kestrova::install_detail
