// kestrova-cli: the engine's import, restore and ball list for scripts and batch work.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "install.h"
#include "layout.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrova;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: kestrova-cli [--data-dir DIR] import BALL ID | restore ID | list | preview BALL\n"
    "       (ID is 0 to 14; DIR is the game's data folder, the current folder by default)\n";

int Usage(std::string_view problem) {
  std::fprintf(stderr, "kestrova-cli: %.*s\n%s", static_cast<int>(problem.size()), problem.data(),
               kUsage);
  return kUsageError;
}

void PrintLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

int Report(const Outcome& outcome) {
  if (outcome.ok) {
    PrintLine(stdout, outcome.message);
    return 0;
  }
  PrintLine(stderr, outcome.message);
  if (!outcome.details.empty())
    PrintLine(stderr, outcome.details);
  return kFailure;
}

bool CheckId(std::string_view id) {
  return IsBallId(id);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  fs::path dataFolder = ".";
  if (!args.empty() && args.front() == "--data-dir") {
    if (args.size() < 2)
      return Usage("--data-dir needs a folder");
    dataFolder = PathFromUtf8(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty())
    return Usage("no command given");

  const std::string_view command = args.front();
  const size_t operands = args.size() - 1;
  if (command == "import") {
    if (operands != 2)
      return Usage("import needs a ball name and an ID");
    if (!CheckId(args[2]))
      return Usage("the ID must be one of 0 to 14");
    return Report(ImportBall(dataFolder, args[1], args[2]));
  }
  if (command == "restore") {
    if (operands != 1)
      return Usage("restore needs an ID");
    if (!CheckId(args[1]))
      return Usage("the ID must be one of 0 to 14");
    return Report(RestoreBall(dataFolder, args[1]));
  }
  if (command == "list") {
    if (operands != 0)
      return Usage("list takes no arguments");
    for (const std::string& name : ListBallNames(dataFolder))
      PrintLine(stdout, name);
    return 0;
  }
  if (command == "preview") {
    if (operands != 1)
      return Usage("preview needs a ball name");
    PrintLine(stdout, Utf8FromPath(PreviewFileFor(dataFolder, args[1])));
    return 0;
  }
  return Usage("unknown command '" + std::string(command) + "'");
}
