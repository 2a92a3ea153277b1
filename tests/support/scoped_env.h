#pragma once

#include <optional>
#include <string>

namespace kestrova::testing {

/// Sets an environment variable of this process (UTF-8), or with nullopt removes it, for its
/// scope; the old value, or its absence, comes back at the end. What the engine and the programs
/// it starts see, on Windows too.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace kestrova::testing
