// Where windows and message boxes sit: the snap to the work area's edges, the centre, and the
// width that keeps a message box's title whole.

#include <gtest/gtest.h>

#include "placement_maths.h"

namespace kestrova::window {
namespace {

struct SnapCase {
  const char* name;
  Rect frame;
  Point expected;
};

TEST(PlacementTest, SnapsWithinTenPixelsOfAWorkAreaEdge) {
  const Rect area{0, 30, 1000, 700};  // a panel above; right edge 1000, bottom 730
  const SnapCase cases[] = {
      {"far from every edge", {300, 200, 496, 367}, {300, 200}},
      {"near the left", {9, 200, 496, 367}, {0, 200}},
      {"just outside the left", {-9, 200, 496, 367}, {0, 200}},
      {"ten away stays", {10, 200, 496, 367}, {10, 200}},
      {"near the top", {300, 36, 496, 367}, {300, 30}},
      {"near the right", {1000 - 496 - 4, 200, 496, 367}, {1000 - 496, 200}},
      {"near the bottom corner", {2, 730 - 367 + 5, 496, 367}, {0, 730 - 367}},
      {"wider than the area: the right wins", {3, 200, 998, 367}, {2, 200}},
  };
  for (const SnapCase& c : cases) {
    const Point snapped = SnappedPosition(c.frame, area);
    EXPECT_EQ(snapped.x, c.expected.x) << c.name;
    EXPECT_EQ(snapped.y, c.expected.y) << c.name;
  }
  EXPECT_EQ(SnappedPosition({4, 4, 100, 100}, {}), (Point{4, 4})) << "no work area known";
}

TEST(PlacementTest, CentresTheFrameInTheWorkArea) {
  EXPECT_EQ(CentredPosition({496, 367}, {0, 0, 1280, 1024}), (Point{392, 328}));
  EXPECT_EQ(CentredPosition({414, 519}, {0, 30, 1280, 994}), (Point{433, 267}));
  EXPECT_EQ(CentredPosition({300, 100}, {1280, 0, 1920, 1080}), (Point{2090, 490}))
      << "a second screen to the right";
}

TEST(PlacementTest, AMessageBoxIsWideEnoughForItsTitle) {
  // "Please choose the ball!" needs less room than its title's bar.
  EXPECT_EQ(MessageBoxWidth(160, 90), 90 + kTitleBarRoom);
  EXPECT_EQ(MessageBoxWidth(600, 90), 600);
}

TEST(PlacementTest, AMessageBoxWrapsItsTextAtItsWindowsWidthAndATenthMore) {
  EXPECT_EQ(MessageBoxWidthLimit(496), 545);  // the main window
  EXPECT_EQ(MessageBoxWidthLimit(414), 455);  // the About window
}

}  // namespace
}  // namespace kestrova::window
