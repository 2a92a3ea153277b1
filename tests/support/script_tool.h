#pragma once

// A shell script installed in a data folder under the name of an outside tool, to make the tool
// misbehave. POSIX only: the cases that use one skip on Windows before they set anything up.

#include <filesystem>
#include <string_view>

namespace kestrova::testing {

/// The name under which InstallScriptTool keeps the real tool beside the script, for the script
/// to hand its work on with `exec ./kestrova-real-tool "$@"`.
inline constexpr std::string_view kRealTool = "kestrova-real-tool";

/// Puts the shell script `script` in place of the program `tool` in `folder` ("#!/bin/sh" is
/// put first when it has no "#!" line), executable. The program that was there is kept as
/// kRealTool, unless one is kept already. The file it replaces is removed first, never written
/// through: it may be a hard link to a built program. Fails the test when it cannot.
void InstallScriptTool(const std::filesystem::path& folder, std::string_view tool,
                       std::string_view script);

}  // namespace kestrova::testing
