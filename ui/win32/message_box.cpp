#include "message_box.h"

#include <string>
#include <vector>

#include "texts.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

// The visible windows of this thread that take input, other than `owner` (which the box
// disables itself), are disabled while a box is up, as for a box that belongs to the whole
// program.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), &OtherWindowsDisabled::Visit,
                      reinterpret_cast<LPARAM>(this));
    for (HWND window : disabled_)
      EnableWindow(window, FALSE);
  }
  ~OtherWindowsDisabled() {
    for (HWND window : disabled_) {
      if (IsWindow(window))
        EnableWindow(window, TRUE);
    }
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    auto* disabler = reinterpret_cast<OtherWindowsDisabled*>(self);
    if (window != disabler->owner_ && IsWindowVisible(window) && IsWindowEnabled(window))
      disabler->disabled_.push_back(window);
    return TRUE;
  }

  HWND owner_;
  std::vector<HWND> disabled_;
};

void Show(HWND owner, const std::string& text, UINT icon) {
  const OtherWindowsDisabled others(owner);
  MessageBoxW(owner, Wide(text).c_str(), Wide(forms::kApplicationTitle).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

void ShowMessage(HWND owner, std::string_view text, std::string_view details) {
  std::string shown(text);
  if (!details.empty())
    shown += "\n\n" + std::string(details);
  Show(owner, shown, 0);
}

void ShowErrorBox(HWND owner, std::string_view text) {
  Show(owner, forms::WithFullStop(text), MB_ICONSTOP);
}

}  // namespace kestrova::win32
