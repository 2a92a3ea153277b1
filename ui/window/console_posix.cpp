/*
 * Writes a text to stdout or stderr, succeeding only when every byte is taken and the flush works.
 */
#include <cstdio>

#include "start_folder.h"

namespace kestrova::window {

bool WriteToStandardStream(StandardStream stream, std::string_view text) {
  std::FILE* out = stream == StandardStream::Error ? stderr : stdout;
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace kestrova::window
