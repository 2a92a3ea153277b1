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
      faces[n++] = {Normalized({0, a * phi, b / phi}), 1 / kHexagonDistance};
      faces[n++] = {Normalized({a / phi, 0, b * phi}), 1 / kHexagonDistance};
      faces[n++] = {Normalized({a * phi, b / phi, 0}), 1 / kHexagonDistance};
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
  // Turn the point into the star's frame, fold the plane into one point's half-wedge (by two
  // mirror lines at 36 degrees), then measure against the edge from the point's tip inwards.
  const double c = std::cos(angle), s = std::sin(angle);
  double px = std::fabs(c * x - s * y);
  double py = s * x + c * y;
  const double k1x = 0.809016994375, k1y = -0.587785252292;  // cos, -sin of 36 degrees
  const double k2x = -k1x, k2y = k1y;
  double d = 2 * std::max(k1x * px + k1y * py, 0.0);
  px -= d * k1x;
  py -= d * k1y;
  d = 2 * std::max(k2x * px + k2y * py, 0.0);
  px -= d * k2x;
  py -= d * k2y;
  px = std::fabs(px);
  py -= radius;
  const double inner = 0.5;  // inner corners, as a share of the tip's reach
  const double bax = inner * -k1y, bay = inner * k1x - 1;
  const double h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0, radius);
  const double dx = px - bax * h, dy = py - bay * h;
  const double length = std::sqrt(dx * dx + dy * dy);
  return (py * bax - px * bay) < 0 ? -length : length;
}

}  // namespace kestrova::demo
