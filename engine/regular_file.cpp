/*
 * Repeats short reads until the count is reached or the file ends; an error gives -1 even after
 * some bytes arrived.
 */
#include "regular_file.h"

namespace kestrova {

std::ptrdiff_t ReadFull(InputFile& in, char* buffer, std::size_t count, std::error_code* error) {
  std::size_t total = 0;
  while (total < count) {
    const std::ptrdiff_t got = in.Read(buffer + total, count - total, error);
    if (got < 0)
      return -1;
    if (got == 0)
      break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(total);
}

}  // namespace kestrova
