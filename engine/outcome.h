#pragma once

#include <string>
#include <utility>

namespace kestrova {

/// How an engine call ended. `ok` tells success from failure; `message` is one sentence for the
/// user either way (empty when a success has nothing to say); `details` holds what only a helper
/// needs (program, folder, arguments, error codes) and may be empty.
struct Outcome {
  bool ok = true;
  std::string message;
  std::string details;

  static Outcome Success(std::string message = {}) { return {true, std::move(message), {}}; }
  static Outcome Failure(std::string message, std::string details = {}) {
    return {false, std::move(message), std::move(details)};
  }
};

}  // namespace kestrova
