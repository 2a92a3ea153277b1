#pragma once

// What both programs, kestrova and kestrova-cli, read from their command lines alike: the words
// in UTF-8 (Windows gives them in UTF-16), and the option --data-dir.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

/// `wide`, a word of a Windows command line (UTF-16), in UTF-8; nothing when it is not UTF-16
/// text (it holds a lone surrogate), as no file is named by it.
std::optional<std::string> StrictUtf8(std::wstring_view wide);

/// The clause for an argument that StrictUtf8 refused: "argument 2 is not Unicode text, so it
/// cannot name " and `what`. `position` counts from 1.
std::string NotUnicodeArgument(std::size_t position, std::string_view what);

/// The option that names the data folder: `--data-dir DIR` or `--data-dir=DIR`.
inline constexpr std::string_view kDataDirOption = "--data-dir";

/// The folder of --data-dir that asks for the look for the game's data folder (data_folder.h); a
/// folder of that name is "./auto".
inline constexpr std::string_view kAutoDataFolder = "auto";

/// What ReadDataDir found at a word.
enum class DataDirWord {
  Other,       // the word is not --data-dir
  Read,        // a --data-dir and its folder
  NoFolder,    // a --data-dir without a folder: the last word, or "--data-dir="
  GivenTwice,  // a second --data-dir with a folder
};

/// Reads the word `words[*at]`: when it is a --data-dir, `*folder` becomes its folder and `*at`
/// moves past it (and past DIR when it is the next word); otherwise nothing changes (Other). A
/// --data-dir may stand anywhere, once: `*folder` holds the folder of an earlier one, if any.
DataDirWord ReadDataDir(std::span<const std::string> words, std::size_t* at,
                        std::optional<std::string>* folder);

/// The clause for a --data-dir that ReadDataDir refused: "--data-dir needs a folder" or
/// "--data-dir is given twice".
std::string DataDirProblem(DataDirWord word);

}  // namespace kestrova
