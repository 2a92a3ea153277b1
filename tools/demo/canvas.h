#pragma once

// Small drawing helpers for the demo artwork: colours, points on the ball, noise.

#include <cstdint>

namespace kestrova::demo {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0 … 1
};

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

/// The colour written as 0xRRGGBB.
Rgb Hex(uint32_t rgb);
/// a for t = 0, b for t = 1 (t is clamped).
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double factor);
Rgb Add(Rgb a, Rgb b);

double Clamp01(double x);
double SmoothStep(double edge0, double edge1, double x);

double Dot(Vec3 a, Vec3 b);
Vec3 Normalized(Vec3 v);
Vec3 Cross(Vec3 a, Vec3 b);
/// `v` turned by `angle` (radians) about the unit axis `axis`.
Vec3 Rotated(Vec3 v, Vec3 axis, double angle);

/// The point on the unit ball for texture coordinates u (around, 0 … 1) and v (top to bottom,
/// 0 … 1): the textures are equirectangular maps of the ball's surface.
Vec3 SurfacePoint(double u, double v);
/// The texture coordinates of a point on the unit ball.
void TextureCoords(Vec3 p, double* u, double* v);

/// Smooth value noise in 0 … 1, the same for the same point and seed.
double Noise(Vec3 p, uint32_t seed);
/// Noise summed over `octaves` octaves, in 0 … 1.
double Fbm(Vec3 p, int octaves, uint32_t seed);
/// A number in 0 … 1 from integers, for scattering things.
double Hash01(int32_t a, int32_t b, uint32_t seed);

}  // namespace kestrova::demo
