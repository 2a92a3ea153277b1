#pragma once

// The two kinds of box in which the program talks to the user, both the system's MessageBox.

#include <windows.h>

#include <string_view>

namespace kestrova::win32 {

/// Shows `text` modally in the system's message box over `owner`: the application's title
/// "Kestrova 2005", no icon, one OK button, in the windows' font, centred on the screen's work
/// area, its text broken only at spaces (window::WrapAtSpaces) so that the box is at most as wide
/// as its window and a tenth more (the main window's designed width without one), unless its
/// whole title or a word needs more. The program's other windows take no input while it is up.
/// Returns once the user has closed it. `details`, when not empty, follow the text after a blank
/// line.
void ShowMessage(HWND owner, std::string_view text, std::string_view details = {});

/// The application's error box: like ShowMessage, with the stop icon and the text with its full
/// stop (window::WithFullStop).
void ShowErrorBox(HWND owner, std::string_view text);

}  // namespace kestrova::win32
