// fshtoolVM.exe stand-in: "fshtoolVM.exe X.fsh" unpacks the archive into the folder X;
// "fshtoolVM.exe X/index.fsh" rebuilds X.fsh from that folder. A refusal of the kind the real
// tool makes (a folder that is not empty, a picture of another size or depth) is told on the
// console and ends with code 0, as the real tool's does; other failures end with code 1.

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

int End(const kestrova::fshtool::Result& result) {
  switch (result.ending) {
    case kestrova::fshtool::Ending::Done:
      return 0;
    case kestrova::fshtool::Ending::Refused:
      if (!result.message.empty())
        std::cout << result.message << "\n";
      std::cout << "Unsuccessful termination." << std::endl;
      return 0;
    case kestrova::fshtool::Ending::Failed:
      break;
  }
  return Fail(result.message);
}

// The question on the console; the line answered, or an empty text at end of input.
std::string Ask(std::string_view question) {
  std::cout << question << "\n" << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer))
    return {};
  if (!answer.empty() && answer.back() == '\r')
    answer.pop_back();
  return answer;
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
    const fshtool::Result result = fshtool::Repack(input, data);
    if (result.ending == fshtool::Ending::Done)
      std::cout << "Rebuilt " << formats::DisplayName(result.written) << " from "
                << formats::DisplayName(input) << "\n";
    return End(result);
  }
  if (data.substr(0, 4) != "SHPI")
    return Fail("'" + formats::DisplayName(input) +
                "' is neither an FSH archive nor an index written by this tool");
  const fshtool::Result result = fshtool::Unpack(input, data, Ask);
  if (result.ending == fshtool::Ending::Done)
    std::cout << "Unpacked " << formats::DisplayName(input) << " into "
              << formats::DisplayName(result.written) << "\n";
  return End(result);
}
