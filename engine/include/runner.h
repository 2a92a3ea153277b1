#pragma once

// The one way in which an outside program is started and waited for, and the three fixed
// commands of an import or a restore.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ball_id.h"

namespace kestrova {

enum class WindowMode { Hidden, Shown };

/// The bounds of the three waits after a start. Tests pass short ones.
struct Waits {
  std::chrono::milliseconds inputIdle{1000};  // Windows only: until the program is ready for input
  std::chrono::milliseconds process{10000};   // for the process to end
  std::chrono::milliseconds thread{10000};    // for its main thread (elsewhere: the process again)
};

/// A program, its arguments and the window mode it runs in.
struct Command {
  std::string program;  // as the command names it: "fshtoolVM.exe"
  std::vector<std::string> arguments;
  WindowMode mode = WindowMode::Hidden;
  /// Whether a run that outlasts its waits is ended, with every process it started; what it
  /// started and left running ends with it when it ends on its own, and the program ends should
  /// ours be killed (a process group with a death signal on Linux, a job object that kills on
  /// close on Windows). Without it such a run goes on on its own.
  bool stopWhenWaitsRunOut = false;
};

/// The command as one line, for messages and for the Windows command line: the program and its
/// arguments separated by blanks, each word that is empty or holds a blank or a double quote
/// quoted so that a Windows program reads it back unchanged ("fshtoolVM.exe velmora.fsh").
std::string CommandLineOf(const Command& command);

/// How a run ended, in parts; RunSentence says it to the user.
struct RunResult {
  enum class Status {
    NotStarted,    // `obstacle` says why
    Exited,        // ended on its own; `exitCode` is its code (0 is success)
    Crashed,       // ended by a signal or an unhandled exception; `ending` says which
    StillRunning,  // outlasted every wait; it runs on and is reaped when it ends
    Stopped,       // outlasted every wait and was ended (Command::stopWhenWaitsRunOut)
  };
  /// Why a run did not start.
  enum class Obstacle {
    System,     // the system would not start it; `reason` is the system's own words
    NoProgram,  // the command names no program
    NotFound,   // the program is neither in the data folder nor on PATH
    NoWine,     // it is a Windows program, and there is no Wine to run it
  };
  /// How a run that crashed was ended.
  enum class Ending {
    Unknown,    // it ended, but how could not be learnt
    Signal,     // by a signal (POSIX)
    Exception,  // by an exception that it did not handle (Windows)
  };
  Status status = Status::NotStarted;
  Obstacle obstacle = Obstacle::System;  // for NotStarted
  Ending ending = Ending::Unknown;       // for Crashed
  int exitCode = -1;                     // for Exited
  int signal = 0;                        // for Ending::Signal: its number
  std::uint32_t exception = 0;           // for Ending::Exception: its NTSTATUS code
  /// The system's own words: why it would not start the program (Obstacle::System), or its name
  /// for the signal (Ending::Signal); empty when it gave none.
  std::string reason;
  std::string program;  // the program's name as the command line gives it; empty when none was
  /// For StillRunning and Stopped: how long its end was waited for (Waits::process, then
  /// Waits::thread).
  std::chrono::milliseconds waited{0};
  /// The last lines (at most kOutputLines of them, kOutputBytes in all) of what the program wrote
  /// to its output and error output, which never reach ours. Empty for a program that writes in
  /// a console window of its own.
  std::string output;
};

/// How `run` went wrong, as one sentence for the user, or an empty text when it ended with code 0:
/// "fshtoolVM.exe ended with code 3.", "fifaFS.exe could not be started: Permission denied."
std::string RunSentence(const RunResult& run);

/// How much of a program's last words a RunResult keeps.
inline constexpr size_t kOutputLines = 10;
inline constexpr size_t kOutputBytes = 1024;

/// Where `program` (a command's program) would be started from: the data folder first
/// (its name matched without regard to case), then PATH; nothing when it is in neither.
std::optional<std::filesystem::path> FindProgram(const std::filesystem::path& dataFolder,
                                                 std::string_view program);

/// True when `command`, started in `dataFolder`, runs in a console window of its own, where it
/// writes (so its RunResult::output stays empty): on Windows every shown program; elsewhere a
/// shown Windows program ("MZ") when it runs through wineconsole, which needs a display (DISPLAY
/// or WAYLAND_DISPLAY) and wineconsole on PATH. Without them it runs through wine, and a native
/// program runs as it is: in the background. False when the program is found nowhere.
bool OpensConsoleWindow(const std::filesystem::path& dataFolder, const Command& command);

/// Starts `command` in `dataFolder` (the program's current folder) and waits as `waits` says.
/// The program is looked up in `dataFolder` first, then on PATH. No shell is involved and no
/// handle is inherited. `meanwhile`, when given, is done on the calling thread once the program
/// has started and before the waits begin (never when it could not be started); it must not
/// throw. Never throws.
RunResult RunAndWait(const std::filesystem::path& dataFolder, const Command& command,
                     const Waits& waits = {}, const std::function<void()>& meanwhile = {});

/// "fshtoolVM.exe velmora.fsh", hidden: unpacks the template into the work folder. Both FSH tool
/// commands are stopped when they outlast their waits.
Command ImportujCommand();
/// "fshtoolVM.exe " + the work index with the platform's separator, hidden: repacks the template.
Command Importuj2Command();
/// "fifaFS.exe pilka" + id + ".txt", shown: has the game take in the files of that ID.
Command Importuj3Command(BallId id);

RunResult Importuj(const std::filesystem::path& dataFolder, const Waits& waits = {},
                   const std::function<void()>& meanwhile = {});
RunResult Importuj2(const std::filesystem::path& dataFolder, const Waits& waits = {});
RunResult Importuj3(const std::filesystem::path& dataFolder, BallId id, const Waits& waits = {});

}  // namespace kestrova
