/*
 * Queues coloured rectangles and draws their outlines through two functions the caller supplies.
 * The Bounds variants convert and forward to the Rect variants, which append to one of two lists.
 * UpdateAndRender joins the lists, projects corners and draws sides.
 */
#include "shell/rectangle_debugger.h"

namespace qh::shell {

void RectangleDebugger::Rect(util::Rect rect, float r, float g, float b, const std::string& text) {
  tempRectangles.push_back({rect, {r, g, b, 1}, text});
}

void RectangleDebugger::Bounds(const util::Bounds& bounds, float r, float g, float b, const std::string& text) {
  Rect(util::BoundsToRect(bounds), r, g, b, text);
}

void RectangleDebugger::PermaRect(util::Rect rect, float r, float g, float b, const std::string& text) {
  permaRectangles.push_back({rect, {r, g, b, 1}, text});
}

void RectangleDebugger::PermaBounds(const util::Bounds& bounds, float r, float g, float b, const std::string& text) {
  PermaRect(util::BoundsToRect(bounds), r, g, b, text);
}

void RectangleDebugger::UpdateAndRender(const Project& project, const DrawLine& draw) {
  tempRectangles.insert(tempRectangles.end(), permaRectangles.begin(), permaRectangles.end());
  if (showRectangles) {
    for (const DebugRectangle& d : tempRectangles) {
      const util::Rect& r = d.rect;
      // Through the book's curve the sides need not stay straight or upright: each corner is
      // projected on its own.
      const util::Vector3 corners[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
      std::optional<util::Vector2> at[4];
      for (int i = 0; i < 4; ++i) at[i] = project(corners[i]);
      for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline: side 3 runs from corner 3 back to corner 0. A side needs
        // both ends, so with one corner off the pages two sides remain.
        const int j = (i + 1) % 4;
        if (at[i] && at[j]) draw(*at[i], *at[j], d.color);
      }
    }
  }
  // Emptied even while hidden; otherwise each call would add the permanent rectangles once more.
  tempRectangles.clear();
}

}  // namespace qh::shell
