/*
 * Uses the effective user and a trial run to find out whether a command must be wrapped for file
 * rights to bind it.
 */
#include <unistd.h>

#include "test_support.h"
#include "unprivileged.h"

namespace kestrova::testing {

bool CommandWithoutRootRights(std::vector<std::string>* prefix, std::string* why) {
  prefix->clear();
  if (::geteuid() != 0)
    return true;
  const std::vector<std::string> unshare = {"/usr/bin/unshare", "--user"};
  if (::access(unshare[0].c_str(), X_OK) != 0) {
    *why = "root reads and writes any file, and unshare is missing";
    return false;
  }
  std::vector<std::string> probe = unshare;
  // An executable unshare doesn't prove that a namespace can be made, so a harmless command is
  // tried first.
  probe.push_back("/bin/true");
  const ProcessResult result = RunProcess(probe);
  if (result.exitCode != 0) {
    *why = "root reads and writes any file, and no user namespace can be made here: " + result.err;
    return false;
  }
  *prefix = unshare;
  return true;
}

}  // namespace kestrova::testing
