#pragma once

// The two kinds of box in which the program talks to the user.

#include <QString>

class QWidget;

namespace kestrova::qt {

/// Shows `text` modally in a box titled with the application's title, with no icon and one OK
/// button, in the middle of the screen; returns once the user has closed it. The box is in the
/// windows' font, has only a close button in its title bar and is wide enough for its whole
/// title; its text is broken into lines only at spaces (window::WrapAtSpaces) to keep it no wider
/// than the window it is over (`parent`'s, else the main window's designed one) and a tenth
/// more. Its text can be selected and copied. `details`, when not empty, goes behind the box's
/// "Show Details..." button.
void ShowMessage(QWidget* parent, const QString& text, const QString& details = {});

/// The application's error box: like ShowMessage, with the critical icon and the text with its
/// full stop (window::WithFullStop).
void ShowErrorBox(QWidget* parent, const QString& text, const QString& details = {});

}  // namespace kestrova::qt
