#pragma once

// kestrova-cli without its entry point: the platform's entry (main_posix.cpp / main_win.cpp)
// turns the command line into UTF-8 words and hands them here.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsageError = 2;

/// Runs the command that `args` (UTF-8, the program's name left out) give and returns the exit
/// code: kSuccess, kFailure when the work failed (its sentence is on stderr) or kUsageError.
/// May throw; Guarded() catches it.
int Run(const std::vector<std::string>& args);

/// The usage error for a command line whose argument number `position` (1 for the first after
/// the program's name) is not Unicode text and so cannot name a ball, an ID or a folder.
int NotUnicodeText(size_t position);

/// The exit code of `program`, once everything it wrote is flushed to stdout. An exception from
/// `program` and a failure to write stdout are each one sentence on stderr and kFailure. Throws
/// nothing.
int Guarded(const std::function<int()>& program) noexcept;

}  // namespace kestrova::cli
