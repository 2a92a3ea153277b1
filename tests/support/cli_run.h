#pragma once

// kestrova-cli as a real process: the one way the tests start it.

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace kestrova::testing {

/// kestrova-cli's command line: the program, "--data-dir" and `dataFolder` in UTF-8 as a user
/// types it, then `args`. For RunProcess, or for a program that runs it (strace, a shell).
std::vector<std::string> CliCommand(const std::filesystem::path& dataFolder,
                                    const std::vector<std::string>& args);

/// Runs kestrova-cli with `args` as they are.
ProcessResult RunCliWith(const std::vector<std::string>& args);

/// Runs `kestrova-cli --data-dir DATAFOLDER ARGS...`.
ProcessResult RunCli(const std::filesystem::path& dataFolder, const std::vector<std::string>& args);

/// Runs `kestrova-cli --data-dir DATAFOLDER ARGS...` and fails the test (with what the program
/// wrote to its error output) unless it ends with 0.
void RunCliOrFail(const std::filesystem::path& dataFolder, const std::vector<std::string>& args);

}  // namespace kestrova::testing
