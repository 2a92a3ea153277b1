#pragma once

#include <string>
#include <string_view>

namespace kestrova::cli {

/// `text` for one field of a line of output: a tab or a line break in it is written "\t", "\n"
/// or "\r", so that each line keeps its fields.
std::string OnOneLine(std::string_view text);

}  // namespace kestrova::cli
