/*
 * Reduces a picture by median cut. Quantise gathers the drawn pixels into one box, keeps splitting
 * the box with the widest spread in a channel, and averages each box into a palette colour. A
 * second pass over the picture then matches each drawn pixel to the palette by distance, not by
 * the box it fell in.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kestrova::artwork {
namespace {

using Colour = std::array<int, 3>;

// Must hold at least one colour, since the extremes are dereferenced and the mean divides by the
// count. Repeated colours stay in, so common ones weigh more.
struct Box {
  std::vector<Colour> colours;

  // The start at -1 lets a box of one colour report a range of 0. On a tie the earlier of red,
  // green and blue wins.
  int WidestChannel(int* range) const {
    int best = 0;
    *range = -1;
    for (int c = 0; c < 3; ++c) {
      const auto [lo, hi] =
          std::minmax_element(colours.begin(), colours.end(),
                              [c](const Colour& a, const Colour& b) { return a[c] < b[c]; });
      if ((*hi)[c] - (*lo)[c] > *range) {
        *range = (*hi)[c] - (*lo)[c];
        best = c;
      }
    }
    return best;
  }

  // Adding n / 2 rounds to the nearest: a sum of 5 over 2 colours gives (5 + 1) / 2 = 3.
  QRgb Mean() const {
    long sum[3] = {0, 0, 0};
    for (const Colour& colour : colours) {
      for (int c = 0; c < 3; ++c) {
        sum[c] += colour[c];
      }
    }
    const long n = static_cast<long>(colours.size());
    return qRgb(static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                static_cast<int>((sum[2] + n / 2) / n));
  }
};

}  // namespace

Palettised Quantise(const QImage& image, int colours) {
  // Undoes premultiplied alpha, which would darken half-transparent pixels, and gives the 32-bit
  // layout that the scan lines are read as.
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  Palettised result;
  std::vector<Colour> drawn;
  for (int y = 0; y < straight.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    for (int x = 0; x < straight.width(); ++x) {
      const bool opaque = qAlpha(line[x]) >= 128;
      result.opaque.push_back(opaque);
      if (opaque) {
        drawn.push_back({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
      }
    }
  }

  std::vector<Box> boxes;
  if (!drawn.empty()) {
    boxes.push_back({drawn});
  }
  while (static_cast<int>(boxes.size()) < colours) {
    int widest = -1, widestRange = 0, channel = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      int range = 0;
      const int c = boxes[i].WidestChannel(&range);
      // Starting from 0 with a strict comparison passes over boxes of a single colour, which
      // splitting cannot improve.
      if (range > widestRange) {
        widest = i;
        widestRange = range;
        channel = c;
      }
    }
    if (widest < 0) {
      break;  // every box holds one colour only
    }
    auto& parent = boxes[widest].colours;
    std::sort(parent.begin(), parent.end(),
              [channel](const Colour& a, const Colour& b) { return a[channel] < b[channel]; });
    // Splits by count, not by value: of 5 colours, 2 stay and 3 move. A box chosen here has at
    // least two, so neither half is empty.
    const auto middle = parent.begin() + static_cast<long>(parent.size() / 2);
    Box upper{std::vector<Colour>(middle, parent.end())};
    // Must come before the push_back, which can move the boxes and leave the parent reference
    // dangling.
    parent.erase(middle, parent.end());
    boxes.push_back(std::move(upper));
  }
  for (const Box& box : boxes) {
    result.palette.push_back(box.Mean());
  }
  if (result.palette.empty()) {
    result.palette.push_back(qRgb(0, 0, 0));
  }

  for (int y = 0; y < straight.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    for (int x = 0; x < straight.width(); ++x) {
      unsigned char nearest = 0;
      if (result.opaque[static_cast<size_t>(y * straight.width() + x)]) {
        int bestDistance = std::numeric_limits<int>::max();
        for (size_t i = 0; i < result.palette.size(); ++i) {
          const int dr = qRed(line[x]) - qRed(result.palette[i]);
          const int dg = qGreen(line[x]) - qGreen(result.palette[i]);
          const int db = qBlue(line[x]) - qBlue(result.palette[i]);
          // Green differences weigh most and blue least: a step of 10 costs 400 in green, 300 in
          // red and 200 in blue.
          const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
          if (distance < bestDistance) {
            bestDistance = distance;
            // The index is stored in a byte, so a palette may have at most 256 colours. Equal
            // distances keep the earlier entry.
            nearest = static_cast<unsigned char>(i);
          }
        }
      }
      result.indices.push_back(nearest);
    }
  }
  return result;
}

}  // namespace kestrova::artwork
