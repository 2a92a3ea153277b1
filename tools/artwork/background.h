#pragma once

// The main window's background picture.

#include <QImage>

namespace kestrova::artwork {

/// The 467 x 340 background, 24-bit colour: a pitch with the ball and the program's name on the
/// left, and a calm dark panel behind the window's controls on the right, with the labels of the
/// ball list and the ID selector and a frame for the ball preview.
QImage DrawBackground();

}  // namespace kestrova::artwork
