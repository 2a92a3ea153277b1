/*
 * Integer arithmetic on rectangles and sizes: where a window comes to rest, how a picture fits its
 * box and what it leaves bare, and how wide a message box becomes. The functions hold no state and
 * can be called in any order; EdgesBeyond can take the rectangle that FittedPicture gives.
 */
#include "placement_maths.h"

#include <algorithm>
#include <cstdlib>

namespace kestrova::window {

Point SnappedPosition(const Rect& frame, const Rect& workArea, int distance) {
  if (workArea.isEmpty())
    return {frame.x, frame.y};
  const auto near = [distance](int a, int b) { return std::abs(a - b) < distance; };
  Point position{frame.x, frame.y};
  if (near(frame.x, workArea.x))
    position.x = workArea.x;
  // Tested on the frame as given, not on a position already snapped. With distance 10, a frame 800
  // wide at x 1115 ends 5 short of a work area's right edge at 1920 and moves to 1120.
  if (near(frame.right(), workArea.right()))
    position.x = workArea.right() - frame.width;
  if (near(frame.y, workArea.y))
    position.y = workArea.y;
  if (near(frame.bottom(), workArea.bottom()))
    position.y = workArea.bottom() - frame.height;
  return position;
}

Point CentredPosition(Size outerSize, const Rect& workArea) {
  return {workArea.x + (workArea.width - outerSize.width) / 2,
          workArea.y + (workArea.height - outerSize.height) / 2};
}

Rect FittedPicture(Size picture, Size box) {
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0)
    return {};
  // The box's height, unless the width it gives the picture is wider than the box.
  const long long widthAtBoxHeight =
      static_cast<long long>(box.height) * picture.width / picture.height;
  // A 400 by 300 picture in a 200 by 200 box would be 266 wide at the box's height, so the width
  // decides and it becomes 200 by 150.
  if (widthAtBoxHeight <= box.width)
    return {0, 0, static_cast<int>(widthAtBoxHeight), box.height};
  return {0, 0, box.width,
          static_cast<int>(static_cast<long long>(box.width) * picture.height / picture.width)};
}

EdgeFill EdgesBeyond(const Rect& picture, Size client) {
  EdgeFill fill;
  const int beside = client.width - picture.right();
  const int under = client.height - picture.bottom();
  if (beside > 0)
    fill.right = {picture.right(), picture.y, beside, picture.height};
  if (under > 0)
    fill.below = {picture.x, picture.bottom(), picture.width, under};
  if (beside > 0 && under > 0)
    fill.corner = {picture.right(), picture.bottom(), beside, under};
  return fill;
}

int MessageBoxWidth(int contentWidth, int titleWidth) {
  return std::max(contentWidth, titleWidth + kTitleBarRoom);
}

int MessageBoxWidthLimit(int windowWidth) {
  return windowWidth + windowWidth / 10;
}

}  // namespace kestrova::window
