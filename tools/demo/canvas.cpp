/*
 * Supplies the maths behind the pictures: colour mixing, vector operations, the mapping between
 * texture coordinates and the unit sphere, and repeatable noise. The noise is built in steps:
 * Lattice hashes a grid point to a number, Noise blends the eight grid points around a position,
 * and Fbm sums several layers of Noise. No function keeps state, so equal arguments give equal
 * results.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova::demo {

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double factor) {
  // Unlike the factor in Mix, nothing is clamped here, so channels may leave 0 to 1.
  return {c.r * factor, c.g * factor, c.b * factor};
}

Rgb Add(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}

double Clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}

double SmoothStep(double edge0, double edge1, double x) {
  // The edges must differ, or this divides by zero. A quarter of the way between them gives 0.156.
  const double t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Normalized(Vec3 v) {
  const double length = std::sqrt(Dot(v, v));
  // A zero vector comes back unchanged instead of turning into NaN.
  return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Rotated(Vec3 v, Vec3 axis, double angle) {
  // Rodrigues' rotation formula.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const Vec3 k = Cross(axis, v);
  const double d = Dot(axis, v) * (1 - c);
  return {v.x * c + k.x * s + axis.x * d, v.y * c + k.y * s + axis.y * d,
          v.z * c + k.z * s + axis.z * d};
}

Vec3 SurfacePoint(double u, double v) {
  const double longitude = u * 2 * std::numbers::pi;
  // v runs downwards: 0 is the top pole, 0.5 the equator and 1 the bottom pole.
  const double latitude = (0.5 - v) * std::numbers::pi;
  return {std::cos(latitude) * std::cos(longitude), std::sin(latitude),
          std::cos(latitude) * std::sin(longitude)};
}

void TextureCoords(Vec3 p, double* u, double* v) {
  double longitude = std::atan2(p.z, p.x);
  if (longitude < 0)
    longitude += 2 * std::numbers::pi;
  *u = longitude / (2 * std::numbers::pi);
  *v = 0.5 - std::asin(std::clamp(p.y, -1.0, 1.0)) / std::numbers::pi;
}

namespace {

uint32_t Mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double Lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  // Mixing after each coordinate makes their order count, so swapped coordinates hash differently.
  h = Mix32(h ^ static_cast<uint32_t>(x));
  h = Mix32(h ^ static_cast<uint32_t>(y));
  h = Mix32(h ^ static_cast<uint32_t>(z));
  return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double Fade(double t) {
  // The slope is 0 at both ends, which avoids creases between grid cells.
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

double Noise(Vec3 p, uint32_t seed) {
  // A plain cast would take -0.3 to 0; floor gives -1, the cell that holds it.
  const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const auto x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy),
             z = static_cast<int32_t>(fz);
  const double tx = Fade(p.x - fx), ty = Fade(p.y - fy), tz = Fade(p.z - fz);
  double corners[2][2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        corners[i][j][k] = Lattice(x + i, y + j, z + k, seed);
  const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  const double x00 = lerp(corners[0][0][0], corners[1][0][0], tx);
  const double x10 = lerp(corners[0][1][0], corners[1][1][0], tx);
  const double x01 = lerp(corners[0][0][1], corners[1][0][1], tx);
  const double x11 = lerp(corners[0][1][1], corners[1][1][1], tx);
  return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

double Fbm(Vec3 p, int octaves, uint32_t seed) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(p, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
    total += amplitude;
    amplitude *= 0.5;
    // A factor slightly off 2 keeps the grids of successive layers from lining up.
    p = {p.x * 2.03, p.y * 2.03, p.z * 2.03};
  }
  // Dividing by the total keeps the result in 0 to 1 for any number of layers, but there must be
  // at least one.
  return sum / total;
}

double Hash01(int32_t a, int32_t b, uint32_t seed) {
  return Lattice(a, b, 0x5bd1e995, seed);
}

}  // namespace kestrova::demo
