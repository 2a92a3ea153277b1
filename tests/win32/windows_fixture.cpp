#include "windows_fixture.h"

namespace kestrova::testing::win32 {

void WindowsTest::SetUp() {
  const std::string reason = NoDisplayReason();
  if (!reason.empty())
    GTEST_SKIP() << reason;
  ForgetQuit();
}

void WindowsTest::TearDown() {
  windows_ = {};
  Pump(10);
  ForgetQuit();
}

void WindowsTest::Open(const std::filesystem::path& data) {
  windows_ = kestrova::win32::CreateProgramWindows(data);
  ASSERT_NE(form1().hwnd(), nullptr) << "the main window was not created";
  form1().Show();
  ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == form1().hwnd(); }))
      << "the main window never became the active window";
  Pump(50);
}

}  // namespace kestrova::testing::win32
