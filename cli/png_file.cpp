/*
 * Encodes an RGBA picture as a PNG in memory with stb, then writes the bytes to the file in one
 * go. Each failure comes back as a clause, and an encoding failure leaves an existing file
 * untouched.
 */
#include "png_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace kestrova::cli {

namespace {

// stb may hand over the PNG in several pieces, so each is added to the string behind `context`.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

// Full stops at the end are dropped, because the clause goes into a sentence that has its own.
std::string Reason(int error) {
  std::string text = error != 0 ? std::strerror(error) : "the system gave no reason";
  while (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
}

}  // namespace

std::string WritePng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height,
                     const std::vector<std::uint8_t>& rgba) {
  // Keeps the row length, width * 4, within int: 536870911 * 4 is 2147483644.
  constexpr auto kLargestSide = static_cast<std::uint32_t>(std::numeric_limits<int>::max() / 4);
  // The product starts as size_t, not as a 32-bit number; 2 by 3 pixels need 24 bytes.
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
      rgba.size() != std::size_t{width} * height * 4)
    return "could not be written: the picture has no pixels or not as many as its size says";
  // The file is opened here rather than by stb, so that a Windows path takes its wide form.
  std::string png;
  if (stbi_write_png_to_func(Append, &png, static_cast<int>(width), static_cast<int>(height), 4,
                             rgba.data(), static_cast<int>(width * 4)) == 0)
    return "could not be written: the picture could not be encoded";
  // Cleared so that an older error is not given as the reason.
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out)
    return "could not be written: " + Reason(errno);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffer, so a full disk shows in the check below.
  out.close();
  if (!out)
    return "could not be written: " + Reason(errno);
  return {};
}

}  // namespace kestrova::cli
