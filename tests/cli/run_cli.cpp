#include "run_cli.h"

#include "text.h"

namespace kestrova::testing {

ProcessResult RunCliWith(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {KESTROVA_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv);
}

ProcessResult RunCli(const std::filesystem::path& dataFolder,
                     const std::vector<std::string>& command) {
  std::vector<std::string> args = {"--data-dir", Utf8FromPath(dataFolder)};
  args.insert(args.end(), command.begin(), command.end());
  return RunCliWith(args);
}

}  // namespace kestrova::testing
