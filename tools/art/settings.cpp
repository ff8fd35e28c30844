// The settings' backgrounds: one scene per background name (a graveyard in the rain, a royal
// wedding, a dungeon...), drawn for each layout's frame size from shared pieces (skies, walls,
// windows, candles, tombstones, trees), in soft gradients with inked outlines on paper.
#include <cmath>
#include <functional>
#include <map>

#include "tools/art/art.h"

namespace qh::art {

namespace {

// DrawBackground cuts the scene's name out of a request, sizes one cell for the layout and hands
// both to DrawScene, which looks the name up in a table of lambdas and runs the match. Scenes are
// built back to front: wall or sky down to the floor line, props standing on that line, then in
// most cases Floor, whose fill hides whatever hangs below it, and last the things lying on the
// ground. Random detail comes from seeds that are constants or derive from the phase or a
// position, so the same name, size and phase ask for the same picture. DrawScene clips to the
// frame, which lets helpers run past its edges, and finishes each picture with Paper.
const Rgb kWood = Hex(0x9A6A3E), kDarkWood = Hex(0x5E3C22), kStone = Hex(0xA9A69E);
const Rgb kLeaf = Hex(0x4F9A3F), kDarkLeaf = Hex(0x2F6B2A), kGold = Hex(0xE8C04A);

// What a scene lambda knows about its frame. The cairo context is borrowed, not owned; w and h are
// the frame's size with the origin at its top left, and phase selects the animation step for
// flames, rain, garland and clock hand. DrawScene fills it by position, so the field order
// matters.
struct Scene {
  cairo_t* cr;
  double w, h;
  int phase;
  // The line where wall meets floor, shared by the helpers so that their pieces join without a
  // gap: a 600 high frame has it at 468, leaving 132 for the ground.
  double floorY() const { return h * 0.78; }
};

void Gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_rectangle(cr, x, y, w, h);
  // The gradient line must start at y, not 0, because cairo places patterns in user space and not
  // relative to the rectangle. Its x values are both 0, so colour changes only downwards.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to a source pattern, so this only gives up ours; without
  // it each gradient would leak.
  cairo_pattern_destroy(p);
}

void Sky(const Scene& s, Rgb top, Rgb bottom) { Gradient(s.cr, 0, 0, s.w, s.floorY(), top, bottom); }
// Fills from the floor line to the bottom edge and draws the horizon across it. Scenes call it
// after walls, trees, pillars and curtains, because its fill trims the parts of them that reach
// below the line.
void Floor(const Scene& s, Rgb top, Rgb bottom) {
  Gradient(s.cr, 0, s.floorY(), s.w, s.h - s.floorY(), top, bottom);
  cairo_move_to(s.cr, 0, s.floorY());
  cairo_line_to(s.cr, s.w, s.floorY());
  Stroke(s.cr, kInk, 3, 0.6);
}

void Hills(const Scene& s, Rgb color, double height, std::uint32_t seed) {
  Rng rng(seed);
  cairo_move_to(s.cr, 0, s.floorY());
  const int n = 5;
  for (int i = 0; i <= n; ++i) {
    // Six points, one at each fifth of the width, rise between half and the whole of height, so
    // the ridge never dips to the floor line. With a height of 100 the peaks lie 50 to 100 above
    // it.
    const double x = s.w * i / n, y = s.floorY() - height * (0.5 + 0.5 * rng.Next());
    cairo_line_to(s.cr, x, y);
  }
  cairo_line_to(s.cr, s.w, s.floorY());
  cairo_close_path(s.cr);
  std::vector<std::pair<double, double>> pts;
  Ink(s.cr, color, 2.5);
}

// Scatters short leaning strokes over the ground, one for each 14 pixels of width, so a 768 wide
// frame gets 54. The blades are rooted below the floor line and grow upwards, so it has to follow
// Floor or they would be painted over.
void Grass(const Scene& s, Rgb color, std::uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < static_cast<int>(s.w / 14); ++i) {
    const double x = rng.Range(0, s.w), y = rng.Range(s.floorY() + 4, s.h - 4);
    cairo_move_to(s.cr, x, y);
    cairo_line_to(s.cr, x + rng.Range(-4, 4), y - rng.Range(8, 16));
    Stroke(s.cr, color, 2.5, 0.8);
  }
}

void Flowers(const Scene& s, std::uint32_t seed, int count) {
  Rng rng(seed);
  const Rgb colors[] = {Hex(0xF7B6D2), Hex(0xFFFFFF), Hex(0xF2D16B), Hex(0xE85C7A), Hex(0xB9A6F0)};
  for (int i = 0; i < count; ++i) {
    // The margins keep the centres inside the frame and clear of the horizon, leaving room for
    // petals that reach up to 1.8 times r from the centre.
    const double x = rng.Range(10, s.w - 10), y = rng.Range(s.floorY() + 10, s.h - 8), r = rng.Range(4, 7);
    for (int k = 0; k < 5; ++k) {
      // 1.2566 is a fifth of a full turn in radians, which spaces the five petals evenly around
      // the centre.
      Ellipse(s.cr, x + std::cos(k * 1.2566) * r, y + std::sin(k * 1.2566) * r, r * 0.8, r * 0.8);
      Fill(s.cr, colors[i % 5]);
    }
    Ellipse(s.cr, x, y, r * 0.5, r * 0.5);
    Fill(s.cr, Hex(0xF2C94C));
  }
}

// Builds a cloud around x, y from four outlined puffs at -0.9, -0.3, 0.3 and 0.9 times s, the
// second and fourth raised by 0.3 s to make the top uneven.
void Cloud(cairo_t* cr, double x, double y, double s, Rgb color) {
  for (int i = 0; i < 4; ++i) {
    Ellipse(cr, x + (i - 1.5) * s * 0.6, y - (i % 2) * s * 0.3, s * 0.55, s * 0.42);
    Ink(cr, color, 2.5);
  }
  // A wide ellipse without an outline goes on last to cover the ink lines where the puffs overlap,
  // so they read as one body.
  Ellipse(cr, x, y, s * 1.1, s * 0.35);
  Fill(cr, color);
}

void Sun(cairo_t* cr, double x, double y, double r) {
  for (int i = 0; i < 12; ++i) {
    // Twelve rays at steps of 30 degrees, each running from 1.25 to 1.6 radii, which leaves a gap
    // between the rays and the disc.
    const double a = i * M_PI / 6;
    cairo_move_to(cr, x + std::cos(a) * r * 1.25, y + std::sin(a) * r * 1.25);
    cairo_line_to(cr, x + std::cos(a) * r * 1.6, y + std::sin(a) * r * 1.6);
    Stroke(cr, Hex(0xF6C945), 5);
  }
  Ellipse(cr, x, y, r, r);
  InkRadial(cr, Hex(0xFFF3B0), Hex(0xF6C945), x - r * 0.3, y - r * 0.3, r * 1.2, 2.5);
}

void Moon(cairo_t* cr, double x, double y, double r, Rgb color) {
  // The faint halo comes first so that the disc covers its middle and only a ring out to 1.8 radii
  // shows.
  Ellipse(cr, x, y, r * 1.8, r * 1.8);
  Fill(cr, color, 0.15);
  Ellipse(cr, x, y, r, r);
  InkRadial(cr, Lighter(color, 0.4), color, x - r * 0.3, y - r * 0.3, r * 1.3, 2.5);
}

void Stars(const Scene& s, int count, std::uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Limiting y to the upper 70 percent of the sky keeps the stars off the horizon: with h at 600
    // they stay above about 328, while the floor line is at 468.
    Star(s.cr, rng.Range(0, s.w), rng.Range(0, s.floorY() * 0.7), rng.Range(3, 6), 1.5, 4);
    Fill(s.cr, Hex(0xFFF6C8), 0.9);
  }
}

// Lays brick courses over a gradient that shows through as the mortar. A course is a twelfth of
// the frame's height, so ten are needed to pass the floor line at 0.78; the tenth ends at about
// 0.83 and relies on a later Floor call to cut it off.
void StoneWall(const Scene& s, Rgb color, std::uint32_t seed) {
  Gradient(s.cr, 0, 0, s.w, s.floorY(), Lighter(color, 0.1), Darker(color, 0.15));
  Rng rng(seed);
  const double bh = s.h / 12;
  for (int row = 0; row * bh < s.floorY(); ++row) {
    const double y = row * bh;
    // A brick is two course heights long, so starting odd rows one height to the left shifts them
    // by half a brick and staggers the joints. The negative start also leaves no hole at the left
    // edge.
    const double offset = (row % 2) * bh;
    for (double x = -offset; x < s.w; x += bh * 2) {
      // The inset of 2 on each side leaves a joint of 4 between neighbouring bricks.
      RoundRect(s.cr, x + 2, y + 2, bh * 2 - 4, bh - 4, 4);
      SetColor(s.cr, Darker(color, rng.Range(0.0, 0.12)));
      // The path is kept because the Stroke after it outlines the same brick.
      cairo_fill_preserve(s.cr);
      Stroke(s.cr, Darker(color, 0.35), 1.5, 0.7);
    }
  }
}

// Draws a round-headed window whose box starts at x, y. The head is a half circle of radius w / 2,
// so h must be larger than that for straight sides to remain below it.
void Window(cairo_t* cr, double x, double y, double w, double h, Rgb glass, bool bars) {
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + w / 2);
  // With y growing downwards, going from pi to 2 pi passes over the top, from the left side to the
  // right. The same sweep shapes the heads in Fireplace and Arch.
  cairo_arc(cr, x + w / 2, y + w / 2, w / 2, M_PI, 2 * M_PI);
  cairo_line_to(cr, x + w, y + h);
  cairo_close_path(cr);
  InkGradient(cr, Lighter(glass, 0.3), glass, y, y + h, 3);
  cairo_move_to(cr, x + w / 2, y);
  cairo_line_to(cr, x + w / 2, y + h);
  cairo_move_to(cr, x, y + h * 0.55);
  cairo_line_to(cr, x + w, y + h * 0.55);
  Stroke(cr, kInk, bars ? 5 : 3);
  if (bars)
    for (int i = 1; i < 4; ++i) {
      cairo_move_to(cr, x + w * i / 4, y + 4);
      cairo_line_to(cr, x + w * i / 4, y + h);
      Stroke(cr, kInk, 5);
    }
}

void StainedGlass(cairo_t* cr, double x, double y, double w, double h) {
  Window(cr, x, y, w, h, Hex(0x4F86D0), false);
  const Rgb panes[] = {Hex(0xD8485E), Hex(0xF2D16B), Hex(0x5CAE44), Hex(0x9A7BC0)};
  for (int i = 0; i < 4; ++i) {
    // Places the four panes two by two, at 0.28 and 0.72 of the width and 0.4 and 0.78 of the
    // height. Each is 0.1 h in vertical radius, so the upper pair ends at 0.5 and the lower begins
    // at 0.68, clear of the crossbar that Window puts at 0.55.
    Ellipse(cr, x + w * (i % 2 ? 0.72 : 0.28), y + h * (i < 2 ? 0.4 : 0.78), w * 0.14, h * 0.1);
    Ink(cr, panes[i], 2);
  }
}

// Here y is the foot of the candle and everything grows up from it, so callers pass the surface it
// stands on. An odd phase lifts the flame by 1.5 pixels, an amount that does not grow with s.
void Candle(cairo_t* cr, double x, double y, double s, int phase) {
  RoundRect(cr, x - 5 * s, y - 30 * s, 10 * s, 30 * s, 2);
  Ink(cr, Hex(0xF4EEDD), 2);
  const double flicker = (phase % 2) * 1.5;
  Ellipse(cr, x, y - 30 * s - 9 * s, 18 * s, 18 * s);
  Fill(cr, Hex(0xFFE27A), 0.25);
  Drop(cr, x, y - 38 * s - flicker, 6 * s);
  Ink(cr, Hex(0xFFC43A), 1.5);
}

void Torch(cairo_t* cr, double x, double y, int phase) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 6, y - 40);
  Stroke(cr, kDarkWood, 8);
  Ellipse(cr, x + 6, y - 56, 40, 40);
  Fill(cr, Hex(0xFFB23A), 0.2);
  // Only the outer flame moves with the phase; the inner one stays put, so the fire seems to lick
  // upwards around a steady core.
  Drop(cr, x + 6, y - 52 - (phase % 2) * 2, 14);
  Ink(cr, Hex(0xFF8A2A), 2);
  Drop(cr, x + 6, y - 48, 7);
  Fill(cr, Hex(0xFFE27A));
}

void Pillar(cairo_t* cr, double x, double top, double bottom, double w, Rgb color) {
  cairo_rectangle(cr, x - w / 2, top, w, bottom - top);
  // The gradient runs across the shaft, with its lightest stop at 0.4 and darker edges, which
  // makes a flat rectangle look round and lit from slightly left of centre.
  cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, Darker(color, 0.2).r, Darker(color, 0.2).g, Darker(color, 0.2).b);
  cairo_pattern_add_color_stop_rgb(p, 0.4, Lighter(color, 0.25).r, Lighter(color, 0.25).g, Lighter(color, 0.25).b);
  cairo_pattern_add_color_stop_rgb(p, 1, Darker(color, 0.25).r, Darker(color, 0.25).g, Darker(color, 0.25).b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Stroke(cr, kInk, 2.5);
  RoundRect(cr, x - w * 0.7, top - 8, w * 1.4, 14, 4);
  Ink(cr, color, 2.5);
  // The base reaches 4 pixels below bottom, so a pillar that stands on the floor line needs Floor
  // drawn after it for a flush foot.
  RoundRect(cr, x - w * 0.7, bottom - 10, w * 1.4, 14, 4);
  Ink(cr, color, 2.5);
}

// Hangs a curtain from x, its outer edge, and gathers it from width w at the top to 0.3 w at the
// hem. The left flag picks the direction in which it spreads: true goes right from x, false goes
// left, so one shape serves both sides of a frame.
void Curtain(cairo_t* cr, double x, double top, double bottom, double w, Rgb color, bool left) {
  const double dir = left ? 1 : -1;
  cairo_move_to(cr, x, top);
  cairo_line_to(cr, x + dir * w, top);
  cairo_curve_to(cr, x + dir * w * 0.6, (top + bottom) / 2, x + dir * w * 0.2, bottom * 0.9, x + dir * w * 0.3, bottom);
  cairo_line_to(cr, x, bottom);
  cairo_close_path(cr);
  InkGradient(cr, Lighter(color, 0.1), Darker(color, 0.3), top, bottom, 3);
  for (int i = 1; i < 3; ++i) {
    cairo_move_to(cr, x + dir * w * i / 4, top);
    // The folds end at 1/7 and 2/7 of the width, about 0.14 and 0.29, which keeps both inside the
    // hem at 0.3.
    cairo_curve_to(cr, x + dir * w * i / 5, (top + bottom) / 2, x + dir * w * i / 8, bottom * 0.9, x + dir * w * i / 7,
                   bottom);
    Stroke(cr, Darker(color, 0.4), 2, 0.6);
  }
}

void Tombstone(cairo_t* cr, double x, double y, double s, Rgb color) {
  SmoothClosed(cr, {{x - 26 * s, y}, {x - 26 * s, y - 50 * s}, {x, y - 70 * s}, {x + 26 * s, y - 50 * s}, {x + 26 * s, y}});
  InkGradient(cr, Lighter(color, 0.15), Darker(color, 0.2), y - 70 * s, y, 2.5);
  cairo_move_to(cr, x, y - 56 * s);
  cairo_line_to(cr, x, y - 30 * s);
  cairo_move_to(cr, x - 9 * s, y - 46 * s);
  cairo_line_to(cr, x + 9 * s, y - 46 * s);
  Stroke(cr, Darker(color, 0.4), 3);
}

// Grows a tree by recursion from its foot at x, y. Five levels, each forking in two, give 1 + 2 +
// 4 + 8 + 16 = 31 strokes, so one more level roughly doubles the work.
void BareTree(cairo_t* cr, double x, double y, double s) {
  // The lambda calls itself through this variable, which is why it is a named std::function
  // captured by reference; an auto variable could not be used inside its own initialiser.
  std::function<void(double, double, double, double, int)> branch = [&](double bx, double by, double a, double len,
                                                                         int depth) {
    // The angle is measured from straight up, positive to the right, hence sine for x and minus
    // cosine for y.
    const double ex = bx + std::sin(a) * len, ey = by - std::cos(a) * len;
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, ex, ey);
    // Width follows the remaining depth: at s = 1 the trunk is 16 wide and the last twigs are 4.
    Stroke(cr, Hex(0x2F2620), depth * 3.0 * s + 1);
    if (depth > 1) {
      // The two forks differ in angle and length, which stops the tree from looking mirrored: a 70
      // long trunk carries limbs of 47.6 on the left and 43.4 on the right.
      branch(ex, ey, a - 0.5, len * 0.68, depth - 1);
      branch(ex, ey, a + 0.45, len * 0.62, depth - 1);
    }
  };
  branch(x, y, 0.05, 70 * s, 5);
}

void LeafyTree(cairo_t* cr, double x, double y, double s, Rgb leaf) {
  cairo_rectangle(cr, x - 10 * s, y - 70 * s, 20 * s, 70 * s);
  Ink(cr, Hex(0x7A4E2A), 2.5);
  for (int i = 0; i < 5; ++i) {
    const double a = i * 1.2566;
    Ellipse(cr, x + std::cos(a) * 34 * s, y - 110 * s + std::sin(a) * 26 * s, 38 * s, 32 * s);
    // All five clumps use the same highlight point, up and to the left, so the crown is shaded as
    // a single mass and not as five balls.
    InkRadial(cr, Lighter(leaf, 0.2), leaf, x - 10 * s, y - 130 * s, 70 * s, 2.5);
  }
  // Covers the outlines that cross in the middle of the crown.
  Ellipse(cr, x, y - 110 * s, 44 * s, 36 * s);
  Fill(cr, leaf);
}

void Hedge(const Scene& s, Rgb color, double top) {
  Rng rng(31);
  // Clumps are 46 apart and 80 wide, so neighbours overlap and the hedge has no gaps; starting at
  // -20 and passing the right edge covers both sides of the frame.
  for (double x = -20; x < s.w + 40; x += 46) {
    Ellipse(s.cr, x, top + rng.Range(-8, 8), 40, 34);
    InkRadial(s.cr, Lighter(color, 0.15), color, x - 8, top - 10, 50, 2.5);
  }
  // The plain block hides the lower halves of the clumps, leaving only their bumpy tops, and
  // carries the hedge down to the floor line.
  cairo_rectangle(s.cr, 0, top + 10, s.w, s.floorY() - top - 10);
  Fill(s.cr, color);
}

void Rain(const Scene& s) {
  // The phase is part of the seed, so each animation step scatters its drops afresh and the rain
  // appears to fall. Paper keeps one seed for the opposite reason.
  Rng rng(static_cast<std::uint32_t>(41 + s.phase));
  for (int i = 0; i < static_cast<int>(s.w / 9); ++i) {
    const double x = rng.Range(0, s.w), y = rng.Range(0, s.h);
    cairo_move_to(s.cr, x, y);
    cairo_line_to(s.cr, x - 6, y + 22);
    Stroke(s.cr, Hex(0xC8D8E8), 2, 0.6);
  }
}

// One closed outline: from the head over the left wing to its tip, back under the body, then the
// mirror image on the right. The wing tips lie 26 s to either side of x.
void Bat(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x - 10 * s, y - 12 * s, x - 22 * s, y - 4 * s, x - 26 * s, y + 4 * s);
  cairo_curve_to(cr, x - 18 * s, y, x - 12 * s, y + 6 * s, x, y + 4 * s);
  cairo_curve_to(cr, x + 12 * s, y + 6 * s, x + 18 * s, y, x + 26 * s, y + 4 * s);
  cairo_curve_to(cr, x + 22 * s, y - 4 * s, x + 10 * s, y - 12 * s, x, y);
  Fill(cr, Hex(0x1A1420));
}

void Banner(cairo_t* cr, double x, double top, double w, double h, Rgb color) {
  cairo_move_to(cr, x, top);
  cairo_line_to(cr, x + w, top);
  cairo_line_to(cr, x + w, top + h);
  // The middle of the lower edge stops at 0.82 of the height while the corners reach the full
  // height, which cuts the swallowtail notch.
  cairo_line_to(cr, x + w / 2, top + h * 0.82);
  cairo_line_to(cr, x, top + h);
  cairo_close_path(cr);
  InkGradient(cr, color, Darker(color, 0.3), top, top + h, 2.5);
  Star(cr, x + w / 2, top + h * 0.4, w * 0.22, w * 0.09, 5);
  Ink(cr, kGold, 1.5);
}

// Widens from 0.24 of the frame at the horizon to 0.6 at the bottom edge, so the carpet seems to
// run towards the viewer. It lies wholly on the ground and must therefore come after Floor.
void Carpet(const Scene& s, Rgb color) {
  cairo_move_to(s.cr, s.w * 0.38, s.floorY());
  cairo_line_to(s.cr, s.w * 0.62, s.floorY());
  cairo_line_to(s.cr, s.w * 0.8, s.h);
  cairo_line_to(s.cr, s.w * 0.2, s.h);
  cairo_close_path(s.cr);
  InkGradient(s.cr, color, Darker(color, 0.25), s.floorY(), s.h, 2.5);
}

// Fills a case with four rows of books of random width and height. x must not be negative, since
// it is converted to an unsigned seed and also leads to the index into the spine colours.
void Bookshelf(cairo_t* cr, double x, double y, double w, double h) {
  RoundRect(cr, x, y, w, h, 4);
  Ink(cr, kDarkWood, 3);
  // Seeding from the position gives two shelves in one scene different books: in a 768 wide frame
  // set_drinkroom's pair get the seeds 30 and 537.
  Rng rng(static_cast<std::uint32_t>(x));
  const Rgb spines[] = {Hex(0x8C1C2C), Hex(0x2F5FA7), Hex(0x3D8B5A), Hex(0xB8862E), Hex(0x5B3F9E)};
  const int rows = 4;
  for (int r = 0; r < rows; ++r) {
    const double ry = y + 8 + r * (h - 16) / rows, rh = (h - 16) / rows - 6;
    // The step is inside the body because it depends on the width just drawn. A book starts at
    // least 16 before the right edge and is at most 16 wide, so none sticks out of the case.
    for (double bx = x + 8; bx < x + w - 16;) {
      const double bw = rng.Range(8, 16);
      // Books start up to 6 low and can end up to 6 below the row; the shelf board, exactly 6 high
      // and drawn after them, hides those uneven feet.
      cairo_rectangle(cr, bx, ry + rng.Range(0, 6), bw, rh - rng.Range(0, 6));
      Ink(cr, spines[static_cast<int>(bx) % 5], 1.5);
      bx += bw + 1;
    }
    cairo_rectangle(cr, x + 4, ry + rh, w - 8, 6);
    Fill(cr, kWood);
  }
}

// Stands the barrel on y, 80 s high and 68 s wide. Its two hoops sit 24 s above and below the
// middle and sag slightly, which suggests a round body.
void Barrel(cairo_t* cr, double x, double y, double s) {
  Ellipse(cr, x, y - 40 * s, 34 * s, 40 * s);
  InkGradient(cr, kWood, kDarkWood, y - 80 * s, y, 2.5);
  for (double dy : {-64.0, -16.0}) {
    cairo_move_to(cr, x - 31 * s, y + dy * s);
    cairo_curve_to(cr, x - 10 * s, y + (dy + 6) * s, x + 10 * s, y + (dy + 6) * s, x + 31 * s, y + dy * s);
    Stroke(cr, Hex(0x5B5F66), 4);
  }
}

void Fireplace(cairo_t* cr, double x, double y, double w, double h, int phase) {
  RoundRect(cr, x, y, w, h, 6);
  InkGradient(cr, Hex(0xB7A89A), Hex(0x8A7E72), y, y + h, 3);
  cairo_move_to(cr, x + w * 0.2, y + h);
  cairo_line_to(cr, x + w * 0.2, y + h * 0.45);
  cairo_arc(cr, x + w / 2, y + h * 0.45, w * 0.3, M_PI, 2 * M_PI);
  cairo_line_to(cr, x + w * 0.8, y + h);
  cairo_close_path(cr);
  Ink(cr, Hex(0x2A1C16), 2.5);
  for (int i = 0; i < 3; ++i) {
    // Neighbouring flames are always on opposite beats: at phase 0 the middle one is raised by 4,
    // at phase 1 the outer two are.
    Drop(cr, x + w * (0.38 + i * 0.12), y + h * 0.8 - (phase + i) % 2 * 4, 16 - i * 2);
    Ink(cr, i == 1 ? Hex(0xFFB23A) : Hex(0xFF7A2A), 1.5);
  }
  // The mantel is drawn last so that it overlaps the top of the stonework, and it sticks out 10 on
  // each side. It also rises 12 above y, which matters for anything hung over it.
  RoundRect(cr, x - 10, y - 12, w + 20, 16, 4);
  Ink(cr, kDarkWood, 2.5);
}

// Strokes an open outline of two posts and a half circle, with no line across the foot. Drawing
// the same path in ink at 22 and then in colour at 16 leaves 3 of ink showing along each side.
void Arch(cairo_t* cr, double cx, double top, double w, double bottom, Rgb color) {
  cairo_move_to(cr, cx - w / 2, bottom);
  cairo_line_to(cr, cx - w / 2, top + w / 2);
  cairo_arc(cr, cx, top + w / 2, w / 2, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + w / 2, bottom);
  Stroke(cr, kInk, 22);
  cairo_move_to(cr, cx - w / 2, bottom);
  cairo_line_to(cr, cx - w / 2, top + w / 2);
  cairo_arc(cr, cx, top + w / 2, w / 2, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + w / 2, bottom);
  Stroke(cr, color, 16);
}

void Garland(cairo_t* cr, double x0, double x1, double y, int phase) {
  cairo_move_to(cr, x0, y);
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + 40, x0 + (x1 - x0) * 0.7, y + 40, x1, y);
  Stroke(cr, kDarkLeaf, 5);
  for (int i = 0; i <= 6; ++i) {
    // This follows the curve drawn above: with both control points 40 lower, its sag is 120 t (1 -
    // t), which is what 4 * 40 * 0.75 gives. Halfway along, the hearts hang from a point 30 below
    // the ends. Changing the 40 in one place only would detach them from the string.
    const double t = i / 6.0, x = x0 + (x1 - x0) * t, yy = y + 4 * 40 * t * (1 - t) * 0.75;
    Heart(cr, x, yy + 6 + ((i + phase) % 2) * 2, 9);
    Ink(cr, i % 2 ? Hex(0xF7B6D2) : Hex(0xE8455E), 1.5);
  }
}

void Gold(const Scene& s, double cx, double w) {
  Rng rng(77);
  for (int i = 0; i < 40; ++i) {
    // The last term lowers coins by their distance from the centre, up to 20 at either end, so the
    // scatter heaps up in the middle.
    const double x = cx + rng.Range(-w / 2, w / 2), y = s.floorY() + rng.Range(-30, 10) + std::abs(x - cx) / w * 40;
    Ellipse(s.cr, x, y, 12, 6);
    Ink(s.cr, kGold, 1.5);
  }
}

// Gentle fibres and a warm vignette, so every background reads as painted on paper.
void Paper(const Scene& s) {
  // The fixed seed puts the fibres in the same places for every phase, so the paper stays still
  // while the scene on it moves.
  Rng rng(97);
  for (int i = 0; i < static_cast<int>(s.w * s.h / 9000); ++i) {
    const double x = rng.Range(0, s.w), y = rng.Range(0, s.h), len = rng.Range(6, 18), a = rng.Range(0, M_PI);
    cairo_move_to(s.cr, x, y);
    cairo_line_to(s.cr, x + std::cos(a) * len, y + std::sin(a) * len);
    Stroke(s.cr, Hex(0x6B5236), 1, 0.08);
  }
  // The tint starts at 0.3 of the shorter side and would reach full strength at 0.75 of the longer
  // one. In a 768 by 600 frame that is 180 to 576, and the corners, 487 from the centre, get about
  // three quarters of the 0.28 opacity.
  cairo_pattern_t* p = cairo_pattern_create_radial(s.w / 2, s.h / 2, std::min(s.w, s.h) * 0.3, s.w / 2, s.h / 2,
                                                   std::max(s.w, s.h) * 0.75);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.4, 0.28, 0.15, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.28, 0.15, 0.28);
  cairo_rectangle(s.cr, 0, 0, s.w, s.h);
  cairo_set_source(s.cr, p);
  cairo_fill(s.cr);
  cairo_pattern_destroy(p);
}

using SceneFn = std::function<void(const Scene&)>;

// Builds the table from background name to painter. Adding a background means adding an entry
// here; the key has to equal the request's id without its layout suffix, because DrawBackground
// reports any other name as a problem.
std::map<std::string, SceneFn> Scenes() {
  std::map<std::string, SceneFn> m;
  m["set_empty"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.h, Hex(0xF8F1E0), Hex(0xEDE1C6));
    RoundRect(s.cr, s.w * 0.06, s.h * 0.08, s.w * 0.88, s.h * 0.84, 18);
    const double dash[] = {14, 10};
    cairo_set_dash(s.cr, dash, 2, 0);
    Stroke(s.cr, Hex(0xB9A783), 3);
    // A dash pattern stays on the context until it is changed, and DrawScene restores the context
    // only after Paper, so it is cleared here to keep it from the strokes that follow.
    cairo_set_dash(s.cr, nullptr, 0, 0);
  };
  m["set_garden"] = [](const Scene& s) {
    Sky(s, Hex(0x9FD8F2), Hex(0xE8F6E0));
    Sun(s.cr, s.w * 0.82, s.h * 0.18, s.h * 0.07);
    Cloud(s.cr, s.w * 0.25, s.h * 0.2, s.h * 0.09, Hex(0xFFFFFF));
    Hills(s, Hex(0x8CCB6A), s.h * 0.22, 3);
    LeafyTree(s.cr, s.w * 0.12, s.floorY(), s.h / 300, Hex(0x5CAE44));
    // Rooted 6 below the floor line, so Floor has to be drawn afterwards to bury the foot of the
    // trunk.
    LeafyTree(s.cr, s.w * 0.9, s.floorY() + 6, s.h / 340, Hex(0x4F9A3F));
    Floor(s, Hex(0x7CC45A), Hex(0x5AA23E));
    Grass(s, kDarkLeaf, 5);
    Flowers(s, 7, 24);
  };
  // Reuses the garden and adds to it. The capture copies the map as it is at this moment, so
  // set_garden must be registered earlier; otherwise the lookup would create an empty function,
  // and calling that throws. A reference would not outlive Scenes, and mutable is needed because
  // operator[] is not const.
  m["set_appletree"] = [m](const Scene& s) mutable {
    m["set_garden"](s);
    Flowers(s, 9, 16);
    // Butterflies over paradise.
    for (int i = 0; i < 3; ++i) {
      const double x = s.w * (0.3 + 0.2 * i), y = s.h * (0.35 + 0.08 * (i % 2));
      Ellipse(s.cr, x - 6, y, 7, 5);
      Ink(s.cr, Hex(0xF2D16B), 1.5);
      Ellipse(s.cr, x + 6, y, 7, 5);
      Ink(s.cr, Hex(0xF2D16B), 1.5);
    }
  };
  m["set_gardenbush"] = [](const Scene& s) {
    Sky(s, Hex(0xF3B27A), Hex(0xF9E1B8));
    Sun(s.cr, s.w * 0.5, s.floorY() - s.h * 0.25, s.h * 0.09);
    // Goes over the sun, so the hedge hides the part of it that lies lower and only what clears
    // the leaves is seen.
    Hedge(s, Hex(0x3E7D38), s.floorY() - s.h * 0.28);
    // A garden arbour of roses.
    Arch(s.cr, s.w * 0.78, s.h * 0.18, s.w * 0.2, s.floorY(), Hex(0xF4EEDD));
    Flowers(s, 13, 10);
    Floor(s, Hex(0x8CB86A), Hex(0x6A9A4A));
    Grass(s, kDarkLeaf, 11);
    Flowers(s, 17, 14);
  };
  m["set_cementeryrain"] = [](const Scene& s) {
    Sky(s, Hex(0x5E6B7A), Hex(0xA3ABB2));
    Cloud(s.cr, s.w * 0.3, s.h * 0.12, s.h * 0.12, Hex(0x7E8893));
    Cloud(s.cr, s.w * 0.75, s.h * 0.16, s.h * 0.1, Hex(0x8C95A0));
    Hills(s, Hex(0x5E6B5A), s.h * 0.12, 21);
    BareTree(s.cr, s.w * 0.85, s.floorY(), s.h / 260);
    for (int i = 0; i < 4; ++i) Tombstone(s.cr, s.w * (0.1 + 0.22 * i), s.floorY() - 4, s.h / 420, Hex(0x8C8A84));
    // The iron fence behind the graves.
    for (double x = 4; x < s.w; x += 22) {
      cairo_move_to(s.cr, x, s.floorY() - s.h * 0.05);
      cairo_line_to(s.cr, x, s.floorY() - s.h * 0.2);
      Stroke(s.cr, Hex(0x2A2A30), 3);
    }
    cairo_move_to(s.cr, 0, s.floorY() - s.h * 0.16);
    cairo_line_to(s.cr, s.w, s.floorY() - s.h * 0.16);
    Stroke(s.cr, Hex(0x2A2A30), 3);
    Floor(s, Hex(0x5A6650), Hex(0x3E4838));
    Grass(s, Hex(0x2E3A2A), 23);
    // Last, so that the drops fall in front of the graves and the ground as well as the sky.
    Rain(s);
  };
  m["set_throne"] = [](const Scene& s) {
    StoneWall(s, Hex(0xC9B79A), 3);
    Curtain(s.cr, 0, 0, s.floorY(), s.w * 0.16, Hex(0xA3243B), true);
    Curtain(s.cr, s.w, 0, s.floorY(), s.w * 0.16, Hex(0xA3243B), false);
    Banner(s.cr, s.w * 0.3, 0, s.w * 0.08, s.h * 0.32, Hex(0x2F5FA7));
    // Banner takes its left edge, so the mirror of 0.3 is 1 - 0.3 - 0.08 = 0.62. The paired
    // windows in the other scenes are placed by the same sum.
    Banner(s.cr, s.w * 0.62, 0, s.w * 0.08, s.h * 0.32, Hex(0x2F5FA7));
    Floor(s, Hex(0xC8A46A), Hex(0x9A7A48));
    Carpet(s, Hex(0xB0283A));
  };
  m["set_castle"] = [](const Scene& s) {
    StoneWall(s, Hex(0xB5ADA0), 5);
    Window(s.cr, s.w * 0.2, s.h * 0.14, s.w * 0.12, s.h * 0.34, Hex(0x9FD8F2), false);
    Window(s.cr, s.w * 0.68, s.h * 0.14, s.w * 0.12, s.h * 0.34, Hex(0x9FD8F2), false);
    Torch(s.cr, s.w * 0.5, s.h * 0.42, s.phase);
    Pillar(s.cr, s.w * 0.05, 0, s.floorY(), s.w * 0.05, Hex(0xCFC6B8));
    Pillar(s.cr, s.w * 0.95, 0, s.floorY(), s.w * 0.05, Hex(0xCFC6B8));
    Floor(s, Hex(0x9A8C78), Hex(0x786A58));
  };
  m["set_dungeon"] = [](const Scene& s) {
    StoneWall(s, Hex(0x5E5A58), 7);
    Window(s.cr, s.w * 0.44, s.h * 0.1, s.w * 0.12, s.h * 0.16, Hex(0x6A7C8E), true);
    for (double x : {0.15, 0.85}) {
      // Chains hanging from the wall.
      for (int i = 0; i < 6; ++i) {
        // Links are 18 high but only 16 apart, so each overlaps the next by 2 and they read as a
        // chain. The spacing is in pixels and does not follow the frame's size.
        Ellipse(s.cr, s.w * x, s.h * 0.12 + i * 16, 6, 9);
        Stroke(s.cr, Hex(0x3A3A3E), 3);
      }
    }
    Torch(s.cr, s.w * 0.3, s.h * 0.4, s.phase);
    Floor(s, Hex(0x4A4440), Hex(0x2E2A28));
    Rng rng(9);
    for (int i = 0; i < 8; ++i) {
      Ellipse(s.cr, rng.Range(0, s.w), rng.Range(s.floorY() + 10, s.h), 14, 4);
      Fill(s.cr, Hex(0x22201E), 0.6);
    }
  };
  // Returns a painter for the lit or the dark chapel, so both share one layout. The flag is
  // captured by value, since the painter is kept in the table long after this call has ended.
  auto chapel = [](bool lit) {
    return [lit](const Scene& s) {
      StoneWall(s, lit ? Hex(0xE6DCC8) : Hex(0x8A8478), 13);
      StainedGlass(s.cr, s.w * 0.42, s.h * 0.08, s.w * 0.16, s.h * 0.4);
      if (lit) {
        for (int i = 0; i < 5; ++i) {
          // The shafts start close together inside the window, from 0.45 to 0.55 of the width, and
          // fan out to between 0.25 and 0.79 at the bottom. They are drawn to the frame's edge,
          // but the later Floor covers them below the floor line.
          cairo_move_to(s.cr, s.w * 0.45 + i * s.w * 0.025, s.h * 0.3);
          cairo_line_to(s.cr, s.w * (0.25 + i * 0.12), s.h);
          cairo_line_to(s.cr, s.w * (0.31 + i * 0.12), s.h);
          cairo_close_path(s.cr);
          Fill(s.cr, Hex(0xFFF3B0), 0.22);
        }
      }
      for (double x : {0.2, 0.8}) Candle(s.cr, s.w * x, s.floorY() - 2, 1.2, s.phase);
      Floor(s, lit ? Hex(0xD9CBB0) : Hex(0x7A7064), lit ? Hex(0xB8A888) : Hex(0x5A5248));
    };
  };
  m["set_miracle"] = chapel(true);
  m["set_miracle_off"] = chapel(false);
  m["set_insult"] = [](const Scene& s) {
    Sky(s, Hex(0xBFE3F2), Hex(0xF2EBDA));
    // Town houses of the square.
    const Rgb walls[] = {Hex(0xE8C9A0), Hex(0xD9A88A), Hex(0xC9D6B0), Hex(0xE6D3A0)};
    for (int i = 0; i < 4; ++i) {
      // Houses are 0.22 wide at steps of 0.25, which leaves narrow gaps, and every second one
      // starts 0.06 lower so that the roofs do not line up.
      const double x = s.w * (0.02 + 0.25 * i), hw = s.w * 0.22, top = s.h * (0.22 + 0.06 * (i % 2));
      cairo_rectangle(s.cr, x, top, hw, s.floorY() - top);
      Ink(s.cr, walls[i], 2.5);
      cairo_move_to(s.cr, x - 6, top);
      cairo_line_to(s.cr, x + hw / 2, top - s.h * 0.12);
      cairo_line_to(s.cr, x + hw + 6, top);
      cairo_close_path(s.cr);
      Ink(s.cr, Hex(0xB5523A), 2.5);
      RoundRect(s.cr, x + hw * 0.3, top + s.h * 0.08, hw * 0.4, s.h * 0.12, 4);
      Ink(s.cr, Hex(0x9FD8F2), 2);
    }
    Floor(s, Hex(0xCBB89A), Hex(0xA8967A));
    for (double x = 0; x < s.w; x += 30) {
      cairo_move_to(s.cr, x, s.floorY() + 4);
      cairo_line_to(s.cr, x - 20, s.h);
      Stroke(s.cr, Hex(0x9A876C), 1.5, 0.6);
    }
  };
  m["set_church"] = [](const Scene& s) {
    StoneWall(s, Hex(0xD6CCB8), 17);
    StainedGlass(s.cr, s.w * 0.15, s.h * 0.1, s.w * 0.12, s.h * 0.34);
    StainedGlass(s.cr, s.w * 0.73, s.h * 0.1, s.w * 0.12, s.h * 0.34);
    // The altar cross.
    cairo_move_to(s.cr, s.w * 0.5, s.h * 0.1);
    cairo_line_to(s.cr, s.w * 0.5, s.h * 0.42);
    cairo_move_to(s.cr, s.w * 0.44, s.h * 0.2);
    cairo_line_to(s.cr, s.w * 0.56, s.h * 0.2);
    // Both beams are in one path and drawn twice, wide in ink and then narrower in gold. This
    // gives an outline of 3 per side with no ink line through the crossing.
    Stroke(s.cr, kInk, 14);
    cairo_move_to(s.cr, s.w * 0.5, s.h * 0.1);
    cairo_line_to(s.cr, s.w * 0.5, s.h * 0.42);
    cairo_move_to(s.cr, s.w * 0.44, s.h * 0.2);
    cairo_line_to(s.cr, s.w * 0.56, s.h * 0.2);
    Stroke(s.cr, kGold, 8);
    for (double x : {0.38, 0.62}) Candle(s.cr, s.w * x, s.floorY() - 4, 1.1, s.phase);
    Floor(s, Hex(0xB8A888), Hex(0x968668));
  };
  m["set_report"] = [](const Scene& s) {
    StoneWall(s, Hex(0xC2B49A), 19);
    // The guard post's notice board with wanted posters.
    RoundRect(s.cr, s.w * 0.36, s.h * 0.12, s.w * 0.28, s.h * 0.3, 6);
    Ink(s.cr, Hex(0xB88650), 3);
    for (int i = 0; i < 3; ++i) {
      // Posters step by 0.08 from 0.39, so the third ends at 0.61, inside the board's edge at
      // 0.64; the middle one hangs lower. The face below uses the same steps from 0.42, half a
      // poster's width further in.
      cairo_rectangle(s.cr, s.w * (0.39 + i * 0.08), s.h * (0.16 + (i % 2) * 0.04), s.w * 0.06, s.h * 0.14);
      Ink(s.cr, kPaper, 2);
      Ellipse(s.cr, s.w * (0.42 + i * 0.08), s.h * (0.21 + (i % 2) * 0.04), s.w * 0.014, s.w * 0.014);
      Fill(s.cr, kInk, 0.7);
    }
    Torch(s.cr, s.w * 0.14, s.h * 0.4, s.phase);
    Floor(s, Hex(0x9A8C78), Hex(0x786A58));
  };
  m["set_parenthood"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0xF2D9B0), Hex(0xE6C89A));
    for (double x = 0; x < s.w; x += 40) {
      cairo_move_to(s.cr, x, 0);
      cairo_line_to(s.cr, x, s.floorY());
      Stroke(s.cr, Hex(0xE0B88A), 10, 0.5);
    }
    // The height is whatever remains from the top at 0.34 down to the floor line, so the hearth
    // stands on the floor in every frame size.
    Fireplace(s.cr, s.w * 0.36, s.h * 0.34, s.w * 0.28, s.floorY() - s.h * 0.34, s.phase);
    // Portraits of the family over the mantel.
    for (double x : {0.4, 0.54}) {
      RoundRect(s.cr, s.w * x, s.h * 0.1, s.w * 0.07, s.h * 0.14, 4);
      Ink(s.cr, kGold, 2.5);
    }
    Floor(s, Hex(0xB88650), Hex(0x8A6238));
  };
  m["set_amnesia"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.h, Hex(0xB9A6F0), Hex(0xE8DDF7));
    for (int i = 0; i < 6; ++i) {
      const double cx = s.w * (0.15 + 0.14 * i), cy = s.h * (0.25 + 0.1 * (i % 3));
      for (int k = 0; k < 3; ++k) {
        // Three arcs of radius 14, 24 and 34, each sweeping 4.5 radians, leave an open gap that
        // turns by 1.3 from one ring to the next and suggests a spiral.
        cairo_arc(s.cr, cx, cy, 14.0 + k * 10, k * 1.3, k * 1.3 + 4.5);
        Stroke(s.cr, Hex(0x8A7BC4), 3, 0.6);
      }
    }
    Floor(s, Hex(0xD3C6EE), Hex(0xB9A6E0));
  };
  m["set_remorse"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0x2C3A58), Hex(0x4A5A7A));
    Window(s.cr, s.w * 0.38, s.h * 0.1, s.w * 0.24, s.h * 0.44, Hex(0x5E7A9E), false);
    Rain(s);
    Candle(s.cr, s.w * 0.2, s.floorY() - 2, 1.2, s.phase);
    // Drawn after the rain, which fills the whole frame, so that no drops show on the floor.
    Floor(s, Hex(0x3A4660), Hex(0x252E42));
  };
  m["set_time"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0xF7E0C4), Hex(0xF2C9A8));
    // A great clock face on the wall, and the pendulum under it.
    const double cx = s.w * 0.5, cy = s.h * 0.3, r = s.h * 0.2;
    Ellipse(s.cr, cx, cy, r, r);
    InkRadial(s.cr, Hex(0xFFF8E8), Hex(0xE9DCC0), cx - r * 0.3, cy - r * 0.3, r * 1.2, 4);
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      cairo_move_to(s.cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
      cairo_line_to(s.cr, cx + std::cos(a) * r * 0.92, cy + std::sin(a) * r * 0.92);
      Stroke(s.cr, kInk, 3);
    }
    // The moving hand turns half a radian, about 29 degrees, per phase. It is measured clockwise
    // from the top, so phase 0 points straight up; the shorter hand always points right.
    const double hand = s.phase * 0.5;
    cairo_move_to(s.cr, cx, cy);
    cairo_line_to(s.cr, cx + std::sin(hand) * r * 0.7, cy - std::cos(hand) * r * 0.7);
    cairo_move_to(s.cr, cx, cy);
    cairo_line_to(s.cr, cx + r * 0.4, cy);
    Stroke(s.cr, kInk, 5);
    Floor(s, Hex(0xC89A6A), Hex(0xA87A4A));
  };
  m["set_mirror"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0x7E5A8E), Hex(0x5E3F6E));
    for (double x = 10; x < s.w; x += 50)
      for (double y = 16; y < s.floorY(); y += 50) {
        Star(s.cr, x, y, 8, 3, 4);
        Fill(s.cr, Hex(0xC9A6D8), 0.5);
      }
    for (double x : {0.12, 0.88}) Candle(s.cr, s.w * x, s.h * 0.5, 1.3, s.phase);
    Floor(s, Hex(0x6E4A38), Hex(0x4E3224));
  };
  m["set_cellar"] = [](const Scene& s) {
    StoneWall(s, Hex(0x7A6A5A), 29);
    Arch(s.cr, s.w * 0.5, s.h * 0.08, s.w * 0.5, s.floorY(), Hex(0x8C7A66));
    for (int i = 0; i < 3; ++i) Barrel(s.cr, s.w * (0.08 + 0.1 * i), s.floorY(), s.h / 500);
    Barrel(s.cr, s.w * 0.9, s.floorY(), s.h / 480);
    Candle(s.cr, s.w * 0.5, s.h * 0.3, 1.2, s.phase);
    Floor(s, Hex(0x5A4A3A), Hex(0x3A2E24));
  };
  // Makes both parlour scenes from one layout: the flag changes only the wall and curtain colours,
  // while stripes, candle and floor stay the same.
  auto parlour = [](bool death) {
    return [death](const Scene& s) {
      Gradient(s.cr, 0, 0, s.w, s.floorY(), death ? Hex(0x5A5068) : Hex(0x9A6A58), death ? Hex(0x3E3648) : Hex(0x7A4E40));
      for (double x = 0; x < s.w; x += 36) {
        cairo_move_to(s.cr, x, 0);
        cairo_line_to(s.cr, x, s.floorY());
        Stroke(s.cr, Hex(0xFFFFFF), 6, 0.06);
      }
      Curtain(s.cr, 0, 0, s.floorY(), s.w * 0.18, death ? Hex(0x2A2438) : Hex(0x6E2230), true);
      Curtain(s.cr, s.w, 0, s.floorY(), s.w * 0.18, death ? Hex(0x2A2438) : Hex(0x6E2230), false);
      Candle(s.cr, s.w * 0.5, s.h * 0.26, 1.1, s.phase);
      Floor(s, Hex(0x6E4A38), Hex(0x4E3224));
    };
  };
  m["set_liedeath"] = parlour(true);
  m["set_lieslander"] = parlour(false);
  m["set_crypt"] = [](const Scene& s) {
    StoneWall(s, Hex(0x4E4A52), 37);
    for (double x : {0.18, 0.5, 0.82}) Arch(s.cr, s.w * x, s.h * 0.1, s.w * 0.22, s.floorY(), Hex(0x5E5A62));
    for (double x : {0.08, 0.92}) Candle(s.cr, s.w * x, s.floorY() - 6, 1.3, s.phase);
    // Cobwebs in the corners.
    for (int k = 0; k < 4; ++k) {
      cairo_move_to(s.cr, 0, 0);
      // Threads fan out of the top left corner at 0, 0.5, 1 and 1.5 radians, from level to almost
      // straight down. The quarter circle after the loop ties them together.
      cairo_line_to(s.cr, s.w * 0.12 * std::cos(k * 0.5), s.h * 0.16 * std::sin(k * 0.5));
      Stroke(s.cr, Hex(0xDADADA), 1.5, 0.5);
    }
    cairo_arc(s.cr, 0, 0, s.w * 0.06, 0, M_PI / 2);
    Stroke(s.cr, Hex(0xDADADA), 1.5, 0.5);
    Floor(s, Hex(0x3E3A40), Hex(0x26232A));
  };
  m["set_guillotine"] = [](const Scene& s) {
    Sky(s, Hex(0x9AA3AE), Hex(0xD8D2C6));
    Cloud(s.cr, s.w * 0.2, s.h * 0.16, s.h * 0.1, Hex(0xB5BCC4));
    // The crowd, dark against the sky, and the scaffold's boards.
    Rng rng(53);
    // Figures stand 26 apart with bodies 32 wide, so they merge into one dark crowd with only the
    // heads uneven. The bodies end 8 below the floor line and depend on the Floor call that
    // follows to cut them level.
    for (double x = -10; x < s.w + 20; x += 26) {
      const double y = s.floorY() - s.h * 0.1 - rng.Range(0, 14);
      Ellipse(s.cr, x, y, 12, 13);
      Fill(s.cr, Hex(0x4A4450));
      RoundRect(s.cr, x - 16, y + 8, 32, s.floorY() - y, 10);
      Fill(s.cr, Hex(0x4A4450));
    }
    Floor(s, Hex(0x9A6A3E), Hex(0x7A4E2A));
    for (double x = 0; x < s.w; x += 44) {
      cairo_move_to(s.cr, x, s.floorY());
      cairo_line_to(s.cr, x, s.h);
      Stroke(s.cr, Hex(0x5E3C22), 2, 0.7);
    }
  };
  m["set_god"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.h, Hex(0xFFF3C8), Hex(0xBFE3F2));
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      cairo_move_to(s.cr, s.w * 0.5, s.h * 0.3);
      // Each wedge is 0.2 radians wide and starts every 30 degrees, about 0.52. Its length of a
      // full frame width carries the tips beyond the edges in the sizes CellSize gives, where the
      // clip trims them.
      cairo_line_to(s.cr, s.w * 0.5 + std::cos(a) * s.w, s.h * 0.3 + std::sin(a) * s.w);
      cairo_line_to(s.cr, s.w * 0.5 + std::cos(a + 0.2) * s.w, s.h * 0.3 + std::sin(a + 0.2) * s.w);
      cairo_close_path(s.cr);
      Fill(s.cr, Hex(0xFFFFFF), 0.25);
    }
    for (int i = 0; i < 5; ++i) Cloud(s.cr, s.w * (0.1 + 0.2 * i), s.h * (0.82 + 0.05 * (i % 2)), s.h * 0.1, Hex(0xFFFFFF));
  };
  m["set_dragondresser"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0xD9B98A), Hex(0xC29A6A));
    for (double y = 20; y < s.floorY(); y += 44)
      for (double x = 20 + std::fmod(y, 88) / 2; x < s.w; x += 88) {
        Ellipse(s.cr, x, y, 8, 12);
        Fill(s.cr, Hex(0xB8865A), 0.6);
      }
    // A tailor's dummy and bolts of cloth.
    Ellipse(s.cr, s.w * 0.14, s.h * 0.34, s.w * 0.05, s.h * 0.12);
    Ink(s.cr, Hex(0xE8D9B8), 2.5);
    cairo_move_to(s.cr, s.w * 0.14, s.h * 0.46);
    cairo_line_to(s.cr, s.w * 0.14, s.floorY());
    Stroke(s.cr, kDarkWood, 5);
    const Rgb cloth[] = {Hex(0xA3243B), Hex(0x2F5FA7), Hex(0x3D8B5A)};
    for (int i = 0; i < 3; ++i) {
      RoundRect(s.cr, s.w * (0.8 + 0.05 * i), s.floorY() - s.h * 0.22, s.w * 0.04, s.h * 0.22, 8);
      Ink(s.cr, cloth[i], 2.5);
    }
    Floor(s, Hex(0x9A6A3E), Hex(0x7A4E2A));
  };
  m["set_royalmarriage"] = [](const Scene& s) {
    StoneWall(s, Hex(0xF0E6D6), 43);
    StainedGlass(s.cr, s.w * 0.43, s.h * 0.06, s.w * 0.14, s.h * 0.32);
    Arch(s.cr, s.w * 0.5, s.h * 0.04, s.w * 0.7, s.floorY(), Hex(0xF7F2E8));
    // The ends at 0.15 and 0.85 are the arch's two posts, as it is 0.7 wide around the middle;
    // moving one means moving the other.
    Garland(s.cr, s.w * 0.15, s.w * 0.85, s.h * 0.12, s.phase);
    // Flower stands either side of the altar.
    for (double x : {0.12, 0.88}) {
      cairo_move_to(s.cr, s.w * x, s.floorY());
      cairo_line_to(s.cr, s.w * x, s.h * 0.5);
      Stroke(s.cr, kGold, 6);
      for (int k = 0; k < 6; ++k) {
        Ellipse(s.cr, s.w * x + std::cos(k * 1.05) * 16, s.h * 0.46 + std::sin(k * 1.05) * 12, 10, 10);
        Ink(s.cr, k % 2 ? Hex(0xFFFFFF) : Hex(0xF7B6D2), 1.5);
      }
    }
    Floor(s, Hex(0xE6D8C0), Hex(0xC8B898));
    Carpet(s, Hex(0xC8313E));
  };
  m["set_drinkroom"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0x6E4A38), Hex(0x5A3A2A));
    Bookshelf(s.cr, s.w * 0.04, s.h * 0.08, s.w * 0.26, s.floorY() - s.h * 0.08);
    Bookshelf(s.cr, s.w * 0.7, s.h * 0.08, s.w * 0.26, s.floorY() - s.h * 0.08);
    Fireplace(s.cr, s.w * 0.38, s.h * 0.36, s.w * 0.24, s.floorY() - s.h * 0.36, s.phase);
    Floor(s, Hex(0x8A5A3A), Hex(0x6A4028));
  };
  m["set_vanhelsing"] = [](const Scene& s) {
    StoneWall(s, Hex(0x9A9080), 47);
    // Shelves of potions and strings of garlic.
    for (int row = 0; row < 2; ++row) {
      cairo_rectangle(s.cr, s.w * 0.55, s.h * (0.2 + 0.18 * row), s.w * 0.36, 8);
      Ink(s.cr, kWood, 2);
      const Rgb glass[] = {Hex(0x6DBE45), Hex(0x8E5BC4), Hex(0x4FA3E0), Hex(0xD8485E)};
      for (int i = 0; i < 5; ++i) {
        RoundRect(s.cr, s.w * (0.57 + 0.07 * i), s.h * (0.2 + 0.18 * row) - 30, 16, 30, 5);
        // Adding the row shifts the colours by one on the lower shelf, so no bottle stands under
        // another of its own colour.
        Ink(s.cr, glass[(i + row) % 4], 2);
      }
    }
    for (int i = 0; i < 5; ++i) {
      Ellipse(s.cr, s.w * 0.15, s.h * (0.12 + 0.07 * i), 12, 14);
      Ink(s.cr, Hex(0xF4EEDD), 2);
    }
    cairo_move_to(s.cr, s.w * 0.15, s.h * 0.05);
    cairo_line_to(s.cr, s.w * 0.15, s.h * 0.45);
    Stroke(s.cr, Hex(0x9A8A5A), 2);
    Floor(s, Hex(0x7A6A58), Hex(0x5A4A3A));
  };
  m["set_day"] = [](const Scene& s) {
    Sky(s, Hex(0x8FD0F5), Hex(0xE6F4F8));
    Sun(s.cr, s.w * 0.2, s.h * 0.18, s.h * 0.07);
    Cloud(s.cr, s.w * 0.65, s.h * 0.15, s.h * 0.08, Hex(0xFFFFFF));
    Hills(s, Hex(0x9AD07A), s.h * 0.18, 59);
    LeafyTree(s.cr, s.w * 0.86, s.floorY(), s.h / 320, Hex(0x5CAE44));
    Floor(s, Hex(0x8CCB6A), Hex(0x6AAE4A));
    Grass(s, kDarkLeaf, 61);
    Flowers(s, 63, 18);
  };
  // Returns the painter for a plain or a cursed night. The curse changes the colours and the star
  // pattern and adds bats; hedge, castle and moon keep their places.
  auto night = [](bool cursed) {
    return [cursed](const Scene& s) {
      Sky(s, cursed ? Hex(0x2A1020) : Hex(0x1A2448), cursed ? Hex(0x6A2A3A) : Hex(0x3E4A78));
      Stars(s, 30, cursed ? 67u : 71u);
      Moon(s.cr, s.w * 0.78, s.h * 0.2, s.h * 0.08, cursed ? Hex(0xD8302E) : Hex(0xF6F0C8));
      if (cursed)
        for (int i = 0; i < 4; ++i) Bat(s.cr, s.w * (0.2 + 0.14 * i), s.h * (0.15 + 0.06 * (i % 2)), 1.0 + 0.2 * (i % 2));
      Hedge(s, cursed ? Hex(0x1E2A22) : Hex(0x22382E), s.floorY() - s.h * 0.2);
      // A castle on the hill.
      cairo_rectangle(s.cr, s.w * 0.08, s.h * 0.3, s.w * 0.12, s.h * 0.24);
      Fill(s.cr, Hex(0x141420));
      for (int i = 0; i < 3; ++i) {
        // The three spires are 0.04 wide each and stand side by side, so together they exactly
        // span the castle's 0.12.
        cairo_move_to(s.cr, s.w * (0.08 + 0.04 * i), s.h * 0.3);
        cairo_line_to(s.cr, s.w * (0.1 + 0.04 * i), s.h * 0.22);
        cairo_line_to(s.cr, s.w * (0.12 + 0.04 * i), s.h * 0.3);
        Fill(s.cr, Hex(0x141420));
      }
      Floor(s, cursed ? Hex(0x2A2A30) : Hex(0x2E4A3A), cursed ? Hex(0x18181E) : Hex(0x1E3228));
    };
  };
  m["set_night"] = night(false);
  m["set_night_cursed"] = night(true);
  m["set_dragon"] = [](const Scene& s) {
    Gradient(s.cr, 0, 0, s.w, s.floorY(), Hex(0x5A3A2A), Hex(0x8A4A2A));
    // The cave mouth, stalactites and the hoard.
    for (double x = 0; x < s.w; x += s.w / 9) {
      cairo_move_to(s.cr, x, 0);
      // The remainder of x makes the tips hang unevenly by up to 37 pixels without a random
      // generator. At a width of 768 the first adds 0 and the second about 11.
      cairo_line_to(s.cr, x + s.w / 18, s.h * 0.14 + std::fmod(x, 37.0));
      cairo_line_to(s.cr, x + s.w / 9, 0);
      Ink(s.cr, Hex(0x3E2A20), 2);
    }
    Ellipse(s.cr, s.w * 0.5, s.floorY(), s.w * 0.44, s.h * 0.5);
    Fill(s.cr, Hex(0xC2622A), 0.25);
    Floor(s, Hex(0x6A4A30), Hex(0x4A3220));
    Gold(s, s.w * 0.8, s.w * 0.3);
  };
  return m;
}

// Builds the table on the first call and returns the same map from then on. That makes it valid to
// compare an iterator from one call with the end() of another, as the lookups below do.
const std::map<std::string, SceneFn>& SceneTable() {
  static const std::map<std::string, SceneFn> table = Scenes();
  return table;
}

}  // namespace

void CellSize(const std::string& layout, int* width, int* height) {
  // Frame cells in pixels at 768 a scene unit: three frames side by side, or two rows of three.
  if (layout == "wide3") *width = 768, *height = 600;
  else if (layout == "wide6") *width = 614, *height = 476;
  else if (layout == "ipad3") *width = 645, *height = 538;
  else *width = 522, *height = 430;
}

// Paints one scene with its top left corner at the context's origin; a caller that wants it
// elsewhere translates first. A name that is not in the table raises no error here and leaves just
// the paper texture.
void DrawScene(cairo_t* cr, const std::string& base, double w, double h, int phase) {
  const auto it = SceneTable().find(base);
  // The save and restore pair keeps the clip, and any source or line settings a scene leaves
  // behind, from reaching the caller's later drawing.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  Scene s{cr, w, h, phase};
  if (it != SceneTable().end()) it->second(s);
  Paper(s);
  cairo_restore(cr);
}

// Turns a request into a one-frame still at phase 0. On an unknown background it writes to
// problem, which must not be null, and returns an empty Drawing; on success problem is left
// untouched.
Drawing DrawBackground(const PictureRequest& r, std::string* problem) {
  // The id is expected to be the scene's name, one separating character and the pose, which here
  // names the layout: set_garden_wide3 with the pose wide3 gives 16 - 5 - 1 = 10 characters,
  // set_garden.
  std::string base = r.id.substr(0, r.id.size() - r.pose.size() - 1);
  if (SceneTable().find(base) == SceneTable().end()) {
    *problem = "no scene for the background " + base;
    return {};
  }
  int w = 0, h = 0;
  CellSize(r.pose, &w, &h);
  Drawing d;
  d.emplace_back(w, h, w / 2.0, h / 2.0);
  DrawScene(d.back().cr(), base, w, h, 0);
  return d;
}

}  // namespace qh::art
