#include "mount_namespace.h"

namespace kestrova::testing {

bool EnterPrivateMountNamespace(std::string* why) {
  *why = "Windows has no mount namespaces";
  return false;
}

}  // namespace kestrova::testing
