// kestrova-cli's entry on POSIX: the arguments are the bytes that name files there, taken as they
// are.

#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  return kestrova::cli::Guarded(
      [&] { return kestrova::cli::Run(std::vector<std::string>(argv + 1, argv + argc)); });
}
