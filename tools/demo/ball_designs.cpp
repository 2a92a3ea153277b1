/*
 * Works out the colour of a ball at a unit point of its surface, for the 29 designs of the pack,
 * the plain balls and the default one. PackBallSurface picks a design from kPack by index. Each
 * design starts with a base colour and mixes further ones over it, so a later layer covers an
 * earlier one. Its last step is Finish, which adds puff, grain and seams. The only state kept here
 * is the point lists of three designs, built on first use and then just read.
 */
#include "ball_designs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "panels.h"

namespace kestrova::demo {

namespace {

constexpr double kPi = std::numbers::pi;

// Angle around the ball's vertical axis, 0 … 2 pi.
double Around(Vec3 p) {
  // atan2 gives -pi to pi, so the negative half moves up by a full turn: -pi / 2 becomes 3 pi / 2.
  // The angle still jumps from 2 pi to 0 on one meridian; a wave such as sin(a * 9) meets itself
  // there because its factor is whole.
  const double a = std::atan2(p.z, p.x);
  return a < 0 ? a + 2 * kPi : a;
}

Vec3 Times(Vec3 p, double f) {
  return {p.x * f, p.y * f, p.z * f};
}

// The finish every ball gets: stitched seams between the panels, panels slightly puffed up
// towards their middles, and a fine leather grain.
Rgb Finish(Rgb colour, Vec3 p, Rgb seamColour, double seamStrength = 1.0) {
  const PanelHit hit = ClassicPanel(p);
  // Brightness is 0.90 at a seam and reaches 1 where hit.seam is 0.10.
  const double puff = 0.90 + 0.10 * SmoothStep(0.0, 0.10, hit.seam);
  colour = Scale(colour, puff);
  // Noise lies in 0 to 1, so this factor lies in 0.965 to 1.035. Nothing clamps the product, so a
  // white panel can come out slightly above 1.
  const double grain = 1.0 + (Noise(Times(p, 90), 7) - 0.5) * 0.07;
  colour = Scale(colour, grain);
  // Full seam colour up to 0.004, none from 0.011 on. The seam is mixed in last so that puff and
  // grain leave its colour alone.
  const double seam = 1.0 - SmoothStep(0.004, 0.011, hit.seam);
  return Mix(colour, seamColour, seam * seamStrength);
}

// A soft-edged mask: 1 inside (distance < 0), 0 outside, blurred over `soft`.
double Inside(double distance, double soft = 0.008) {
  // The value is 0.5 right on the border. Designs draw lines as Inside(fabs(d - c) - w, soft),
  // which is a band centred on c with half width w.
  return 1.0 - SmoothStep(-soft, soft, distance);
}

// Points spread evenly over the ball (a Fibonacci spiral), slightly shaken.
std::vector<Vec3> SpreadPoints(int count, uint32_t seed) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    // The heights are the middles of `count` equal slices: with 72 points the first is 1 - 1/72,
    // about 0.986. Slices of equal height have equal area on a sphere, hence the even spread.
    const double y = 1 - (i + 0.5) * 2.0 / count;
    const double r = std::sqrt(std::max(0.0, 1 - y * y));
    // Each step turns by the golden angle, about 2.4 radians, so that successive points don't line
    // up. The second hash argument gives the turn and the two shifts separate numbers, and the
    // same seed gives the same points again.
    const double a = i * kPi * (3 - std::sqrt(5.0)) + Hash01(i, 1, seed) * 0.4;
    // The shifts move the point off the sphere. NearestOf compares dot products, which needs unit
    // length, so it is normalised again.
    points.push_back(Normalized({r * std::cos(a) + (Hash01(i, 2, seed) - 0.5) * 0.15, y,
                                 r * std::sin(a) + (Hash01(i, 3, seed) - 0.5) * 0.15}));
  }
  return points;
}

struct Cell {
  int index;
  double edge;  // how close to the border with the next cell, 0 on it
};

// The greatest dot product marks the nearest of several unit vectors. The edge is the best product
// less the second best, a difference of cosines and not an angle: 0.99 and 0.96 give 0.03. An
// empty list gives index 0, which must not be used to look up a point.
Cell NearestOf(Vec3 p, const std::vector<Vec3>& points) {
  int best = 0;
  // Below any dot product of unit vectors, so the first point always replaces it.
  double first = -2, second = -2;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = Dot(p, points[i]);
    if (d > first) {
      second = first;
      first = d;
      best = static_cast<int>(i);
    } else if (d > second) {
      second = d;
    }
  }
  return {best, first - second};
}

// A bright speck where the fine 3D grid cell that holds `p` was picked: stars in the sky.
double StarField(Vec3 p, double density, uint32_t seed) {
  // Cells are 1/90 wide and numbered 0 to 180 along an axis, so the factor 181 below gives each
  // pair of x and z cells its own number.
  const auto cell = [](double v) { return static_cast<int32_t>(std::floor((v + 1) * 90)); };
  const double pick = Hash01(cell(p.x) * 181 + cell(p.z), cell(p.y), seed);
  // Stretches the picked values to a brightness from 0 to 1. With density 0.012 a pick of 0.994
  // gives 0.006 / 0.012 = 0.5, and a pick of 0.98 gives no star.
  return pick > 1 - density ? (pick - (1 - density)) / density : 0;
}

struct ScaleHit {
  int row;          // counted from the bottom
  double distance;  // from the scale's root, 1 at its rim
  double across;    // -1 … 1 across the scale
};

// Overlapping round scales hanging in rows around the ball, each row lying over the one below
// it: feathers, fish or dragon scales. `rows` rows from pole to pole.
ScaleHit ScaleAt(Vec3 p, int rows) {
  const double height = kPi / rows;  // between rows; a scale is two rows wide
  constexpr double kRadius = 0.56;   // in scale widths
  const double latitude = std::asin(std::clamp(p.y, -1.0, 1.0));
  const double u = (latitude + kPi / 2) / height;
  const int base = static_cast<int>(std::floor(u));
  // The answer where no scale covers the point: the row at or below it, at the rim.
  ScaleHit found{base, 1, 0};
  // The order from the bottom up matters: a later hit replaces an earlier one, so the upper row
  // covers the lower. Counting down would turn the overlap round.
  for (int row = base - 1; row <= base + 2; ++row) {
    const double rowLatitude = std::clamp(row * height - kPi / 2, -kPi / 2, kPi / 2);
    // Divides the circle at this latitude into scales two rows wide, as a whole number so that the
    // pattern closes. With 40 rows the equator gets 40 scales. The minimum of 3 holds near the
    // poles, where the cosine approaches 0.
    const int columns =
        std::max(3, static_cast<int>(std::lround(kPi * std::cos(rowLatitude) / height)));
    const double offset = (row & 1) ? 0.5 : 0.0;
    const double x = Around(p) / (2 * kPi) * columns - offset;
    // A row is half a scale wide, so halving the row count brings dy into the same unit as dx.
    const double dy = (u - row) * 0.5;
    for (double column = std::floor(x) - 1; column <= std::floor(x) + 2; ++column) {
      const double dx = x - (column + 0.5);
      // The radius 0.56 is more than half a width, so neighbours in a row overlap slightly, and
      // the later column wins there.
      const double distance = std::hypot(dx, dy) / kRadius;
      // The highest scale that reaches the point lies on top; its rim hangs below its root.
      if (distance < 1 && dy <= 0.05)
        found = {row, distance, dx / kRadius};
    }
  }
  return found;
}

// A glowing line: 1 on the line (distance 0), fading with distance.
double Glow(double distance, double width) {
  // Falls to about 0.37 at `width` and 0.02 at twice that, so `width` must not be 0.
  return std::exp(-(distance * distance) / (width * width));
}

// --- The ball pack, in its order ------------------------------------------------------------

Rgb Aurora(Vec3 p) {
  const double a = Around(p);
  const Rgb sky = Mix(Hex(0x0A1430), Hex(0x14284F), 0.5 + 0.5 * p.y);
  // Takes the noise along a circle, through the cosine and sine of the angle, so that the curtain
  // has no break where the angle returns from 2 pi to 0.
  const double curtain = Fbm({std::cos(a) * 2.2, p.y * 0.7, std::sin(a) * 2.2}, 4, 11);
  const double folds = 0.5 + 0.5 * std::sin(a * 9 + curtain * 9);
  const double height = SmoothStep(-0.45, -0.05, p.y) * (1 - SmoothStep(0.55, 0.9, p.y));
  const double light = Clamp01((curtain - 0.35) * 2.4) * height * (0.55 + 0.45 * folds);
  Rgb glow = Mix(Hex(0x2CF5A0), Hex(0x22C6E0), SmoothStep(-0.1, 0.35, p.y));
  glow = Mix(glow, Hex(0xA46BF5), SmoothStep(0.3, 0.7, p.y));
  Rgb c = Mix(sky, glow, light);
  // The factor 1 - light dims the stars behind the bright parts of the curtain.
  c = Mix(c, Hex(0xE8F0FF), StarField(p, 0.012, 12) * (1 - light));
  return Finish(c, p, Hex(0x050A18));
}

Rgb BlueComet(Vec3 p) {
  Rgb c = Mix(Hex(0xF4F7FB), Hex(0xDDE6F2), 0.5 - 0.5 * p.y);
  const Vec3 axes[] = {Normalized({0.3, 1, 0.2}), Normalized({-0.8, 0.2, 0.6}),
                       Normalized({0.4, -0.5, -0.9})};
  for (int k = 0; k < 3; ++k) {
    const Vec3 axis = axes[k];
    // e1 and e2 span the plane across the axis, so phi runs round the axis and Dot(p, axis) is the
    // height above that great circle. The fixed vector must not be parallel to the axis, or the
    // cross product has no direction.
    const Vec3 e1 = Normalized(Cross(axis, {0.3, 0.2, 1}));
    const Vec3 e2 = Cross(axis, e1);
    double phi = std::atan2(Dot(p, e2), Dot(p, e1)) + k * 2.1;
    // fmod keeps the sign of its first argument, so 4 pi is added first to make the angle
    // positive.
    phi = std::fmod(phi + 4 * kPi, 2 * kPi);  // 0 at the head, growing along the tail
    const double height = Dot(p, axis);
    // The tail covers 1.6 pi of the circle, or 288 degrees. Skipping the rest also keeps a
    // negative base out of the pow below, which would give NaN.
    const double tail = 1 - phi / (1.6 * kPi);
    if (tail <= 0)
      continue;
    // The half width is 0.02 at both ends and swells to 0.10 in the middle, where tail is 0.5.
    const double width = 0.02 + 0.16 * (1 - tail) * tail * 2;
    const double body = Inside(std::fabs(height) - width, 0.015) * std::pow(tail, 0.6);
    const Rgb tailColour = Mix(Hex(0x5AA8F0), Hex(0x143FB5), std::fabs(height) / (width + 1e-3));
    c = Mix(c, tailColour, body);
    const double head = Glow(std::hypot(height, phi * 0.9), 0.07);
    c = Mix(c, Hex(0xFFFFFF), head);
  }
  return Finish(c, p, Hex(0x9AA6B8));
}

Rgb Carbon(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  double x, y;
  LocalCoords(p, hit.centre, &x, &y);
  const double scale = 16;
  const double gx = x * scale, gy = y * scale;
  const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
  const bool across = ((cx + cy / 2) & 1) == 0;  // a twill weave: the rows shift each other row
  const double fibre = across ? gy - cy : gx - cx;
  const double along = across ? gx - cx : gy - cy;
  // The squared sine runs 0, 1, 0 across a strand, which makes it look round. The next line lights
  // the two directions differently, 0.95 and 0.55, so that the weave shows.
  const double sheen = std::pow(std::sin(fibre * kPi), 2) * (0.75 + 0.25 * std::sin(along * kPi));
  Rgb c = Mix(Hex(0x121416), Hex(0x4A5058), sheen * (across ? 0.95 : 0.55));
  const double ring = Inside(std::fabs(hit.seam - 0.03) - 0.006, 0.004);
  c = Mix(c, hit.pentagon ? Hex(0xD81E2A) : Hex(0x8A9098), ring);
  return Finish(c, p, Hex(0x050505));
}

Rgb CopperSwirl(Vec3 p) {
  const double a = Around(p);
  // Tripling the angle gives three arms, the height term winds them round the ball, and the noise
  // bends them.
  const double twist = a * 3 + p.y * 7 + Fbm(Times(p, 2.5), 3, 21) * 1.5;
  const double arm = 0.5 + 0.5 * std::sin(twist);
  Rgb c = Mix(Hex(0x3A1C0C), Hex(0xB5622B), SmoothStep(0.2, 0.6, arm));
  c = Mix(c, Hex(0xF6B98A), SmoothStep(0.78, 0.98, arm));
  const double brushed = (Noise({a * 40, p.y * 3, 0}, 22) - 0.5) * 0.12;
  c = Scale(c, 1 + brushed);
  return Finish(c, p, Hex(0x1E0E06));
}

Rgb CrimsonTide(Vec3 p) {
  const double a = Around(p);
  Rgb c = Hex(0xF7F4F0);
  const double wave = p.y + 0.16 * std::sin(a * 4) + 0.05 * std::sin(a * 11 + 1);
  // Each band reaches 0.11 to either side of its level. The dark rim sits on that border and is
  // drawn second, so it covers the band's soft edge.
  for (double level : {-0.55, 0.0, 0.55}) {
    const double d = std::fabs(wave - level);
    c = Mix(c, Hex(0xB3122E), Inside(d - 0.11, 0.01));
    c = Mix(c, Hex(0x6A0A1C), Inside(std::fabs(d - 0.11) - 0.012, 0.006));
  }
  return Finish(c, p, Hex(0x8E8A86));
}

Rgb DesertStorm(Vec3 p) {
  const double n1 = Fbm(Times(p, 2.2), 4, 31);
  const double n2 = Fbm(Times(p, 3.1), 4, 32);
  Rgb c = Hex(0xE2CFA2);
  // The two thresholds are just 0.02 apart, which gives the patches crisp borders.
  c = Mix(c, Hex(0xB89C66), SmoothStep(0.49, 0.51, n1));
  c = Mix(c, Hex(0x7C5C3B), SmoothStep(0.56, 0.58, n2));
  // Uses the low end of the first noise: 1 - n1 above 0.60 means n1 below 0.40. These light
  // patches therefore can't meet the first layer, which begins at 0.49, but they can cover the
  // second.
  c = Mix(c, Hex(0xF1E6C8), SmoothStep(0.60, 0.62, 1 - n1) * 0.9);
  const double dust = (Noise(Times(p, 30), 33) - 0.5) * 0.08;
  return Finish(Scale(c, 1 + dust), p, Hex(0x4A3A26));
}

Rgb Emerald(Vec3 p) {
  // Built by the first call and shared by later ones. C++ runs this initialisation once, even if
  // several threads paint.
  static const std::vector<Vec3> points = SpreadPoints(72, 41);
  const Cell cell = NearestOf(p, points);
  // Hashing the cell's index gives the whole facet one shade; facets above 0.8 also get an inner
  // highlight below.
  const double shade = Hash01(cell.index, 0, 42);
  Rgb c = Mix(Hex(0x064D2A), Hex(0x2FBF74), shade);
  c = Mix(c, Hex(0xC8FFE0), Glow(cell.edge, 0.012) * 0.7);
  if (shade > 0.8)
    c = Mix(c, Hex(0xE6FFF2), Glow(cell.edge - 0.05, 0.03) * 0.3);
  // A seam strength of 0.6 lets the facets show through the seams.
  return Finish(c, p, Hex(0x03261A), 0.6);
}

Rgb Firestorm(Vec3 p) {
  const double h = std::fabs(p.y);
  const double turbulence = Fbm({p.x * 3, p.y * 5, p.z * 3}, 5, 51);
  // Heat falls from the equator to both poles, and turbulence shifts it by up to 0.8 either way.
  // At a turbulence of 0.5 the equator gets 1.25 - 0.35 = 0.9, well into the yellow, while a pole
  // gets -0.35, clamped to 0.
  const double flame = Clamp01((1 - h) * 1.25 + (turbulence - 0.5) * 1.6 - 0.35);
  Rgb c = Mix(Hex(0x140300), Hex(0xA8160A), SmoothStep(0.05, 0.4, flame));
  c = Mix(c, Hex(0xFF6A00), SmoothStep(0.35, 0.7, flame));
  c = Mix(c, Hex(0xFFE05A), SmoothStep(0.7, 0.95, flame));
  return Finish(c, p, Hex(0x0A0200));
}

Rgb Frost(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c = hit.pentagon ? Hex(0xCFE9F8) : Hex(0xF2F9FE);
  double x, y;
  LocalCoords(p, hit.centre, &x, &y);
  const double r = std::hypot(x, y);
  const double angle = std::atan2(y, x);
  // A snowflake: six arms with little side branches.
  const double sector = kPi / 3;
  // Folds the circle into half a sector, so one arm is repeated six times and mirrored. At 70
  // degrees fmod(430, 60) is 10, folded becomes 20, and sector / 2 - folded leaves the 10 degrees
  // to the arm at 60. From this, along and off measure the way along the arm and away from it.
  double folded = std::fmod(angle + 2 * kPi, sector);
  folded = std::fabs(folded - sector / 2);
  const double along = r * std::cos(sector / 2 - folded);
  const double off = r * std::sin(sector / 2 - folded);
  const double size = hit.pentagon ? 0.26 : 0.2;
  double flake = Inside(std::fabs(off) - 0.012, 0.006) * Inside(along - size, 0.01);
  for (double at : {0.4, 0.7}) {
    const double bx = along - size * at;
    const double branch = std::fabs(off - bx * 0.9);
    flake = std::max(
        flake, Inside(branch - 0.01, 0.006) * Inside(bx, 0.005) * Inside(-bx - size * 0.22, 0.005));
  }
  c = Mix(c, Hex(0x4E9ACF), flake);
  // The cube holds back middling noise: 0.5 gives 0.06 of white, 0.8 gives 0.26.
  const double rime = std::pow(Fbm(Times(p, 6), 4, 61), 3) * 0.5;
  c = Mix(c, Hex(0xFFFFFF), rime);
  return Finish(c, p, Hex(0x7FA9C6));
}

Rgb Galaxy(Vec3 p) {
  const double a = Around(p);
  const double arm = 0.5 + 0.5 * std::sin(a * 2 - std::asin(p.y) * 6);
  const double cloud = Fbm(Times(p, 3), 5, 71);
  Rgb c = Mix(Hex(0x05031A), Hex(0x2A1966), SmoothStep(0.4, 0.8, cloud));
  // The product needs a dense cloud and an arm at once, so this colour keeps to the arms.
  c = Mix(c, Hex(0xA0307E), SmoothStep(0.55, 0.85, cloud * arm) * 0.8);
  c = Mix(c, Hex(0x5AC8FF), SmoothStep(0.6, 0.9, Fbm(Times(p, 5), 3, 72) * arm) * 0.5);
  const int gx = static_cast<int>(std::floor((p.x + 1) * 80));
  const int gy = static_cast<int>(std::floor((p.y + 1) * 80));
  const int gz = static_cast<int>(std::floor((p.z + 1) * 80));
  const double star = Hash01(gx * 131 + gz, gy, 73);
  // The higher threshold is tested first, because a value above 0.992 would also pass the second
  // test.
  if (star > 0.992)
    c = Mix(c, Hex(0xFFFFFF), 0.9);
  else if (star > 0.975)
    c = Mix(c, Hex(0xBFD4FF), 0.45);
  return Finish(c, p, Hex(0x020108));
}

Rgb GoldenBoot(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c;
  if (hit.pentagon) {
    const double sheen = 0.5 + 0.5 * std::sin((p.x + p.y * 0.6) * 9);
    c = Mix(Hex(0x9C6F12), Hex(0xF6D675), sheen);
  } else {
    c = Hex(0xFAF7EE);
    c = Mix(c, Hex(0xD8A830), Inside(std::fabs(hit.seam - 0.035) - 0.008, 0.004));
  }
  return Finish(c, p, Hex(0x3A2A08));
}

Rgb Harlequin(Vec3 p) {
  const double a = Around(p) / (2 * kPi) * 12;
  const double v = std::asin(p.y) / kPi * 8;
  // du and dv run along the two diagonals, so their whole parts number the diamonds. One turn
  // round the ball adds 12 to each and 24 to i + j; 24 is divisible by 4, so the colours meet
  // without a break.
  const double du = a + v, dv = a - v;
  const int i = static_cast<int>(std::floor(du)), j = static_cast<int>(std::floor(dv));
  Rgb c = ((i + j) & 1) ? Hex(0x141414) : Hex(0xC8102E);
  // The sum modulo 4 picks the colour: 0 is cream, 2 is red, 1 and 3 are black. So a sum of 6
  // stays red and 8 turns cream.
  if (((i + j) & 3) == 0)
    c = Hex(0xF2EDE2);
  const double fu = du - i, fv = dv - j;
  // Distance to the nearest of the diamond's four sides, for the gold line.
  const double line = std::min({fu, 1 - fu, fv, 1 - fv});
  c = Mix(c, Hex(0xE2B24A), Inside(line - 0.04, 0.02));
  // Where the diamonds would crowd together, a black cap with a gold rim.
  const double cap = std::fabs(p.y);
  c = Mix(c, Hex(0x141414), SmoothStep(0.905, 0.915, cap));
  c = Mix(c, Hex(0xE2B24A), Inside(std::fabs(cap - 0.91) - 0.006, 0.004));
  return Finish(c, p, Hex(0x2A2418));
}

Rgb IceBlade(Vec3 p) {
  Rgb c = Mix(Hex(0xF5FAFD), Hex(0xDCEBF5), 0.5 + 0.5 * p.x);
  const Vec3 axes[] = {Normalized({0.2, 1, 0.1}), Normalized({1, -0.3, 0.5}),
                       Normalized({-0.4, 0.2, 1})};
  for (int k = 0; k < 3; ++k) {
    const Vec3 axis = axes[k];
    const Vec3 e1 = Normalized(Cross(axis, {0.5, 0.5, 0.5}));
    const Vec3 e2 = Cross(axis, e1);
    const double phi = std::fmod(std::atan2(Dot(p, e2), Dot(p, e1)) + 2 * kPi + k, 2 * kPi);
    // Three shards per circle, each a long thin triangle.
    const double t = std::fmod(phi * 3 / (2 * kPi), 1.0);
    const double width = 0.16 * (1 - t);
    const double h = Dot(p, axis);
    const double blade = Inside(std::fabs(h) - width, 0.006);
    // Maps the shard's lower edge to about 0 and its upper edge to about 1, for light to dark
    // shading. The 1e-3 keeps the divisor away from 0 at the tip.
    c = Mix(c, Mix(Hex(0x9BD0EE), Hex(0x1F5F92), h / (width + 1e-3) * 0.5 + 0.5), blade);
    c = Mix(c, Hex(0xFFFFFF), Inside(std::fabs(h + width * 0.3) - 0.006, 0.004) * blade);
  }
  return Finish(c, p, Hex(0x6F8FA8));
}

Rgb JadeDragon(Vec3 p) {
  const double a = Around(p);
  Rgb c = Mix(Hex(0x1E6B4A), Hex(0x5FB88A), Fbm(Times(p, 3), 4, 81));
  c = Mix(c, Hex(0xCFEBDD), std::pow(Fbm(Times(p, 7), 3, 82), 4) * 0.6);
  // The dragon: a sinuous golden body with scales.
  const double body = p.y - 0.35 * std::sin(a * 2 + 0.5) - 0.1 * std::sin(a * 5);
  const double width = 0.13 * (0.6 + 0.4 * std::sin(a * 0.5 + 0.3));
  const double inBody = Inside(std::fabs(body) - width, 0.012);
  const ScaleHit scale = ScaleAt(p, 40);
  const Rgb gold = Mix(Hex(0xF6D77A), Hex(0x8E6410), SmoothStep(0.45, 1.0, scale.distance));
  c = Mix(c, gold, inBody);
  // The nested fabs measures from either border of the body, so one mask outlines both.
  c = Mix(c, Hex(0x5A3A08), Inside(std::fabs(std::fabs(body) - width) - 0.008, 0.004));
  return Finish(c, p, Hex(0x0E3322));
}

Rgb Lightning(Vec3 p) {
  Rgb c = Mix(Hex(0x0E1834), Hex(0x233566), 0.5 + 0.5 * p.y);
  const Vec3 axes[] = {Normalized({0, 1, 0.2}), Normalized({0.9, 0.3, -0.4}),
                       Normalized({-0.3, -0.6, 0.9})};
  for (int k = 0; k < 3; ++k) {
    const Vec3 axis = axes[k];
    const Vec3 e1 = Normalized(Cross(axis, {0.2, 0.9, 0.4}));
    const Vec3 e2 = Cross(axis, e1);
    const double phi = std::atan2(Dot(p, e2), Dot(p, e1));
    const double zig = phi * 6 / kPi;
    // A triangle wave with twelve teeth round the circle. At phi = pi / 12, zig is 0.5 and tri is
    // -0.5, so the bolt runs 0.08 below the great circle.
    const double tri = std::fabs(zig - std::floor(zig) - 0.5) * 2 - 0.5;  // -0.5 … 0.5
    const double bolt = Dot(p, axis) - tri * 0.16;
    // The wide glow goes down first so that the bright core stays on top.
    c = Mix(c, Hex(0xFFD83A), Glow(bolt, 0.05) * 0.35);
    c = Mix(c, Hex(0xFFF3B0), Inside(std::fabs(bolt) - 0.025, 0.006));
  }
  return Finish(c, p, Hex(0x070B18));
}

Rgb Midnight(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c = Mix(Hex(0x05081C), Hex(0x18224C), 0.5 + 0.5 * p.y);
  double x, y;
  LocalCoords(p, hit.centre, &x, &y);
  if (hit.pentagon) {
    // A crescent moon: a disc less a shifted disc.
    const double moon = Inside(std::hypot(x, y) - 0.17, 0.008) *
                        (1 - Inside(std::hypot(x - 0.07, y - 0.04) - 0.15, 0.008));
    c = Mix(c, Hex(0xF4E6B0), moon);
  } else {
    const double star = Inside(StarDistance(x - 0.05, y + 0.03, 0.05, 0.3), 0.006);
    // The last factor leaves a star just on hexagons whose index is divisible by 3.
    c = Mix(c, Hex(0xE8ECF8), star * (hit.index % 3 == 0 ? 1.0 : 0.0));
  }
  const double dust = Hash01(static_cast<int>((p.x + 1) * 90) * 97 + static_cast<int>(p.z * 90),
                             static_cast<int>(p.y * 90), 91);
  if (dust > 0.99)
    c = Mix(c, Hex(0xC0C8E0), 0.6);
  return Finish(c, p, Hex(0xB8C0D0));
}

Rgb Neon(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c = Hex(0x0B0B12);
  const Rgb tube = hit.pentagon ? Hex(0xFF2FA8) : (hit.index % 2 ? Hex(0x2FF4FF) : Hex(0x9BFF3A));
  const double inner = std::fabs(hit.seam - 0.03);
  // Adding brightens the dark base as light would, and the tube's whitish core is then mixed over
  // the glow.
  c = Add(c, Scale(tube, Glow(inner, 0.025) * 0.55));
  c = Mix(c, Mix(tube, Hex(0xFFFFFF), 0.5), Inside(inner - 0.006, 0.004));
  return Finish(c, p, Hex(0x020203));
}

Rgb OceanWave(Vec3 p) {
  const double a = Around(p);
  const double depth = Fbm(Times(p, 2), 4, 101);
  Rgb c = Mix(Hex(0x0A2F5C), Hex(0x1C9AB2), depth);
  // The inner sine bends the crests so that they don't run evenly. The angle's factors, 5 and 2,
  // are whole, so the waves close.
  const double swell = std::sin(a * 5 + p.y * 9 + 2.2 * std::sin(a * 2 + p.y * 3));
  const double crest = SmoothStep(0.72, 0.9, swell);
  // This lighter water is complete at 0.72, just where the foam begins.
  c = Mix(c, Hex(0x7FD6E0), SmoothStep(0.3, 0.72, swell) * 0.5);
  const double foam = crest * (0.6 + 0.4 * Fbm(Times(p, 14), 3, 102));
  c = Mix(c, Hex(0xF4FCFF), foam);
  return Finish(c, p, Hex(0x06203E));
}

Rgb OrangeBurst(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c = Hex(0xFBF8F2);
  if (hit.pentagon) {
    double x, y;
    LocalCoords(p, hit.centre, &x, &y);
    const double r = std::hypot(x, y);
    // Ten rays; the whole number avoids a break where atan2 jumps from pi to -pi.
    const double rays = 0.5 + 0.5 * std::cos(std::atan2(y, x) * 10);
    c = Mix(Hex(0xFF7A00), Hex(0xFFC24A), rays);
    c = Mix(c, Hex(0xFFE9A8), Inside(r - 0.06, 0.01));
  } else {
    // Hexagons catch the burst along their borders with a pentagon.
    c = Mix(c, Hex(0xFF9A2A), (1 - SmoothStep(0.0, 0.07, hit.seam)) * 0.8);
  }
  return Finish(c, p, Hex(0x6A3A10));
}

Rgb Panther(Vec3 p) {
  Rgb c = Mix(Hex(0x0B0B0D), Hex(0x1E1E24), Fbm(Times(p, 2), 3, 111));
  // Rosettes: broken rings of spots round scattered middles, only just darker than the coat.
  static const std::vector<Vec3> points = SpreadPoints(150, 112);
  const Cell cell = NearestOf(p, points);
  const Vec3 middle = points[static_cast<size_t>(cell.index)];
  double x, y;
  LocalCoords(p, middle, &x, &y);
  const double r = std::hypot(x, y);
  // The sine exceeds -0.35 on about 61 percent of the circle, which leaves five gaps in a ring.
  // Adding the index turns the gaps differently from rosette to rosette.
  const double broken = std::sin(std::atan2(y, x) * 5 + cell.index) > -0.35 ? 1.0 : 0.0;
  const double ring = Inside(std::fabs(r - 0.06) - 0.014, 0.006) * broken;
  c = Mix(c, Hex(0x302C36), ring * 0.9);
  c = Mix(c, Hex(0x17151A), Inside(r - 0.04, 0.01) * 0.6);
  const PanelHit hit = ClassicPanel(p);
  c = Mix(c, Hex(0xD6A93A), Inside(std::fabs(hit.seam - 0.022) - 0.004, 0.003));
  return Finish(c, p, Hex(0x000000));
}

Rgb Phoenix(Vec3 p) {
  const ScaleHit feather = ScaleAt(p, 11);
  // Clamped because ScaleAt can return a row above 11: at the top pole base is 11, and a scale of
  // row 12 may still reach the point.
  const double height = Clamp01(feather.row / 11.0);
  Rgb c = Mix(Hex(0x7A0610), Hex(0xE8401A), SmoothStep(0.1, 0.5, height));
  c = Mix(c, Hex(0xFFC23A), SmoothStep(0.55, 0.9, height));
  // Darker towards each feather's rim, with a light quill down its middle.
  c = Scale(c, 1.1 - 0.45 * std::pow(feather.distance, 3));
  c = Mix(c, Hex(0xFFD98A),
          Inside(std::fabs(feather.across) - 0.035, 0.03) * (1 - feather.distance) * 0.6);
  const double barbs = 0.5 + 0.5 * std::sin((feather.distance * 9 + std::fabs(feather.across) * 4));
  c = Scale(c, 0.94 + 0.06 * barbs);
  return Finish(c, p, Hex(0x3A0404));
}

Rgb RedStar(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c = Hex(0xFAFAF7);
  if (hit.pentagon) {
    double x, y;
    LocalCoords(p, hit.centre, &x, &y);
    c = Mix(Hex(0xFAFAF7), Hex(0xD0141E), Inside(StarDistance(x, y, 0.24, 0.0), 0.008));
  } else {
    c = Mix(c, Hex(0xD0141E), Inside(std::fabs(hit.seam - 0.028) - 0.006, 0.004));
  }
  return Finish(c, p, Hex(0x7A7A78));
}

Rgb Retro70(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  Rgb c = hit.pentagon ? Hex(0x1A1816) : Hex(0xF1E8D2);
  // Fbm lies in 0 to 1, so the brightness changes by at most 9 percent either way.
  const double age = (Fbm(Times(p, 5), 4, 131) - 0.5) * 0.18;
  c = Scale(c, 1 + age);
  return Finish(c, p, Hex(0x4A4238));
}

Rgb SilverArrow(Vec3 p) {
  const double a = Around(p);
  Rgb c = Mix(Hex(0x8C949E), Hex(0xE6EAEE), 0.5 + 0.5 * std::sin(p.y * 5 + 1));
  c = Scale(c, 1 + (Noise({a * 60, p.y * 2, 0}, 141) - 0.5) * 0.08);
  // Chevrons round the middle, pointing the way the ball turns.
  const double along = a * 8 / (2 * kPi);
  // Subtracting the height bends straight stripes into a V: the dark stripe's middle lies at 0.5
  // on the equator and at 0.72 where fabs(p.y) is 0.1.
  const double chevron = along - std::floor(along) - std::fabs(p.y) * 2.2;
  const double arrow = Inside(std::fabs(chevron - 0.5) - 0.12, 0.02) * Inside(std::fabs(p.y) - 0.4);
  c = Mix(c, Hex(0x1E2228), arrow);
  // Multiplying by arrow trims the red stripe to the part inside the chevron, whose border lies at
  // 0.62.
  c = Mix(c, Hex(0xC81E1E), arrow * Inside(std::fabs(chevron - 0.62) - 0.03, 0.01));
  return Finish(c, p, Hex(0x40464E));
}

Rgb SolarFlare(Vec3 p) {
  static const std::vector<Vec3> points = SpreadPoints(220, 151);
  const Cell cell = NearestOf(p, points);
  const double granule = SmoothStep(0.0, 0.05, cell.edge);
  const double heat = Fbm(Times(p, 3), 5, 152);
  // The sum can reach 1.1; Mix clamps it. Granule is 0 on cell borders, which gives the darker
  // lanes.
  Rgb c = Mix(Hex(0xD03A00), Hex(0xFFB020), granule * 0.6 + heat * 0.5);
  const double flare = SmoothStep(0.62, 0.75, Fbm(Times(p, 4.5), 4, 153));
  c = Mix(c, Hex(0xFFF4B0), flare);
  return Finish(c, p, Hex(0x6A1800));
}

Rgb Thunder(Vec3 p) {
  const double cloud = Fbm(Times(p, 2.6), 6, 161);
  Rgb c = Mix(Hex(0x262A34), Hex(0x9AA3B2), SmoothStep(0.3, 0.75, cloud));
  // Lightning where the ridges of a second noise are sharpest.
  const double ridge = 1 - std::fabs(Fbm(Times(p, 3.5), 5, 162) - 0.5) * 2;
  c = Mix(c, Hex(0xCFE0FF), SmoothStep(0.93, 0.985, ridge) * 0.7);
  c = Mix(c, Hex(0xFFFFFF), SmoothStep(0.975, 0.995, ridge));
  return Finish(c, p, Hex(0x15181E));
}

Rgb Tricolore(Vec3 p) {
  const Vec3 axis = Normalized({1, 0.35, 0.25});
  // The noise shifts t by at most 0.04, which makes the borders waver. Blue covers about -0.62 to
  // -0.22 and red 0.22 to 0.62, with white between and beyond.
  const double t = Dot(p, axis) + (Fbm(Times(p, 6), 3, 171) - 0.5) * 0.08;
  Rgb c = Hex(0xFAFAFA);
  c = Mix(c, Hex(0x0050A4), Inside(std::fabs(t + 0.42) - 0.2, 0.01));
  c = Mix(c, Hex(0xEF3340), Inside(std::fabs(t - 0.42) - 0.2, 0.01));
  c = Mix(c, Hex(0xD8D8D8), Inside(std::fabs(std::fabs(t) - 0.2) - 0.004, 0.004) * 0.6);
  return Finish(c, p, Hex(0x6A6A6A));
}

Rgb VioletStorm(Vec3 p) {
  const Vec3 axis = Normalized({0.3, 1, -0.2});
  const double h = Dot(p, axis);
  // The turn grows with the height along the axis, which winds the noise into spirals. Rotation
  // keeps the point on the unit sphere.
  const Vec3 turned = Rotated(p, axis, h * 5 + Fbm(Times(p, 2), 3, 181) * 2.5);
  const double storm = Fbm(Times(turned, 3), 5, 182);
  Rgb c = Mix(Hex(0x1E0838), Hex(0x7A34C8), SmoothStep(0.35, 0.65, storm));
  c = Mix(c, Hex(0xE6C2FF), SmoothStep(0.62, 0.78, storm));
  return Finish(c, p, Hex(0x0E0420));
}

Rgb Zenit(Vec3 p) {
  const double a = Around(p);
  const double fromTop = std::acos(std::clamp(p.y, -1.0, 1.0));  // 0 at the top
  Rgb c = Hex(0xFAFBFD);
  const double rays = 0.5 + 0.5 * std::cos(a * 16);
  const double reach = 1 - SmoothStep(0.9, 1.5, fromTop);
  // The steep step turns the cosine into 16 almost solid rays, which reach fades out between 0.9
  // and 1.5 radians from the top.
  c = Mix(c, Hex(0x2A7FD0), SmoothStep(0.45, 0.55, rays) * reach);
  c = Mix(c, Hex(0x0F3D7A), Inside(fromTop - 0.28, 0.01));
  const double ring = std::fabs(fromTop - kPi / 2 - 0.15);
  c = Mix(c, Hex(0xE0B43A), Inside(ring - 0.05, 0.01));
  c = Mix(c, Hex(0x0F3D7A), Inside(std::fabs(fromTop - 2.6) - 0.1, 0.01));
  return Finish(c, p, Hex(0x5A6A80));
}

using Surface = Rgb (*)(Vec3);
// The position is the index PackBallSurface takes and matches the order of the names in
// ball_pack.cpp, so change both together. Raising the size without adding a function would leave a
// null pointer at the end.
constexpr std::array<Surface, 29> kPack = {
    Aurora,      BlueComet,  Carbon,    CopperSwirl, CrimsonTide, DesertStorm,
    Emerald,     Firestorm,  Frost,     Galaxy,      GoldenBoot,  Harlequin,
    IceBlade,    JadeDragon, Lightning, Midnight,    Neon,        OceanWave,
    OrangeBurst, Panther,    Phoenix,   RedStar,     Retro70,     SilverArrow,
    SolarFlare,  Thunder,    Tricolore, VioletStorm, Zenit,
};

}  // namespace

Rgb PackBallSurface(size_t index, Vec3 p) {
  // The remainder wraps a large index round: 30 gives 1, BlueComet.
  return kPack[index % kPack.size()](p);
}

Rgb PlainBallSurface(int id, Vec3 p) {
  static const uint32_t colours[15] = {0x2F4F8F, 0x8F2F2F, 0x2F7F3F, 0x6F3F8F, 0xC07A1A,
                                       0x202020, 0x1F7F8F, 0x8F6F2F, 0x9F1F5F, 0x3F5F1F,
                                       0x4F4F6F, 0xB03020, 0x1F3F5F, 0x6F6F2F, 0x5F2F1F};
  const PanelHit hit = ClassicPanel(p);
  // In C++ the remainder of a negative ID is negative, so 15 is added before the second one: -1
  // gives 14 and 17 gives 2. IDs that are 15 apart share a colour.
  const Rgb c = hit.pentagon ? Hex(colours[((id % 15) + 15) % 15]) : Hex(0xF4F4F0);
  return Finish(c, p, Hex(0x50504C));
}

Rgb DefaultBallSurface(Vec3 p) {
  const PanelHit hit = ClassicPanel(p);
  return Finish(hit.pentagon ? Hex(0x181818) : Hex(0xF6F6F2), p, Hex(0x606060));
}

}  // namespace kestrova::demo
