#include "runner.h"

// Placeholder until this unit lands.

namespace kestrova {}  // namespace kestrova
