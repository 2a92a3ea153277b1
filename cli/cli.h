#pragma once

// kestrova-cli without its entry point: the platform's entry (main_posix.cpp / main_win.cpp)
// turns the command line into UTF-8 words and hands them here.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsageError = 2;

/// The option that makes a failed work's exit code tell its FailureKind, in place of kFailure.
inline constexpr std::string_view kDetailedExitCodes = "--detailed-exit-codes";

/// The exit codes of a failed work under kDetailedExitCodes; kFailure stays that of an
/// unexpected error, and of a failure that carries no kind (show, where).
inline constexpr int kBusy = 3;           // another run holds the data folder
inline constexpr int kRefused = 4;        // a check found the input or the folder unfit
inline constexpr int kFileFailed = 5;     // a file could not be read, written, renamed or deleted
inline constexpr int kToolFailed = 6;     // an outside tool failed
inline constexpr int kPartlyChanged = 7;  // the work stopped after it had changed game files

/// Runs the command that `args` (UTF-8, the program's name left out) give and returns the exit
/// code: kSuccess, kFailure when the work failed (its sentence is on stderr; with
/// kDetailedExitCodes the code of its kind) or kUsageError.
/// May throw; Guarded() catches it.
int Run(const std::vector<std::string>& args);

/// The usage error for a command line whose argument number `position` (1 for the first after
/// the program's name) is not Unicode text and so cannot name a ball, an ID or a folder.
int NotUnicodeText(size_t position);

/// Tells Guarded() that stdout was closed when the program started: nothing written there
/// reaches anyone.
void NoteClosedOutput();

/// The exit code of `program`, once everything it wrote is flushed to stdout. An exception from
/// `program` is one sentence on stderr and kFailure. A failure to write stdout is one sentence on
/// stderr too; it makes the exit code kFailure, unless stdout carried only the message of an
/// import, a restore or an add, whose exit code stays that of the work. Throws nothing.
int Guarded(const std::function<int()>& program) noexcept;

}  // namespace kestrova::cli
