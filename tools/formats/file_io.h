#pragma once

// Whole-file reading and safe writing for the stand-in tools, with the standard library only.

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova::formats {

/// The file's name as the tools show it in messages: 'velmora/0000.bmp'.
std::string DisplayName(const std::filesystem::path& path);

/// Reads the whole file into *content. False with one sentence naming the file in *error when it
/// does not exist, is not a regular file or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string* content, std::string* error);

/// Writes `content` to a temporary file in `path`'s folder and renames it over `path`, so that a
/// failure or a crash leaves either the old file or the new one, never a part of it. False with
/// one sentence naming the file in *error; the temporary file is removed then.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view content,
                     std::string* error);

/// A path given on a command line, with "\" taken as a separator as well as "/".
std::filesystem::path PathFromArgument(std::string_view text);

/// `folder` / `relative`, where each component that does not exist as written is replaced by an
/// existing entry whose name matches it ignoring ASCII case (the exact name wins). Components
/// that match nothing are kept as written.
std::filesystem::path ResolveIgnoringCase(const std::filesystem::path& folder,
                                          const std::filesystem::path& relative);

}  // namespace kestrova::formats
