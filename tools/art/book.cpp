// The book's own pictures, around the stories rather than in them: the table it lies on, its
// boards (the front one with its title, one per language), the endpapers and the paper, the
// chapter vignettes of the contents pages, the title bands, check marks and jester boxes, the
// page arrows, the outro's illustration with its crown, the jester and his box, the parade of
// the ending page with its door and sign.
//
// The cover's title is the one text drawn into a picture: a book's title is lettering, not a
// label, and it must be the same letters the pages print, so it is set in the game's own font.
#include <cmath>
#include <map>

#include "tools/art/art.h"
#include "tools/art/figures.h"
#include "util/enum.h"

namespace qh::art {

void DrawScene(cairo_t* cr, const std::string& base, double w, double h, int phase);  // settings.cpp

namespace {

const Rgb kGilt = Hex(0xE2B654);
const Rgb kGiltDark = Hex(0x9C7424);
const Rgb kLeather = Hex(0x6B2A1E);
const Rgb kRedInk = Hex(0xB0322A);
const Rgb kJesterPurple = Hex(0x8E3FB0);
const Rgb kJesterGreen = Hex(0x3FA06A);

// Fibres and specks of laid paper over what is drawn, so no surface is flat.
void Grain(cairo_t* cr, double w, double h, std::uint32_t seed, int count, double alpha) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, w), y = rng.Range(0, h), a = rng.Range(0, M_PI), len = rng.Range(4, 16);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len);
    Stroke(cr, Hex(0x6B5236), 1, alpha);
  }
}

// A soft radial wash from the middle (light) to the edges.
void Wash(cairo_t* cr, double w, double h, Rgb inner, Rgb outer) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.15, w / 2, h / 2, std::max(w, h) * 0.75);
  cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
  cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A figure of the cast standing with its feet at (x, y), `scale` of its own picture size.
void PaintFigure(cairo_t* cr, story::ActorId who, const std::string& poseWord, double x, double y, double scale,
                 bool mirrored = false) {
  Pose pose;
  if (!PoseOf(poseWord, pose)) PoseOf("idle", pose);
  const Drawing frames = FigureAnimation(LookOf(who), pose, false);
  if (frames.empty()) return;
  const Picture& p = frames.back();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, mirrored ? -scale : scale, scale);
  cairo_set_source_surface(cr, p.surface(), -p.pivotX(), -p.pivotY());
  cairo_paint(cr);
  cairo_restore(cr);
}

// The arch every vignette is painted in: a rounded top, ink outline, a gilt rule inside.
void ArchPath(cairo_t* cr, double x, double y, double w, double h) {
  const double r = w / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 2 * M_PI);
  cairo_line_to(cr, x + w, y + h);
  cairo_close_path(cr);
}

// A leafy flourish along the bottom of a vignette, curling out to both sides.
void Flourish(cairo_t* cr, double cx, double y, double span, Rgb colour) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx, y);
    cairo_curve_to(cr, cx + side * span * 0.3, y + span * 0.12, cx + side * span * 0.6, y - span * 0.1,
                   cx + side * span * 0.9, y + span * 0.02);
    Stroke(cr, colour, 4);
    for (int k = 1; k <= 3; ++k) {
      const double lx = cx + side * span * 0.25 * k, ly = y + (k == 2 ? -span * 0.02 : span * 0.05);
      cairo_save(cr);
      cairo_translate(cr, lx, ly);
      cairo_rotate(cr, side * (0.6 + 0.2 * k));
      Ellipse(cr, 0, -12, 6, 13);
      Ink(cr, Lighter(colour, 0.3), 2);
      cairo_restore(cr);
    }
  }
  Ellipse(cr, cx, y, 8, 8);
  Ink(cr, kRedInk, 2.5);
}

// ---- The contents pages ---------------------------------------------------------------------------

// What each chapter's vignette shows: the setting behind, the figures of its stories in front.
struct Vignette {
  const char* scene;
  struct Figure {
    story::ActorId who;
    const char* pose;
    double x;  // 0..1 across the arch
    bool mirrored;
  };
  std::vector<Figure> figures;
  const char* keepsake;  // a prop standing in the middle, or null
  double figureScale = 0.95;
};

const std::map<std::string, Vignette>& Vignettes() {
  using story::ActorId;
  static const std::map<std::string, Vignette> table = {
      // Love and loss: the lovers in the garden, a grave under the far tree.
      {"illustration_map",
       {"set_garden", {{ActorId::Romeo, "love", 0.36, false}, {ActorId::Juliet, "love", 0.64, true}}, nullptr}},
      // Gothic tragedies: the baron's household at night, the bottle on the floor.
      {"illustration_arrive",
       {"set_night", {{ActorId::Edgar, "suspicious", 0.3, false}, {ActorId::Eleonora, "sad", 0.55, true},
                      {ActorId::Tim, "envy", 0.78, true}},
        nullptr}},
      // Monsters: the count and the hunter facing each other in the crypt.
      // The frontispiece: some of the book's cast at the castle, come to meet the reader.
      {"illustration_title",
       {"set_castle",
        {{ActorId::King, "laugh", 0.2, false}, {ActorId::Juliet, "love", 0.4, false}, {ActorId::Romeo, "love", 0.6, true},
         {ActorId::Dracula, "idle_vampire", 0.8, true}},
        nullptr, 0.72}},
      {"illustration_stairs",
       {"set_crypt", {{ActorId::Dracula, "idle_vampire", 0.34, false}, {ActorId::VanHelsing, "defiant", 0.68, true}},
        nullptr}},
  };
  return table;
}

Drawing ChapterVignette(const Vignette& v) {
  constexpr int w = 680, h = 820;
  Drawing d = Still(w, h, w / 2.0, h / 2.0);
  cairo_t* cr = d.back().cr();
  cairo_translate(cr, -w / 2.0, -h / 2.0);
  const double ax = 60, ay = 40, aw = w - 120, ah = h - 150;
  // The scene, clipped to the arch.
  cairo_save(cr);
  ArchPath(cr, ax, ay, aw, ah);
  cairo_clip(cr);
  cairo_save(cr);
  cairo_translate(cr, ax - aw * 0.35, ay);
  DrawScene(cr, v.scene, aw * 1.7, ah, 0);
  cairo_restore(cr);
  if (v.keepsake) {
    cairo_save(cr);
    cairo_translate(cr, ax + aw * 0.5, ay + ah - 36);
    DrawPropInto(cr, v.keepsake, 0, 1);
    cairo_restore(cr);
  }
  for (const Vignette::Figure& f : v.figures) {
    GroundShadow(cr, ax + aw * f.x, ay + ah - 40, 60, 12, 0.3);
    PaintFigure(cr, f.who, f.pose, ax + aw * f.x, ay + ah - 38, v.figureScale, f.mirrored);
  }
  // Worn at the edge like an old print.
  cairo_pattern_t* edge =
      cairo_pattern_create_radial(ax + aw / 2, ay + ah * 0.55, aw * 0.3, ax + aw / 2, ay + ah * 0.55, aw * 0.85);
  cairo_pattern_add_color_stop_rgba(edge, 0, 0.96, 0.92, 0.82, 0);
  cairo_pattern_add_color_stop_rgba(edge, 1, 0.55, 0.42, 0.28, 0.55);
  cairo_set_source(cr, edge);
  cairo_paint(cr);
  cairo_pattern_destroy(edge);
  Grain(cr, w, h, HashOf(v.scene), 700, 0.08);
  cairo_restore(cr);
  ArchPath(cr, ax, ay, aw, ah);
  Stroke(cr, kInk, 7);
  ArchPath(cr, ax + 14, ay + 14, aw - 28, ah - 28);
  Stroke(cr, kGiltDark, 2.5, 0.8);
  Flourish(cr, w / 2.0, ay + ah + 40, 250, Hex(0x7A5A32));
  return d;
}

// The box a check mark is written in, and the tick itself, drawn over it. `t` 0..1 draws the
// tick's stroke that far.
void Tick(cairo_t* cr, double t) {
  const double ax = -20, ay = 2, bx = -6, by = 20, cx = 30, cy = -28;
  const double first = std::min(1.0, t * 2.5), second = std::clamp((t - 0.4) / 0.6, 0.0, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, ax + (bx - ax) * first, ay + (by - ay) * first);
  if (second > 0) cairo_line_to(cr, bx + (cx - bx) * second, by + (cy - by) * second);
  Stroke(cr, kInk, 12);
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, ax + (bx - ax) * first, ay + (by - ay) * first);
  if (second > 0) cairo_line_to(cr, bx + (cx - bx) * second, by + (cy - by) * second);
  Stroke(cr, kRedInk, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Box(cairo_t* cr, double s) {
  // A box drawn by hand: the corners overshoot a little.
  cairo_move_to(cr, -s - 2, -s);
  cairo_line_to(cr, s + 1, -s - 1);
  cairo_move_to(cr, s, -s - 2);
  cairo_line_to(cr, s + 1, s + 1);
  cairo_move_to(cr, s + 2, s);
  cairo_line_to(cr, -s - 1, s + 1);
  cairo_move_to(cr, -s, s + 2);
  cairo_line_to(cr, -s + 1, -s - 1);
  Stroke(cr, kInk, 3.5);
}

void JesterHead(cairo_t* cr, double s, bool outline, double alpha = 1) {
  // The fool's cap with its two bells, over a grinning face.
  if (!outline) {
    Ellipse(cr, 0, s * 0.35, s * 0.42, s * 0.4);
    InkRadial(cr, Hex(0xFBE0C4), Hex(0xE9B994), -s * 0.1, s * 0.2, s * 0.5, s * 0.06);
    cairo_arc(cr, 0, s * 0.42, s * 0.2, 0.2, M_PI - 0.2);
    Stroke(cr, kInk, s * 0.05);
    for (double ex : {-0.15, 0.15}) {
      Ellipse(cr, ex * s, s * 0.28, s * 0.04, s * 0.05);
      Fill(cr, kInk);
    }
  }
  for (int side = 0; side < 2; ++side) {
    const double dir = side ? 1 : -1;
    cairo_move_to(cr, -dir * s * 0.05, s * 0.05);
    cairo_curve_to(cr, dir * s * 0.2, -s * 0.5, dir * s * 0.7, -s * 0.75, dir * s * 0.95, -s * 0.3);
    cairo_curve_to(cr, dir * s * 0.65, -s * 0.35, dir * s * 0.5, -s * 0.05, dir * s * 0.45, s * 0.12);
    cairo_close_path(cr);
    if (outline) {
      const double dash[] = {s * 0.12, s * 0.08};
      cairo_set_dash(cr, dash, 2, 0);
      Stroke(cr, kInk, s * 0.05, alpha);
      cairo_set_dash(cr, nullptr, 0, 0);
    } else {
      InkGradient(cr, Lighter(side ? kJesterPurple : kJesterGreen, 0.3), side ? kJesterPurple : kJesterGreen, -s * 0.7,
                  s * 0.1, s * 0.05);
    }
    Ellipse(cr, dir * s * 0.95, -s * 0.3, s * 0.12, s * 0.12);
    if (outline)
      Stroke(cr, kInk, s * 0.04, alpha);
    else
      InkRadial(cr, Hex(0xFFF1A8), kGilt, dir * s * 0.92, -s * 0.34, s * 0.14, s * 0.04);
  }
  RoundRect(cr, -s * 0.5, s * 0.02, s * 1.0, s * 0.18, s * 0.08);
  if (outline)
    Stroke(cr, kInk, s * 0.04, alpha);
  else
    Ink(cr, kGilt, s * 0.04);
}

Drawing IndexMark(const std::string& id) {
  auto mark = [](int frames) {
    Drawing d;
    for (int i = 0; i < frames; ++i) {
      d.emplace_back(80, 80, 40, 40);
      d.back().OriginAtPivot();
    }
    return d;
  };
  if (id == "index_checkbox_empty") {
    Drawing d = mark(1);
    Box(d.back().cr(), 22);
    return d;
  }
  if (id == "index_checkbox_full" || id == "index_checkbox_fill") {
    const int n = id == "index_checkbox_full" ? 1 : 8;
    Drawing d = mark(n);
    for (int i = 0; i < n; ++i) Tick(d[static_cast<std::size_t>(i)].cr(), n == 1 ? 1.0 : (i + 1) / static_cast<double>(n));
    return d;
  }
  if (id == "index_jester_empty" || id == "index_jester_vibrating") {
    const int n = id == "index_jester_empty" ? 1 : 6;
    Drawing d = mark(n);
    for (int i = 0; i < n; ++i) {
      cairo_t* cr = d[static_cast<std::size_t>(i)].cr();
      // Trembling to be noticed: the box turns a little to each side in turn.
      cairo_rotate(cr, n == 1 ? 0 : 0.12 * std::sin(i * M_PI / 1.5));
      Box(cr, 22);
      cairo_save(cr);
      cairo_translate(cr, 0, 4);
      JesterHead(cr, 22, true, 0.6);
      cairo_restore(cr);
    }
    return d;
  }
  // The jester's cap in colour, growing out of the box.
  const int n = id == "index_jester_full" ? 1 : 8;
  Drawing d = mark(n);
  for (int i = 0; i < n; ++i) {
    cairo_t* cr = d[static_cast<std::size_t>(i)].cr();
    const double t = n == 1 ? 1.0 : (i + 1) / static_cast<double>(n);
    const double grow = t < 0.8 ? t / 0.8 * 1.15 : 1.15 - (t - 0.8) / 0.2 * 0.15;
    cairo_translate(cr, 0, 2);
    cairo_scale(cr, grow, grow);
    JesterHead(cr, 34, false);
  }
  return d;
}

Drawing Ornament(bool left) {
  Drawing d = Still(120, 48, 60, 24);
  cairo_t* cr = d.back().cr();
  if (left) cairo_scale(cr, -1, 1);
  // A curl of ink ending in a leaf, pointing away from the header.
  cairo_move_to(cr, -50, 0);
  cairo_curve_to(cr, -20, -18, 10, 14, 40, 0);
  Stroke(cr, Hex(0x7A5A32), 3.5);
  cairo_arc(cr, -44, -6, 8, 0.5, M_PI * 1.8);
  Stroke(cr, Hex(0x7A5A32), 3);
  cairo_save(cr);
  cairo_translate(cr, 44, -2);
  cairo_rotate(cr, -0.4);
  Ellipse(cr, 0, 0, 12, 5);
  Ink(cr, Hex(0xB8893A), 2);
  cairo_restore(cr);
  Ellipse(cr, 0, 0, 4, 4);
  Fill(cr, kRedInk);
  return d;
}

// A band of wash behind a level's title, its ends frayed as a brush leaves them.
Drawing TitleBand() {
  constexpr int w = 960, h = 96;
  Drawing d = Still(w, h, 0, h / 2.0);
  cairo_t* cr = d.back().cr();
  cairo_translate(cr, 0, -h / 2.0);
  Rng rng(11);
  for (int stroke = 0; stroke < 5; ++stroke) {
    const double y = 30 + stroke * 9 + rng.Range(-2, 2);
    cairo_move_to(cr, rng.Range(0, 30), y);
    cairo_curve_to(cr, w * 0.3, y + rng.Range(-5, 5), w * 0.7, y + rng.Range(-5, 5), w - rng.Range(0, 40), y);
    Stroke(cr, Hex(0xE9D6A8), 12, 0.45);
  }
  return d;
}

// ---- Arrows, the outro and the ending ---------------------------------------------------------

// A page arrow: a hand pointing the way, in a gilt medallion; faded when it leads nowhere.
Drawing PageArrow(bool left, bool on) {
  Drawing d = Still(210, 170, 105, 85);
  cairo_t* cr = d.back().cr();
  cairo_scale(cr, left ? -1.4 : 1.4, 1.4);
  const double a = on ? 1 : 0.35;
  cairo_push_group(cr);
  Ellipse(cr, 0, 0, 52, 44);
  if (on)
    InkRadial(cr, Hex(0xFFF3CF), Hex(0xE7C77A), -14, -14, 60, 3.5);
  else
    Ink(cr, Hex(0xEDE4CF), 3);
  // The arrow: a feathered shaft with a broad head.
  cairo_move_to(cr, -34, -7);
  cairo_line_to(cr, 8, -7);
  cairo_line_to(cr, 8, -22);
  cairo_line_to(cr, 38, 0);
  cairo_line_to(cr, 8, 22);
  cairo_line_to(cr, 8, 7);
  cairo_line_to(cr, -34, 7);
  cairo_close_path(cr);
  Ink(cr, on ? kRedInk : Hex(0xA99C86), 3);
  for (double fx : {-34.0, -24.0}) {
    cairo_move_to(cr, fx, -7);
    cairo_line_to(cr, fx - 8, -16);
    cairo_move_to(cr, fx, 7);
    cairo_line_to(cr, fx - 8, 16);
    Stroke(cr, kInk, 3);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, a);
  return d;
}

// The outro's left page: the empty throne, where the page sets the crown the jester is laid on.
Drawing OutroIllustration() {
  Vignette v{"set_throne", {}, "throne"};
  Drawing d = ChapterVignette(v);
  return d;
}

Drawing OutroCrown() {
  Drawing d = Still(300, 220, 150, 110);
  cairo_t* cr = d.back().cr();
  // A cushion with tassels under a crown.
  RoundRect(cr, -120, 30, 240, 60, 28);
  InkGradient(cr, Hex(0xC4394A), Hex(0x7E1C2A), 30, 90, 4);
  for (double x : {-118.0, 118.0}) {
    cairo_move_to(cr, x, 40);
    cairo_line_to(cr, x + (x < 0 ? -14 : 14), 80);
    Stroke(cr, kGilt, 5);
  }
  cairo_move_to(cr, -80, 40);
  cairo_line_to(cr, -92, -40);
  cairo_line_to(cr, -45, 0);
  cairo_line_to(cr, 0, -70);
  cairo_line_to(cr, 45, 0);
  cairo_line_to(cr, 92, -40);
  cairo_line_to(cr, 80, 40);
  cairo_close_path(cr);
  InkGradient(cr, Hex(0xFFE38A), Hex(0xC99A2E), -70, 40, 4);
  for (double x : {-45.0, 0.0, 45.0}) {
    Ellipse(cr, x, 20, 9, 9);
    InkRadial(cr, Hex(0xFF9A9A), Hex(0xB01C2C), x - 3, 17, 10, 2);
  }
  for (double x : {-92.0, 0.0, 92.0}) {
    Ellipse(cr, x, x == 0 ? -74 : -44, 8, 8);
    Ink(cr, Hex(0xFFF1C0), 2.5);
  }
  return d;
}

Drawing OutroJester() {
  Drawing d = Still(220, 220, 110, 120);
  JesterHead(d.back().cr(), 90, false);
  return d;
}

Drawing OutroJesterBox() {
  Drawing d = Still(300, 260, 150, 140);
  cairo_t* cr = d.back().cr();
  // An open wooden casket, its lid thrown back.
  cairo_move_to(cr, -110, -30);
  cairo_line_to(cr, -90, -110);
  cairo_line_to(cr, 90, -110);
  cairo_line_to(cr, 110, -30);
  cairo_close_path(cr);
  InkGradient(cr, Hex(0x9A6238), Hex(0x6E4020), -110, -30, 4);
  RoundRect(cr, -120, -30, 240, 130, 10);
  InkGradient(cr, Hex(0xB07444), Hex(0x7A4A26), -30, 100, 4);
  RoundRect(cr, -100, -20, 200, 24, 6);
  Fill(cr, Hex(0x3A2414), 0.8);
  for (double x : {-95.0, 95.0}) {
    cairo_rectangle(cr, x - 8, -28, 16, 126);
    Ink(cr, kGilt, 2.5);
  }
  Ellipse(cr, 0, 40, 14, 16);
  Ink(cr, kGilt, 3);
  return d;
}

Drawing OutroArrow() {
  Drawing d = Still(200, 120, 100, 60);
  cairo_t* cr = d.back().cr();
  // A looping stroke of red ink towards the box.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, -85, -20);
  cairo_curve_to(cr, -40, -60, -10, 30, 30, 5);
  cairo_line_to(cr, 62, -4);
  Stroke(cr, kInk, 11);
  cairo_move_to(cr, -85, -20);
  cairo_curve_to(cr, -40, -60, -10, 30, 30, 5);
  cairo_line_to(cr, 62, -4);
  Stroke(cr, kRedInk, 6);
  cairo_move_to(cr, 80, -8);
  cairo_line_to(cr, 48, -30);
  cairo_line_to(cr, 56, 16);
  cairo_close_path(cr);
  Ink(cr, kRedInk, 3);
  return d;
}

Drawing EndingDoor() {
  Drawing d = Still(360, 560, 180, 540);
  cairo_t* cr = d.back().cr();
  // The way out of the book: an arched door in a stone wall, left ajar on warm light.
  ArchPath(cr, -170, -530, 340, 520);
  InkGradient(cr, Hex(0xA8A090), Hex(0x7E766A), -530, -10, 4);
  ArchPath(cr, -130, -480, 260, 470);
  InkGradient(cr, Hex(0xFFE9A8), Hex(0xF2B65A), -480, -10, 3);
  cairo_save(cr);
  ArchPath(cr, -130, -480, 260, 470);
  cairo_clip(cr);
  cairo_move_to(cr, -130, -480);
  cairo_line_to(cr, 60, -440);
  cairo_line_to(cr, 60, -10);
  cairo_line_to(cr, -130, -10);
  cairo_close_path(cr);
  InkGradient(cr, Hex(0x8A5630), Hex(0x5E3418), -480, -10, 4);
  for (double x : {-85.0, -35.0, 15.0}) {
    cairo_move_to(cr, x, -450);
    cairo_line_to(cr, x, -10);
    Stroke(cr, Hex(0x3E2410), 2.5);
  }
  for (double y : {-380.0, -120.0}) {
    cairo_rectangle(cr, -130, y, 190, 16);
    Ink(cr, Hex(0x4A4440), 2);
  }
  Ellipse(cr, 40, -240, 10, 10);
  Ink(cr, kGilt, 2.5);
  cairo_restore(cr);
  cairo_rectangle(cr, -180, -12, 360, 12);
  Ink(cr, Hex(0x8E867A), 3);
  return d;
}

Drawing WishlistSign() {
  Drawing d = Still(420, 200, 210, 20);
  cairo_t* cr = d.back().cr();
  // A board on two cords, waiting for its words.
  for (double x : {-150.0, 150.0}) {
    cairo_move_to(cr, x * 0.4, -10);
    cairo_line_to(cr, x, 60);
    Stroke(cr, Hex(0x6E5236), 4);
  }
  Ellipse(cr, 0, -10, 9, 9);
  Ink(cr, kGilt, 2.5);
  RoundRect(cr, -200, 50, 400, 120, 22);
  InkGradient(cr, Hex(0xD9A566), Hex(0xA66E38), 50, 170, 4);
  RoundRect(cr, -186, 62, 372, 96, 16);
  Stroke(cr, Hex(0xF4D9A0), 2.5, 0.8);
  Rng rng(9);
  for (int i = 0; i < 14; ++i) {
    const double y = rng.Range(70, 150);
    cairo_move_to(cr, rng.Range(-180, -20), y);
    cairo_line_to(cr, rng.Range(20, 180), y + rng.Range(-3, 3));
    Stroke(cr, Hex(0x7A4A22), 1.2, 0.35);
  }
  return d;
}

// ---- The book itself ------------------------------------------------------------------------

void CoverFrame(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.45, h * 0.4, 40, w / 2, h / 2, h * 0.8);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.22, 0.15);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.1, 0.07);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Leather: a mottle of darker and lighter pores.
  Rng rng(21);
  for (int i = 0; i < 1400; ++i) {
    Ellipse(cr, rng.Range(0, w), rng.Range(0, h), rng.Range(1, 3), rng.Range(1, 3));
    Fill(cr, rng.Next() < 0.5 ? Hex(0x2A0E08) : Hex(0xA4563E), 0.18);
  }
  RoundRect(cr, 22, 22, w - 44, h - 44, 10);
  Stroke(cr, kGilt, 6);
  RoundRect(cr, 38, 38, w - 76, h - 76, 8);
  Stroke(cr, kGiltDark, 2);
  for (double cx : {38.0, w - 38.0})
    for (double cy : {38.0, h - 38.0}) {
      Star(cr, cx, cy, 18, 7, 4);
      Ink(cr, kGilt, 2);
    }
}

// Lettering in the game's own font, gilt with an inked edge, centred on (cx, y).
void Lettering(cairo_t* cr, const std::string& text, double cx, double y, double size) {
  cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, y);
  cairo_text_path(cr, text.c_str());
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_translate(cr, 2, 3);
  Fill(cr, Hex(0x1A0805), 0.6);
  cairo_translate(cr, -2, -3);
  cairo_append_path(cr, path);
  InkGradient(cr, Hex(0xFFEBA6), kGiltDark, y - size, y, std::max(1.5, size / 28));
  cairo_path_destroy(path);
}

Drawing FrontCover(const std::string& language) {
  constexpr int w = 512, h = 608;
  Drawing d = Still(w, h, 0, 0);
  cairo_t* cr = d.back().cr();
  CoverFrame(cr, w, h);
  // A quill over an open book, in gilt, under the title.
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, 380);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 0, 20);
    cairo_curve_to(cr, side * 40, 0, side * 80, 0, side * 110, 12);
    cairo_line_to(cr, side * 110, 52);
    cairo_curve_to(cr, side * 80, 40, side * 40, 40, 0, 60);
    cairo_close_path(cr);
    Ink(cr, Hex(0xF2D98A), 3);
  }
  cairo_move_to(cr, 30, 30);
  cairo_curve_to(cr, 40, -40, 90, -110, 140, -130);
  cairo_curve_to(cr, 110, -80, 80, -20, 30, 30);
  InkGradient(cr, Hex(0xFFF4CC), kGilt, -130, 30, 3);
  cairo_move_to(cr, 30, 30);
  cairo_line_to(cr, 120, -112);
  Stroke(cr, kGiltDark, 2);
  cairo_restore(cr);
  Lettering(cr, "Quillhaven", w / 2.0, 200, 64);
  Lettering(cr, language == "en" ? "A Book of Stories" : "故事之书", w / 2.0, 270, language == "en" ? 32 : 40);
  Flourish(cr, w / 2.0, 490, 160, kGilt);
  return d;
}

Drawing BackCover() {
  constexpr int w = 512, h = 608;
  Drawing d = Still(w, h, 0, 0);
  cairo_t* cr = d.back().cr();
  CoverFrame(cr, w, h);
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  Heart(cr, 0, 0, 50);
  Ink(cr, kGilt, 3);
  cairo_restore(cr);
  return d;
}

Drawing Endpaper() {
  // Marbled endpapers: swirls of ochre and wine inside the boards.
  constexpr int w = 512, h = 608;
  Drawing d = Still(w, h, 0, 0);
  cairo_t* cr = d.back().cr();
  cairo_rectangle(cr, 0, 0, w, h);
  Fill(cr, kLeather);
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  Fill(cr, Hex(0xC9A878));
  cairo_save(cr);
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  cairo_clip(cr);
  Rng rng(33);
  const Rgb inks[] = {Hex(0x8A3A2A), Hex(0x2F4A6A), Hex(0xE4C88E), Hex(0x6A5A2A)};
  for (int i = 0; i < 90; ++i) {
    const double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(14, 46);
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k < 7; ++k) {
      const double a = k * 2 * M_PI / 7;
      const double rr = r * rng.Range(0.7, 1.2);
      pts.push_back({x + std::cos(a) * rr * 1.6, y + std::sin(a) * rr});
    }
    SmoothClosed(cr, pts);
    Fill(cr, inks[i % 4], 0.35);
    SmoothClosed(cr, pts);
    Stroke(cr, Hex(0xF6EEDC), 1.5, 0.5);
  }
  cairo_restore(cr);
  return d;
}

Drawing Table() {
  // Oak boards, each with its own grain and a knot here and there.
  constexpr int w = 512, h = 512;
  Drawing d = Still(w, h, 0, 0);
  cairo_t* cr = d.back().cr();
  for (int i = 0; i < 8; ++i) {
    const double y0 = i * 64.0;
    Rng rng(static_cast<std::uint32_t>(40 + i));
    const double shade = 0.38 + 0.06 * rng.Next();
    cairo_rectangle(cr, 0, y0, w, 64);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + 64);
    cairo_pattern_add_color_stop_rgb(p, 0, shade * 1.1, shade * 0.7, shade * 0.42);
    cairo_pattern_add_color_stop_rgb(p, 1, shade * 0.9, shade * 0.56, shade * 0.33);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int k = 0; k < 9; ++k) {
      const double y = y0 + 5 + k * 6.5;
      cairo_move_to(cr, 0, y);
      for (int x = 0; x <= w; x += 32) cairo_line_to(cr, x, y + 1.8 * std::sin(x * 0.02 + k + i));
      Stroke(cr, {shade * 0.6, shade * 0.36, shade * 0.2}, 1, 0.5);
    }
    if (rng.Next() < 0.6) {
      const double kx = rng.Range(40, w - 40), ky = y0 + rng.Range(20, 44);
      Ellipse(cr, kx, ky, 10, 6);
      Ink(cr, {shade * 0.7, shade * 0.42, shade * 0.24}, 1.5);
    }
    cairo_move_to(cr, 0, y0 + 0.5);
    cairo_line_to(cr, w, y0 + 0.5);
    Stroke(cr, {0.16, 0.09, 0.05}, 2);
  }
  return d;
}

Drawing Paper(int w, int h, std::uint32_t seed, bool centred) {
  Drawing d = Still(w, h, centred ? w / 2.0 : 0, centred ? h / 2.0 : 0);
  cairo_t* cr = d.back().cr();
  if (centred) cairo_translate(cr, -w / 2.0, -h / 2.0);
  Wash(cr, w, h, Hex(0xF8F1DF), Hex(0xE8DCC0));
  Grain(cr, w, h, seed, w * h / 180, 0.09);
  return d;
}

}  // namespace

Drawing BookPicture(const std::string& id) {
  if (id == "table") return Table();
  if (id == "page_paper") return Paper(128, 128, 2, false);
  if (id == "book_cover_inside") return Endpaper();
  if (id == "book_cover_zh") return FrontCover("zh");
  if (id == "book_cover_en") return FrontCover("en");
  return BackCover();
}

Drawing DrawBookPagePicture(const PictureRequest& r, std::string* problem) {
  const std::string& id = r.id;
  if (const auto it = Vignettes().find(id); it != Vignettes().end()) return ChapterVignette(it->second);
  if (id.starts_with("index_checkbox_") || id.starts_with("index_jester_")) return IndexMark(id);
  if (id == "index_ornament_left" || id == "index_ornament_right") return Ornament(id.ends_with("left"));
  if (id == "index_title_panel") return TitleBand();
  if (id.starts_with("arrow_")) return PageArrow(id.find("left") != std::string::npos, id.ends_with("_on"));
  if (id == "outro_illustration") return OutroIllustration();
  if (id == "outro_crown") return OutroCrown();
  if (id == "outro_jester") return OutroJester();
  if (id == "outro_jester_box") return OutroJesterBox();
  if (id == "outro_arrow") return OutroArrow();
  if (id == "ending_door") return EndingDoor();
  if (id == "ending_wishlist_sign") return WishlistSign();
  if (id == "page_paper_spread") {
    Drawing d = Paper(1300, 768, 7, true);
    // The spine's fold down the middle, a little darker.
    cairo_t* cr = d.back().cr();  // its origin left at the top left corner by Paper
    cairo_rectangle(cr, 590, 0, 120, 768);
    cairo_pattern_t* p = cairo_pattern_create_linear(590, 0, 710, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.5, 0.4, 0.25, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.5, 0.4, 0.25, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.4, 0.25, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return d;
  }
  if (id.starts_with("parade_")) {
    const story::ActorId who = util::ParseEnum(id.substr(7), story::ActorId::None);
    if (who == story::ActorId::None) {
      *problem = "no character " + id.substr(7) + " to march in the parade";
      return {};
    }
    Drawing d = Still(kFigureWidth, kFigureHeight, kFigurePivotX, kFigurePivotY);
    cairo_t* cr = d.back().cr();
    GroundShadow(cr, 0, 0, 70, 12, 0.25);
    if (who == story::ActorId::Dragon) {
      // The dragon is no figure of the cast but a beast of its own picture.
      cairo_scale(cr, 0.6, 0.6);
      DrawPropInto(cr, "realdragon_idle", 0, 1);
      return d;
    }
    PaintFigure(cr, who, who == story::ActorId::Dracula ? "idle_vampire" : "laugh", 0, 0, 1.0);
    return d;
  }
  *problem = "no book picture " + id;
  return {};
}

bool IsBookPagePicture(const std::string& id) {
  static const char* const prefixes[] = {"illustration_", "index_", "arrow_", "outro_", "ending_", "parade_",
                                         "page_paper_spread"};
  for (const char* p : prefixes)
    if (id.starts_with(p)) return true;
  return false;
}

}  // namespace qh::art
