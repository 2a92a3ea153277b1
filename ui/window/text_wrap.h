#pragma once

// How the windows' message boxes break their text into lines: only at spaces, so that an address,
// an option, a path or a ball's name is never split.

#include <functional>
#include <string>
#include <string_view>

namespace kestrova::window {

/// `text` (UTF-8) with some of its spaces turned into line breaks, so that as few lines as
/// possible are wider than `width` as `widthOf` measures a line. Lines are filled greedily: a
/// space ends a line when the next word would not fit. Only a space between two words is a place
/// to break, never one inside a quoted span ('C:\Program Files\FIFA 2005', 'red star': a single
/// quote after a space or at the start, up to the next one before a space, a punctuation mark or
/// the end). A word (or quoted span) wider than `width` keeps a line of its own, whole. The text's
/// own line breaks stay; each of its lines is filled on its own.
std::string WrapAtSpaces(std::string_view text, int width,
                         const std::function<int(std::string_view)>& widthOf);

}  // namespace kestrova::window
