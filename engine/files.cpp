#include "files.h"

// Placeholder until the file layer lands.

namespace kestrova {}  // namespace kestrova
