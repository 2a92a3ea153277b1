#include "cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include "find_on_path.h"
#include "text.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

namespace {

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// The prefix of KESTROVA_WINE_PREFIXES (a list separated by colons) for `dataFolder`, or empty
// when there is none (Wine's default, or WINEPREFIX).
std::string WinePrefixFor(const fs::path& dataFolder) {
  const char* list = std::getenv("KESTROVA_WINE_PREFIXES");
  std::vector<std::string> prefixes;
  std::istringstream in(list != nullptr ? list : "");
  for (std::string prefix; std::getline(in, prefix, ':');) {
    if (!prefix.empty())
      prefixes.push_back(prefix);
  }
  if (prefixes.empty())
    return {};
  return prefixes[std::hash<std::string>{}(dataFolder.string()) % prefixes.size()];
}

// This process's temporary folder for the Windows programs, as Windows names it through Wine's
// drive Z: (the whole Unix tree).
const std::string& WineTemp() {
  static const std::unique_ptr<TempFolder> folder = std::make_unique<TempFolder>();
  static const std::string windows = [] {
    std::string name = "Z:" + folder->path().string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }();
  return windows;
}

std::vector<std::string> CliProgram(const fs::path& dataFolder) {
  const std::optional<fs::path>& windows = WindowsBuild();
  if (!windows)
    return {KESTROVA_CLI};
  static const std::string env = FindOnPath("env").value_or("/usr/bin/env").string();
  std::vector<std::string> command = {env, "KESTROVA_WINE_TEMP=" + WineTemp(), "LC_ALL=C.UTF-8",
                                      "WINEDEBUG=-all"};
  if (const std::string prefix = WinePrefixFor(dataFolder); !prefix.empty())
    command.push_back("WINEPREFIX=" + prefix);
  command.insert(command.end(),
                 {"setarch", "-R", "wine", (*windows / "kestrova-cli.exe").string()});
  return command;
}

ProcessResult Run(const fs::path& dataFolder, const std::vector<std::string>& args) {
  std::vector<std::string> argv = CliProgram(dataFolder);
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult result = RunProcess(argv);
  if (WindowsBuild()) {
    result.out = WithoutCarriageReturns(std::move(result.out));
    result.err = WithoutCarriageReturns(std::move(result.err));
  }
  return result;
}

}  // namespace

std::optional<FailureKind> FailureOfExit(int code) {
  switch (code) {
    case 0:
      return FailureKind::None;
    case 1:
      return FailureKind::Unexpected;
    case 3:
      return FailureKind::Busy;
    case 4:
      return FailureKind::Refused;
    case 5:
      return FailureKind::File;
    case 6:
      return FailureKind::Tool;
    case 7:
      return FailureKind::PartlyChanged;
    default:
      return std::nullopt;
  }
}

std::vector<std::string> WithDetailedExitCodes(std::vector<std::string> args) {
  args.insert(args.begin() + (args.empty() ? 0 : 1), std::string(kDetailedExitCodes));
  return args;
}

const std::optional<fs::path>& WindowsBuild() {
  static const std::optional<fs::path> folder = []() -> std::optional<fs::path> {
#ifdef _WIN32
    return std::nullopt;
#else
    const char* named = std::getenv("KESTROVA_WINDOWS_TOOLS");
    if (named == nullptr || *named == '\0')
      return std::nullopt;
    return fs::absolute(named);
#endif
  }();
  return folder;
}

std::vector<std::string> CliCommand(const fs::path& dataFolder,
                                    const std::vector<std::string>& args) {
  std::vector<std::string> command = CliProgram(dataFolder);
  command.insert(command.end(), {"--data-dir", Utf8FromPath(dataFolder)});
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

ProcessResult RunCliWith(const std::vector<std::string>& args) {
  return Run({}, args);
}

ProcessResult RunCli(const fs::path& dataFolder, const std::vector<std::string>& args) {
  std::vector<std::string> words = {"--data-dir", Utf8FromPath(dataFolder)};
  words.insert(words.end(), args.begin(), args.end());
  return Run(dataFolder, words);
}

void RunCliOrFail(const fs::path& dataFolder, const std::vector<std::string>& args) {
  const ProcessResult run = RunCli(dataFolder, args);
  std::string words;
  for (const std::string& arg : args)
    words += " " + arg;
  ASSERT_EQ(run.exitCode, 0) << "kestrova-cli" << words << " failed: " << run.err;
}

}  // namespace kestrova::testing
