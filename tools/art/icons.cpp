// The small pictures: emanata over heads, balloons and their icons, portraits of whom a balloon
// speaks of, crowns, and the toolbox icons of characters and settings.
#include <cmath>

#include "tools/art/art.h"
#include "tools/art/figures.h"

namespace qh::art {

using presentation::PictureKind;
using story::ActorId;

// The caller places the scene: DrawIcon first moves the origin to the top left corner of its
// clipped square, then passes the size of that square.
void DrawScene(cairo_t* cr, const std::string& base, double w, double h, int phase);  // settings.cpp

namespace {

// Half of this, 56, is the room on each side of the pivot; the round frames of radius 48 must fit
// in it with their outline.
constexpr int kIconSize = 112;
const Rgb kRed = Hex(0xE8455E), kGold = Hex(0xE8C04A);

// The halves are drawn in two passes, left then right, each in its own saved state so that the
// shift of one does not carry into the other. With split 4 the left half moves 4 to the left, the
// right one 4 to the right and 1.2 down, and both tilt outward.
void BrokenHeart(cairo_t* cr, double cx, double cy, double s, double split) {
  for (int side = 0; side < 2; ++side) {
    cairo_save(cr);
    cairo_translate(cr, side ? split : -split, side ? split * 0.3 : 0);
    cairo_rotate(cr, side ? 0.12 : -0.12);
    Heart(cr, cx, cy, s);
    cairo_new_path(cr);
    // Each half is the heart cut along a zigzag.
    cairo_move_to(cr, cx, cy - s * 0.35);
    cairo_line_to(cr, cx - s * 0.15, cy);
    cairo_line_to(cr, cx + s * 0.12, cy + s * 0.3);
    cairo_line_to(cr, cx, cy + s * 0.9);
    const double dir = side ? 1 : -1;
    // Only this outer curve and the shading depend on dir. The zigzag above is the same for both
    // halves, so their torn edges still match when they are pulled apart.
    cairo_curve_to(cr, cx + dir * s * 1.2, cy + s * 0.1, cx + dir * s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
    cairo_close_path(cr);
    InkRadial(cr, Lighter(kRed, 0.3), kRed, cx + dir * s * 0.4, cy - s * 0.3, s * 1.2, 3);
    cairo_restore(cr);
  }
}

// Outlined by stroking the same hook twice, wide in ink and then narrower in yellow: at s = 60 the
// widths are 18 and 10.2, which leaves 3.9 of ink on each side. The arc runs from the left over
// the top to the lower right. No path may be open on entry, since cairo_arc would join its last
// point to the hook.
void Question(cairo_t* cr, double cx, double cy, double s) {
  cairo_arc(cr, cx, cy - s * 0.35, s * 0.38, M_PI, 2.3 * M_PI);
  cairo_line_to(cr, cx, cy + s * 0.2);
  Stroke(cr, kInk, s * 0.3);
  cairo_arc(cr, cx, cy - s * 0.35, s * 0.38, M_PI, 2.3 * M_PI);
  cairo_line_to(cr, cx, cy + s * 0.2);
  Stroke(cr, Hex(0xF2D16B), s * 0.17);
  Ellipse(cr, cx, cy + s * 0.5, s * 0.12, s * 0.12);
  Ink(cr, Hex(0xF2D16B), 2.5);
}

void Skull(cairo_t* cr, double cx, double cy, double s) {
  Ellipse(cr, cx, cy - s * 0.1, s * 0.5, s * 0.45);
  Ink(cr, Hex(0xF4F0E4), 3);
  // The jaw starts at 0.2 s below the centre while the cranium reaches 0.35 s, so the jaw has to
  // come second to cover the outline between them.
  RoundRect(cr, cx - s * 0.25, cy + s * 0.2, s * 0.5, s * 0.3, s * 0.08);
  Ink(cr, Hex(0xF4F0E4), 3);
  for (double dx : {-0.2, 0.2}) {
    Ellipse(cr, cx + dx * s, cy - s * 0.1, s * 0.13, s * 0.15);
    Fill(cr, kInk);
  }
}

void Crown(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s, cy + s * 0.5);
  cairo_line_to(cr, cx - s * 1.1, cy - s * 0.6);
  cairo_line_to(cr, cx - s * 0.5, cy - s * 0.05);
  cairo_line_to(cr, cx, cy - s * 0.85);
  cairo_line_to(cr, cx + s * 0.5, cy - s * 0.05);
  cairo_line_to(cr, cx + s * 1.1, cy - s * 0.6);
  cairo_line_to(cr, cx + s, cy + s * 0.5);
  cairo_close_path(cr);
  InkGradient(cr, Hex(0xFFE58A), Hex(0xD19A22), cy - s * 0.85, cy + s * 0.5, 3);
  for (double dx : {-0.55, 0.0, 0.55}) {
    Ellipse(cr, cx + dx * s, cy + s * 0.2, s * 0.12, s * 0.12);
    // The exact comparison with zero works because dx comes straight from the literals in the
    // list, not from arithmetic.
    Fill(cr, dx == 0 ? Hex(0xD8485E) : Hex(0x4FA3E0));
  }
}

// Each coin lies 0.2 s further right and 0.22 s higher than the last and is painted over it, so
// the pile has to be drawn from the bottom up.
void Coins(cairo_t* cr, double cx, double cy, double s) {
  for (int i = 0; i < 4; ++i) {
    Ellipse(cr, cx - s * 0.3 + i * s * 0.2, cy + s * 0.3 - i * s * 0.22, s * 0.35, s * 0.14);
    Ink(cr, kGold, 2.5);
  }
}

// The line widths are fixed while the spacing is 0.3 s. At s = 22 the bars stand 6.6 apart, so the
// ink of the next one begins 2.6 from the centre of the last, just clear of its colour, which
// reaches 2. Below s = 20 the ink would eat into that colour.
void Bars(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  RoundRect(cr, cx - s * 0.6, cy - s * 0.6, s * 1.2, s * 1.2, s * 0.1);
  Stroke(cr, kInk, 5);
  for (int i = 0; i < 4; ++i) {
    const double x = cx - s * 0.45 + i * s * 0.3;
    cairo_move_to(cr, x, cy - s * 0.6);
    cairo_line_to(cr, x, cy + s * 0.6);
    Stroke(cr, kInk, 8);
    cairo_move_to(cr, x, cy - s * 0.6);
    cairo_line_to(cr, x, cy + s * 0.6);
    Stroke(cr, color, 4);
  }
}

void NoSign(cairo_t* cr, double cx, double cy, double s) {
  Ellipse(cr, cx, cy, s, s);
  Stroke(cr, kInk, 11);
  Ellipse(cr, cx, cy, s, s);
  Stroke(cr, Hex(0xD8302E), 7);
  // An offset of 0.7 s both ways is about 0.99 s from the centre, so the slash ends on the ring.
  cairo_move_to(cr, cx - s * 0.7, cy - s * 0.7);
  cairo_line_to(cr, cx + s * 0.7, cy + s * 0.7);
  Stroke(cr, kInk, 11);
  cairo_move_to(cr, cx - s * 0.7, cy - s * 0.7);
  cairo_line_to(cr, cx + s * 0.7, cy + s * 0.7);
  Stroke(cr, Hex(0xD8302E), 7);
}

void GenderSign(cairo_t* cr, double cx, double cy, double s, bool male) {
  Ellipse(cr, cx, cy, s * 0.4, s * 0.4);
  Stroke(cr, kInk, 8);
  Ellipse(cr, cx, cy, s * 0.4, s * 0.4);
  Stroke(cr, male ? Hex(0x4F86D0) : Hex(0xE86A9A), 5);
  // Inks and colours one segment at a time, with the same widths as the ring, so the arrow or the
  // cross matches it.
  auto line = [&](double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Stroke(cr, kInk, 8);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Stroke(cr, male ? Hex(0x4F86D0) : Hex(0xE86A9A), 5);
  };
  if (male) {
    // The shaft begins 0.28 s across and up, about 0.4 s from the centre, which is where the ring
    // lies.
    line(cx + s * 0.28, cy - s * 0.28, cx + s * 0.7, cy - s * 0.7);
    line(cx + s * 0.7, cy - s * 0.7, cx + s * 0.35, cy - s * 0.7);
    line(cx + s * 0.7, cy - s * 0.7, cx + s * 0.7, cy - s * 0.35);
  } else {
    line(cx, cy + s * 0.4, cx, cy + s * 0.85);
    line(cx - s * 0.2, cy + s * 0.65, cx + s * 0.2, cy + s * 0.65);
  }
}

// Draws three frames round a central pivot, choosing the shape by id inside the loop. The last
// branch takes whatever id the others did not match, so a new emanata needs its own branch ahead
// of it.
Drawing Emanata(const std::string& id) {
  Drawing d;
  const int frames = 3;
  for (int i = 0; i < frames; ++i) {
    d.emplace_back(kIconSize, kIconSize, kIconSize / 2.0, kIconSize / 2.0);
    Picture& p = d.back();
    p.OriginAtPivot();
    cairo_t* cr = p.cr();
    // Gives about 1.0, 1.07 and 0.93 for the three frames: at rest, swollen, shrunk.
    const double pulse = 1.0 + 0.08 * std::sin(i * 2.1);
    if (id == "emanata_heart_broken") {
      // The split grows 3, 5, 7, so the heart comes further apart with each frame.
      BrokenHeart(cr, 0, 0, 34 * pulse, 3 + i * 2);
    } else if (id == "emanata_bigheart") {
      Heart(cr, 0, 0, 38 * pulse);
      InkRadial(cr, Lighter(kRed, 0.35), kRed, -10, -14, 50, 3);
      Heart(cr, -12, -12, 8);
      Fill(cr, Hex(0xFFFFFF), 0.6);
    } else if (id == "emanata_question") {
      cairo_rotate(cr, (i - 1) * 0.12);
      Question(cr, 0, 0, 60);
    } else if (id == "emanata_angry") {
      // The cross-shaped vein of comics, pulsing.
      for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        // The extra 0.785 is an eighth of a turn and sets the four strokes on the diagonals. The
        // pulse stretches them along their length only, so they reach outward without spreading
        // sideways.
        cairo_rotate(cr, k * M_PI / 2 + 0.785);
        cairo_move_to(cr, 8 * pulse, -6);
        cairo_curve_to(cr, 24 * pulse, -8, 30 * pulse, -2, 32 * pulse, 8);
        Stroke(cr, kInk, 11);
        cairo_move_to(cr, 8 * pulse, -6);
        cairo_curve_to(cr, 24 * pulse, -8, 30 * pulse, -2, 32 * pulse, 8);
        Stroke(cr, Hex(0xE23B3B), 6);
        cairo_restore(cr);
      }
    } else {  // emanata_gasp: lines bursting outward
      for (int k = 0; k < 7; ++k) {
        // Seven lines, 30 degrees apart, fan over the upper half, since y grows downwards. Both
        // radii grow by 4 a frame, so a line keeps its length of 26 while it travels out; the last
        // frame ends at 52, close to the canvas edge at 56.
        const double a = -M_PI + k * M_PI / 6 + 0.2, r0 = 18 + i * 4, r1 = 44 + i * 4;
        cairo_move_to(cr, std::cos(a) * r0, std::sin(a) * r0 + 20);
        cairo_line_to(cr, std::cos(a) * r1, std::sin(a) * r1 + 20);
        Stroke(cr, kInk, 5);
      }
    }
  }
  return d;
}

// The speech balloon (a tail down to the left) or the thought cloud (bubbles), with the spot
// where the icon goes.
// The speech balloon (a tail down to the left) or the thought cloud (bubbles), with the spot
// where the icon goes. The page draws balloons half as large again as the figures.
Drawing BalloonFrame(bool thought) {
  // The pivot is the tip of the tail, which leaves 120 units to its right and 120 above. The
  // speech ellipse reaches 118 both ways, so a larger balloon needs a larger canvas too.
  Drawing d = Still(150, 128, 30, 120);
  Picture& p = d.back();
  cairo_t* cr = p.cr();
  const double cx = 52, cy = -72;
  if (thought) {
    for (int i = 0; i < 9; ++i) {
      // 0.698 is a ninth of a full turn, which spaces the nine puffs evenly.
      const double a = i * 0.698;
      Ellipse(cr, cx + std::cos(a) * 46, cy + std::sin(a) * 32, 24, 21);
      Ink(cr, Hex(0xFFFFFF), 2.5);
    }
    // Filled without an outline and after the puffs, to hide their ink in the middle of the cloud.
    Ellipse(cr, cx, cy, 52, 38);
    Fill(cr, Hex(0xFFFFFF));
    Ellipse(cr, -2, -18, 9, 7);
    Ink(cr, Hex(0xFFFFFF), 2.5);
    Ellipse(cr, -14, -4, 5, 4);
    Ink(cr, Hex(0xFFFFFF), 2);
  } else {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 30, -38);
    cairo_line_to(cr, 14, -34);
    cairo_close_path(cr);
    Ink(cr, Hex(0xFFFFFF), 2.5);
    Ellipse(cr, cx, cy, 66, 46);
    Ink(cr, Hex(0xFFFFFF), 3);
    // Paints out the ink where the balloon's outline crosses the tail, so that the two read as one
    // white shape. It must follow the ellipse, which draws that outline.
    cairo_move_to(cr, 3, -5);
    cairo_line_to(cr, 27, -36);
    Stroke(cr, Hex(0xFFFFFF), 6);
  }
  p.markers.push_back({"icon", cx, cy, 0, 0.8, 0.8});
  return d;
}

// Draws round the origin, which DrawIcon has put at the centre of the canvas. An id that matches
// no branch adds nothing to the picture and is not reported, so a new icon needs a branch here.
void BalloonIcon(cairo_t* cr, const std::string& id) {
  if (id == "icon_heart_empty") {
    Heart(cr, 0, 0, 34);
    Stroke(cr, kInk, 9);
    Heart(cr, 0, 0, 34);
    Stroke(cr, Hex(0xF7B6C2), 5);
  } else if (id == "icon_heartbreak") {
    BrokenHeart(cr, 0, 0, 32, 4);
  } else if (id == "icon_apple") {
    Ellipse(cr, 0, 4, 30, 28);
    InkRadial(cr, Hex(0xF26D5B), Hex(0xC0202E), -8, -6, 34, 3);
    cairo_move_to(cr, 0, -22);
    cairo_line_to(cr, 4, -38);
    Stroke(cr, Hex(0x5E3C22), 5);
    Ellipse(cr, 14, -30, 12, 6);
    Ink(cr, Hex(0x5CAE44), 2);
  } else if (id == "icon_crown") {
    Crown(cr, 0, 6, 34);
  } else if (id == "icon_jail") {
    Bars(cr, 0, 0, 52, Hex(0x8A8F96));
  } else if (id == "icon_jail_dragon") {
    Ellipse(cr, 0, 4, 34, 26);
    Ink(cr, Hex(0x6DB34A), 3);
    for (double ex : {-12.0, 12.0}) {
      Ellipse(cr, ex, -2, 6, 6);
      Ink(cr, Hex(0xFFE27A), 1.5);
    }
    // The bars come last so that the dragon sits behind them.
    Bars(cr, 0, 0, 52, Hex(0x8A8F96));
  } else if (id == "icon_poison") {
    RoundRect(cr, -20, -14, 40, 48, 10);
    Ink(cr, Hex(0x6DBE45), 3);
    RoundRect(cr, -8, -34, 16, 22, 3);
    Ink(cr, Hex(0x6DBE45), 2.5);
    Skull(cr, 0, 10, 28);
  } else if (id == "icon_reject_likesmen" || id == "icon_reject_likeswomen") {
    GenderSign(cr, 0, -4, 50, id == "icon_reject_likesmen");
  } else if (id == "icon_reject_noking") {
    Crown(cr, 0, 4, 26);
    NoSign(cr, 0, 0, 40);
  } else if (id == "balloon_icon_hate") {
    BrokenHeart(cr, 0, 0, 26, 2);
    cairo_move_to(cr, -36, -30);
    cairo_line_to(cr, -20, -20);
    cairo_move_to(cr, 36, -30);
    cairo_line_to(cr, 20, -20);
    // Strokes both brows at once: the second cairo_move_to began a new subpath, so no line joins
    // them.
    Stroke(cr, Hex(0xE23B3B), 6);
  } else if (id == "icon_chest_open") {
    cairo_save(cr);
    cairo_scale(cr, 0.4, 0.4);
    // The shift comes after the scaling and is scaled with it: 80 becomes 32 units on the icon.
    // The coins are drawn after the restore, in plain icon units.
    cairo_translate(cr, 0, 80);
    DrawPropInto(cr, "treasure_open", 0, 1);
    cairo_restore(cr);
    Coins(cr, 22, 18, 30);
  }
}

// A portrait of whom the balloon is about, dressed for what is said of them.
void Portrait(cairo_t* cr, ActorId who, const std::string& suffix) {
  const Look look = LookOf(who);
  // Both suffixes give the same dead, pale face; only the badge below tells them apart.
  const bool dead = suffix == "_dead" || suffix == "_dead_heartbreak";
  Ellipse(cr, 0, 0, 48, 48);
  InkRadial(cr, Hex(0xFFF8E8), Hex(0xE9DCC0), -10, -10, 56, 2.5);
  cairo_save(cr);
  // The clip is a little smaller than the disc of 48, so the head cannot paint over the frame's
  // outline.
  Ellipse(cr, 0, 0, 45, 45);
  cairo_clip(cr);
  // The dragon and the snake are shown by pictures of props, the snake by the apple tree. The
  // suffix therefore changes nothing in their picture but still adds its badge.
  if (who == ActorId::Dragon) {
    cairo_scale(cr, 0.28, 0.28);
    cairo_translate(cr, -180, 300);
    DrawPropInto(cr, "realdragon_idle", 0, 1);
  } else if (who == ActorId::Snake) {
    cairo_scale(cr, 0.45, 0.45);
    cairo_translate(cr, -140, 230);
    DrawPropInto(cr, "appletree_idle", 0, 1);
  } else {
    // A suffix not named in these three choices, such as "_love", keeps the neutral, smiling face
    // and is told by its badge alone.
    const Brows brows = suffix == "_kidnapper" ? Brows::Angry : suffix == "_scared" ? Brows::Worried : Brows::Neutral;
    const Eyes eyes = dead ? Eyes::Dead : suffix == "_scared" ? Eyes::Wide : Eyes::Open;
    const Mouth mouth = suffix == "_kidnapper" ? Mouth::Grin : suffix == "_scared" ? Mouth::Open
                        : dead                 ? Mouth::Flat
                                               : Mouth::Smile;
    Look dressed = look;
    // The comma puts both assignments under the one condition. They change the copy, not the look
    // it was taken from.
    if (suffix == "_vampire") dressed.fangs = true, dressed.skin = Mix(look.skin, Hex(0xDCE0EA), 0.5);
    DrawPortrait(cr, dressed, 0, 6, 0.58, brows, eyes, mouth, dead ? FxPale : FxNone);
  }
  // Lifts the clip before the badges, which may lie across the frame: the kidnapper's bars reach
  // 43 both right and down, a corner well outside the circle of 45.
  cairo_restore(cr);
  if (suffix == "_love") {
    Heart(cr, 32, 30, 13);
    Ink(cr, kRed, 2);
  } else if (suffix == "_dead_heartbreak") {
    BrokenHeart(cr, 32, 30, 12, 2);
  } else if (suffix == "_dead") {
    Skull(cr, 34, 32, 24);
  } else if (suffix == "_kidnapper") {
    Bars(cr, 30, 30, 22, Hex(0x8A8F96));
  } else if (suffix == "_scared") {
    Drop(cr, 34, -26, 9);
    Ink(cr, Hex(0xBFE6FA), 1.5);
  } else if (suffix == "_vampire") {
    // A bat.
    cairo_move_to(cr, 34, 30);
    cairo_curve_to(cr, 24, 18, 12, 26, 10, 34);
    cairo_curve_to(cr, 18, 30, 24, 38, 34, 36);
    cairo_curve_to(cr, 44, 38, 50, 30, 58, 34);
    cairo_curve_to(cr, 56, 26, 44, 18, 34, 30);
    Ink(cr, Hex(0x2A2230), 2);
  }
}

Drawing Crown(bool crowning) {
  Drawing d;
  const int frames = crowning ? 4 : 1;
  for (int i = 0; i < frames; ++i) {
    d.emplace_back(120, 110, 60, 90);
    Picture& p = d.back();
    p.OriginAtPivot();
    // When crowning, t runs 0.25, 0.5, 0.75, 1, so the crown hangs 30, 20, 10 and then 0 above its
    // place. The last frame also has no stars and so equals the still crown.
    const double t = crowning ? static_cast<double>(i + 1) / frames : 1.0;
    cairo_translate(p.cr(), 0, -40 * (1 - t));
    Crown(p.cr(), 0, -22, 34);
    if (crowning && i < frames - 1)
      for (int k = 0; k < 3; ++k) {
        Star(p.cr(), -44 + k * 44, -70 + (k % 2) * 12, 9, 3.5, 4);
        Ink(p.cr(), Hex(0xFFE27A), 1.5);
      }
  }
  return d;
}

}  // namespace

// Picks the routine by kind; which fields of the request count depends on it, such as the id for
// emanata and the actor for portraits. A kind without a case writes to problem, which must then
// point to a string, and returns an empty drawing.
Drawing DrawIcon(const PictureRequest& r, std::string* problem) {
  switch (r.kind) {
    case PictureKind::Emanata: return Emanata(r.id);
    case PictureKind::BalloonFrame: return BalloonFrame(r.id == "thought_balloon");
    case PictureKind::Crown: return Crown(r.id == "crown_crowning");
    case PictureKind::BalloonIcon: {
      Drawing d = Still(kIconSize, kIconSize, kIconSize / 2.0, kIconSize / 2.0);
      BalloonIcon(d.back().cr(), r.id);
      return d;
    }
    case PictureKind::Portrait: {
      Drawing d = Still(kIconSize, kIconSize, kIconSize / 2.0, kIconSize / 2.0);
      // For portraits the pose field carries the suffix, with its leading underscore, that
      // Portrait compares.
      Portrait(d.back().cr(), r.actor, r.pose);
      return d;
    }
    case PictureKind::PropIcon: {
      // A prop someone thinks of: the prop itself, small, in a round frame.
      Drawing d = Still(kIconSize, kIconSize, kIconSize / 2.0, kIconSize / 2.0);
      cairo_t* cr = d.back().cr();
      Ellipse(cr, 0, 0, 48, 48);
      InkRadial(cr, Hex(0xFFF8E8), Hex(0xE9DCC0), -10, -10, 56, 2.5);
      cairo_save(cr);
      Ellipse(cr, 0, 0, 45, 45);
      cairo_clip(cr);
      cairo_scale(cr, 0.22, 0.22);
      cairo_translate(cr, 0, 170);
      // Only the first picture of a matching row is used. A prop with no row, or with an empty
      // first id, leaves the bare frame.
      for (const presentation::PictureTables::PropPictures& row : presentation::PictureTables::PropPictureRows())
        if (row.prop == r.actor && !row.ids[0].empty()) DrawPropInto(cr, std::string(row.ids[0]), 0, 1);
      cairo_restore(cr);
      return d;
    }
    case PictureKind::ActorIcon: {
      Drawing d = Still(160, 160, 80, 80);
      cairo_t* cr = d.back().cr();
      RoundRect(cr, -72, -72, 144, 144, 22);
      InkGradient(cr, Hex(0xFBF3DF), Hex(0xE6D3AC), -72, 72, 3.5);
      cairo_save(cr);
      RoundRect(cr, -68, -68, 136, 136, 20);
      cairo_clip(cr);
      // Enlarges the portrait's disc from 48 to 69.6, slightly past the clip at 68, so it fills
      // the tile from side to side and the background shows only in the corners.
      cairo_scale(cr, 1.45, 1.45);
      Portrait(cr, r.actor, "");
      cairo_restore(cr);
      return d;
    }
    case PictureKind::SettingIcon: {
      Drawing d = Still(160, 160, 80, 80);
      cairo_t* cr = d.back().cr();
      RoundRect(cr, -72, -72, 144, 144, 16);
      Ink(cr, Hex(0xFBF3DF), 3.5);
      cairo_save(cr);
      RoundRect(cr, -64, -64, 128, 128, 12);
      cairo_clip(cr);
      cairo_translate(cr, -64, -64);
      // The setting's number is used directly as the row index, so the table must keep the order
      // of the enumeration.
      const auto& row = presentation::PictureTables::SettingRows()[static_cast<std::size_t>(r.setting)];
      DrawScene(cr, std::string(row.background), 128, 128, 0);
      cairo_restore(cr);
      // The border is traced again after the restore because the clip would have cut off the outer
      // half of its stroke.
      RoundRect(cr, -64, -64, 128, 128, 12);
      Stroke(cr, kInk, 3);
      return d;
    }
    default: break;
  }
  *problem = "no icon routine";
  return {};
}

}  // namespace qh::art
