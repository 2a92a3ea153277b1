#pragma once

// What runner.cpp needs from the platform's runner (runner_posix.cpp / runner_win.cpp), and the
// sentences both platforms use. Not part of the engine's interface.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::runner_detail {

/// The first program named `name` in the folders of PATH that can be started, or nothing.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

/// "fshtoolVM.exe was not found in the game's data folder or on PATH."
std::string NotFoundSentence(std::string_view program);

/// "fshtoolVM.exe could not be started: Permission denied."
std::string NotStartedSentence(std::string_view program, std::string_view reason);

/// At most the last `limit` bytes of `text`, cut so that it starts on a whole UTF-8 character.
std::string Tail(std::string_view text, size_t limit);

/// How much of a hidden program's error output a RunResult keeps.
inline constexpr size_t kOutputLimit = 2048;

}  // namespace kestrova::runner_detail
