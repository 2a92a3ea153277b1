#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kestrova {

/// `text` with A-Z turned into a-z; every other byte is left as it is.
std::string AsciiLower(std::string_view text);

/// Turns A-Z in `text` into a-z, in place.
void AsciiLowerInPlace(std::string& text);

/// True when `a` and `b` are equal once A-Z are taken as a-z.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

/// The path named by UTF-8 `text`. On Windows this goes through UTF-16, never the ANSI code page.
std::filesystem::path PathFromUtf8(std::string_view text);

/// The UTF-8 text of `path`, for messages and for comparing names.
std::string Utf8FromPath(const std::filesystem::path& path);

/// The system's reason for `error`, ready to end a sentence of ours: without the full stop, line
/// break or blank that some systems end it with; "error 5" when the system gives no text.
std::string ReasonOf(const std::error_code& error);

/// `text` (a name or a path as UTF-8) quoted for a message to the user, with NUL and the control
/// characters written out ("\0", "\n", "\r", "\t", "\x01"), so that the sentence stays one
/// line: 'Qubrin/red star.bmp'.
std::string QuotedText(std::string_view text);

/// `path` quoted for a message to the user, as QuotedText: 'Qubrin/red star.bmp'.
std::string Quoted(const std::filesystem::path& path);

}  // namespace kestrova
