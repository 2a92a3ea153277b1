#pragma once

// What the runner's tests share on every platform: a data folder with the test tool in it under
// the FSH tool's name, and a timed run of it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "runner.h"
#include "test_support.h"

namespace kestrova::testing {

/// The status's name, for the failure messages.
const char* StatusName(RunResult::Status status);

class RunnerFixture : public ::testing::Test {
 protected:
  /// Copies the test tool into the data folder as `name`, runnable.
  void InstallTool(const std::string& name = "fshtoolVM.exe") const;

  struct Timed {
    RunResult result;
    std::chrono::milliseconds elapsed;
  };

  /// Runs the FSH tool of the data folder (the test tool once installed) with the words of
  /// `steps` as its arguments, and times the run.
  Timed Run(std::string_view steps, const Waits& waits, WindowMode mode = WindowMode::Hidden) const;

  TempFolder data;
};

}  // namespace kestrova::testing
