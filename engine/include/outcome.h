#pragma once

#include <string>
#include <utility>

namespace kestrova {

/// How an engine call ended. `ok` tells success from failure; `message` is one sentence for the
/// user either way (empty when a success has nothing to say); `details` holds what only a helper
/// needs (program, folder, arguments, error codes) and may be empty. `gameFilesChanged` tells
/// whether the call left any of the game's files (an ID's four files) other than it found them:
/// always after a successful import or restore, and after a failure whose sentence says so.
struct Outcome {
  bool ok = true;
  std::string message;
  std::string details;
  bool gameFilesChanged = false;

  static Outcome Success(std::string message = {}) { return {true, std::move(message), {}}; }
  static Outcome Failure(std::string message, std::string details = {}) {
    return {false, std::move(message), std::move(details)};
  }
};

}  // namespace kestrova
