#include "cli_run.h"

#include <gtest/gtest.h>

#include "text.h"

namespace kestrova::testing {

std::vector<std::string> CliCommand(const std::filesystem::path& dataFolder,
                                    const std::vector<std::string>& args) {
  std::vector<std::string> command = {KESTROVA_CLI, "--data-dir", Utf8FromPath(dataFolder)};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

ProcessResult RunCliWith(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {KESTROVA_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv);
}

ProcessResult RunCli(const std::filesystem::path& dataFolder,
                     const std::vector<std::string>& args) {
  return RunProcess(CliCommand(dataFolder, args));
}

void RunCliOrFail(const std::filesystem::path& dataFolder, const std::vector<std::string>& args) {
  const ProcessResult run = RunCli(dataFolder, args);
  std::string words;
  for (const std::string& arg : args)
    words += " " + arg;
  ASSERT_EQ(run.exitCode, 0) << "kestrova-cli" << words << " failed: " << run.err;
}

}  // namespace kestrova::testing
