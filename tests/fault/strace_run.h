#pragma once

// Runs a command under strace, counting one system call or injecting a fault into its Nth call.
// The command's own process is traced, not its children: faults land in kestrova-cli's file
// work, while the tools it starts run untouched. Faults go into its main thread; a record may
// follow its other threads too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace kestrova::fault {

/// A fault for strace's inject: `action` is "error=ENOSPC", "signal=KILL" and the like.
struct Injection {
  std::string syscall;
  std::string action;
  int when = 1;  // the Nth call of `syscall` in the traced process, from 1
};

struct TracedRun {
  testing::ProcessResult result;
  std::string killedBy;            // the signal that killed the process ("SIGKILL"), if one did
  std::vector<std::string> calls;  // the traced calls, as strace printed them, in order
  std::optional<std::string> injected;  // the call that the fault hit, if one did
};

/// Which threads of the command's process a trace records.
enum class Threads {
  Main,  // its first thread only: the calls that an injection counts and hits
  All,   // every thread of it (the flushes done side by side on threads of its own), still none
         // of the processes that it starts; for a record without an injection
};

/// Runs `command` under `strace`, tracing `syscall` (one call or a comma-separated set; file
/// descriptors shown with their paths) and injecting `injection` when given. The trace is
/// written to `log`. With Threads::All, a call that a thread began while another ran is placed
/// where it began, but a flush (fsync, fdatasync) where it ended: a flush counts as done only
/// once it returned.
TracedRun RunTraced(const std::filesystem::path& strace, const std::vector<std::string>& command,
                    std::string_view syscall, const std::optional<Injection>& injection,
                    const std::filesystem::path& log, Threads threads = Threads::Main);

/// True when `call` (a line of the trace) names a file in `dataFolder`, by its path or by a file
/// descriptor's.
bool WorksIn(std::string_view call, const std::filesystem::path& dataFolder);

/// True when a fault on `call` (a line of the trace) must make the run fail: the call works on
/// a file of `dataFolder` and is not one whose failure is harmless (deleting a file that is
/// only a leftover, opening for reading, keeping a file's permission bits, linking a file aside,
/// flushing a folder after a rename, writing the install record).
bool MustFail(std::string_view syscall, std::string_view call,
              const std::filesystem::path& dataFolder);

/// The numbers (from 1, among all calls of `syscall`) of the calls worth a fault: for openat and
/// read those on files of `dataFolder`, for every other call all of them but the writes of a
/// sanitizer's runtime into a pipe of its own.
std::vector<int> InjectionPoints(const TracedRun& counted, std::string_view syscall,
                                 const std::filesystem::path& dataFolder);

}  // namespace kestrova::fault
