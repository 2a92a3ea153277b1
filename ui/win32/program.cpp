#include "program.h"

#include <commctrl.h>
#include <objbase.h>

#include "Unit1.h"
#include "Unit2.h"
#include "main_window.h"
#include "message_box.h"

namespace kestrova::win32 {

void SetUpProgram() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows CreateProgramWindows(const std::filesystem::path& dataFolder) {
  ProgramWindows windows;
  windows.form1 = std::make_unique<TForm1>(dataFolder);
  windows.form2 = std::make_unique<TForm2>(windows.form1->hwnd());
  windows.form1->setAboutWindow(windows.form2.get());
  return windows;
}

void FinishUnfinishedWork(HWND window, const std::filesystem::path& dataFolder) {
  if (const std::optional<forms::Finish> failed = forms::RecoverAtStartUp(dataFolder))
    ShowMessage(window, failed->message, failed->details);
}

void DispatchProgramMessage(MSG& message) {
  const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && FormWindow::IsFormWindow(root) && IsDialogMessageW(root, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1)
      return 1;
    DispatchProgramMessage(message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace kestrova::win32
