#pragma once

// A shaded football: the classic ball of twelve black pentagons and twenty white hexagons.

#include <QImage>

namespace kestrova::artwork {

/// How the ball is turned towards the viewer, in degrees about the view's x, y and z axes.
struct BallPose {
  float pitch = 0;
  float yaw = 0;
  float roll = 0;
};

/// A `diameter` x `diameter` picture (premultiplied ARGB, transparent outside the disc) of the
/// ball in `pose`, lit from the upper left, its edge and seams smoothed by `samples` x `samples`
/// supersampling per pixel.
QImage RenderBall(int diameter, BallPose pose, int samples = 4);

}  // namespace kestrova::artwork
