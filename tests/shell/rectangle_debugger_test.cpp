#include "shell/rectangle_debugger.h"

#include <gtest/gtest.h>

namespace qh::shell {
namespace {

struct Line {
  util::Vector2 from, to;
  util::Color color;
};

// Page units straight onto pixels, 100 to the unit, y down; the left half of the page is off.
std::optional<util::Vector2> Project(util::Vector3 p) {
  if (p.x < -1) return std::nullopt;
  return util::Vector2{p.x * 100, -p.y * 100};
}

TEST(RectangleDebugger, AQueuedRectangleShowsOnceAPermanentOneEveryTimeAndNothingWhileHidden) {
  RectangleDebugger debugger;
  std::vector<Line> lines;
  const auto draw = [&](util::Vector2 a, util::Vector2 b, util::Color c) { lines.push_back({a, b, c}); };
  debugger.PermaRect({0, 0, 1, 1}, 0, 0, 1);
  debugger.Rect({2, 0, 1, 0.5f}, 1, 0, 0);

  debugger.UpdateAndRender(Project, draw);  // hidden: the queue still empties
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(debugger.tempRectangles.empty());

  debugger.showRectangles = true;
  debugger.Bounds({{2, 0, 0}, {3, 0.5f, 0}}, 1, 0, 0);
  debugger.UpdateAndRender(Project, draw);
  ASSERT_EQ(lines.size(), 8u);  // the queued one and the permanent one, four sides each
  EXPECT_EQ(lines[0].color.r, 1);
  EXPECT_FLOAT_EQ(lines[0].from.x, 200);
  EXPECT_FLOAT_EQ(lines[1].from.x, 300);
  EXPECT_FLOAT_EQ(lines[1].to.y, -50);
  EXPECT_EQ(lines[4].color.b, 1);

  lines.clear();
  debugger.UpdateAndRender(Project, draw);
  EXPECT_EQ(lines.size(), 4u);  // only the permanent one now

  // A side with a corner off the pages is left out, the others drawn.
  lines.clear();
  debugger.Rect({-1.5f, 0, 1, 1}, 1, 0, 0);
  debugger.UpdateAndRender(Project, draw);
  EXPECT_EQ(lines.size(), 4u + 1u);
}

}  // namespace
}  // namespace qh::shell
