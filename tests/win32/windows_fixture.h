#pragma once

// The program's two windows on a data folder, opened as the entry opens them, for a test.

#include <gtest/gtest.h>

#include <filesystem>

#include "Unit1.h"
#include "Unit2.h"
#include "program.h"
#include "window_driver.h"

namespace kestrova::testing::win32 {

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Opens the main window (with the hidden About window) on `data`, shows it and waits for its
  /// first activation.
  void Open(const std::filesystem::path& data);

  kestrova::win32::TForm1& form1() { return *windows_.form1; }
  kestrova::win32::TForm2& form2() { return *windows_.form2; }

 private:
  kestrova::win32::ProgramWindows windows_;
};

}  // namespace kestrova::testing::win32
