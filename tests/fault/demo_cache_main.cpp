// Lays out the demo data folder that the fault tests copy, once for a whole test run (a ctest
// fixture), so that each test does not draw the balls again. The tools are left out: each test
// copies in the stand-ins as they are built.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "demo_folder.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova-fault-demo FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path partial = folder.string() + ".partial";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::remove_all(partial, error);

  kestrova::demo::DemoOptions options;
  options.ballCount = 3;
  options.screenshots = false;
  std::string sentence;
  if (!kestrova::demo::LayOutDemoFolder(partial, options, &sentence)) {
    std::fprintf(stderr, "%s\n", sentence.c_str());
    return 1;
  }
  // Whole or not at all: a test that finds the folder finds all of it.
  fs::rename(partial, folder, error);
  if (error) {
    std::fprintf(stderr, "cannot rename %s: %s\n", partial.c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}
