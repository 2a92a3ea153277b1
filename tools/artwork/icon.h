#pragma once

// The program's icon: a football with a green arrow that puts it in.

#include <QImage>

namespace kestrova::artwork {

/// The icon at `size` x `size` pixels (16, 32 or 48; others are drawn like the nearest),
/// premultiplied ARGB, transparent around the drawing.
QImage DrawIcon(int size);

}  // namespace kestrova::artwork
