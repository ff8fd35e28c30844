/*
 * Draws small vector pictures with cairo: a surface with its drawing context, colour arithmetic,
 * shapes, painting, and repeatable pseudo-random numbers. Work runs in two steps: a shape function
 * such as RoundRect or Star appends to the context's current path, then Fill, Stroke or one of the
 * Ink functions paints that path and clears it. Shapes added before one paint call are therefore
 * painted together. GroundShadow is the exception, since it builds and paints its own shape.
 */
#include "tools/art/canvas.h"

#include <cmath>
#include <utility>

namespace qh::art {

// Channels are blended separately and t is not clamped: 0.2 to 0.6 at t = 0.25 gives 0.3, while t
// above 1 runs past b.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The weights add up to 1, so white stays white; pure red at by = 1 becomes 0.3 in each channel.
Rgb Grey(Rgb c, double by) {
  const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return Mix(c, {l, l, l}, by);
}

// The context is created from the surface, so surface_ has to be declared before cr_ in the class.
Picture::Picture(int width, int height, double pivotX, double pivotY)
    : width_(width),
      height_(height),
      pivotX_(pivotX),
      pivotY_(pivotY),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Picture::~Picture() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Leaves null handles in the source, so its destructor releases nothing and each cairo object has
// one owner.
Picture::Picture(Picture&& o) noexcept
    : markers(std::move(o.markers)),
      width_(o.width_),
      height_(o.height_),
      pivotX_(o.pivotX_),
      pivotY_(o.pivotY_),
      surface_(std::exchange(o.surface_, nullptr)),
      cr_(std::exchange(o.cr_, nullptr)) {}

// Replaces the whole transform, so earlier scaling or rotation is dropped and repeated calls do
// not add up.
void Picture::OriginAtPivot() const {
  cairo_identity_matrix(cr_);
  cairo_translate(cr_, pivotX_, pivotY_);
}

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void Fill(cairo_t* cr, Rgb c, double alpha) {
  SetColor(cr, c, alpha);
  cairo_fill(cr);
}

void Stroke(cairo_t* cr, Rgb c, double lineWidth, double alpha) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

namespace {
// Fills the current path with the pattern, then outlines it in ink.
void FillPatternAndInk(cairo_t* cr, cairo_pattern_t* p, Rgb from, Rgb to, double lineWidth) {
  cairo_pattern_add_color_stop_rgb(p, 0, from.r, from.g, from.b);
  cairo_pattern_add_color_stop_rgb(p, 1, to.r, to.g, to.b);
  cairo_set_source(cr, p);
  // Keeps the path alive for the outline; a plain fill would leave the stroke nothing to draw.
  cairo_fill_preserve(cr);
  // Drops the creator's reference, so callers hand over the pattern and must not use it
  // afterwards.
  cairo_pattern_destroy(p);
  Stroke(cr, kInk, lineWidth);
}
}  // namespace

// The stroke is centred on the path and covers the fill's edge, so with alpha below 1 the fill
// shows through the outline's inner half.
void Ink(cairo_t* cr, Rgb fill, double lineWidth, double alpha) {
  SetColor(cr, fill, alpha);
  cairo_fill_preserve(cr);
  Stroke(cr, kInk, lineWidth, alpha);
}

void InkGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth) {
  FillPatternAndInk(cr, cairo_pattern_create_linear(0, y0, 0, y1), top, bottom, lineWidth);
}

void InkRadial(cairo_t* cr, Rgb inner, Rgb outer, double cx, double cy, double r, double lineWidth) {
  FillPatternAndInk(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer, lineWidth);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the context into a lasting error state.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore but the scaling does not, so a later stroke has even width all
  // round.
  cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side: a 40 by 10 box with r = 8 gets 5.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

namespace {
// Draws from p1, which must already be the current point, to p2. The tangent at p1 is half of p2 -
// p0 and a Bezier handle is a third of that, hence 1/6. For x values 0, 6, 12, 18 the handles lie
// at 8 and 10.
void CatmullSegment(cairo_t* cr, std::pair<double, double> p0, std::pair<double, double> p1,
                    std::pair<double, double> p2, std::pair<double, double> p3) {
  const double k = 1.0 / 6.0;
  cairo_curve_to(cr, p1.first + (p2.first - p0.first) * k, p1.second + (p2.second - p0.second) * k,
                 p2.first - (p3.first - p1.first) * k, p2.second - (p3.second - p1.second) * k, p2.first, p2.second);
}
}  // namespace

void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
  const std::size_t n = pts.size();
  if (n < 3) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].first, pts[0].second);
  for (std::size_t i = 0; i < n; ++i)
    CatmullSegment(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
  cairo_close_path(cr);
}

void SmoothOpen(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
  const std::size_t n = pts.size();
  if (n < 2) return;
  cairo_move_to(cr, pts[0].first, pts[0].second);
  // End points stand in for their missing neighbours: three points give segments from 0,0,1,2 and
  // 0,1,2,2.
  for (std::size_t i = 0; i + 1 < n; ++i)
    CatmullSegment(cr, pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[i + 2 < n ? i + 2 : n - 1]);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
  cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and steps by half a point: 5 points give 10 corners, 36 degrees apart,
    // outer ones on even i.
    const double a = M_PI * static_cast<double>(i) / points - M_PI / 2;
    const double r = i % 2 ? inner : outer;
    if (i == 0)
      cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    else
      cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

void Drop(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - s);
  cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.4, cx + s * 0.7, cy, cx + s * 0.7, cy + s * 0.35);
  // With y growing downwards, 0 to pi sweeps through the bottom, starting exactly where the curve
  // ended.
  cairo_arc(cr, cx, cy + s * 0.35, s * 0.7, 0, M_PI);
  cairo_curve_to(cr, cx - s * 0.7, cy, cx - s * 0.2, cy - s * 0.4, cx, cy - s);
  cairo_close_path(cr);
}

void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, kInk.r, kInk.g, kInk.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, kInk.r, kInk.g, kInk.b, 0);
  // The pattern is fixed to the transform in force here, so scaling first is what stretches the
  // round fade into an ellipse.
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Xorshift step; a zero state would stay zero forever. Results run from 0 to 0.99999, and a state
// of 1 yields 0.70369.
double Rng::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_ % 100000u) / 100000.0;
}

std::uint32_t HashOf(const std::string& text) {
  std::uint32_t h = 2166136261u;
  // FNV-1a, wrapping at 32 bits; unsigned char keeps bytes above 127 from being sign-extended, so
  // hashes match across platforms.
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace qh::art
