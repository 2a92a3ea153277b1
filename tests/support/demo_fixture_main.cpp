// kestrova-test-demo FOLDER: lays out the tests' demo data folder (TestDemoOptions(), no tools)
// once for a ctest run, as the fixture DemoFolderFixture.LayOut, so that each test copies it
// rather than painting the balls again.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "demo_data_folder.h"
#include "text.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova-test-demo FOLDER\n");
    return 2;
  }
  const fs::path folder = kestrova::PathFromUtf8(argv[1]);
  const fs::path partial = folder.string() + ".partial";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::remove_all(partial, error);

  std::string sentence;
  if (!kestrova::demo::LayOutDemoFolder(partial, kestrova::testing::TestDemoOptions(), &sentence)) {
    std::fprintf(stderr, "%s\n", sentence.c_str());
    return 1;
  }
  // Whole or not at all: a test that finds the folder finds all of it.
  fs::rename(partial, folder, error);
  if (error) {
    std::fprintf(stderr, "cannot rename %s: %s\n", partial.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  return 0;
}
