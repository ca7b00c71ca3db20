// Keeping a window's frame inside the screen's free area.
#include "widgets/placement_qt.h"

#include <gtest/gtest.h>

using namespace gavrix;

TEST(Placement, FrameIsMovedAndCutToLieInsideTheArea) {
  // The free area starts at y 24, below a 24-pixel panel, and its last row is y 743.
  const QRect area(0, 24, 1024, 720);  // a panel along the top
  struct Case {
    const char* what;
    QRect frame, expect;
  } cases[] = {
      {"inside: unchanged", {100, 100, 680, 351}, {100, 100, 680, 351}},
      {"under the panel", {100, 0, 680, 351}, {100, 24, 680, 351}},
      {"past the right and bottom edges", {900, 700, 680, 351}, {344, 393, 680, 351}},
      {"left of the screen", {-300, 100, 680, 351}, {0, 100, 680, 351}},
      {"larger than the area", {50, 50, 1400, 900}, {0, 24, 1024, 720}},
      {"exactly the area", {0, 24, 1024, 720}, {0, 24, 1024, 720}},
  };
  // In the third case a 680-wide frame at x 900 moves to 1024 − 680 = 344, and a 351-high one at y
  // 700 moves to 24 + 720 − 351 = 393, so its far edges meet the area's.
  for (const Case& c : cases) EXPECT_EQ(InsideArea(c.frame, area), c.expect) << c.what;
}
