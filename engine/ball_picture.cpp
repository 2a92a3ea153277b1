/*
 * Decodes a picture file into packed RGB rows, scales them and writes them out as a 24-bit bitmap.
 * ReadBallPicture picks the format by the first bytes and reports failure in the result's
 * `problem`, so a caller must look there before using the pixels. ScaledRgb and Bitmap24 both take
 * rows top-down, three bytes a pixel and no padding, so the output of one can go straight into the
 * other.
 */
#include "ball_picture.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "files.h"

// The stb libraries' implementations, in this file alone; only the formats that `add` takes.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// 256 MiB is 268435456, which also fits the int in which the stb functions take the length.
constexpr std::size_t kLargestFile = std::size_t{256} << 20;

using Format = PictureKind::Format;
using What = PictureProblem::What;

BallPicture Refused(What what) {
  BallPicture picture;
  picture.problem = PictureProblem{.what = what};
  return picture;
}

std::uint16_t U16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(U16(bytes, at)) | static_cast<std::uint32_t>(U16(bytes, at + 2))
                                                          << 16;
}

// A bitmap's bit count, as its header gives it (the old OS/2 header has it elsewhere).
int BitmapBits(std::string_view bytes) {
  // The furthest field read is the 16-bit one at byte 28, which ends with byte 29. A shorter file
  // gives 0, the same as a kind with no bit count.
  if (bytes.size() < 30)
    return 0;
  return U32(bytes, 14) == 12 ? U16(bytes, 24) : U16(bytes, 28);
}

// Writes the lowest byte first, as bitmap headers need: 54 in 4 bytes becomes 36 00 00 00 in
// hexadecimal.
void Append(std::string* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

BallPicture ReadBallPicture(const fs::path& file) {
  // The buffers here can be large, and a failed allocation throws. The handler turns that, like
  // any other standard exception, into NoMemory.
  try {
    const std::optional<std::string> read = ReadSmallFile(file, kLargestFile);
    if (!read)
      return Refused(What::Unreadable);
    const std::string& bytes = *read;
    BallPicture picture;
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
      picture.kind.format = Format::Png;
    } else if (bytes.starts_with("\xFF\xD8\xFF")) {
      picture.kind.format = Format::Jpeg;
    } else if (bytes.starts_with("BM")) {
      picture.kind = {.format = Format::Bitmap, .bitsPerPixel = BitmapBits(bytes)};
    } else {
      return Refused(What::NotAPicture);
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // To be called straight after a failed stb call, because the reason is that of the latest
    // failure. The kind is already set by then, so the message can name the format.
    const auto damaged = [&picture] {
      picture.problem = PictureProblem{
          .what = What::Damaged, .kind = picture.kind, .reason = stbi_failure_reason()};
      return picture;
    };
    // This reads the sizes from the header without decoding, so that an oversized picture is
    // refused before memory is taken for its pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
      return damaged();
    height = height < 0 ? -height : height;  // a bitmap's rows may run top-down
    // The product is taken in 64 bits: 65536 × 65536 would wrap to 0 in 32 bits and pass. A
    // picture of 4096 × 4096 is exactly at the limit and is accepted.
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
            kLargestBallPicture) {
      picture.problem = PictureProblem{.what = What::TooLarge, .width = width, .height = height};
      return picture;
    }
    // The final 3 asks for three channels whatever the file holds; `channels` still receives the
    // file's own count. The copy below can therefore rely on width * height * 3 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 3);
    if (pixels == nullptr)
      return damaged();
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(
        pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    stbi_image_free(pixels);
    return picture;
  } catch (const std::exception&) {
    return Refused(What::NoMemory);
  }
}

std::vector<std::uint8_t> ScaledRgb(const BallPicture& picture, int width, int height) {
  if (picture.width == width && picture.height == height)
    return picture.rgb;
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 3);
  // A stride of 0 tells stb that the rows are packed without padding, as they are in both buffers.
  // The last 3 is the channel count.
  stbir_resize_uint8(picture.rgb.data(), picture.width, picture.height, 0, scaled.data(), width,
                     height, 0, 3);
  return scaled;
}

std::string Bitmap24(int width, int height, const std::vector<std::uint8_t>& rgb) {
  // Bitmap rows are padded to a multiple of 4 bytes. A width of 5 has 15 bytes of colour, so the
  // stride is 18 / 4 * 4 = 16 and the padding 1.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
  // The pixels follow the 14-byte file header and the 40-byte info header directly, as a 24-bit
  // bitmap needs no palette. The fields appended below must add up to these 54 bytes, in this
  // order.
  const std::uint32_t pixelsAt = 14 + 40;
  std::string out;
  out.reserve(pixelsAt + pixelBytes);
  out += "BM";
  Append(&out, static_cast<std::uint32_t>(pixelsAt + pixelBytes), 4);
  Append(&out, 0, 4);
  Append(&out, pixelsAt, 4);
  Append(&out, 40, 4);
  Append(&out, static_cast<std::uint32_t>(width), 4);
  Append(&out, static_cast<std::uint32_t>(height), 4);  // positive: rows bottom-up
  Append(&out, 1, 2);
  Append(&out, 24, 2);
  Append(&out, 0, 4);  // BI_RGB
  Append(&out, static_cast<std::uint32_t>(pixelBytes), 4);
  Append(&out, 2835, 4);  // 72 dots an inch
  Append(&out, 2835, 4);
  Append(&out, 0, 4);
  Append(&out, 0, 4);
  const std::size_t padding = stride - static_cast<std::size_t>(width) * 3;
  // The test comes before the decrement, so a height of 2 visits row 1 and then row 0. This turns
  // the top-down input into the bottom-up order that the positive height announces.
  for (int y = height; y-- > 0;) {
    const std::uint8_t* row =
        rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
      // A bitmap stores blue, green, red, the reverse of the input.
      out.push_back(static_cast<char>(pixel[2]));
      out.push_back(static_cast<char>(pixel[1]));
      out.push_back(static_cast<char>(pixel[0]));
    }
    out.append(padding, '\0');
  }
  return out;
}

}  // namespace kestrova
