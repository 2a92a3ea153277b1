// The Windows windows' tests: GoogleTest's main, with the windows' thread set up as the
// program's entry sets it up.

#include <gtest/gtest.h>

#include "program.h"
#include "window_driver.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kestrova::testing::win32::UsePrivateDesktop();
  kestrova::win32::SetUpProgram();
  return RUN_ALL_TESTS();
}
