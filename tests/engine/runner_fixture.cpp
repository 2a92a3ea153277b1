#include "runner_fixture.h"

#include <filesystem>

namespace kestrova::testing {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const char* StatusName(RunResult::Status status) {
  switch (status) {
    case RunResult::Status::NotStarted:
      return "NotStarted";
    case RunResult::Status::Exited:
      return "Exited";
    case RunResult::Status::Crashed:
      return "Crashed";
    case RunResult::Status::StillRunning:
      return "StillRunning";
    case RunResult::Status::Stopped:
      return "Stopped";
  }
  return "?";
}

void RunnerFixture::InstallTool(const std::string& name) const {
  fs::copy_file(KESTROVA_TEST_TOOL, data / name, fs::copy_options::overwrite_existing);
  fs::permissions(data / name, fs::perms::owner_all, fs::perm_options::add);
}

RunnerFixture::Timed RunnerFixture::Run(std::string_view steps, const Waits& waits,
                                        WindowMode mode) const {
  const auto start = std::chrono::steady_clock::now();
  RunResult result = RunAndWait(data.path(), {"fshtoolVM.exe", Words(steps), mode}, waits);
  const auto elapsed =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  return {std::move(result), elapsed};
}

}  // namespace kestrova::testing
