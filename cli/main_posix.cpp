// kestrova-cli's entry on POSIX: the arguments are the bytes that name files there, taken as they
// are.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  // A reader that has gone (`kestrova-cli import ... | true`) makes a write fail with EPIPE,
  // which is reported, rather than end the program in the middle of its work. The tools it starts
  // get the default back.
  ::signal(SIGPIPE, SIG_IGN);
  // A standard stream that is closed gets /dev/null in its place, so that no file the program
  // opens takes its number and receives what is meant for it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1)
      continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
    if (fd == 1)
      kestrova::cli::NoteClosedOutput();
  }
  return kestrova::cli::Guarded(
      [&] { return kestrova::cli::Run(std::vector<std::string>(argv + 1, argv + argc)); });
}
