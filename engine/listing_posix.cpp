#include "files.h"

// Placeholder until the folder listing lands.

namespace kestrova {}  // namespace kestrova
