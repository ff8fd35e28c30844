// The pictures of the level page's lessons: the hand that points at a free slot, the small
// drawings beside the hints (a character or a scene carried into a picture, the mouse's right
// button) and the arrow that sends a player who finished the first page on to the bookmark.
#include <cmath>

#include "tools/art/art.h"

namespace qh::art {

namespace {

const Rgb kSkin = Hex(0xFBE1C6);
const Rgb kSleeve = Hex(0x4F74A8);
const Rgb kCuff = Hex(0xFFFBF1);
const Rgb kRed = Hex(0xC8503A);
const Rgb kGoldArrow = Hex(0xF2B84B);

// A hand pointing down along +y with the fingertip at (0, tip): the sleeve at the origin, the
// fist below it, one finger out.
void PointingHand(cairo_t* cr, double tip) {
  RoundRect(cr, -30, -34, 60, 42, 10);
  InkGradient(cr, Lighter(kSleeve, 0.2), kSleeve, -34, 8, 3);
  // The lace of the cuff.
  cairo_move_to(cr, -36, 4);
  for (int k = 0; k < 6; ++k) {
    const double x = -36 + k * 12;
    cairo_curve_to(cr, x + 1, 18, x + 11, 18, x + 12, 4);
  }
  cairo_close_path(cr);
  Ink(cr, kCuff, 2.5);
  // The fist, the curled fingers' creases and the thumb over them.
  SmoothClosed(cr, {{-32, 16}, {32, 16}, {42, 48}, {34, 84}, {12, 98}, {-18, 96}, {-40, 76}, {-42, 40}});
  InkGradient(cr, Lighter(kSkin, 0.3), kSkin, 16, 98, 3);
  for (int k = 0; k < 3; ++k) {
    const double y = 38 + k * 18;
    cairo_move_to(cr, 40, y);
    cairo_curve_to(cr, 30, y + 4, 22, y + 6, 14, y + 3);
    Stroke(cr, kInk, 2);
  }
  SmoothClosed(cr, {{-42, 32}, {-20, 26}, {-10, 54}, {-22, 78}, {-40, 64}});
  Ink(cr, Lighter(kSkin, 0.15), 2.5);
  // The finger, and its nail.
  RoundRect(cr, -12, 84, 24, tip - 84, 12);
  InkGradient(cr, Lighter(kSkin, 0.2), kSkin, 84, tip, 3);
  RoundRect(cr, -7, tip - 22, 14, 15, 6);
  Ink(cr, Hex(0xF7C9C0), 1.5);
}

// A toolbox card with either a small figure or a small scene on it.
void Card(cairo_t* cr, double x, double y, bool scene) {
  RoundRect(cr, x - 30, y - 38, 60, 76, 10);
  InkGradient(cr, Hex(0xFFFDF6), Hex(0xEFE3C6), y - 38, y + 38, 2.5);
  if (scene) {  // an arch with a red carpet
    cairo_move_to(cr, x - 18, y + 24);
    cairo_line_to(cr, x - 18, y - 6);
    cairo_arc(cr, x, y - 6, 18, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + 18, y + 24);
    Stroke(cr, kInk, 2.5);
    cairo_move_to(cr, x - 8, y + 24);
    cairo_line_to(cr, x - 3, y + 2);
    cairo_line_to(cr, x + 3, y + 2);
    cairo_line_to(cr, x + 8, y + 24);
    cairo_close_path(cr);
    Ink(cr, kRed, 1.5);
  } else {  // head and shoulders
    Ellipse(cr, x, y - 12, 11, 12);
    Ink(cr, kSkin, 2.5);
    cairo_move_to(cr, x - 20, y + 28);
    cairo_curve_to(cr, x - 18, y + 4, x + 18, y + 4, x + 20, y + 28);
    cairo_close_path(cr);
    Ink(cr, kSleeve, 2.5);
  }
}

// A dashed curve from (x0, y0) to (x1, y1) bending up, with its head at the end.
void DashedArrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const double dash[] = {9, 7};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0, y1 - 10, (x0 + x1) / 2, y1 - 30, x1, y1);
  Stroke(cr, kInk, 3.5);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_move_to(cr, x1 - 16, y1 - 10);
  cairo_line_to(cr, x1 + 3, y1 + 1);
  cairo_line_to(cr, x1 - 12, y1 + 15);
  Stroke(cr, kInk, 3.5);
}

// A card carried up into a picture: where the lesson says to put things.
Drawing CarryIntoFrame(bool scene) {
  Drawing d = Still(220, 180, 110, 90);
  cairo_t* cr = d.back().cr();
  // The picture it goes into, with a faint outline of what will be there.
  RoundRect(cr, 8, -82, 96, 72, 6);
  InkGradient(cr, Hex(0xF8F1E0), Hex(0xE6D8B8), -82, -10, 3);
  if (scene) {
    RoundRect(cr, 18, -72, 76, 52, 4);
    const double dash[] = {5, 5};
    cairo_set_dash(cr, dash, 2, 0);
    Stroke(cr, Hex(0x9C8A68), 2);
    cairo_set_dash(cr, nullptr, 0, 0);
  } else {
    Ellipse(cr, 56, -56, 9, 10);
    cairo_move_to(cr, 40, -18);
    cairo_curve_to(cr, 42, -38, 70, -38, 72, -18);
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    Stroke(cr, Hex(0x9C8A68), 2);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  Card(cr, -62, 40, scene);
  DashedArrow(cr, -50, -4, 2, -46);
  return d;
}

Drawing RightClickMouse() {
  Drawing d = Still(150, 190, 75, 100);
  cairo_t* cr = d.back().cr();
  // The cable, then the body and its two buttons, the right one lit.
  cairo_move_to(cr, 0, -58);
  cairo_curve_to(cr, 0, -80, 30, -78, 24, -96);
  Stroke(cr, kInk, 3);
  SmoothClosed(cr, {{-40, -30}, {0, -60}, {40, -30}, {44, 30}, {0, 72}, {-44, 30}});
  InkGradient(cr, Hex(0xFFFCF4), Hex(0xE4D6B8), -60, 72, 3);
  cairo_move_to(cr, 3, -58);
  cairo_curve_to(cr, 24, -56, 40, -44, 42, -12);
  cairo_line_to(cr, 3, -12);
  cairo_close_path(cr);
  Ink(cr, kRed, 2.5);
  cairo_move_to(cr, -42, -12);
  cairo_line_to(cr, 42, -12);
  cairo_move_to(cr, 0, -60);
  cairo_line_to(cr, 0, -12);
  Stroke(cr, kInk, 2.5);
  // The click: three strokes off the lit button.
  for (int k = 0; k < 3; ++k) {
    const double a = -0.9 + k * 0.45;
    cairo_move_to(cr, 40 + 16 * std::cos(a), -44 + 16 * std::sin(a));
    cairo_line_to(cr, 40 + 30 * std::cos(a), -44 + 30 * std::sin(a));
    Stroke(cr, kInk, 3);
  }
  return d;
}

// A fat golden arrow curling down to its tip at the pivot.
Drawing ArrowDown() {
  Drawing d = Still(200, 230, 70, 222);
  cairo_t* cr = d.back().cr();
  cairo_move_to(cr, 110, -200);
  cairo_curve_to(cr, 40, -190, 0, -140, 6, -70);
  cairo_line_to(cr, -24, -72);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, 40, -66);
  cairo_line_to(cr, 30, -67);
  cairo_curve_to(cr, 28, -130, 60, -160, 116, -170);
  cairo_close_path(cr);
  InkGradient(cr, Lighter(kGoldArrow, 0.35), kGoldArrow, -200, 0, 3.5);
  cairo_move_to(cr, 100, -188);
  cairo_curve_to(cr, 52, -176, 24, -140, 20, -90);
  Stroke(cr, Hex(0xFFF3C8), 3, 0.8);
  return d;
}

Drawing PointingHandFrames() {
  // The fingertip ends above the slot the hint stands beside (the hint is put 0.084 right of and
  // 0.3335 above the slot's marker, 768 pixels a unit): 64 px left and 160 px below the pivot.
  constexpr double kTipX = -64, kTipY = 160;
  const double length = std::hypot(kTipX, kTipY);
  const double angle = std::atan2(-kTipX, kTipY);
  Drawing d;
  for (int i = 0; i < 4; ++i) {
    d.emplace_back(160, 240, 92, 60);
    Picture& p = d.back();
    p.OriginAtPivot();
    cairo_t* cr = p.cr();
    const double tap = 10 * (1 - std::cos(i * M_PI / 2)) / 2;  // 0, 5, 10, 5: taps towards the slot
    cairo_save(cr);
    cairo_rotate(cr, angle);
    cairo_translate(cr, 0, tap - 10);
    PointingHand(cr, length);
    cairo_restore(cr);
  }
  return d;
}

}  // namespace

Drawing DrawTutorialPicture(const std::string& id, std::string* problem) {
  if (id == "tutorial_hand_pointing") return PointingHandFrames();
  if (id == "tutorial_drag_character") return CarryIntoFrame(false);
  if (id == "tutorial_drag_setting") return CarryIntoFrame(true);
  if (id == "tutorial_right_click") return RightClickMouse();
  if (id == "tutorial_arrow_down") return ArrowDown();
  if (problem) *problem = "no drawing for the lesson picture " + id;
  return {};
}

}  // namespace qh::art
