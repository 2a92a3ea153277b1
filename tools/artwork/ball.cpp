#include "ball.h"

#include <QQuaternion>
#include <QVector3D>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kestrova::artwork {
namespace {

constexpr float kPhi = 1.6180339887f;

struct Face {
  QVector3D normal;    // unit vector from the centre through the face's middle
  float distance = 0;  // how far the face's plane lies from the centre
  bool pentagon = false;
};

// The three cyclic shifts of (a, b, c) with every choice of signs: the even permutations that
// build the icosahedral solids from one generating point.
std::vector<QVector3D> CyclicWithSigns(float a, float b, float c) {
  std::vector<QVector3D> points;
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      for (int sz : {-1, 1}) {
        const float x = a * sx, y = b * sy, z = c * sz;
        for (const QVector3D& p : {QVector3D(x, y, z), QVector3D(y, z, x), QVector3D(z, x, y)}) {
          if (std::find(points.begin(), points.end(), p) == points.end()) {
            points.push_back(p);
          }
        }
      }
    }
  }
  return points;
}

// The truncated icosahedron's faces. Pentagons face the icosahedron's vertices, hexagons the
// dodecahedron's; each plane is the support plane of the solid's vertices in that direction.
std::vector<Face> BallFaces() {
  std::vector<QVector3D> vertices;
  for (const auto& generator : {std::array{0.f, 1.f, 3 * kPhi}, std::array{1.f, 2 + kPhi, 2 * kPhi},
                                std::array{kPhi, 2.f, 2 * kPhi + 1}}) {
    const auto some = CyclicWithSigns(generator[0], generator[1], generator[2]);
    vertices.insert(vertices.end(), some.begin(), some.end());
  }
  std::vector<Face> faces;
  const auto add = [&](const std::vector<QVector3D>& directions, bool pentagon) {
    for (const QVector3D& direction : directions) {
      Face face{direction.normalized(), 0, pentagon};
      for (const QVector3D& v : vertices) {
        face.distance = std::max(face.distance, QVector3D::dotProduct(v, face.normal));
      }
      faces.push_back(face);
    }
  };
  add(CyclicWithSigns(0, 1, kPhi), true);
  auto hexagons = CyclicWithSigns(1, 1, 1);
  const auto more = CyclicWithSigns(0, kPhi, 1 / kPhi);
  hexagons.insert(hexagons.end(), more.begin(), more.end());
  add(hexagons, false);
  // Measure the planes against the mean so that scores compare like lengths on the unit sphere.
  float mean = 0;
  for (const Face& face : faces) {
    mean += face.distance / static_cast<float>(faces.size());
  }
  for (Face& face : faces) {
    face.distance /= mean;
  }
  return faces;
}

struct Rgb {
  float r, g, b;
};

// The leather's colour at the surface point `p` (ball coordinates, unit length): the face that
// the ray from the centre leaves through, with a grey seam where two faces meet.
Rgb Leather(const std::vector<Face>& faces, const QVector3D& p, float seamWidth) {
  float best = -1, second = -1;
  bool pentagon = false;
  for (const Face& face : faces) {
    const float score = QVector3D::dotProduct(p, face.normal) / face.distance;
    if (score > best) {
      second = best;
      best = score;
      pentagon = face.pentagon;
    } else if (score > second) {
      second = score;
    }
  }
  const Rgb black{0.10f, 0.10f, 0.12f};
  const Rgb white{0.96f, 0.96f, 0.95f};
  const Rgb seam{0.45f, 0.45f, 0.47f};
  const float edge = (best - second) / seamWidth;
  const Rgb face = pentagon ? black : white;
  if (edge >= 1) {
    return face;
  }
  const float t = std::max(0.f, edge);
  return {seam.r + (face.r - seam.r) * t, seam.g + (face.g - seam.g) * t,
          seam.b + (face.b - seam.b) * t};
}

}  // namespace

QImage RenderBall(int diameter, BallPose pose, int samples) {
  static const std::vector<Face> faces = BallFaces();
  const QQuaternion turn = QQuaternion::fromEulerAngles(pose.pitch, pose.yaw, pose.roll);
  const QVector3D light = QVector3D(-0.55f, 0.65f, 0.75f).normalized();
  const QVector3D halfway = (light + QVector3D(0, 0, 1)).normalized();
  // Seams keep about one pixel's width whatever the ball's size.
  const float seamWidth = 1.6f / static_cast<float>(diameter);

  QImage image(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
  const float radius = diameter / 2.f;
  for (int py = 0; py < diameter; ++py) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < diameter; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const float x = (px + (sx + 0.5f) / samples - radius) / radius;
          const float y = (radius - py - (sy + 0.5f) / samples) / radius;
          const float rr = x * x + y * y;
          if (rr >= 1) {
            continue;
          }
          const QVector3D normal(x, y, std::sqrt(1 - rr));
          const Rgb leather = Leather(faces, turn.rotatedVector(normal), seamWidth);
          const float diffuse = std::max(0.f, QVector3D::dotProduct(normal, light));
          const float rim = 0.84f + 0.16f * normal.z();
          const float shade = (0.40f + 0.66f * diffuse) * rim;
          const float shine =
              0.45f * std::pow(std::max(0.f, QVector3D::dotProduct(normal, halfway)), 36.f);
          r += std::min(1.f, leather.r * shade + shine);
          g += std::min(1.f, leather.g * shade + shine);
          b += std::min(1.f, leather.b * shade + shine);
          a += 1;
        }
      }
      const float n = static_cast<float>(samples * samples);
      const auto channel = [&](float v) { return static_cast<int>(std::lround(v / n * 255)); };
      line[px] = qRgba(channel(r), channel(g), channel(b), channel(a));
    }
  }
  return image;
}

}  // namespace kestrova::artwork
