#pragma once

// kestrova-cli as a real process.

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace kestrova::testing {

/// Runs kestrova-cli with `args` as they are.
ProcessResult RunCliWith(const std::vector<std::string>& args);

/// Runs `kestrova-cli --data-dir DATAFOLDER COMMAND...`, the folder written in UTF-8 as a user
/// types it.
ProcessResult RunCli(const std::filesystem::path& dataFolder,
                     const std::vector<std::string>& command);

}  // namespace kestrova::testing
