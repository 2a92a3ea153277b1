#pragma once

// kestrova-cli as a real process: the one way the tests start it. With KESTROVA_WINDOWS_TOOLS
// naming a folder of the Windows build's programs (scripts/test-windows.sh sets it), a test
// program built for Linux runs the Windows build's kestrova-cli.exe through Wine instead, in demo
// folders with the Windows stand-ins (LayOutDemo), so that its tables check that build too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"
#include "test_support.h"

namespace kestrova::testing {

/// The folder that KESTROVA_WINDOWS_TOOLS names, holding kestrova-cli.exe, kestrova-fshtool.exe,
/// kestrova-fifafs.exe and kestrova-test-tool.exe of the Windows build; nothing without it, and
/// always nothing in a Windows build.
const std::optional<std::filesystem::path>& WindowsBuild();

/// kestrova-cli's command line: the program, "--data-dir" and `dataFolder` in UTF-8 as a user
/// types it, then `args`. For RunProcess, or for a program that runs it (strace, a shell). Under
/// WindowsBuild() the command runs kestrova-cli.exe through Wine, without address space
/// randomisation (as cmake/wine-emulator.sh does), in a UTF-8 locale, in one of the prefixes of
/// KESTROVA_WINE_PREFIXES chosen by `dataFolder` (so that the runs in one folder share a Wine
/// server), with a temporary folder of this process's (KESTROVA_WINE_TEMP).
std::vector<std::string> CliCommand(const std::filesystem::path& dataFolder,
                                    const std::vector<std::string>& args);

/// The option after which a failed work's exit code tells its kind (FailureOfExit).
inline constexpr std::string_view kDetailedExitCodes = "--detailed-exit-codes";

/// The kind of failure that the exit code `code` of a run given kDetailedExitCodes tells, as the
/// README lists them: 0 None, 1 Unexpected, 3 Busy, 4 Refused, 5 File, 6 Tool, 7 PartlyChanged;
/// nothing for a usage error (2) or any other code.
std::optional<FailureKind> FailureOfExit(int code);

/// `args` with kDetailedExitCodes after the command (their first word).
std::vector<std::string> WithDetailedExitCodes(std::vector<std::string> args);

/// Runs kestrova-cli with `args` as they are.
ProcessResult RunCliWith(const std::vector<std::string>& args);

/// Runs `kestrova-cli --data-dir DATAFOLDER ARGS...`. Under WindowsBuild() what it wrote reads
/// without the carriage returns of Windows' text mode.
ProcessResult RunCli(const std::filesystem::path& dataFolder, const std::vector<std::string>& args);

/// Runs `kestrova-cli --data-dir DATAFOLDER ARGS...` and fails the test (with what the program
/// wrote to its error output) unless it ends with 0.
void RunCliOrFail(const std::filesystem::path& dataFolder, const std::vector<std::string>& args);

}  // namespace kestrova::testing
