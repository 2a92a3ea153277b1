#pragma once

#include <string>

namespace kestrova::testing {

/// Moves the calling thread (and the threads and processes it starts from then on) into a mount
/// namespace of its own whose mounts reach no other, once per thread. False with the reason
/// when that cannot be done (not root, no namespaces here, not Linux).
bool EnterPrivateMountNamespace(std::string* why);

}  // namespace kestrova::testing
