#pragma once

// The two kinds of box in which the program talks to the user.

#include <QString>

class QWidget;

namespace kestrova::ui {

/// Shows `text` modally in a box titled with the application's title, with no icon and one OK
/// button, centred over `parent`; returns once the user has closed it. `details`, when not
/// empty, goes behind the box's "Show Details..." button.
void ShowMessage(QWidget* parent, const QString& text, const QString& details = {});

/// `text` as the error box shows it: a full stop is added when the last character comes after
/// the full stop in character order ("Bitmap image is not valid" gains one, "Done!" does not).
QString WithFullStop(const QString& text);

/// The application's error box: like ShowMessage, with the critical icon and WithFullStop(text).
void ShowErrorBox(QWidget* parent, const QString& text, const QString& details = {});

}  // namespace kestrova::ui
