// fshtoolVM.exe stand-in: "fshtoolVM.exe X.fsh" unpacks the archive into the folder X;
// "fshtoolVM.exe X/index.fsh" rebuilds X.fsh from that folder.

#include <iostream>
#include <string>

#include "file_io.h"
#include "fsh_index.h"
#include "fsh_tool.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "fshtoolVM: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrova;
  if (argc != 2)
    return Fail("usage: fshtoolVM.exe ARCHIVE.fsh | FOLDER/index.fsh");
  const std::filesystem::path input = formats::PathFromArgument(argv[1]);

  std::string data;
  std::string error;
  if (!formats::ReadWholeFile(input, &data, &error))
    return Fail(error);
  if (fshtool::LooksLikeIndex(data)) {
    std::filesystem::path written;
    if (!fshtool::Repack(input, data, &written, &error))
      return Fail(error);
    std::cout << "Rebuilt " << formats::DisplayName(written) << " from "
              << formats::DisplayName(input) << "\n";
    return 0;
  }
  if (data.substr(0, 4) != "SHPI")
    return Fail("'" + formats::DisplayName(input) +
                "' is neither an FSH archive nor an index written by this tool");
  if (!fshtool::Unpack(input, data, &error))
    return Fail(error);
  std::cout << "Unpacked " << formats::DisplayName(input) << " into "
            << formats::DisplayName(fshtool::UnpackFolderFor(input)) << "\n";
  return 0;
}
