#include "ball_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrova::demo {

namespace {

using formats::Image;

Image Blank(int size) {
  Image image;
  image.width = size;
  image.height = size;
  image.bgra.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  return image;
}

uint8_t Byte(double value) {
  return static_cast<uint8_t>(std::lround(Clamp01(value) * 255));
}

void Put(Image* image, int x, int y, Rgb c, double alpha = 1.0) {
  uint8_t* pixel =
      image->bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(image->width) + x) * 4;
  pixel[0] = Byte(c.b);
  pixel[1] = Byte(c.g);
  pixel[2] = Byte(c.r);
  pixel[3] = Byte(alpha);
}

Rgb Texel(const Image& image, int x, int y) {
  x = ((x % image.width) + image.width) % image.width;
  y = std::clamp(y, 0, image.height - 1);
  const uint8_t* pixel =
      image.bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4;
  return {pixel[2] / 255.0, pixel[1] / 255.0, pixel[0] / 255.0};
}

Rgb Sample(const Image& image, double u, double v) {
  const double x = u * image.width - 0.5, y = v * image.height - 0.5;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double tx = x - x0, ty = y - y0;
  const Rgb top = Mix(Texel(image, x0, y0), Texel(image, x0 + 1, y0), tx);
  const Rgb bottom = Mix(Texel(image, x0, y0 + 1), Texel(image, x0 + 1, y0 + 1), tx);
  return Mix(top, bottom, ty);
}

// The mown pitch behind the balls: stripes that widen towards the viewer.
Rgb Pitch(double x, double y) {
  const double depth = std::pow(std::clamp(y, 0.0, 1.0), 0.75);
  const bool light = static_cast<int>(std::floor(depth * 7 + x * 0.35)) % 2 == 0;
  Rgb c = light ? Hex(0x3F9A45) : Hex(0x2F8237);
  c = Scale(c, 0.82 + 0.18 * y);
  c = Scale(c, 1 + (Noise({x * 60, y * 60, 0.5}, 5) - 0.5) * 0.12);
  return c;
}

constexpr int kSamples = 3;  // a side, for smooth edges

// Calls paintRow(y) for every row, spread over the machine's cores.
template <typename PaintRow>
void ForEachRow(int height, const PaintRow& paintRow) {
  const int workers =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(height, 1));
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      for (int y = w; y < height; y += workers)
        paintRow(y);
    });
  }
  for (std::thread& thread : threads)
    thread.join();
}

}  // namespace

Image PaintTexture(const SurfaceFunction& surface, int size) {
  Image image = Blank(size);
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      for (int s = 0; s < 4; ++s) {
        const double u = (x + 0.25 + 0.5 * (s & 1)) / size;
        const double v = (y + 0.25 + 0.5 * (s >> 1)) / size;
        sum = Add(sum, surface(SurfacePoint(u, v)));
      }
      Put(&image, x, y, Scale(sum, 0.25));
    }
  });
  return image;
}

Image PaintScreenshot(const Image& texture, int size) {
  Image image = Blank(size);
  const double cx = 0.5, cy = 0.45, radius = 0.37;
  const Vec3 light = Normalized({-0.55, 0.65, 0.75});
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = (x + (sx + 0.5) / kSamples) / size;
          const double py = (y + (sy + 0.5) / kSamples) / size;
          const double dx = (px - cx) / radius, dy = (py - cy) / radius;
          const double r2 = dx * dx + dy * dy;
          if (r2 >= 1) {
            Rgb ground = Pitch(px, py);
            // The ball's shadow, a soft ellipse thrown down and to the right.
            const double ex = (px - cx - 0.07) / 0.36, ey = (py - 0.83) / 0.07;
            const double shade = std::exp(-(ex * ex + ey * ey) * 1.6);
            sum = Add(sum, Scale(ground, 1 - 0.55 * shade));
            continue;
          }
          const Vec3 normal = {dx, -dy, std::sqrt(1 - r2)};
          // Turn the ball a little so that more than the texture's seam line shows.
          Vec3 q = Rotated(normal, {1, 0, 0}, -0.45);
          q = Rotated(q, {0, 1, 0}, 0.7);
          double u, v;
          TextureCoords(q, &u, &v);
          const Rgb albedo = Sample(texture, u, v);
          const double diffuse = std::max(0.0, Dot(normal, light));
          const Vec3 half = Normalized({light.x, light.y, light.z + 1});
          const double specular = std::pow(std::max(0.0, Dot(normal, half)), 40) * 0.35;
          const double rim = 1 - 0.25 * std::pow(r2, 3);
          Rgb c = Scale(albedo, (0.28 + 0.78 * diffuse) * rim);
          c = Add(c, {specular, specular, specular});
          sum = Add(sum, c);
        }
      }
      Put(&image, x, y, Scale(sum, 1.0 / (kSamples * kSamples)));
    }
  });
  return image;
}

namespace {

// Five by seven letters for the placeholder's caption.
constexpr std::array<uint8_t, 7> Glyph(char c) {
  switch (c) {
    case 'N':
      return {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11};
    case 'O':
      return {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'B':
      return {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
    case 'A':
      return {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    case 'L':
      return {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F};
    default:
      return {};
  }
}

bool InCaption(std::string_view text, double x, double y) {
  // x, y in letter cells: each letter five wide, one apart, seven high.
  if (x < 0 || y < 0 || y >= 7)
    return false;
  const int letter = static_cast<int>(x) / 6;
  const int column = static_cast<int>(x) % 6;
  if (letter >= static_cast<int>(text.size()) || column >= 5)
    return false;
  return (Glyph(text[static_cast<size_t>(letter)])[static_cast<size_t>(y)] >> (4 - column)) & 1;
}

}  // namespace

Image PaintNoBall(int size) {
  Image image = Blank(size);
  constexpr std::string_view caption = "NO BALL";
  const double cell = size / 56.0;  // caption: 41 cells wide
  const double captionLeft = (size - 41 * cell) / 2, captionTop = size * 0.80;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = (x + (sx + 0.5) / kSamples) / size;
          const double py = (y + (sy + 0.5) / kSamples) / size;
          Rgb c = Mix(Hex(0x9A9A9A), Hex(0x6E6E6E), py);
          const double dx = px - 0.5, dy = py - 0.42;
          const double r = std::hypot(dx, dy);
          // A dashed outline where the ball would be, crossed out.
          const double angle = std::atan2(dy, dx);
          const bool dash = std::sin(angle * 12) > -0.3;
          if (std::fabs(r - 0.29) < 0.025 && dash)
            c = Hex(0xD2D2D2);
          const double across = std::fabs(dx + dy) / std::sqrt(2.0);
          if (r < 0.29 && across < 0.03)
            c = Hex(0x4A4A4A);
          if (InCaption(caption, (px * size - captionLeft) / cell, (py * size - captionTop) / cell))
            c = Hex(0xF0F0F0);
          sum = Add(sum, c);
        }
      }
      Put(&image, x, y, Scale(sum, 1.0 / (kSamples * kSamples)));
    }
  }
  return image;
}

Image PaintShadingMap(int size) {
  Image image = Blank(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
      const double r = std::hypot(dx, dy) * 2;
      const double light = Clamp01(1 - r * r);
      const double grey = 0.25 + 0.75 * light;
      Put(&image, x, y, {grey, grey, grey}, light);
    }
  }
  return image;
}

}  // namespace kestrova::demo
