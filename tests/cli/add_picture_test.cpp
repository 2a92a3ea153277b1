// kestrova-cli add with pictures of every kind: PNG, JPEG and bitmaps of other depths and sizes
// become the 24-bit bitmap of the template's picture size that the FSH tool takes, with a
// screenshot made from them, and the import takes the ball.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "add_ball.h"
#include "bmp.h"
#include "cli_run.h"
#include "demo_data_folder.h"
#include "folder_snapshot.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteFile;

using Rgb = std::array<std::uint8_t, 3>;

// The picture's four quarters: red, green, blue and white, for pixels that scaling and JPEG keep.
constexpr std::array<Rgb, 4> kQuarters{
    {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {230, 230, 230}}};

Rgb QuarterAt(int x, int y, int width, int height) {
  return kQuarters[static_cast<size_t>((y * 2 / height) * 2 + (x * 2 / width))];
}

// The picture as rows of red, green and blue, top-down.
std::vector<std::uint8_t> Quarters(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb colour = QuarterAt(x, y, width, height);
      rgb.insert(rgb.end(), colour.begin(), colour.end());
    }
  }
  return rgb;
}

void Collect(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

std::string Png(int width, int height) {
  std::string out;
  const std::vector<std::uint8_t> rgb = Quarters(width, height);
  stbi_write_png_to_func(Collect, &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

std::string Jpeg(int width, int height) {
  std::string out;
  const std::vector<std::uint8_t> rgb = Quarters(width, height);
  stbi_write_jpg_to_func(Collect, &out, width, height, 3, rgb.data(), 95);
  return out;
}

void Put(std::string* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A bitmap of the quarters with 8 bits a pixel (a palette of the four colours) or 32.
std::string Bitmap(int width, int height, int bits) {
  const std::uint32_t palette = bits == 8 ? 4 * 4 : 0;
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * bits / 8 + 3) / 4 * 4;
  const std::uint32_t pixelsAt = 14 + 40 + palette;
  std::string out = "BM";
  Put(&out, pixelsAt + stride * static_cast<std::uint32_t>(height), 4);
  Put(&out, 0, 4);
  Put(&out, pixelsAt, 4);
  Put(&out, 40, 4);
  Put(&out, static_cast<std::uint32_t>(width), 4);
  Put(&out, static_cast<std::uint32_t>(height), 4);
  Put(&out, 1, 2);
  Put(&out, static_cast<std::uint32_t>(bits), 2);
  Put(&out, 0, 4);
  Put(&out, stride * static_cast<std::uint32_t>(height), 4);
  Put(&out, 2835, 4);
  Put(&out, 2835, 4);
  Put(&out, bits == 8 ? 4 : 0, 4);
  Put(&out, 0, 4);
  if (bits == 8) {
    for (const Rgb& colour : kQuarters)
      Put(&out, colour[2] | colour[1] << 8 | colour[0] << 16, 4);
  }
  for (int y = height; y-- > 0;) {
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const Rgb colour = QuarterAt(x, y, width, height);
      if (bits == 8) {
        out.push_back(static_cast<char>((y * 2 / height) * 2 + (x * 2 / width)));
      } else {
        Put(&out, colour[2] | colour[1] << 8 | colour[0] << 16 | 0xFFu << 24, 4);
      }
    }
    out.append(stride - (out.size() - start), '\0');
  }
  return out;
}

// Fails unless `file` is a 24-bit bitmap of `side` × `side` pixels showing the quarters.
void ExpectQuarters(const fs::path& file, int side) {
  formats::Image image;
  int bits = 0;
  std::string error;
  ASSERT_TRUE(formats::DecodeBmp(ReadFile(file), "ball", &image, &bits, &error)) << error;
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(image.width, side);
  EXPECT_EQ(image.height, side);
  // A pixel well inside each quarter, as blue green red.
  for (const auto& [x, y] :
       {std::pair{side / 4, side / 4}, std::pair{side * 3 / 4, side / 4},
        std::pair{side / 4, side * 3 / 4}, std::pair{side * 3 / 4, side * 3 / 4}}) {
    const Rgb expected = QuarterAt(x, y, side, side);
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4;
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(image.bgra[at + static_cast<size_t>(2 - channel)],
                  expected[static_cast<size_t>(channel)], 12)
          << file << " at " << x << "," << y << " channel " << channel;
  }
}

class CliAddPicture : public testing::DemoDataFolderTest {
 protected:
  TempFolder pictures_;
};

TEST_F(CliAddPicture, AnyPictureBecomesABallOfTheTemplatesSizeWithAScreenshot) {
  struct Case {
    const char* file;
    std::string content;
    const char* kind;  // how the note names it; empty when it is copied as it is
    bool stretched;
  };
  const Case cases[] = {
      {"png ball.png", Png(512, 512), "a PNG picture of 512 × 512 pixels", false},
      {"jpeg ball.jpg", Jpeg(256, 256), "a JPEG picture of 256 × 256 pixels", false},
      {"eight bits.bmp", Bitmap(256, 256, 8), "an 8-bit bitmap of 256 × 256 pixels", false},
      {"thirty two.bmp", Bitmap(256, 256, 32), "a 32-bit bitmap of 256 × 256 pixels", false},
      {"wide.png", Png(300, 150), "a PNG picture of 300 × 150 pixels", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(pictures_ / c.file, c.content);
    const ProcessResult added = RunCli(data_.path(), {"add", Utf8FromPath(pictures_ / c.file)});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const std::string name = Utf8FromPath(fs::path(c.file).stem());
    EXPECT_EQ(added.out, "Added the ball '" + name + "' as " + Quoted(BallBitmapPath(name)) +
                             ", with its screenshot " + Quoted(ScreenshotPath(name)) + ".\n");
    EXPECT_NE(added.err.find(std::string(c.kind) +
                             "; the ball was written as a 24-bit bitmap of 256 × 256 pixels, the "
                             "template's picture size"),
              std::string::npos)
        << added.err;
    EXPECT_EQ(added.err.find("more than 5 %") != std::string::npos, c.stretched) << added.err;
    ExpectQuarters(data_ / BallBitmapPath(name), 256);
    ExpectQuarters(data_ / ScreenshotPath(name), 100);
  }
  // The ball made from a PNG imports like any other.
  const ProcessResult imported = RunCli(data_.path(), {"import", "png ball", "6"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(RunCli(data_.path(), {"status", "6"}).out, "6\tinstalled\tpng ball\n");
}

TEST_F(CliAddPicture, ADamagedPictureIsRefusedAndNothingIsWritten) {
  std::string damaged = Png(64, 64);
  damaged.resize(damaged.size() / 2);
  const struct {
    const char* file;
    std::string content;
  } cases[] = {
      {"cut.png", damaged},
      {"cut.jpg", Jpeg(64, 64).substr(0, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(pictures_ / c.file, c.content);
    // The empty lock file, which an addition takes, stays between runs.
    const testing::Snapshot before =
        testing::TakeSnapshot(data_.path(), testing::Listing::Files, {LockFile()});
    const ProcessResult result = RunCli(data_.path(), {"add", Utf8FromPath(pictures_ / c.file)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // The engine's sentence for the same addition, whose words the engine's wording table holds.
    const Outcome engine = AddBall(data_.path(), pictures_ / c.file);
    EXPECT_EQ(engine.failure, FailureKind::Refused);
    EXPECT_EQ(engine.file, pictures_ / c.file);
    EXPECT_EQ(result.err, engine.message + "\n");
    EXPECT_EQ(testing::TakeSnapshot(data_.path(), testing::Listing::Files, {LockFile()}), before);
  }
}

}  // namespace
}  // namespace kestrova
