#pragma once

// The About window: the logo, the credits and usage notes, and buttons to the maker's web site
// and mail.

#include <windows.h>

#include <string>

#include "form_window.h"

namespace kestrova::win32 {

class TForm2 : public FormWindow {
 public:
  /// Created hidden, owned by `owner` (the main window), so that it stays in front of it and goes
  /// with it.
  explicit TForm2(HWND owner = nullptr);

  HWND Image1 = nullptr;
  HWND Memo1 = nullptr;
  HWND Button2 = nullptr;
  HWND Button1 = nullptr;
  HWND Button3 = nullptr;

  /// The credits text as the program ships it, with Windows line breaks.
  static std::wstring CreditsText();

  /// Shows the window without making it modal, or brings it forward when it is open already.
  void Show();

  /// "Ok": hides the window; showing it again finds the text as it was left.
  void Button2Click();
  /// "Visit Tarnwick": hands the maker's web address to the system's default handler; when none
  /// can be started, a message gives the address.
  void Button1Click();
  /// "Mail to me": hands a "mailto:" link to the author's address to the system; when no mail
  /// program can be started, a message gives the address.
  void Button3Click();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Command(HWND control, int notification) override;

 private:
  bool filled_ = false;
};

}  // namespace kestrova::win32
