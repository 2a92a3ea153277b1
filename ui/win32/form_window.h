#pragma once

// What the two windows share: a top-level window built from one of the layer's form tables, its
// controls created in the table's order with the table's names, places, sizes, texts and tab
// order, the form's font, the layout scaled to the system's DPI, and the keyboard of a dialog
// (Tab and Shift+Tab in the tab order, Enter on the focused button, the focus kept across
// activations) for a window that the message loop hands to IsDialogMessage.

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms.h"

namespace kestrova::win32 {

class FormWindow {
 public:
  virtual ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  /// The window; null once it has been destroyed.
  HWND hwnd() const { return hwnd_; }

  /// The control named `name` in the form's table; null when the form has none of that name.
  HWND Control(std::string_view name) const;

  /// The name in the form's table of `control` (or of the control that holds it, such as the edit
  /// field inside an editable list); empty when it is none of this window's controls.
  std::string NameOf(HWND control) const;

  /// The system's dots per inch that the layout is scaled to; at 96 the sizes are the table's.
  int dpi() const { return dpi_; }
  /// `pixels` of the table at this window's DPI.
  int Scaled(int pixels) const;
  RECT Scaled(const window::Rect& rect) const;

  /// True when `window` is a window of the program's own classes ("TForm1", "TForm2"), whose
  /// keys the message loop hands to IsDialogMessage.
  static bool IsFormWindow(HWND window);

 protected:
  FormWindow();

  /// Creates the window of class `className` (registered here, with the program's icon and
  /// `systemColour` as its background) and the controls of `form`, hidden, its frame of the
  /// form's outer size centred in the work area. Call from the derived class's constructor.
  void CreateForm(const window::Form& form, const wchar_t* className, DWORD style, DWORD exStyle,
                  int systemColour, HWND owner);

  /// Adds a control of the window's own that the table does not hold (the status line), above
  /// the pictures and below the controls of the tab order.
  void AddExtraControl(std::string name, HWND control);

  /// Gives the keyboard focus to `control` now when the window is active, else when it next
  /// becomes active.
  void FocusWhenActive(HWND control);
  /// The control that has the focus, or had it when the window was last active: one of the
  /// table's controls, not a part of one.
  HWND FocusedControl() const;

  /// The form's font at this window's DPI.
  HFONT font() const { return font_; }

  /// The window's messages; what a derived class does not handle it passes on to this one.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  /// WM_COMMAND from one of the controls, with its notification code.
  virtual void Command(HWND control, int notification);
  /// The window has become the active window.
  virtual void Activated() {}

 private:
  static LRESULT CALLBACK Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND CreateControl(const window::Control& row, int id);
  void ArrangeZOrder();
  HWND TopControlOf(HWND window) const;
  void MoveFocus(bool backwards);

  HWND hwnd_ = nullptr;
  const window::Form* form_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  std::vector<std::pair<std::string, HWND>> controls_;
  std::vector<HWND> extras_;
  HWND savedFocus_ = nullptr;
};

}  // namespace kestrova::win32
