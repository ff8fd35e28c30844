// The props of the settings (bush, cage, grave, throne, mirror, poison shelf, chest, God, the
// tree, the guillotine, the dragon...), the corpse icons on graves and lies, and the paintings.
#include <cmath>
#include <functional>
#include <map>

#include "tools/art/art.h"
#include "tools/art/figures.h"

namespace qh::art {

using presentation::PictureKind;
using story::ActorId;

namespace {

// Angles that are easier to tune in degrees, the lever's swing and the goblet's tilt, are
// multiplied by this before they reach std::sin, std::cos or cairo_rotate, which take radians.
constexpr double kDeg = M_PI / 180.0;

// What a drawing function is handed for one frame. It owns nothing: cr and picture belong to the
// caller, so a context must not be kept after the draw call. The picture is there for drawings
// that leave a marker as well as ink.
struct PropContext {
  cairo_t* cr;
  Picture& picture;
  int phase;
  int frames;
  // Progress through the movement, counted so that the last frame reaches exactly 1: four frames
  // give 0.25, 0.5, 0.75 and 1. The start position itself is not shown. A still picture gets 1,
  // the finished state, and the test also keeps a frame count of zero out of the division.
  double t() const { return frames > 1 ? static_cast<double>(phase + 1) / frames : 1.0; }
};

using Draw = std::function<void(PropContext&)>;

// The recipe for one prop: the sheet to allocate, where its origin lies on the sheet, how many
// frames to make and the function that paints one of them. Entries are written by position in
// Props(), so the order of these fields matters.
struct PropDrawing {
  int w, h;
  // The pivot, measured on the sheet; the drawing functions use coordinates relative to it, with
  // negative y going up. The bush has its pivot at 250 on a sheet 260 high, which leaves 10 units
  // below the ground line for outlines and overhang.
  double px, py;
  // DrawProp runs the drawing this many times, so it has to be at least 1; zero would give an
  // empty result, which is also what a failed lookup returns.
  int frames;
  Draw draw;
};

const Rgb kWood = Hex(0x9A6A3E), kDarkWood = Hex(0x5E3C22), kStone = Hex(0xA9A69E), kIron = Hex(0x5B5F66);
const Rgb kGold = Hex(0xE8C04A), kLeaf = Hex(0x4F9A3F), kDarkLeaf = Hex(0x2F6B2A);

// Paints either the bush or its separate top layer. The random generator starts from a constant,
// one for each variant, so the request has no influence on the shape. An extra Range call in the
// middle would shift the numbers used by the tufts after it.
void Bush(cairo_t* cr, bool top) {
  Rng rng(top ? 11u : 12u);
  const int n = top ? 9 : 7;
  for (int i = 0; i < n; ++i) {
    // Tufts are spread evenly from -150 to 150: nine of them stand 37.5 apart, seven stand 50
    // apart. Dividing by n - 1 puts the last one exactly at the right end.
    const double x = -150 + i * (300.0 / (n - 1)), y = top ? -60 - rng.Range(0, 30) : -110 - rng.Range(0, 40);
    Ellipse(cr, x, y, 52 + rng.Range(0, 14), 46 + rng.Range(0, 14));
    InkRadial(cr, Lighter(kLeaf, 0.2), top ? kLeaf : kDarkLeaf, x - 10, y - 20, 70, 3);
  }
  if (top) {
    // A flat band closes the gaps under the round tufts, so the top layer ends in a straight lower
    // edge. It has to come before the berries, which sit within its height and would be covered by
    // it.
    cairo_rectangle(cr, -170, -50, 340, 50);
    Fill(cr, kLeaf);
    for (int i = 0; i < 6; ++i) {
      Ellipse(cr, -120 + i * 48, -40 + rng.Range(-8, 8), 8, 8);
      Ink(cr, Hex(0xE85C7A), 1.5);
    }
  }
}

// Spaces the bars from -w/2 to w/2 with one at either end, so count must be at least 2; with 1 the
// division by count - 1 has a zero below it. Five bars across 180 stand at -90, -45, 0, 45 and 90.
void Bars(cairo_t* cr, double w, double h, int count, Rgb color) {
  for (int i = 0; i < count; ++i) {
    const double x = -w / 2 + w * i / (count - 1);
    cairo_move_to(cr, x, -8);
    // The bar stops 10 units short of h. For the cage, with h 320, that is -310, exactly the lower
    // edge of the roof plate drawn from -340 to -310.
    cairo_line_to(cr, x, -h + 10);
    // An outlined line is made from two strokes over the same path: 11 wide in ink, then 6 wide in
    // colour, leaving 2.5 of ink on either side. The levers, the snake and the dragon's neck use
    // the same trick, and the order can't be swapped.
    Stroke(cr, kInk, 11);
    cairo_move_to(cr, x, -8);
    cairo_line_to(cr, x, -h + 10);
    Stroke(cr, color, 6);
  }
}

void Tombstone(cairo_t* cr) {
  SmoothClosed(cr, {{-80, 0}, {-80, -170}, {-60, -225}, {0, -245}, {60, -225}, {80, -170}, {80, 0}});
  InkGradient(cr, Lighter(kStone, 0.2), Darker(kStone, 0.2), -245, 0, 3.5);
  // The cross carved above the name plate.
  cairo_move_to(cr, 0, -225);
  cairo_line_to(cr, 0, -185);
  cairo_move_to(cr, -14, -212);
  cairo_line_to(cr, 14, -212);
  Stroke(cr, Darker(kStone, 0.4), 5);
  // Earth mound and grass.
  Ellipse(cr, 0, 0, 120, 22);
  Ink(cr, Hex(0x6B4A2E), 3);
  for (int i = 0; i < 9; ++i) {
    const double x = -100 + i * 25;
    cairo_move_to(cr, x, -6);
    cairo_line_to(cr, x + 5, -22);
    Stroke(cr, kDarkLeaf, 3);
  }
}

// The throne is drawn in front of whoever sits on it, so its back is an open carved frame and the
// sitter shows through; empty, it still reads as a throne.
void Throne(cairo_t* cr) {
  // Even-odd filling turns the two outlines below into a frame: a point inside both is crossed
  // twice and stays empty. With the winding rule the inner outline, drawn in the same direction,
  // would be filled and hide the sitter.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SmoothClosed(cr, {{-80, -90}, {-86, -330}, {-40, -380}, {0, -400}, {40, -380}, {86, -330}, {80, -90}});
  SmoothClosed(cr, {{-58, -130}, {-62, -318}, {-30, -352}, {0, -366}, {30, -352}, {62, -318}, {58, -130}});
  InkGradient(cr, Hex(0xB0283A), Hex(0x6E1424), -400, -90, 3.5);
  // The fill rule is part of the cairo state and would stay on for later shapes, so it is put back
  // as soon as the frame is done.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  RoundRect(cr, -92, -130, 184, 34, 10);
  Ink(cr, kGold, 3);
  for (double x : {-84.0, 84.0}) {
    RoundRect(cr, x - 10, -150, 20, 150, 6);
    Ink(cr, kGold, 3);
    Ellipse(cr, x, -152, 14, 12);
    Ink(cr, kGold, 2.5);
  }
  // The star sits in the top band of the frame, which runs from -400 down to the opening at -366.
  Star(cr, 0, -382, 16, 7, 5);
  Ink(cr, kGold, 2);
}

// The mirror comes in two layers, the glass and the frame with its feet, under separate ids, so a
// reflection can be placed between them. Both layers share one sheet size and pivot in Props() and
// line up because of it.
void Mirror(cairo_t* cr, bool front) {
  if (!front) {
    // This ellipse must stay equal to the inner one of the frame below, 78 by 130 around (0,
    // -190). A smaller glass would leave a gap inside the frame.
    Ellipse(cr, 0, -190, 78, 130);
    InkGradient(cr, Hex(0xDDEFF7), Hex(0x9CC3D6), -320, -60, 3);
    cairo_move_to(cr, -40, -260);
    cairo_line_to(cr, -10, -300);
    cairo_move_to(cr, -50, -220);
    cairo_line_to(cr, 0, -285);
    Stroke(cr, Hex(0xFFFFFF), 5, 0.7);
    return;
  }
  // As with the throne, even-odd filling leaves the middle open. The radii 96 by 148 outside and
  // 78 by 130 inside make a ring 18 thick that does not cover the glass.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Ellipse(cr, 0, -190, 96, 148);
  Ellipse(cr, 0, -190, 78, 130);
  InkGradient(cr, Hex(0xF4D67A), Hex(0xB58A2A), -340, -40, 3);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (double x : {-50.0, 50.0}) {
    cairo_move_to(cr, x, -50);
    cairo_line_to(cr, x * 1.3, 0);
    Stroke(cr, kInk, 9);
    cairo_move_to(cr, x, -50);
    cairo_line_to(cr, x * 1.3, 0);
    Stroke(cr, Hex(0xB58A2A), 5);
  }
}

// The point (x, y) is the middle of the bottle's foot, so callers can pass the height of the
// surface it stands on. The scale s applies to the shape but not to the outline widths, which
// keeps small bottles as firmly drawn as large ones.
void Bottle(cairo_t* cr, double x, double y, Rgb glass, double s) {
  RoundRect(cr, x - 10 * s, y - 34 * s, 20 * s, 34 * s, 6 * s);
  Ink(cr, glass, 2.5);
  // The neck runs from -48 to -32 and the body begins at -34, so they overlap by 2 units at scale
  // 1 and no gap shows at the shoulder.
  RoundRect(cr, x - 4 * s, y - 48 * s, 8 * s, 16 * s, 2);
  Ink(cr, glass, 2);
  Ellipse(cr, x, y - 18 * s, 5 * s, 5 * s);
  Fill(cr, kPaper);
}

void Shelf(cairo_t* cr, int bottles, bool ghostly, int phase) {
  RoundRect(cr, -100, -300, 200, 300, 8);
  Ink(cr, kDarkWood, 3.5);
  for (int row = 0; row < 3; ++row) {
    cairo_rectangle(cr, -92, -200 + row * 95, 184, 10);
    Ink(cr, kWood, 2);
  }
  const Rgb colors[] = {Hex(0x6DBE45), Hex(0x8E5BC4), Hex(0x4FA3E0), Hex(0xD8485E)};
  // Bottles fill the boards from the top left, three to a row: eight give rows of 3, 3 and 2, and
  // four give 3 and 1. Nine is the limit, because a tenth would land at y 85, below the lowest
  // board.
  for (int i = 0; i < bottles; ++i) {
    const int row = i / 3, col = i % 3;
    // Number 4 is the middle bottle of the middle row. When the shelf is haunted it hovers 20 or
    // 28 units above its board, switching from frame to frame. With four bottles or fewer there is
    // no number 4 and nothing floats.
    const double lift = ghostly && i == 4 ? -20 - 8 * (phase % 2) : 0;
    Bottle(cr, -55 + col * 55, -200 + row * 95 + lift, colors[i % 4], 1.0);
  }
  if (ghostly) {
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, -60 + i * 50, -250);
      cairo_curve_to(cr, -40 + i * 50, -270, -70 + i * 50, -290, -50 + i * 50, -310);
      Stroke(cr, Hex(0xBFD8E8), 4, 0.85);
    }
  }
}

// The three flags are separate, but full shows only when the chest is open, because the coins are
// drawn in that branch. Painting order does the rest: an open lid and the coins go behind the box,
// a closed lid and the lock in front.
void Chest(cairo_t* cr, bool open, bool full, bool locked) {
  if (open) {
    // The lid thrown back behind the box, its inside dark.
    SmoothClosed(cr, {{-82, -88}, {-92, -160}, {0, -176}, {92, -160}, {82, -88}});
    InkGradient(cr, Darker(kDarkWood, 0.3), kDarkWood, -176, -88, 3);
    if (full)
      for (int i = 0; i < 9; ++i) {
        // Coins are heaped in three heights, -90, -99 and -108, starting level with the rim of the
        // box. The box front is painted afterwards and hides their lower halves, so they seem to
        // lie inside.
        Ellipse(cr, -64 + i * 16, -90 - (i % 3) * 9, 13, 9);
        Ink(cr, kGold, 2);
      }
  }
  RoundRect(cr, -80, -90, 160, 90, 8);
  InkGradient(cr, kWood, kDarkWood, -90, 0, 3);
  if (!open) {
    SmoothClosed(cr, {{-82, -88}, {-80, -130}, {0, -150}, {80, -130}, {82, -88}});
    InkGradient(cr, Lighter(kWood, 0.15), kWood, -150, -88, 3);
  }
  for (double x : {-50.0, 50.0}) {
    cairo_rectangle(cr, x - 7, -90, 14, 90);
    Ink(cr, kGold, 2);
  }
  if (locked) {
    // The lock plate covers -100 to -72, across the seam at -88 where the lid meets the box.
    RoundRect(cr, -14, -100, 28, 28, 5);
    Ink(cr, kGold, 2.5);
    Ellipse(cr, 0, -88, 4, 5);
    Fill(cr, kInk);
  }
}

// One face for all the moods, told apart by brows, eyes, mouth and extras. A mood that matches
// none of the names tested gets level brows and a straight mouth, which is how god_neutral is
// drawn. The phase moves only the lightning and the tears.
void God(cairo_t* cr, const std::string& mood, int phase) {
  // Clouds, a white beard, the halo; the brows and mouth carry the judgment.
  for (int i = 0; i < 6; ++i) {
    Ellipse(cr, -140 + i * 56, -60 - (i % 2) * 18, 60, 40);
    Ink(cr, Hex(0xFFFFFF), 3);
  }
  Ellipse(cr, 0, -300, 120, 18);
  Stroke(cr, Hex(0xF6D75A), 8);
  Ellipse(cr, 0, -210, 90, 100);
  InkRadial(cr, Hex(0xFBE3C8), Hex(0xF0C9A0), -20, -240, 120, 3);
  SmoothClosed(cr, {{-92, -200}, {-70, -100}, {0, -60}, {70, -100}, {92, -200}, {40, -150}, {-40, -150}});
  Ink(cr, Hex(0xF7F7F2), 3);
  const bool angry = mood == "god_angry_left", sad = mood == "god_sad_left" || mood == "god_disappointed";
  const bool happy = mood == "god_happy";
  for (double ex : {-32.0, 32.0}) {
    Ellipse(cr, ex, -225, 11, angry ? 8 : 12);
    Ink(cr, Hex(0xFFFFFF), 2.5);
    Ellipse(cr, ex - 4, -223, 5, 5);
    Fill(cr, kInk);
    // Points from either eye towards the nose, so one pair of lines serves both brows. For the
    // left eye at -32 the inner end is at -18 and the outer at -46. Angry sets the inner end
    // lower, -238 against -254; sad sets it higher, -252 against -240.
    const double inner = ex < 0 ? 1 : -1;
    cairo_move_to(cr, ex + inner * 14, angry ? -238 : sad ? -252 : -248);
    cairo_line_to(cr, ex - inner * 14, angry ? -254 : sad ? -240 : -248);
    Stroke(cr, Hex(0xEDEDE8), 9);
  }
  if (happy) {
    // With y growing downwards, angles between 0 and pi lie in the lower half of the circle, so
    // this arc is a smile. The unhappy mouth uses negative angles and cairo_arc_negative to pass
    // over the top instead.
    cairo_arc(cr, 0, -190, 20, 0.2 * M_PI, 0.8 * M_PI);
  } else if (angry || sad) {
    cairo_arc_negative(cr, 0, -165, 20, -0.2 * M_PI, -0.8 * M_PI);
  } else {
    cairo_move_to(cr, -16, -180);
    cairo_line_to(cr, 16, -180);
  }
  Stroke(cr, kInk, 4);
  if (angry) {
    // Lightning from the clouds.
    const double x = 120 + (phase % 2) * 10;
    cairo_move_to(cr, x, -120);
    cairo_line_to(cr, x - 26, -60);
    cairo_line_to(cr, x - 6, -60);
    cairo_line_to(cr, x - 34, 10);
    cairo_line_to(cr, x + 10, -70);
    cairo_line_to(cr, x - 10, -70);
    cairo_close_path(cr);
    Ink(cr, Hex(0xFFE27A), 2.5);
  }
  if (sad)
    for (double ex : {-32.0, 32.0}) {
      // The tear falls 8 units a frame, from -195 to -187 and -179, then starts again. The
      // remainder of 3 matches the three frames the sad moods have in Props().
      Drop(cr, ex, -195 + (phase % 3) * 8, 8);
      Ink(cr, Hex(0x8FD0F5), 2);
    }
}

// Paints trunk, crown and, if asked, apples. The snake is painted after it, on top, which is why
// its coils show in front of the branches.
void Tree(cairo_t* cr, bool apples) {
  SmoothClosed(cr, {{-40, 0}, {-30, -160}, {-60, -230}, {0, -200}, {60, -240}, {30, -160}, {40, 0}});
  InkGradient(cr, Hex(0x8C5A32), Hex(0x5E3A1E), -240, 0, 3.5);
  // Started afresh from the same number on each call, so that the apples do not jump about between
  // the frames of the snake pictures.
  Rng rng(5);
  for (int i = 0; i < 8; ++i) {
    // The step of 0.785 is close to a quarter of pi, so eight clumps go once round an ellipse 120
    // by 80 centred at (0, -300). The plain ellipse after the loop covers the outlines that meet
    // in the middle.
    const double a = i * 0.785, x = std::cos(a) * 120, y = -300 + std::sin(a) * 80;
    Ellipse(cr, x, y, 80, 62);
    InkRadial(cr, Lighter(kLeaf, 0.25), kDarkLeaf, x - 20, y - 20, 90, 3);
  }
  Ellipse(cr, 0, -300, 110, 80);
  Fill(cr, kLeaf);
  if (apples)
    for (int i = 0; i < 6; ++i) {
      const double x = rng.Range(-140, 140), y = rng.Range(-370, -240);
      Ellipse(cr, x, y, 14, 13);
      InkRadial(cr, Hex(0xF26D5B), Hex(0xC0202E), x - 4, y - 4, 16, 2);
    }
}

// Adds the snake to a tree that is already drawn, using the same origin. The mood is the picture
// id: appletree_laugh opens the mouth, the other two flick the tongue, and appletree_eaten also
// offers the apple.
void Snake(cairo_t* cr, const std::string& mood, int phase) {
  // Coiled round the lowest branch, head out to the right.
  cairo_move_to(cr, -80, -200);
  cairo_curve_to(cr, -40, -250, 20, -160, 60, -220);
  cairo_curve_to(cr, 80, -250, 110, -250, 120, -235);
  Stroke(cr, kInk, 26);
  cairo_move_to(cr, -80, -200);
  cairo_curve_to(cr, -40, -250, 20, -160, 60, -220);
  cairo_curve_to(cr, 80, -250, 110, -250, 120, -235);
  Stroke(cr, Hex(0x7DC24A), 20);
  Ellipse(cr, 132, -236, 26, 18);
  Ink(cr, Hex(0x7DC24A), 3);
  Ellipse(cr, 138, -244, 6, 7);
  Ink(cr, Hex(0xFFF27A), 1.5);
  Ellipse(cr, 139, -244, 2, 5);
  Fill(cr, kInk);
  if (mood == "appletree_laugh") {
    cairo_arc(cr, 140, -230, 12, 0.1 * M_PI, 0.9 * M_PI);
    Ink(cr, Hex(0x7A1E2A), 2);
  } else {
    cairo_move_to(cr, 152, -232);
    // The fork of the tongue moves 6 units out on odd phases. The second branch starts from the
    // same point, so both expressions have to change together or the fork comes apart.
    cairo_line_to(cr, 170 + (phase % 2) * 6, -228);
    cairo_line_to(cr, 176, -236);
    cairo_move_to(cr, 170 + (phase % 2) * 6, -228);
    cairo_line_to(cr, 176, -222);
    Stroke(cr, Hex(0xD8485E), 2.5);
  }
  if (mood == "appletree_eaten") {
    // The offered apple, with a bite out of it.
    Ellipse(cr, 170, -200, 16, 15);
    InkRadial(cr, Hex(0xF26D5B), Hex(0xC0202E), 165, -205, 18, 2);
    // The bite is a disc of paper colour painted over the apple, not a hole; what lies behind the
    // picture will not show through it.
    Ellipse(cr, 184, -198, 8, 8);
    Fill(cr, kPaper);
  }
}

// bladeDrop is how far the blade has fallen from its rest just under the crossbeam: 0 puts its
// upper edge at -400, 290 puts it at -110. The lower edge slants, 50 below the upper one on the
// right and 80 on the left.
void Guillotine(cairo_t* cr, double bladeDrop) {
  for (double x : {-70.0, 70.0}) {
    // Posts 24 wide centred on -70 and 70 have their inner faces at -58 and 58, exactly the width
    // of the blade that slides between them.
    cairo_rectangle(cr, x - 12, -420, 24, 420);
    InkGradient(cr, kWood, kDarkWood, -420, 0, 3);
  }
  cairo_rectangle(cr, -90, -430, 180, 24);
  Ink(cr, kDarkWood, 3);
  const double y = -400 + bladeDrop;
  cairo_move_to(cr, -58, y);
  cairo_line_to(cr, 58, y);
  cairo_line_to(cr, 58, y + 50);
  cairo_line_to(cr, -58, y + 80);
  cairo_close_path(cr);
  InkGradient(cr, Hex(0xE6ECF2), Hex(0x8A96A3), y, y + 80, 3);
  // The neck board is painted after the blade, so the falling blade passes behind it.
  RoundRect(cr, -80, -110, 160, 40, 6);
  Ink(cr, kDarkWood, 3);
  Ellipse(cr, 0, -90, 18, 14);
  Fill(cr, kInk);
}

// Draws the open wardrobe with the costume for the full and undress states, and with a bare hanger
// for any other state.
void Dresser(cairo_t* cr, const std::string& state) {
  RoundRect(cr, -100, -320, 200, 320, 10);
  InkGradient(cr, kWood, kDarkWood, -320, 0, 3.5);
  const bool suit = state == "dragondresser_full" || state == "dragondresser_undress";
  cairo_rectangle(cr, -86, -300, 172, 250);
  Fill(cr, Hex(0x3A2616));
  cairo_move_to(cr, -80, -290);
  cairo_line_to(cr, 80, -290);
  Stroke(cr, kIron, 5);
  if (suit) {
    // Undressing lifts the shoulders, spikes and head by 10 while the hem stays where it is, so
    // the costume looks pulled upwards. A new detail on the upper part needs the same offset.
    const double lift = state == "dragondresser_undress" ? -10 : 0;
    SmoothClosed(cr, {{-50, -285 + lift}, {50, -285 + lift}, {70, -80}, {0, -60}, {-70, -80}});
    InkGradient(cr, Hex(0x6DB34A), Hex(0x3F7A2B), -285, -60, 3);
    for (int i = 0; i < 4; ++i) {
      cairo_move_to(cr, -40 + i * 26, -285 + lift);
      cairo_line_to(cr, -28 + i * 26, -305 + lift);
      cairo_line_to(cr, -16 + i * 26, -285 + lift);
      Ink(cr, kGold, 2);
    }
    Ellipse(cr, 0, -235 + lift, 34, 26);
    Ink(cr, Hex(0x6DB34A), 3);
    for (double ex : {-12.0, 12.0}) {
      Ellipse(cr, ex, -240 + lift, 6, 6);
      Ink(cr, Hex(0xFFE27A), 1.5);
    }
  } else {
    cairo_move_to(cr, 0, -290);
    cairo_line_to(cr, -30, -260);
    cairo_line_to(cr, 30, -260);
    cairo_close_path(cr);
    Stroke(cr, kIron, 3);
  }
  cairo_rectangle(cr, -100, -40, 200, 40);
  Ink(cr, kDarkWood, 3);
}

// Two poses share the tail, body and belly code; after that the dead dragon gets its own head and
// leaves early. Everything painted after that return belongs to the living one, including the
// neck, spikes and smoke.
void RealDragon(cairo_t* cr, bool dead, int phase) {
  // A slow rise and fall of at most 4 units: phases 0 to 3 give about 0, 3.7, 2.7 and -1.8. Neck
  // end, head, horns and eye all add it, which keeps them joined as the head moves.
  const double breath = dead ? 0 : std::sin(phase * 1.2) * 4;
  const Rgb hide = dead ? Hex(0x7E8A6E) : Hex(0x4E9A3C), belly = Hex(0xE8D48A);
  if (dead) cairo_translate(cr, 0, 0);
  // Tail, body, wings, neck and head.
  cairo_move_to(cr, -120, -60);
  cairo_curve_to(cr, -220, -40, -250, -120, -280, -90);
  Stroke(cr, kInk, 34);
  cairo_move_to(cr, -120, -60);
  cairo_curve_to(cr, -220, -40, -250, -120, -280, -90);
  Stroke(cr, hide, 28);
  if (!dead) {
    // Wings go in before the body so that their roots are hidden behind it. Their tips move with
    // the breath while the points at the body stay fixed.
    SmoothClosed(cr, {{-40, -200}, {-120, -380 + breath}, {-20, -330 + breath}, {60, -400 + breath}, {60, -220}});
    InkGradient(cr, Lighter(hide, 0.2), Darker(hide, 0.3), -400, -200, 3.5);
  }
  // The dead body is an ellipse of half height 70 centred at -70, so it lies exactly on the ground
  // line; the living one is taller and set higher.
  Ellipse(cr, -20, dead ? -70 : -130, 150, dead ? 70 : 100);
  InkRadial(cr, Lighter(hide, 0.25), hide, -40, -170, 180, 4);
  Ellipse(cr, 10, dead ? -50 : -100, 90, dead ? 30 : 55);
  Ink(cr, belly, 3);
  if (dead) {
    Ellipse(cr, 170, -40, 70, 40);
    Ink(cr, hide, 3.5);
    for (double ex : {150.0, 180.0}) {
      cairo_move_to(cr, ex - 8, -56);
      cairo_line_to(cr, ex + 8, -40);
      cairo_move_to(cr, ex + 8, -56);
      cairo_line_to(cr, ex - 8, -40);
      Stroke(cr, kInk, 4);
    }
    cairo_move_to(cr, 210, -30);
    cairo_line_to(cr, 240, -26);
    Stroke(cr, Hex(0xD8485E), 6);
    return;
  }
  cairo_move_to(cr, 90, -170);
  cairo_curve_to(cr, 150, -200, 140, -280, 180, -300 + breath);
  Stroke(cr, kInk, 46);
  cairo_move_to(cr, 90, -170);
  cairo_curve_to(cr, 150, -200, 140, -280, 180, -300 + breath);
  Stroke(cr, hide, 40);
  SmoothClosed(cr, {{150, -330 + breath}, {240, -320 + breath}, {270, -290 + breath}, {230, -270 + breath},
                    {160, -270 + breath}});
  InkRadial(cr, Lighter(hide, 0.3), hide, 190, -310, 80, 3.5);
  for (double hx : {160.0, 185.0}) {
    cairo_move_to(cr, hx, -328 + breath);
    cairo_line_to(cr, hx - 20, -370 + breath);
    cairo_line_to(cr, hx + 10, -334 + breath);
    Ink(cr, belly, 2.5);
  }
  Ellipse(cr, 205, -308 + breath, 9, 8);
  Ink(cr, Hex(0xFFE27A), 2);
  Ellipse(cr, 207, -308 + breath, 3, 6);
  Fill(cr, kInk);
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, -80 + i * 40, -225);
    cairo_line_to(cr, -66 + i * 40, -255);
    cairo_line_to(cr, -52 + i * 40, -225);
    Ink(cr, kGold, 2);
  }
  // A puff of smoke from the nostrils.
  Ellipse(cr, 286 + phase * 6, -300 + breath, 12 + phase * 2, 10 + phase * 2);
  Fill(cr, Hex(0xC8C8C8), 0.7);
}

void Clock(cairo_t* cr, int phase, int frames) {
  // Unlike PropContext::t(), this starts at 0 and ends at 1, so the first frame shows the sand not
  // yet run: four frames give 0, 1/3, 2/3 and 1. A single frame would show it half way.
  const double t = frames > 1 ? static_cast<double>(phase) / (frames - 1) : 0.5;
  for (double y : {-230.0, -10.0}) {
    RoundRect(cr, -70, y, 140, 20, 6);
    Ink(cr, kDarkWood, 3);
  }
  cairo_move_to(cr, -50, -210);
  cairo_curve_to(cr, -50, -150, -6, -130, -6, -120);
  cairo_curve_to(cr, -6, -110, -50, -90, -50, -10);
  cairo_line_to(cr, 50, -10);
  cairo_curve_to(cr, 50, -90, 6, -110, 6, -120);
  cairo_curve_to(cr, 6, -130, 50, -150, 50, -210);
  cairo_close_path(cr);
  Ink(cr, Hex(0xE3F1F7), 3);
  // Sand running down.
  const double top = 0.8 - 0.6 * t;
  // As top shrinks from 0.8 to 0.2 the sand surface sinks from -178 to -142 and its half width
  // from 32 to 8, following the glass as it narrows. Some sand remains at the end, so the stream
  // still has a source.
  cairo_move_to(cr, -40 * top, -130 - 60 * top);
  cairo_line_to(cr, 40 * top, -130 - 60 * top);
  cairo_line_to(cr, 0, -125);
  cairo_close_path(cr);
  Fill(cr, Hex(0xE8C78A));
  // The heap grows with 0.3 + t: from 15 high at the first frame to 65 at the last. The 0.3 keeps
  // a small heap there from the start.
  SmoothClosed(cr, {{-45, -12}, {45, -12}, {30 * (0.3 + t), -12 - 50 * (0.3 + t)}, {-30 * (0.3 + t), -12 - 50 * (0.3 + t)}});
  Fill(cr, Hex(0xE8C78A));
  cairo_move_to(cr, 0, -125);
  cairo_line_to(cr, 0, -20);
  Stroke(cr, Hex(0xE8C78A), 2);
  for (double x : {-60.0, 60.0}) {
    cairo_move_to(cr, x, -212);
    cairo_line_to(cr, x, -10);
    Stroke(cr, kDarkWood, 8);
  }
}

// A small framed face, for the grave and the lie balloons.
void CorpseIcon(cairo_t* cr, ActorId who, const std::string& how) {
  // The icon is drawn around the origin in three steps: a paper disc, the portrait clipped to it,
  // then a sign for the manner of death over the rim. The how string is matched with its leading
  // underscore; a string that is none of the three known ones gets the lily.
  const Look look = LookOf(who);
  Ellipse(cr, 0, 0, 54, 54);
  InkRadial(cr, kPaper, Hex(0xD9CBB0), -10, -10, 60, 3);
  cairo_save(cr);
  // The clip circle is 4 units smaller than the disc, so the portrait cannot paint over the disc's
  // outline.
  Ellipse(cr, 0, 0, 50, 50);
  cairo_clip(cr);
  const bool scared = how == "_scared";
  DrawPortrait(cr, look, 0, 8, 0.62, scared ? Brows::Worried : Brows::Neutral, scared ? Eyes::Wide : Eyes::Dead,
               scared ? Mouth::Open : Mouth::Flat, FxPale);
  // The clip has to end here, because the signs that follow reach beyond the circle and would be
  // cut off.
  cairo_restore(cr);
  if (how == "_killed") {
    cairo_save(cr);
    cairo_translate(cr, 38, 36);
    cairo_rotate(cr, -0.7);
    cairo_move_to(cr, -5, 0);
    cairo_line_to(cr, 0, -42);
    cairo_line_to(cr, 5, 0);
    cairo_close_path(cr);
    Ink(cr, Hex(0xE6ECF2), 2);
    cairo_rectangle(cr, -4, 0, 8, 14);
    Ink(cr, Hex(0x5A3A22), 2);
    cairo_restore(cr);
    // Drawn after the restore, so the drop is placed in the icon's own upright coordinates and not
    // in those of the tilted knife.
    Drop(cr, 30, 44, 7);
    Ink(cr, Hex(0xC0202E), 1.5);
  } else if (how == "_suicide") {
    Bottle(cr, 40, 54, Hex(0x6DBE45), 0.7);
  } else if (how == "_scared") {
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, -60 + i * 4, -30 + i * 22);
      cairo_line_to(cr, -72 + i * 4, -26 + i * 22);
      Stroke(cr, kInk, 3);
    }
  } else {
    // A lily for a quiet death.
    for (int k = 0; k < 5; ++k) {
      // The step of 1.2566 is a fifth of a full turn, which sets five petals evenly round the
      // centre.
      Ellipse(cr, 40 + std::cos(k * 1.2566) * 7, 40 + std::sin(k * 1.2566) * 7, 6, 6);
      Ink(cr, Hex(0xFFFFFF), 1.5);
    }
    Ellipse(cr, 40, 40, 4, 4);
    Fill(cr, kGold);
  }
}

// Builds the table from picture id to recipe. The lambdas outlive this function, so they capture
// by value; a reference to a local here would dangle by the time a prop is drawn. Assigning the
// same id twice would quietly keep the later recipe.
std::map<std::string, PropDrawing> Props() {
  std::map<std::string, PropDrawing> m;
  m["bush"] = {360, 260, 180, 250, 1, [](PropContext& c) { Bush(c.cr, false); }};
  m["bush_top"] = {360, 200, 180, 190, 1, [](PropContext& c) { Bush(c.cr, true); }};
  m["cage"] = {280, 360, 140, 350, 1, [](PropContext& c) {
                 cairo_t* cr = c.cr;
                 Bars(cr, 220, 320, 7, kIron);
                 RoundRect(cr, -125, -340, 250, 30, 10);
                 Ink(cr, kIron, 3);
                 Ellipse(cr, 0, -350, 18, 12);
                 Stroke(cr, kInk, 5);
               }};
  m["cage_floor"] = {280, 60, 140, 50, 1, [](PropContext& c) {
                       RoundRect(c.cr, -130, -16, 260, 26, 8);
                       Ink(c.cr, kIron, 3);
                     }};
  // The back bars are a layer of their own, fewer, shorter and darker than the front ones, so that
  // a prisoner can stand between the two.
  m["cage_close_back"] = {280, 360, 140, 350, 1, [](PropContext& c) {
                            Bars(c.cr, 180, 300, 5, Darker(kIron, 0.3));
                          }};
  // Makes the four lever pictures from two choices. Moving ones have three frames; idle ones have
  // one and take the end position.
  auto lever = [](bool down, bool moving) {
    return PropDrawing{120, 220, 60, 210, moving ? 3 : 1, [down, moving](PropContext& c) {
                         cairo_t* cr = c.cr;
                         RoundRect(cr, -40, -40, 80, 40, 8);
                         Ink(cr, kIron, 3);
                         const double t = moving ? c.t() : 1.0;
                         // The angle is measured from upright. Going down it passes -13.3, 13.3
                         // and 40 degrees in the three frames, going up the same values with the
                         // signs reversed. The idle picture uses t = 1, the same as the last
                         // moving frame, so there is no jump when one follows the other.
                         const double a = (down ? (-40 + 80 * t) : (40 - 80 * t)) * kDeg;
                         const double x = std::sin(a) * 150, y = -20 - std::cos(a) * 150;
                         cairo_move_to(cr, 0, -20);
                         cairo_line_to(cr, x, y);
                         Stroke(cr, kInk, 12);
                         cairo_move_to(cr, 0, -20);
                         cairo_line_to(cr, x, y);
                         Stroke(cr, Hex(0x8A8F96), 7);
                         Ellipse(cr, x, y, 14, 14);
                         Ink(cr, Hex(0xC0202E), 2.5);
                       }};
  };
  m["lever_down"] = lever(true, true);
  m["lever_down_idle"] = lever(true, false);
  m["lever_up"] = lever(false, true);
  m["lever_up_idle"] = lever(false, false);
  m["tomb_clean"] = {260, 280, 130, 262, 1, [](PropContext& c) {
                       Tombstone(c.cr);
                       // Tells the user of the picture where the corpse icon belongs. The spot is
                       // on the face of the stone under the cross, which ends at -185; an icon of
                       // radius 54 centred here reaches up to -184.
                       c.picture.markers.push_back({"grave_corpse", 0, -130});
                     }};
  m["stand_empty"] = {140, 240, 70, 230, 1, [](PropContext& c) {
                        cairo_t* cr = c.cr;
                        RoundRect(cr, -14, -150, 28, 150, 6);
                        InkGradient(cr, kGold, Darker(kGold, 0.3), -150, 0);
                        Ellipse(cr, 0, -150, 48, 12);
                        Ink(cr, Hex(0x8C1C2C), 3);
                        Ellipse(cr, 0, 0, 50, 10);
                        Ink(cr, Darker(kGold, 0.3), 3);
                      }};
  // The lambda takes a copy of the table as it stands at this point, so stand_empty must be
  // entered before this line. Otherwise the lookup would insert a recipe with no function, and
  // calling that throws. The copy has to be mutable because operator[] on a map may insert.
  m["stand_with_crown"] = {140, 240, 70, 230, 1, [m](PropContext& c) mutable {
                             m["stand_empty"].draw(c);
                             cairo_t* cr = c.cr;
                             cairo_move_to(cr, -34, -158);
                             cairo_line_to(cr, -40, -200);
                             cairo_line_to(cr, -18, -180);
                             cairo_line_to(cr, 0, -212);
                             cairo_line_to(cr, 18, -180);
                             cairo_line_to(cr, 40, -200);
                             cairo_line_to(cr, 34, -158);
                             cairo_close_path(cr);
                             InkGradient(cr, Lighter(kGold, 0.3), kGold, -212, -158);
                           }};
  m["throne"] = {220, 420, 110, 410, 1, [](PropContext& c) { Throne(c.cr); }};
  m["mirror"] = {240, 360, 120, 350, 1, [](PropContext& c) { Mirror(c.cr, false); }};
  m["mirror_body_front"] = {240, 360, 120, 350, 1, [](PropContext& c) { Mirror(c.cr, true); }};
  m["poisonstand_idle"] = {240, 320, 120, 310, 1, [](PropContext& c) { Shelf(c.cr, 8, false, 0); }};
  m["poisonstand_empty"] = {240, 320, 120, 310, 1, [](PropContext& c) { Shelf(c.cr, 4, false, 0); }};
  // The sheet and pivot are 40 units taller than for the quiet shelf, because the wisps climb to
  // -310, which would be the very edge of the smaller sheet.
  m["poisonstand_paranormalactivity"] = {240, 360, 120, 350, 3, [](PropContext& c) { Shelf(c.cr, 8, true, c.phase); }};
  m["prayerchair"] = {200, 160, 100, 150, 1, [](PropContext& c) {
                        cairo_t* cr = c.cr;
                        RoundRect(cr, -80, -60, 160, 60, 8);
                        Ink(cr, kWood, 3);
                        RoundRect(cr, -70, -140, 140, 30, 8);
                        Ink(cr, kDarkWood, 3);
                        for (double x : {-60.0, 60.0}) {
                          cairo_rectangle(cr, x - 6, -112, 12, 60);
                          Ink(cr, kDarkWood, 2.5);
                        }
                        RoundRect(cr, -76, -72, 152, 16, 6);
                        Ink(cr, Hex(0x8C1C2C), 2.5);
                      }};
  m["balcony"] = {300, 260, 150, 250, 1, [](PropContext& c) {
                    cairo_t* cr = c.cr;
                    cairo_rectangle(cr, -140, -40, 280, 40);
                    Ink(cr, kStone, 3);
                    for (int i = 0; i < 7; ++i) {
                      RoundRect(cr, -126 + i * 40, -130, 16, 90, 6);
                      Ink(cr, Lighter(kStone, 0.2), 2.5);
                    }
                    RoundRect(cr, -150, -150, 300, 24, 6);
                    Ink(cr, Lighter(kStone, 0.1), 3);
                  }};
  auto cask = [](bool full) {
    return PropDrawing{200, 220, 100, 210, 1, [full](PropContext& c) {
                         cairo_t* cr = c.cr;
                         Ellipse(cr, 0, -90, 76, 90);
                         InkGradient(cr, kWood, kDarkWood, -180, 0, 3.5);
                         for (double y : {-150.0, -30.0}) {
                           cairo_move_to(cr, -70, y);
                           cairo_curve_to(cr, -20, y + 10, 20, y + 10, 70, y);
                           Stroke(cr, kIron, 7);
                         }
                         Ellipse(cr, 0, -90, 18, 18);
                         Ink(cr, kDarkWood, 3);
                         if (full) {
                           Drop(cr, 4, -58, 8);
                           Ink(cr, Hex(0x7A1026), 1.5);
                         } else {
                           cairo_move_to(cr, 40, -170);
                           cairo_line_to(cr, 58, -196);
                           Stroke(cr, kInk, 3);
                         }
                       }};
  };
  m["cask_full"] = cask(true);
  m["cask_empty"] = cask(false);
  // The page puts the lie's subject at (0.077, 0.042) from the balloon's pivot: the cloud is
  // centred there, its bubbles trailing down to the liar.
  auto lie = [](bool death) {
    return PropDrawing{300, 240, 91, 168, 1, [death](PropContext& c) {
                         cairo_t* cr = c.cr;
                         // Added to the pivot at 91, the 59 puts the cloud's centre at 150, the
                         // middle of the 300 wide sheet.
                         const double cx = 59, cy = -32;
                         const Rgb cloud = death ? Hex(0xD9D2E6) : Hex(0xF2E3C6);
                         for (int i = 0; i < 8; ++i) {
                           const double a = i * 0.785;
                           Ellipse(cr, cx + std::cos(a) * 82, cy + std::sin(a) * 50, 42, 34);
                           Ink(cr, cloud, 3);
                         }
                         // Painted without an outline over the ring of eight puffs, to cover the
                         // ink lines that cross inside the cloud and leave only the scalloped
                         // edge.
                         Ellipse(cr, cx, cy, 96, 60);
                         Fill(cr, cloud);
                         for (int i = 0; i < 3; ++i) {
                           // The bubbles step 18 left and 18 down each time while shrinking, with
                           // half widths 12, 9 and 6.
                           Ellipse(cr, -30 - i * 18, 44 + i * 18, 12 - i * 3, 9 - i * 2);
                           Ink(cr, cloud, 2.5);
                         }
                         if (death) {
                           // A little tombstone beside the face: the lie says someone died.
                           SmoothClosed(cr, {{-16, -4}, {-16, -44}, {0, -58}, {16, -44}, {16, -4}});
                           InkGradient(cr, Hex(0xC4C0B8), Hex(0x8C8A84), -58, -4, 2.5);
                         } else {
                           // Pointing fingers of slander round the face.
                           for (double x : {-12.0, 130.0}) {
                             cairo_move_to(cr, x, cy - 30);
                             cairo_line_to(cr, x + (x < 0 ? 14 : -14), cy - 20);
                             Stroke(cr, kInk, 4);
                           }
                         }
                       }};
  };
  m["lie_balloon_death"] = lie(true);
  m["lie_balloon"] = lie(false);
  m["treasure_closed"] = {220, 200, 110, 190, 1, [](PropContext& c) { Chest(c.cr, false, true, true); }};
  m["treasure_open"] = {220, 200, 110, 190, 1, [](PropContext& c) { Chest(c.cr, true, true, false); }};
  m["treasure_empty"] = {220, 200, 110, 190, 1, [](PropContext& c) { Chest(c.cr, true, false, false); }};
  for (const char* g : {"god_neutral", "god_sad_left", "god_angry_left", "god_disappointed", "god_happy"}) {
    // The loop variable is only a pointer, so the name is copied into a string that the lambda can
    // hold. The same string is the table key and the mood God() compares, so renaming a picture
    // means changing both places.
    const std::string mood = g;
    m[mood] = {320, 340, 160, 330, mood == "god_neutral" ? 1 : 3, [mood](PropContext& c) { God(c.cr, mood, c.phase); }};
  }
  // The hourglass shares its slot with whoever is brought into the frame: it stands beside its
  // foot, to the left, so the figure standing there is not behind the glass.
  m["clock"] = {340, 250, 270, 240, 4, [](PropContext& c) {
                  // The glass is 140 wide, so after the shift it covers -260 to -120. The sheet
                  // reaches from -270 to 70 around its pivot, which is why that pivot is not in
                  // the middle.
                  cairo_translate(c.cr, -190, 0);
                  Clock(c.cr, c.phase, c.frames);
                }};
  // Empty refers to the snake: the tree still bears its apples. It needs one frame, as nothing in
  // it moves.
  m["appletree_empty"] = {440, 440, 220, 430, 1, [](PropContext& c) { Tree(c.cr, true); }};
  for (const char* s : {"appletree_idle", "appletree_laugh", "appletree_eaten"}) {
    const std::string mood = s;
    m[mood] = {440, 440, 220, 430, 3, [mood](PropContext& c) {
                 Tree(c.cr, true);
                 Snake(c.cr, mood, c.phase);
               }};
  }
  m["guillotine_up"] = {240, 450, 120, 440, 1, [](PropContext& c) { Guillotine(c.cr, 0); }};
  // Squaring t makes the blade speed up as it falls: the four frames drop it by about 18, 73, 163
  // and 290 units. Since t() ends at 1, the last frame shows it fully down.
  m["guillotine_kill"] = {240, 450, 120, 440, 4, [](PropContext& c) { Guillotine(c.cr, 290 * c.t() * c.t()); }};
  m["basket"] = {180, 110, 90, 100, 1, [](PropContext& c) {
                   cairo_t* cr = c.cr;
                   cairo_move_to(cr, -80, -70);
                   cairo_line_to(cr, 80, -70);
                   cairo_line_to(cr, 64, 0);
                   cairo_line_to(cr, -64, 0);
                   cairo_close_path(cr);
                   InkGradient(cr, Hex(0xD9A95E), Hex(0x9C6D30), -70, 0);
                   for (int i = 0; i < 4; ++i) {
                     // The weave lines shorten by 4 at either end for each 16 they go down, close
                     // to the slope of the basket's sides, so they stay inside the outline.
                     cairo_move_to(cr, -76 + i * 4, -56 + i * 16);
                     cairo_line_to(cr, 76 - i * 4, -56 + i * 16);
                     Stroke(cr, Hex(0x7A5224), 2.5);
                   }
                 }};
  for (const char* s : {"dragondresser_undress", "dragondresser_full", "dragondresser_empty"}) {
    const std::string state = s;
    m[state] = {220, 340, 110, 330, 1, [state](PropContext& c) { Dresser(c.cr, state); }};
  }
  m["bones"] = {200, 100, 100, 90, 1, [](PropContext& c) {
                  cairo_t* cr = c.cr;
                  for (int i = 0; i < 4; ++i) {
                    cairo_save(cr);
                    cairo_translate(cr, -50 + i * 34, -14 - (i % 2) * 8);
                    // The tilt alternates between 0.5 and -0.4 radians. The save and restore
                    // around each bone stop the shifts and turns from adding up along the row.
                    cairo_rotate(cr, (i % 2 ? 0.5 : -0.4));
                    RoundRect(cr, -30, -5, 60, 10, 5);
                    Ink(cr, Hex(0xF1ECDD), 2.5);
                    cairo_restore(cr);
                  }
                  Ellipse(cr, 40, -40, 26, 24);
                  Ink(cr, Hex(0xF1ECDD), 3);
                  for (double ex : {32.0, 48.0}) {
                    Ellipse(cr, ex, -42, 5, 6);
                    Fill(cr, kInk);
                  }
                }};
  auto table = [](const std::string& state) {
    // The state is captured as a copy, because the parameter is a reference to a temporary string
    // that is gone once the recipe has been made.
    return PropDrawing{260, 200, 130, 190, state == "drinktable_poison_drunk" ? 3 : 1, [state](PropContext& c) {
                         cairo_t* cr = c.cr;
                         for (double x : {-90.0, 90.0}) {
                           cairo_rectangle(cr, x - 8, -110, 16, 110);
                           Ink(cr, kDarkWood, 3);
                         }
                         Ellipse(cr, 0, -112, 120, 22);
                         InkGradient(cr, kWood, kDarkWood, -134, -90);
                         // Whatever is not the wine table counts as poisoned, so a new harmless
                         // state would have to be added to this test.
                         const bool poison = state != "drinktable_wine_idle";
                         const bool drunk = state == "drinktable_poison_drunk";
                         // A goblet and a bottle; the poisoned wine is green and fuming.
                         const double tip = drunk ? c.t() * 60 : 0;
                         cairo_save(cr);
                         cairo_translate(cr, -30, -124);
                         // The goblet turns about its foot, since the origin has just been moved
                         // there. The drunk table has three frames, so it tips to 20, 40 and then
                         // 60 degrees; the other states leave it upright.
                         cairo_rotate(cr, tip * kDeg);
                         cairo_move_to(cr, -16, -50);
                         cairo_line_to(cr, 16, -50);
                         cairo_curve_to(cr, 16, -26, -16, -26, -16, -50);
                         Ink(cr, kGold, 2.5);
                         cairo_move_to(cr, 0, -30);
                         cairo_line_to(cr, 0, 0);
                         Stroke(cr, kInk, 6);
                         Ellipse(cr, 0, -48, 14, 4);
                         Fill(cr, poison ? Hex(0x7BC043) : Hex(0x7A1026));
                         cairo_restore(cr);
                         Bottle(cr, 40, -124, poison ? Hex(0x6DBE45) : Hex(0x7A1026), 1.1);
                         if (poison)
                           for (int i = 0; i < 2; ++i) {
                             cairo_move_to(cr, -30 + i * 10, -180);
                             cairo_curve_to(cr, -20 + i * 10, -195, -40 + i * 10, -205, -30 + i * 10, -220);
                             Stroke(cr, Hex(0x9DCF6A), 4, 0.8);
                           }
                       }};
  };
  m["drinktable_poison_drunk"] = table("drinktable_poison_drunk");
  m["drinktable_poison_idle"] = table("drinktable_poison_idle");
  m["drinktable_wine_idle"] = table("drinktable_wine_idle");
  m["studychair"] = {240, 300, 120, 290, 1, [](PropContext& c) {
                       cairo_t* cr = c.cr;
                       SmoothClosed(cr, {{-90, -100}, {-96, -270}, {0, -290}, {96, -270}, {90, -100}});
                       InkGradient(cr, Hex(0x8C3B2E), Hex(0x5C2218), -290, -100, 3.5);
                       RoundRect(cr, -110, -130, 220, 60, 20);
                       Ink(cr, Hex(0x7A3126), 3);
                       for (double x : {-80.0, 80.0}) {
                         cairo_rectangle(cr, x - 8, -72, 16, 72);
                         Ink(cr, kDarkWood, 3);
                       }
                     }};
  m["realdragon_idle"] = {640, 440, 320, 430, 4, [](PropContext& c) { RealDragon(c.cr, false, c.phase); }};
  m["realdragon_dead"] = {640, 440, 320, 430, 1, [](PropContext& c) { RealDragon(c.cr, true, 0); }};
  return m;
}

// Shared by both public functions. The table is built on the first call and kept to the end of the
// program, so references and iterators into it stay valid. C++ makes that first construction
// happen once even with several threads.
const std::map<std::string, PropDrawing>& PropTable() {
  static const std::map<std::string, PropDrawing> table = Props();
  return table;
}

}  // namespace

// Paints one frame of a prop into somebody else's drawing, at that context's current origin. The
// phase and frame count come from the caller, not from the table. Some drawings leave the cairo
// state changed, as the clock does with its shift, so a caller that draws on must save and restore
// around this.
void DrawPropInto(cairo_t* cr, const std::string& id, int phase, int frames) {
  const auto it = PropTable().find(id);
  // An id without a recipe paints nothing and says nothing, unlike in DrawProp, which reports it.
  if (it == PropTable().end()) return;
  // Drawings expect a picture to put markers on. This throwaway one receives them, so a marker
  // such as the tomb's is lost when the prop is drawn this way.
  Picture dummy(1, 1, 0, 0);
  PropContext c{cr, dummy, phase, frames};
  it->second.draw(c);
}

// Turns a request into its finished frames. Tomb icons and paintings are drawn here from the
// actor's look; the rest comes from the table. Failure shows as an empty Drawing with a message in
// problem, which must point to a string, as it is written without a check.
Drawing DrawProp(const PictureRequest& r, std::string* problem) {
  if (r.kind == PictureKind::TombIcon) {
    Drawing d = Still(128, 128, 64, 64);
    // For tomb icons the pose field carries the manner of death, and the id is not looked at.
    CorpseIcon(d.back().cr(), r.actor, r.pose);
    return d;
  }
  // The empty frame is recognised by its id, the portraits by their kind. Both take the same path,
  // so the frame looks the same with and without a sitter.
  if (r.kind == PictureKind::Painting || r.id == "painting_empty") {
    Drawing d = Still(220, 260, 110, 250);
    cairo_t* cr = d.back().cr();
    RoundRect(cr, -100, -250, 200, 240, 10);
    InkGradient(cr, Hex(0xE8C04A), Hex(0xA67C22), -250, -10, 3.5);
    cairo_rectangle(cr, -80, -230, 160, 200);
    Ink(cr, Hex(0x4A5A4A), 2.5);
    if (r.kind == PictureKind::Painting) {
      cairo_save(cr);
      // The same rectangle as the canvas painted above; clipping to it keeps the enlarged portrait
      // from spilling over the gilt frame.
      cairo_rectangle(cr, -80, -230, 160, 200);
      cairo_clip(cr);
      DrawPortrait(cr, LookOf(r.actor), 0, -130, 1.2, Brows::Neutral, Eyes::Open, Mouth::Smile, FxNone);
      cairo_restore(cr);
    }
    return d;
  }
  const auto it = PropTable().find(r.id);
  if (it == PropTable().end()) {
    *problem = "no drawing for the prop picture " + r.id;
    return {};
  }
  const PropDrawing& p = it->second;
  Drawing d;
  for (int i = 0; i < p.frames; ++i) {
    d.emplace_back(p.w, p.h, p.px, p.py);
    // Has to come before the drawing function runs, since that uses coordinates around the pivot.
    d.back().OriginAtPivot();
    // Made anew for each frame, because it refers to the picture just added and adding the next
    // one may move it.
    PropContext c{d.back().cr(), d.back(), i, p.frames};
    p.draw(c);
  }
  return d;
}

}  // namespace qh::art
