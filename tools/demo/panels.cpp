#include "panels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kestrova::demo {

namespace {

// Distances of the truncated icosahedron's pentagon and hexagon faces from its middle (edge
// length 1): the face a ray from the middle meets first is the one with the largest
// dot(p, normal) / distance, which gives the ball's seams where the faces are blown up.
constexpr double kPentagonDistance = 2.32743;
constexpr double kHexagonDistance = 2.26728;

struct Face {
  Vec3 normal;
  double weight;  // 1 / distance
};

std::array<Face, 32> MakeFaces() {
  std::array<Face, 32> faces{};
  const double phi = std::numbers::phi;
  size_t n = 0;
  // Icosahedron vertices: the pentagons.
  for (int a : {-1, 1}) {
    for (int b : {-1, 1}) {
      faces[n++] = {Normalized({0, a * 1.0, b * phi}), 1 / kPentagonDistance};
      faces[n++] = {Normalized({a * 1.0, b * phi, 0}), 1 / kPentagonDistance};
      faces[n++] = {Normalized({a * phi, 0, b * 1.0}), 1 / kPentagonDistance};
    }
  }
  // Dodecahedron vertices (the icosahedron's face middles): the hexagons.
  for (int a : {-1, 1})
    for (int b : {-1, 1})
      for (int c : {-1, 1})
        faces[n++] = {Normalized({a * 1.0, b * 1.0, c * 1.0}), 1 / kHexagonDistance};
  for (int a : {-1, 1}) {
    for (int b : {-1, 1}) {
      faces[n++] = {Normalized({0, a / phi, b * phi}), 1 / kHexagonDistance};
      faces[n++] = {Normalized({a / phi, b * phi, 0}), 1 / kHexagonDistance};
      faces[n++] = {Normalized({a * phi, 0, b / phi}), 1 / kHexagonDistance};
    }
  }
  return faces;
}

struct Geometry {
  std::array<Face, 32> faces;
  // |normal_i * weight_i - normal_j * weight_j|: turns a gap between two faces' scores into a
  // distance from their common edge.
  std::array<std::array<double, 32>, 32> spread;
};

Geometry MakeGeometry() {
  Geometry geometry{MakeFaces(), {}};
  for (size_t i = 0; i < 32; ++i) {
    for (size_t j = 0; j < 32; ++j) {
      const Face& a = geometry.faces[i];
      const Face& b = geometry.faces[j];
      const Vec3 d = {a.normal.x * a.weight - b.normal.x * b.weight,
                      a.normal.y * a.weight - b.normal.y * b.weight,
                      a.normal.z * a.weight - b.normal.z * b.weight};
      geometry.spread[i][j] = std::sqrt(Dot(d, d));
    }
  }
  return geometry;
}

const Geometry& TheGeometry() {
  static const Geometry geometry = MakeGeometry();
  return geometry;
}

}  // namespace

PanelHit ClassicPanel(Vec3 p) {
  const Geometry& geometry = TheGeometry();
  std::array<double, 32> scores;
  size_t best = 0;
  for (size_t i = 0; i < 32; ++i) {
    scores[i] = Dot(p, geometry.faces[i].normal) * geometry.faces[i].weight;
    if (scores[i] > scores[best])
      best = i;
  }
  double seam = 1e9;
  for (size_t i = 0; i < 32; ++i) {
    if (i != best)
      seam = std::min(seam, (scores[best] - scores[i]) / geometry.spread[best][i]);
  }
  return {static_cast<int>(best), best < 12, geometry.faces[best].normal, seam};
}

void LocalCoords(Vec3 p, Vec3 centre, double* x, double* y) {
  const Vec3 up = std::fabs(centre.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  const Vec3 e1 = Normalized(Cross(up, centre));
  const Vec3 e2 = Cross(centre, e1);
  // Gnomonic projection: straight lines on the map are great circles on the ball.
  const double depth = std::max(Dot(p, centre), 1e-6);
  *x = Dot(p, e1) / depth;
  *y = Dot(p, e2) / depth;
}

double StarDistance(double x, double y, double radius, double angle) {
  // Fold the plane into one tenth of the star and measure against its edge segment.
  const double points = 5;
  double a = std::atan2(x, y) - angle;
  const double sector = 2 * std::numbers::pi / points;
  a = std::fmod(a, sector);
  if (a < 0)
    a += sector;
  a = std::fabs(a - sector / 2);
  const double r = std::sqrt(x * x + y * y);
  const double px = r * std::sin(sector / 2 - a);
  const double py = r * std::cos(sector / 2 - a);
  // Edge from the outer point (0, radius) to the inner corner at angle sector/2.
  const double inner = radius * 0.382;
  const double ix = inner * std::sin(sector / 2), iy = inner * std::cos(sector / 2);
  const double ex = ix, ey = iy - radius;
  const double t = std::clamp(((px)*ex + (py - radius) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
  const double dx = px - ex * t, dy = py - radius - ey * t;
  const double distance = std::sqrt(dx * dx + dy * dy);
  // Inside when on the middle's side of the edge.
  const double side = ex * (py - radius) - ey * px;
  return side > 0 ? -distance : distance;
}

}  // namespace kestrova::demo
