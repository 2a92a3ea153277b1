#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "mount_namespace.h"

namespace kestrova::testing {

bool EnterPrivateMountNamespace(std::string* why) {
  thread_local std::string problem = [] {
    if (::geteuid() != 0)
      return std::string("mounting a file system needs root");
    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("cannot make a private mount namespace: ") + std::strerror(errno);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return std::string();
  }();
  *why = problem;
  return problem.empty();
}

}  // namespace kestrova::testing
