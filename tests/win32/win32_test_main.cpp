// The Windows windows' tests: GoogleTest's main, run on a desktop of its own under Wine, with the
// windows' thread set up as the program's entry sets it up.

#include <gtest/gtest.h>

#include "program.h"
#include "window_driver.h"

int main(int argc, char** argv) {
  if (const std::optional<int> code = kestrova::testing::win32::RerunOnPrivateDesktop(argc, argv))
    return *code;
  testing::InitGoogleTest(&argc, argv);
  kestrova::win32::SetUpProgram();
  const int failed = RUN_ALL_TESTS();
  kestrova::testing::win32::LeavePrivateDesktop();
  return failed;
}
