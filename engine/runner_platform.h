#pragma once

// What runner.cpp needs from the platform's runner (runner_posix.cpp / runner_win.cpp), and what
// both platforms use. Not part of the engine's interface.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner.h"

namespace kestrova::runner_detail {

/// Starts `file` (the absolute path of the program that `command` names) with the command's
/// arguments in `dataFolder`, does `meanwhile` once it has started, and waits as `waits` says;
/// the platform's half of RunAndWait. May throw std::bad_alloc, which RunAndWait catches.
RunResult Start(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                const Command& command, const Waits& waits, const std::function<void()>& meanwhile);

/// Whether `command`, whose program is `file`, runs in a console window of its own (runner.h's
/// OpensConsoleWindow), as Start() starts it.
bool StartsInConsoleWindow(const std::filesystem::path& file, const Command& command);

/// A run of `program` that did not start because of `obstacle`; `reason` is the system's own words
/// for Obstacle::System.
RunResult NotStarted(std::string program, RunResult::Obstacle obstacle, std::string reason = {});

/// The first program named `name` in the folders of PATH that can be started, or nothing.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

/// The last kOutputLines lines of `text`, of at most its last `limit` bytes, cut so that it
/// starts on a whole UTF-8 character.
std::string Tail(std::string_view text, size_t limit);

/// How much of a program's output the platforms read: enough for Tail() to tell where a
/// character starts.
inline constexpr size_t kOutputLimit = kOutputBytes;

}  // namespace kestrova::runner_detail
