#include "cmdUtils.h"

// Placeholder until this unit lands.

namespace kestrova {}  // namespace kestrova
