#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace kestrova {

/// What stopped an engine call, as its caller tells failures apart (the sentence says the same
/// for the user).
enum class FailureKind {
  None,           // no failure: the call succeeded
  Busy,           // another run holds the data folder, so this one did not start
  Refused,        // a check found the input or the data folder unfit before anything was changed
  File,           // a file could not be read, written, renamed or deleted
  Tool,           // an outside tool did not start, failed, or left what it should not have
  PartlyChanged,  // the call stopped after it had changed the game's files
  Unexpected,     // an error that no check foresees (memory ran out)
};

/// How an engine call ended. `failure` tells its kind, None for a success (ok()); `message` is
/// one sentence for the user either way (empty when a success has nothing to say); `details`
/// holds what only a helper needs (program, folder, arguments, error codes) and may be empty.
/// `gameFilesChanged` tells whether the call left any of the game's files (an ID's four files)
/// other than it found them: always after a successful import or restore, and after a failure of
/// kind PartlyChanged. `file` is the file or folder that a failure concerns (as the engine
/// reached it, under the data folder that the call was given) and `tool` the outside program (its
/// name, "fshtoolVM.exe"), each empty when it concerns none.
struct Outcome {
  std::string message;
  std::string details;
  bool gameFilesChanged = false;
  FailureKind failure = FailureKind::None;
  std::filesystem::path file;
  std::string tool;

  /// True when the call succeeded.
  bool ok() const { return failure == FailureKind::None; }

  static Outcome Success(std::string message = {}) {
    Outcome done;
    done.message = std::move(message);
    return done;
  }
  static Outcome Failure(FailureKind kind, std::string message, std::string details = {}) {
    Outcome failed;
    failed.message = std::move(message);
    failed.details = std::move(details);
    failed.failure = kind;
    failed.gameFilesChanged = kind == FailureKind::PartlyChanged;
    return failed;
  }

  /// This outcome, concerning the file or folder `path`.
  Outcome WithFile(std::filesystem::path path) && {
    file = std::move(path);
    return std::move(*this);
  }
  /// This outcome, concerning the outside tool `name`.
  Outcome WithTool(std::string name) && {
    tool = std::move(name);
    return std::move(*this);
  }
};

}  // namespace kestrova
