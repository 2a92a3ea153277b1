#include "runner.h"

#include <exception>

#include "layout.h"
#include "runner_platform.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// One word as CommandLineToArgvW and the C runtime read it back: quoted when it is empty or
// holds a blank or a quote, a quote escaped with a backslash, and the backslashes before a quote
// (or before the closing quote) doubled.
std::string QuotedWord(std::string_view word) {
  if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string_view::npos)
    return std::string(word);
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + '"';
}

}  // namespace

std::string CommandLineOf(const Command& command) {
  std::string line = QuotedWord(command.program);
  for (const std::string& argument : command.arguments)
    line += " " + QuotedWord(argument);
  return line;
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

bool OpensConsoleWindow(const fs::path& dataFolder, const Command& command) {
  const std::optional<fs::path> file = FindProgram(dataFolder, command.program);
  return file && runner_detail::StartsInConsoleWindow(*file, command);
}

Command ImportujCommand() {
  return {"fshtoolVM.exe", {Utf8FromPath(TemplateArchive())}, WindowMode::Hidden, true};
}

Command Importuj2Command() {
  const fs::path index = (fs::path(".") / WorkIndex()).make_preferred();
  return {"fshtoolVM.exe", {Utf8FromPath(index)}, WindowMode::Hidden, true};
}

Command Importuj3Command(BallId id) {
  // Not stopped: a run past its waits is normal (the user waits for its window), and ending it
  // while it writes would damage the game's archive.
  return {"fifaFS.exe", {ScriptName(id)}, WindowMode::Shown, false};
}

RunResult Importuj(const fs::path& dataFolder, const Waits& waits,
                   const std::function<void()>& meanwhile) {
  return RunAndWait(dataFolder, ImportujCommand(), waits, meanwhile);
}

RunResult Importuj2(const fs::path& dataFolder, const Waits& waits) {
  return RunAndWait(dataFolder, Importuj2Command(), waits);
}

RunResult Importuj3(const fs::path& dataFolder, BallId id, const Waits& waits) {
  return RunAndWait(dataFolder, Importuj3Command(id), waits);
}

RunResult RunAndWait(const fs::path& dataFolder, const Command& command, const Waits& waits,
                     const std::function<void()>& meanwhile) {
  using runner_detail::NotStarted;
  using Obstacle = RunResult::Obstacle;
  try {
    const std::string& program = command.program;
    if (program.empty())
      return NotStarted({}, Obstacle::NoProgram);
    const std::optional<fs::path> found = FindProgram(dataFolder, program);
    if (!found)
      return NotStarted(program, Obstacle::NotFound);
    // The program starts in the data folder, so its own path must not depend on ours.
    std::error_code error;
    const fs::path file = fs::absolute(*found, error);
    if (error)
      return NotStarted(program, Obstacle::System, error.message());
    return runner_detail::Start(dataFolder, file, command, waits, meanwhile);
  } catch (const std::exception& e) {
    return NotStarted({}, Obstacle::System, e.what());
  }
}

namespace runner_detail {

RunResult NotStarted(std::string program, RunResult::Obstacle obstacle, std::string reason) {
  RunResult result;
  result.status = RunResult::Status::NotStarted;
  result.obstacle = obstacle;
  result.program = std::move(program);
  result.reason = std::move(reason);
  return result;
}

std::string Tail(std::string_view text, size_t limit) {
  // A last line break ends the last line rather than starting an empty one.
  const bool endsLine = !text.empty() && text.back() == '\n';
  size_t start = text.size() > limit ? text.size() - limit : 0;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    ++start;
  size_t lines = 0;
  for (size_t at = text.size() - (endsLine ? 1 : 0); at > start; --at) {
    if (text[at - 1] == '\n' && ++lines == kOutputLines) {
      start = at;
      break;
    }
  }
  return std::string(text.substr(start));
}

}  // namespace runner_detail

}  // namespace kestrova
