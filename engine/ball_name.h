#pragma once

// The rules a file name of the ball folder must keep so that every platform can hold it: the
// game's folder is often shared between Windows and Linux (or Wine), so a name that Windows
// cannot hold is refused on Linux too, and two names are taken for one file when the file
// system of either would fold them together. Not part of the engine's interface.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

/// Why Windows could not hold a file of a name, with the values that its clause
/// (WindowsNameClause, sentences.h) quotes after "The ball name 'x' ":
struct WindowsNameProblem {
  enum class What {
    Control,        // "holds a control character, which Windows does not allow in a file name"
    Refused,        // "holds '`character`', which Windows does not allow in a file name (nor any
                    // of < > : \" / \\ | ? *)"
    EndsWithDot,    // "ends with a dot, which Windows drops from a file name"
    EndsWithBlank,  // "ends with a blank, which Windows drops from a file name"
    Device,         // "is the name of the device `device` on Windows, which no file there can
                    // take, even with an extension"
  };
  What what = What::Control;
  char character = 0;
  std::string device{};  // in upper case: "COM1"
};

/// Why Windows could not hold a file named after `name` (UTF-8), or nothing when it can.
/// Refused: the characters < > : " / \ | ? * and control characters (1 to 31, and NUL), a dot or
/// blank at the end (Windows drops them), and the device names CON, PRN, AUX, NUL, COM1 to COM9,
/// LPT1 to LPT9 (and COM or LPT with a superscript 1, 2 or 3), in any case, alone or before an
/// extension or blanks.
std::optional<WindowsNameProblem> WindowsNameProblemOf(std::string_view name);

/// True when the file names `a` and `b` (UTF-8) name the same file on a file system that ignores
/// case as Windows does: equal once each character is taken in its simple upper case (the NTFS
/// and FAT way; not only A-Z, so 'Ż' and 'ż', 'ÉTÉ' and 'été', 'Ω' and 'ω' are the same file).
/// On Windows the system's own ordinal comparison ignoring case decides; elsewhere the C.UTF-8
/// locale's case mapping, the Unicode one. Bytes that are not UTF-8 must be equal.
bool NamesSameFile(std::string_view a, std::string_view b);

/// The name, as the folder lists it, of the first entry of `folder` (the current folder when
/// empty) that is the file `name` in any case (NamesSameFile); nothing when none is, or the
/// folder cannot be listed.
std::optional<std::filesystem::path> EntryNamed(const std::filesystem::path& folder,
                                                const std::filesystem::path& name);

}  // namespace kestrova
