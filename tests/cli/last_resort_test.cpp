// kestrova-cli's last resort: an exception that nothing else caught ends the program with one
// sentence and exit code 1, never with the C++ runtime's abort.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "cli.h"

namespace kestrova {
namespace {

TEST(CliLastResort, AnExceptionIsOneSentenceAndExitCode1) {
  const std::string start = "kestrova-cli stopped on an unexpected error: ";
  struct Case {
    std::function<int()> program;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {[]() -> int { throw std::runtime_error("the ball folder caught fire"); }, 1,
       start + "the ball folder caught fire.\n"},
      {[]() -> int { throw std::runtime_error("no room left."); }, 1, start + "no room left.\n"},
      {[]() -> int { throw std::bad_alloc(); }, 1, start + std::bad_alloc().what() + ".\n"},
      {[]() -> int { throw 7; }, 1, start + "an exception of no known kind.\n"},
      // Without an exception the program's own code goes through.
      {[] { return cli::kUsageError; }, 2, ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const int exitCode = cli::Guarded(c.program);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(exitCode, c.exitCode) << c.err;
  }
}

}  // namespace
}  // namespace kestrova
