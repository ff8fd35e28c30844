// A developer's aid: rectangles drawn over the window in one-pixel outlines, to see where the
// book thinks things are (click areas, drop areas, the points a script aims at). A rectangle
// queued with Rect or Bounds shows in the next drawing only; PermaRect and PermaBounds keep it.
// Rectangles are in page units; the book says where a page point lies in the window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/geometry.h"

namespace qh::shell {

struct DebugRectangle {
  util::Rect rect;
  util::Color color{1, 0, 0, 1};
  std::string text;
};

class RectangleDebugger {
 public:
  // Where a page point shows in the window (nullopt off the pages), and how a line is drawn.
  using Project = std::function<std::optional<util::Vector2>(util::Vector3)>;
  using DrawLine = std::function<void(util::Vector2 from, util::Vector2 to, util::Color)>;

  bool showRectangles = false;
  std::vector<DebugRectangle> tempRectangles;
  std::vector<DebugRectangle> permaRectangles;

  void Rect(util::Rect rect, float r, float g, float b, const std::string& text = "");
  void Bounds(const util::Bounds& bounds, float r, float g, float b, const std::string& text = "");
  void PermaRect(util::Rect rect, float r, float g, float b, const std::string& text = "");
  void PermaBounds(const util::Bounds& bounds, float r, float g, float b, const std::string& text = "");

  // Queues the permanent rectangles again, draws the queue's outlines when shown, and empties it.
  void UpdateAndRender(const Project& project, const DrawLine& draw);
};

}  // namespace qh::shell
