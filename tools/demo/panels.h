#pragma once

// Where a point of the ball lies among its panels.

#include "canvas.h"

namespace kestrova::demo {

struct PanelHit {
  int index = 0;  // 0 … 11 pentagons, 12 … 31 hexagons
  bool pentagon = false;
  Vec3 centre;      // the panel's middle on the unit ball
  double seam = 0;  // distance from the nearest edge of the panel, 0 on the seam
};

/// The panel of the classic 32-panel ball (12 pentagons, 20 hexagons: a truncated icosahedron
/// blown up onto the ball) that the unit point `p` lies on.
PanelHit ClassicPanel(Vec3 p);

/// The 2D position of `p` in a flat map of the ball around `centre` (tangent plane, with a
/// fixed orientation), for drawing shapes such as stars on a panel. Both are unit points.
void LocalCoords(Vec3 p, Vec3 centre, double* x, double* y);

/// The signed distance from a five-pointed star of outer radius `radius` at the origin, rotated
/// by `angle`: negative inside.
double StarDistance(double x, double y, double radius, double angle);

}  // namespace kestrova::demo
