#pragma once

// The About window's logo.

#include <QImage>

namespace kestrova::artwork {

/// The 217 x 81 logo: the ball on a strip of pitch, "KESTROVA 2005" and "by Tarnwick".
QImage DrawLogo();

}  // namespace kestrova::artwork
