#pragma once

// The look that both windows share: the classic 8-point dialog font and the system colours they
// are painted in.

#include <QColor>
#include <QFont>

class QWidget;

namespace kestrova::qt {

/// "MS Sans Serif" at 11 pixels. Where that family is missing it is the first installed of the
/// sans families of about its width (Liberation Sans, Arimo, Microsoft Sans Serif, Tahoma, Arial,
/// then DejaVu Sans, which is wider), so the fixed layouts keep their proportions and captions;
/// where none is, the font database's own fallback. Call once a QGuiApplication exists.
QFont FormFont();

/// Makes FormFont() the application's font, so that everything the program shows (message boxes
/// and Qt's folder chooser as well as the two windows) is in the one font. Once is enough.
void UseFormFontThroughout();

/// The system's colour of button faces (the palette's Button role): the About window's background.
QColor ButtonFaceColour();

/// The system's highlight edge of buttons (the palette's Light role; white or nearly so): the main
/// window's background.
QColor ButtonHighlightColour();

/// The system's text colour of windows (the palette's WindowText role, black as a rule).
QColor WindowTextColour();

/// Paints `window` as a dialog: its background in ButtonFaceColour(), its text in
/// WindowTextColour(), in FormFont().
void PaintAsDialog(QWidget& window);

}  // namespace kestrova::qt
