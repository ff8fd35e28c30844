// The drawing surface of the art generator: a cairo picture with its pivot and markers, plus the
// storybook's shared strokes (inked outlines over soft gradient fills). cairo because it gives
// anti-aliased curves, gradients and exact PNG output without a screen, the same bytes every
// run; no cairo text is used, so no font on the machine changes a picture.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qh::art {

struct Rgb {
  double r = 0, g = 0, b = 0;
};
constexpr Rgb Hex(std::uint32_t v) {
  return {static_cast<double>((v >> 16) & 0xFF) / 255.0, static_cast<double>((v >> 8) & 0xFF) / 255.0,
          static_cast<double>(v & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Darker(Rgb c, double by = 0.25) { return Mix(c, {0, 0, 0}, by); }
inline Rgb Lighter(Rgb c, double by = 0.25) { return Mix(c, {1, 1, 1}, by); }
Rgb Grey(Rgb c, double by);  // towards its own luminance

inline constexpr Rgb kInk = Hex(0x2B1D16);  // the storybook's brown-black ink
inline constexpr Rgb kPaper = Hex(0xF6EEDC);

// A named attachment point in picture pixels relative to the pivot (y down), turned clockwise
// by `angle` degrees and scaled.
struct Marker {
  std::string name;
  double x = 0, y = 0;
  double angle = 0;
  double scaleX = 1, scaleY = 1;
};

// One picture of an animation.
class Picture {
 public:
  Picture(int width, int height, double pivotX, double pivotY);
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&&) = delete;
  Picture(const Picture&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  double pivotX() const { return pivotX_; }
  double pivotY() const { return pivotY_; }
  std::vector<Marker> markers;

  // Moves the origin to the pivot, so drawing code works around the feet or the centre.
  void OriginAtPivot() const;

 private:
  int width_, height_;
  double pivotX_, pivotY_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

using Drawing = std::vector<Picture>;

// ---- Strokes --------------------------------------------------------------------------------

void SetColor(cairo_t* cr, Rgb c, double alpha = 1);
// Fills the current path with `fill` and outlines it in ink; keeps nothing of the path.
void Ink(cairo_t* cr, Rgb fill, double lineWidth = 3.0, double alpha = 1);
// A vertical gradient from `top` to `bottom` between y0 and y1, then the ink outline.
void InkGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth = 3.0);
// A radial shine: light at (cx, cy) fading to `outer` at radius r.
void InkRadial(cairo_t* cr, Rgb inner, Rgb outer, double cx, double cy, double r, double lineWidth = 3.0);
void Stroke(cairo_t* cr, Rgb c, double lineWidth, double alpha = 1);
void Fill(cairo_t* cr, Rgb c, double alpha = 1);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed smooth shape through the points (Catmull-Rom turned into Béziers).
void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& points);
// An open smooth curve through the points.
void SmoothOpen(cairo_t* cr, const std::vector<std::pair<double, double>>& points);

// Simple shapes the pictures share.
void Heart(cairo_t* cr, double cx, double cy, double size);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
void Drop(cairo_t* cr, double cx, double cy, double size);  // a tear or a drop, pointing up
// A soft oval shadow on the ground.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);

// A small deterministic random number generator for grass, stars and paper grain.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  double Next();  // 0..1
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  std::uint32_t state_;
};
std::uint32_t HashOf(const std::string& text);

}  // namespace qh::art
