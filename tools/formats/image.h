#pragma once

#include <cstdint>
#include <vector>

namespace kestrova::formats {

/// A picture of 32-bit pixels, top row first, each pixel blue, green, red, alpha.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;  // width * height * 4 bytes
};

}  // namespace kestrova::formats
