// kestrova-demo DIR: lays out the complete demo data folder in DIR, with both stand-in tools.

#include <iostream>
#include <string>

#include "demo_folder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kestrova-demo FOLDER\n";
    return 2;
  }
  kestrova::demo::DemoOptions options;
  options.fshTool = KESTROVA_FSH_STANDIN;
  options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
  std::string error;
  if (!kestrova::demo::LayOutDemoFolder(argv[1], options, &error)) {
    std::cerr << "kestrova-demo: " << error << "\n";
    return 1;
  }
  std::cout << "Laid out the demo data folder in " << argv[1] << "\n";
  return 0;
}
