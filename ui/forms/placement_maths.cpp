#include "placement_maths.h"

#include <algorithm>
#include <cstdlib>

namespace kestrova::forms {

Point SnappedPosition(const Rect& frame, const Rect& workArea, int distance) {
  if (workArea.isEmpty())
    return {frame.x, frame.y};
  const auto near = [distance](int a, int b) { return std::abs(a - b) < distance; };
  Point position{frame.x, frame.y};
  if (near(frame.x, workArea.x))
    position.x = workArea.x;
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

int MessageBoxWidth(int contentWidth, int titleWidth) {
  return std::max(contentWidth, titleWidth + kTitleBarRoom);
}

}  // namespace kestrova::forms
