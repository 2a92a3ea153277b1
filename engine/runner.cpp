#include "runner.h"

#include <exception>

#include "layout.h"
#include "runner_platform.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord)
        words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(std::move(word));
  return words;
}

std::optional<fs::path> FindProgram(const fs::path& dataFolder, std::string_view program) {
  if (program.empty())
    return std::nullopt;
  std::error_code error;
  // A name with a folder in it is taken as written (relative to the data folder), never from PATH.
  if (program.find_first_of("\\/") != std::string_view::npos) {
    const fs::path written = PathFromUtf8(program);
    const fs::path path =
        written.is_absolute() ? written : ResolvePath(dataFolder, PathFromWindowsText(program));
    if (fs::is_regular_file(path, error))
      return path;
    return std::nullopt;
  }
  const fs::path local = ResolvePath(dataFolder, PathFromUtf8(program));
  if (fs::is_regular_file(local, error))
    return local;
  return runner_detail::FindOnPath(program);
}

Command ImportujCommand() {
  return {"fshtoolVM.exe " + Utf8FromPath(TemplateArchive()), WindowMode::Hidden};
}

Command Importuj2Command() {
  const fs::path index = (fs::path(".") / WorkIndex()).make_preferred();
  return {"fshtoolVM.exe " + Utf8FromPath(index), WindowMode::Hidden};
}

Command Importuj3Command(std::string_view id) {
  return {"fifaFS.exe " + ScriptName(id), WindowMode::Shown};
}

namespace {
RunResult Run(const fs::path& dataFolder, const Command& command, const Waits& waits) {
  return RunAndWait(dataFolder, command.commandLine, command.mode, waits);
}
}  // namespace

RunResult Importuj(const fs::path& dataFolder, const Waits& waits) {
  return Run(dataFolder, ImportujCommand(), waits);
}

RunResult Importuj2(const fs::path& dataFolder, const Waits& waits) {
  return Run(dataFolder, Importuj2Command(), waits);
}

RunResult Importuj3(const fs::path& dataFolder, std::string_view id, const Waits& waits) {
  return Run(dataFolder, Importuj3Command(id), waits);
}

RunResult RunAndWait(const fs::path& dataFolder, std::string_view commandLine, WindowMode mode,
                     const Waits& waits) {
  try {
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty() || words.front().empty())
      return runner_detail::NotStarted({}, "No program was given to start.");
    const std::string& program = words.front();
    const std::optional<fs::path> found = FindProgram(dataFolder, program);
    if (!found)
      return runner_detail::NotStarted(program, runner_detail::NotFoundSentence(program));
    // The program starts in the data folder, so its own path must not depend on ours.
    std::error_code error;
    const fs::path file = fs::absolute(*found, error);
    if (error)
      return runner_detail::NotStarted(program,
                                       runner_detail::NotStartedSentence(program, error.message()));
    return runner_detail::Start(dataFolder, file, words, mode, waits);
  } catch (const std::exception& e) {
    return runner_detail::NotStarted(
        {}, std::string("A program could not be started: ") + e.what() + ".");
  }
}

namespace runner_detail {

RunResult NotStarted(std::string program, std::string message) {
  RunResult result;
  result.status = RunResult::Status::NotStarted;
  result.program = std::move(program);
  result.message = std::move(message);
  return result;
}

std::string NotFoundSentence(std::string_view program) {
  return std::string(program) + " was not found in the game's data folder or on PATH.";
}

std::string NotStartedSentence(std::string_view program, std::string_view reason) {
  return std::string(program) + " could not be started: " + std::string(reason) + ".";
}

std::string Tail(std::string_view text, size_t limit) {
  if (text.size() <= limit)
    return std::string(text);
  size_t start = text.size() - limit;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    ++start;
  return std::string(text.substr(start));
}

}  // namespace runner_detail

}  // namespace kestrova
