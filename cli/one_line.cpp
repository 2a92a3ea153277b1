/*
 * Escapes tabs, line feeds and carriage returns byte by byte; other bytes, UTF-8 sequences
 * included, pass unchanged.
 */
#include "one_line.h"

namespace kestrova::cli {

std::string OnOneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\t')
      line += "\\t";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else
      line += c;
  }
  return line;
}

}  // namespace kestrova::cli
