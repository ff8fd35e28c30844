// The page's own pictures: frame borders, placeholders and shadows for every layout, the empty
// frame, the page background, the goal crowns and jester hats, the erase puff, the trumpets, the
// cursors, the error picture. The book's own pictures are in book.cpp.
#include <cmath>

#include "tools/art/art.h"
#include "tools/art/figures.h"

namespace qh::art {

// The declaration is repeated here by hand instead of coming from a header, so its parameters must
// stay in step with the definition or the program no longer links.
void DrawScene(cairo_t* cr, const std::string& base, double w, double h, int phase);  // settings.cpp

namespace {

const Rgb kGold = Hex(0xE8C04A);

// Digits as pen strokes, so no font is needed (one to six, for the frame numbers).
void Digit(cairo_t* cr, int n, double x, double y, double s) {
  switch (n) {
    case 1:
      cairo_move_to(cr, x - s * 0.2, y - s * 0.3);
      cairo_line_to(cr, x + s * 0.05, y - s * 0.5);
      cairo_line_to(cr, x + s * 0.05, y + s * 0.5);
      break;
    case 2:
      cairo_arc(cr, x, y - s * 0.22, s * 0.28, M_PI * 1.1, M_PI * 2.15);
      cairo_line_to(cr, x - s * 0.3, y + s * 0.5);
      cairo_line_to(cr, x + s * 0.32, y + s * 0.5);
      break;
    case 3:
      cairo_arc(cr, x, y - s * 0.24, s * 0.25, M_PI * 1.1, M_PI * 2.5);
      cairo_arc(cr, x, y + s * 0.24, s * 0.27, M_PI * 1.5, M_PI * 2.9);
      break;
    case 4:
      cairo_move_to(cr, x + s * 0.12, y + s * 0.5);
      cairo_line_to(cr, x + s * 0.12, y - s * 0.5);
      cairo_line_to(cr, x - s * 0.32, y + s * 0.15);
      cairo_line_to(cr, x + s * 0.32, y + s * 0.15);
      break;
    case 5:
      cairo_move_to(cr, x + s * 0.3, y - s * 0.5);
      cairo_line_to(cr, x - s * 0.2, y - s * 0.5);
      cairo_line_to(cr, x - s * 0.25, y - s * 0.05);
      cairo_arc(cr, x, y + s * 0.2, s * 0.3, M_PI * 1.25, M_PI * 2.8);
      break;
    // Any number outside one to five lands here and comes out as a six. The curve ends at (x, y +
    // 0.5s), exactly where the full circle begins, so no joining line shows.
    default:
      cairo_move_to(cr, x + s * 0.25, y - s * 0.5);
      cairo_curve_to(cr, x - s * 0.35, y - s * 0.3, x - s * 0.4, y + s * 0.5, x, y + s * 0.5);
      cairo_arc(cr, x, y + s * 0.2, s * 0.3, M_PI * 0.5, M_PI * 2.5);
      break;
  }
  Stroke(cr, kInk, s * 0.22);
}

// Drawn about the origin, reaching 1.1s to each side, 0.85s up and 0.5s down, so the caller places
// and scales it through the context. With outlineOnly set, fill is ignored.
void Crown(cairo_t* cr, double s, Rgb fill, bool outlineOnly) {
  auto outline = [&] {
    cairo_move_to(cr, -s, s * 0.5);
    cairo_line_to(cr, -s * 1.1, -s * 0.6);
    cairo_line_to(cr, -s * 0.5, -s * 0.05);
    cairo_line_to(cr, 0, -s * 0.85);
    cairo_line_to(cr, s * 0.5, -s * 0.05);
    cairo_line_to(cr, s * 1.1, -s * 0.6);
    cairo_line_to(cr, s, s * 0.5);
    cairo_close_path(cr);
  };
  outline();
  if (!outlineOnly) {
    InkGradient(cr, Lighter(fill, 0.35), fill, -s * 0.85, s * 0.5, 3);
    return;
  }
  // A goal not reached yet: a pale crown drawn in dashes.
  Fill(cr, Hex(0xFFFFFF), 0.5);
  outline();
  const double dash[] = {6, 5};
  cairo_set_dash(cr, dash, 2, 0);
  Stroke(cr, kInk, 3);
  // The dash pattern belongs to the context and would otherwise carry over into whatever is
  // stroked next.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// One horn is drawn twice, mirrored through dir: the left in b, the right in a. The band goes on
// last because the horns reach down to 0.4s and it starts at 0.3s, so its fill hides their lower
// edges. With outlineOnly set both colours are ignored.
void JesterHat(cairo_t* cr, double s, Rgb a, Rgb b, bool outlineOnly) {
  for (int side = 0; side < 2; ++side) {
    const double dir = side ? 1 : -1;
    cairo_move_to(cr, 0, s * 0.4);
    cairo_curve_to(cr, dir * s * 0.3, -s * 0.2, dir * s * 0.8, -s * 0.7, dir * s * 1.05, -s * 0.2);
    cairo_curve_to(cr, dir * s * 0.7, -s * 0.1, dir * s * 0.5, s * 0.1, dir * s * 0.6, s * 0.4);
    cairo_close_path(cr);
    if (outlineOnly)
      Stroke(cr, kInk, 3);
    else
      Ink(cr, side ? a : b, 3);
    Ellipse(cr, dir * s * 1.05, -s * 0.2, s * 0.14, s * 0.14);
    if (outlineOnly)
      Stroke(cr, kInk, 2);
    else
      Ink(cr, kGold, 2);
  }
  RoundRect(cr, -s * 0.65, s * 0.3, s * 1.3, s * 0.3, s * 0.1);
  if (outlineOnly)
    Stroke(cr, kInk, 3);
  else
    Ink(cr, kGold, 2.5);
}

// These shapes are drawn from the canvas's top left corner, 0 to 64, not about the pivot. An id
// matching none of the names below is drawn as the open hand.
Drawing Cursor(const std::string& id) {
  const Rgb ink{0.1, 0.08, 0.06}, fill{1, 0.98, 0.92};
  // The pivot follows the shape: (2, 2) is by the arrow's tip at (3, 3), and (32, 3) is at the top
  // of the pointing finger, which is centred on x 32 and starts at y 2.
  double hx = 2, hy = 2;
  if (id == "ui_hand") hx = 32, hy = 24;
  if (id == "ui_hand_close") hx = 32, hy = 30;
  if (id == "ui_hand_button") hx = 32, hy = 3;
  Drawing d;
  d.emplace_back(64, 64, hx, hy);
  cairo_t* cr = d.back().cr();
  if (id == "ui_mouse") {
    cairo_move_to(cr, 3, 3);
    cairo_line_to(cr, 3, 48);
    cairo_line_to(cr, 14, 37);
    cairo_line_to(cr, 23, 57);
    cairo_line_to(cr, 31, 53);
    cairo_line_to(cr, 22, 34);
    cairo_line_to(cr, 38, 34);
    cairo_close_path(cr);
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return d;
  }
  const bool closed = id == "ui_hand_close", pointing = id == "ui_hand_button";
  if (pointing) {
    RoundRect(cr, 26, 2, 12, 36, 6);
    Ink(cr, fill, 3);
  } else if (!closed) {
    // Fingers go down before the palm: they end at y 36 and the palm begins at y 25, so it covers
    // their lower ends.
    for (int f = 0; f < 4; ++f) {
      RoundRect(cr, 13 + f * 10, 6, 9, 30, 4.5);
      Ink(cr, fill, 2.5);
    }
  }
  Ellipse(cr, 32, 42, 18, 17);
  Ink(cr, fill, 3);
  if (closed)
    for (int f = 0; f < 3; ++f) {
      cairo_move_to(cr, 20 + f * 9, 32);
      cairo_line_to(cr, 20 + f * 9, 40);
      Stroke(cr, ink, 2);
    }
  return d;
}

}  // namespace

// Only the id of the request is read. The tests run from top to bottom and the first match
// returns, so an exact name must stand above a prefix that also fits it. When nothing matches,
// problem is written to without a check, so it must point to a string.
Drawing DrawPagePicture(const PictureRequest& r, std::string* problem) {
  const std::string& id = r.id;
  // The id must already be known to start with prefix: substr throws when the prefix is longer
  // than the id.
  auto suffixOf = [&](const std::string& prefix) { return id.substr(prefix.size()); };
  if (id == "error_sprite") {
    // Still is used with coordinates about the pivot: the eight stripes of 32 run from -128 to 128
    // and fill the canvas. Pictures built with emplace_back call OriginAtPivot for the same
    // effect, and those that skip it draw from the top left corner.
    Drawing d = Still(256, 256, 128, 128);
    cairo_t* cr = d.back().cr();
    for (int i = 0; i < 8; ++i) {
      cairo_rectangle(cr, -128, -128 + i * 32, 256, 32);
      Fill(cr, i % 2 ? Hex(0xFFFFFF) : Hex(0xE6197F));
    }
    cairo_move_to(cr, -80, -80);
    cairo_line_to(cr, 80, 80);
    cairo_move_to(cr, 80, -80);
    cairo_line_to(cr, -80, 80);
    Stroke(cr, kInk, 16);
    return d;
  }
  if (id == "empty_sprite") return Still(4, 4, 2, 2);
  if (id.starts_with("tutorial_")) return DrawTutorialPicture(id, problem);
  // Has to come before the ui_ branch, which would pass this name to Cursor and draw a hand.
  if (id == "ui_message_box") {
    // A parchment panel for the page's messages and titles.
    Drawing d = Still(512, 160, 256, 80);
    cairo_t* cr = d.back().cr();
    RoundRect(cr, -248, -72, 496, 144, 26);
    InkGradient(cr, Hex(0xFBF3DF), Hex(0xEAD9B4), -72, 72, 4);
    RoundRect(cr, -234, -60, 468, 120, 18);
    Stroke(cr, Hex(0xC9A24E), 2.5);
    for (double x : {-222.0, 222.0}) {
      Star(cr, x, 0, 10, 4, 4);
      Ink(cr, Hex(0xD8B56A), 1.5);
    }
    return d;
  }
  if (id.starts_with("ui_")) {
    if (id == "ui_anchormarker") {
      Drawing d;
      for (int i = 0; i < 4; ++i) {
        d.emplace_back(64, 96, 32, 90);
        Picture& p = d.back();
        p.OriginAtPivot();
        // The offset over the four frames is 0, 6, 0 and -6, so the last leads smoothly back into
        // the first. The shadow ellipse leaves bob out and stays still.
        const double bob = 6 * std::sin(i * M_PI / 2);
        cairo_t* cr = p.cr();
        cairo_move_to(cr, -20, -70 + bob);
        cairo_line_to(cr, 20, -70 + bob);
        cairo_line_to(cr, 20, -40 + bob);
        cairo_line_to(cr, 28, -40 + bob);
        cairo_line_to(cr, 0, -10 + bob);
        cairo_line_to(cr, -28, -40 + bob);
        cairo_line_to(cr, -20, -40 + bob);
        cairo_close_path(cr);
        InkGradient(cr, Hex(0xFFE58A), Hex(0xE8A23A), -70, -10, 3);
        Ellipse(cr, 0, -2, 20, 5);
        Fill(cr, kInk, 0.2);
      }
      return d;
    }
    return Cursor(id);
  }
  if (id == "grip_icon") {
    Drawing d = Still(56, 56, 28, 28);
    cairo_t* cr = d.back().cr();
    RoundRect(cr, -24, -24, 48, 48, 10);
    Ink(cr, Hex(0xF6EEDC), 2.5);
    for (int i = 0; i < 6; ++i) {
      Ellipse(cr, -8 + (i % 2) * 16, -14 + (i / 2) * 14, 4, 4);
      Fill(cr, Hex(0x8A7A5A));
    }
    return d;
  }
  if (id.starts_with("hud_crown_") || id.starts_with("hud_jester_")) {
    // A goal's crown (a secret goal's jester hat): empty, filling when reached, then shining.
    const bool crown = id.starts_with("hud_crown_");
    const std::string state = crown ? suffixOf("hud_crown_") : suffixOf("hud_jester_");
    const int frames = state == "fill" ? 4 : state == "active" ? 3 : 1;
    Drawing d;
    for (int i = 0; i < frames; ++i) {
      d.emplace_back(96, 96, 48, 48);
      Picture& p = d.back();
      p.OriginAtPivot();
      cairo_t* cr = p.cr();
      if (state == "active")
        for (int k = 0; k < 8; ++k) {
          cairo_save(cr);
          // Eight rays stand 45 degrees apart and the ring turns 15 degrees a frame, so a fourth
          // frame would look like the first and the three loop without a jump. Save and restore
          // keep the turn off the crown.
          cairo_rotate(cr, k * M_PI / 4 + i * M_PI / 12);
          cairo_move_to(cr, 0, -30);
          cairo_line_to(cr, 0, -44);
          Stroke(cr, Hex(0xFFD84A), 5);
          cairo_restore(cr);
        }
      // The fill frames grow through 0.7, 0.8, 0.9 and 1.0, so the last has the size of the steady
      // states.
      const double grow = state == "fill" ? 0.6 + 0.4 * (i + 1) / frames : 1.0;
      cairo_scale(cr, grow, grow);
      if (crown)
        Crown(cr, 28, state == "empty" ? Hex(0xFFFFFF) : kGold, state == "empty");
      else
        JesterHat(cr, 34, Hex(0x8E3FB0), Hex(0x3FA06A), state == "empty");
    }
    return d;
  }
  if (id == "secret_decorator_left") {
    // The carved end of the secret goals' panel.
    Drawing d = Still(96, 192, 80, 96);
    cairo_t* cr = d.back().cr();
    SmoothClosed(cr, {{12, -90}, {-40, -70}, {-70, -20}, {-50, 20}, {-70, 60}, {-40, 86}, {12, 90}});
    InkGradient(cr, Hex(0x9E6FC0), Hex(0x5E3A7E), -90, 90, 3);
    for (int k = 0; k < 3; ++k) {
      Ellipse(cr, -30, -50 + k * 50, 7, 7);
      Ink(cr, kGold, 2);
    }
    return d;
  }
  if (id == "secret_panel_background") {
    // The jester's banner the secret goals hang on: a purple cloth slid down from the page's top
    // edge, its hem cut in points with little bells just under the goals' row (on a six-frame
    // page the row lies over the frames' top edge), stitched in gold round a band the red goal
    // texts read on. Drawn at half the page's resolution; the template doubles it.
    Drawing d = Still(730, 126, 365, 90);
    cairo_t* cr = d.back().cr();
    const double top = -90, hem = 20, half = 360;
    cairo_move_to(cr, -half, top);
    cairo_line_to(cr, half, top);
    cairo_line_to(cr, half, hem);
    constexpr int kPoints = 10;
    // The path has arrived at the right end of the hem, so the points are cut from right to left.
    // For k = 10, x0 is 360 and x1 is 288: the line dips to (324, 32) and rises to (288, 20).
    for (int k = kPoints; k > 0; --k) {
      const double x0 = -half + 2 * half * k / kPoints, x1 = -half + 2 * half * (k - 1) / kPoints;
      cairo_line_to(cr, (x0 + x1) / 2, hem + 12);
      cairo_line_to(cr, x1, hem);
    }
    cairo_close_path(cr);
    InkGradient(cr, Hex(0x7E4AA6), Hex(0x4E2A6E), top, hem + 12, 3);
    RoundRect(cr, -half + 22, -16, 2 * (half - 22), 31, 10);
    Fill(cr, Hex(0xF4E9D2), 0.94);
    RoundRect(cr, -half + 15, -22, 2 * (half - 15), 43, 13);
    const double dash[] = {7, 5};
    cairo_set_dash(cr, dash, 2, 0);
    Stroke(cr, kGold, 2);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int k = 0; k < kPoints; ++k) {
      const double x = -half + 2 * half * (k + 0.5) / kPoints;
      Ellipse(cr, x, hem + 15, 4, 4);
      Ink(cr, k % 2 ? kGold : Hex(0x3FA06A), 1.2);
    }
    return d;
  }
  if (id == "goal_strike") {
    // A goal struck out by hand: one quick stroke of the pen, a unit long, thick in the middle.
    Drawing d = Still(768, 24, 384, 12);
    cairo_t* cr = d.back().cr();
    // The path goes out along one curve and back along another between the same two ends. Halfway,
    // at x -30, the curves lie 3 apart, at y 0 and y -3; the stroke below adds its width of 4, so
    // the ends do not vanish.
    cairo_move_to(cr, -380, 3);
    cairo_curve_to(cr, -200, -4, 120, 4, 380, -3);
    cairo_curve_to(cr, 120, 0, -200, -8, -380, 3);
    cairo_close_path(cr);
    SetColor(cr, kInk, 0.9);
    cairo_fill_preserve(cr);
    Stroke(cr, kInk, 4, 0.9);
    return d;
  }
  if (id == "fx_erase") {
    Drawing d;
    for (int i = 0; i < 5; ++i) {
      d.emplace_back(256, 256, 128, 200);
      Picture& p = d.back();
      p.OriginAtPivot();
      Rng rng(19);
      // t runs from 0.2 to 1. Over the five frames the puffs move out from a radius of 34 to 90,
      // shrink from 0.98 to 0.5 of their size and fade from 0.86 to 0.3.
      const double t = (i + 1) / 5.0;
      for (int k = 0; k < 7; ++k) {
        const double a = k * 0.9, radius = 20 + 70 * t;
        Ellipse(p.cr(), std::cos(a) * radius, -80 + std::sin(a) * radius * 0.7, 30 * (1.1 - t * 0.6), 26 * (1.1 - t * 0.6));
        Ink(p.cr(), Hex(0xF4F0E8), 2.5, 1 - t * 0.7);
      }
    }
    return d;
  }
  if (id == "toolbox_adam_regular") {
    // Passed on as an actor icon under the shorter id; nothing else of r is carried over.
    PictureRequest icon;
    icon.id = "toolbox_adam";
    icon.kind = presentation::PictureKind::ActorIcon;
    icon.actor = story::ActorId::Romeo;
    return DrawIcon(icon, problem);
  }
  if (id.starts_with("trumpets")) {
    // A fanfare over a crowning or a royal wedding: two trumpets blowing towards each other.
    const bool throne = id.find("throne") != std::string::npos;
    const bool wide = id.ends_with("_wide");
    const int w = wide ? 420 : 320;
    Drawing d;
    for (int i = 0; i < 3; ++i) {
      d.emplace_back(w, 150, w / 2.0, 130);
      Picture& p = d.back();
      p.OriginAtPivot();
      cairo_t* cr = p.cr();
      for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The second trumpet is the first mirrored. The scale comes before the translation so that
        // the offset is mirrored too: at a width of 320 the mouthpieces sit at x -30 and 30, at
        // 420 they sit at -80 and 80.
        cairo_scale(cr, side ? -1 : 1, 1);
        cairo_translate(cr, -w / 2.0 + 130, -50);
        cairo_rotate(cr, -0.35 - 0.05 * i);
        cairo_move_to(cr, 0, -5);
        cairo_line_to(cr, -90, -3);
        cairo_line_to(cr, -120, -30);
        cairo_line_to(cr, -120, 30);
        cairo_line_to(cr, -90, 3);
        cairo_line_to(cr, 0, 5);
        cairo_close_path(cr);
        InkGradient(cr, Hex(0xFFE58A), Hex(0xC8901E), -30, 30, 3);
        cairo_move_to(cr, -60, 4);
        cairo_line_to(cr, -60, 44);
        cairo_line_to(cr, -18, 44);
        cairo_close_path(cr);
        Ink(cr, throne ? Hex(0xA3243B) : Hex(0x2F5FA7), 2);
        if (throne) {
          Star(cr, -40, 26, 8, 3.5, 5);
          Fill(cr, kGold);
        }
        // Notes blown out of the bell.
        for (int k = 0; k < i + 1; ++k) {
          Ellipse(cr, -140 - k * 22, -20 - k * 14, 6, 5);
          Fill(cr, kInk);
          cairo_move_to(cr, -134 - k * 22, -20 - k * 14);
          cairo_line_to(cr, -134 - k * 22, -44 - k * 14);
          Stroke(cr, kInk, 2.5);
        }
        cairo_restore(cr);
      }
    }
    return d;
  }
  if (id.starts_with("dialog_")) {
    // The setting's own balloons: an insult hurled (from the left, the right or both) and the
    // balloon a family declaration is written in.
    const bool insult = id.starts_with("dialog_insult");
    // A plain dialog_insult counts as coming from the left. Names that are not insults get a left
    // tail as well, through the test below.
    const bool left = id == "dialog_insult" || id == "dialog_insult_left" || id == "dialog_insult_both";
    const bool right = id == "dialog_insult_right" || id == "dialog_insult_both";
    Drawing d = Still(360, 200, 180, 180);
    cairo_t* cr = d.back().cr();
    auto tail = [&](double dir) {
      // The tail's root at y -60 lies inside the balloon, so the tails must be drawn first for the
      // balloon to cover the join.
      cairo_move_to(cr, dir * 60, -60);
      cairo_line_to(cr, dir * 120, 0);
      cairo_line_to(cr, dir * 20, -60);
      cairo_close_path(cr);
      Ink(cr, Hex(0xFFFFFF), 3);
    };
    if (!insult || left) tail(-1);
    if (right) tail(1);
    if (insult) {
      // A jagged shout.
      cairo_new_sub_path(cr);
      for (int k = 0; k < 24; ++k) {
        const double a = k * M_PI / 12, rx = (k % 2 ? 150 : 170), ry = (k % 2 ? 68 : 82);
        const double x = std::cos(a) * rx, y = -110 + std::sin(a) * ry;
        if (k == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      Ink(cr, Hex(0xFFF6E0), 3.5);
      // Swearing drawn, not written: a skull, a bolt and a spiral.
      cairo_save(cr);
      cairo_translate(cr, -60, -110);
      Ellipse(cr, 0, 0, 18, 16);
      Ink(cr, Hex(0xF4F0E4), 2.5);
      for (double dx : {-6.0, 6.0}) {
        Ellipse(cr, dx, -2, 4, 5);
        Fill(cr, kInk);
      }
      cairo_restore(cr);
      cairo_move_to(cr, 6, -140);
      cairo_line_to(cr, -10, -106);
      cairo_line_to(cr, 6, -106);
      cairo_line_to(cr, -8, -76);
      Stroke(cr, Hex(0xE23B3B), 6);
      cairo_arc(cr, 64, -110, 16, 0, 5.5);
      Stroke(cr, kInk, 4);
    } else {
      Ellipse(cr, 0, -110, 168, 68);
      Ink(cr, Hex(0xFFFFFF), 3.5);
    }
    return d;
  }
  for (const char* prefix : {"frame_", "set_placeholder_", "set_empty_", "framecontainer_shadow_"}) {
    if (!id.starts_with(prefix)) continue;
    std::string layout = suffixOf(prefix);
    int number = 0;
    if (std::string(prefix) == "frame_") {
      // The name carries one digit and a separator before the layout: frame_3_x gives number 3 and
      // layout x. Both characters must be there, since substr throws on a shorter text.
      number = layout[0] - '0';
      layout = layout.substr(2);
    }
    int w = 0, h = 0;
    CellSize(layout, &w, &h);
    const bool shadow = std::string(prefix) == "framecontainer_shadow_";
    const int margin = shadow ? 24 : 0;
    Drawing d;
    // The margin widens the canvas on each side and moves the pivot with it, so the pivot stays on
    // the cell's centre and a shadow lines up with its frame.
    d.emplace_back(w + 2 * margin, h + 2 * margin, w / 2.0 + margin, h / 2.0 + margin);
    cairo_t* cr = d.back().cr();
    if (shadow) {
      for (int k = 0; k < 8; ++k) {
        // Eight faint layers, each 3 larger on every side than the one before, build a soft edge;
        // where all overlap the ink reaches about a third, 1 - 0.95^8. The stack sits 4 lower than
        // the cell.
        RoundRect(cr, margin - k * 3 + 10, margin - k * 3 + 14, w + k * 6 - 20, h + k * 6 - 20, 20 + k * 3);
        Fill(cr, kInk, 0.05);
      }
    } else if (std::string(prefix) == "set_placeholder_") {
      RoundRect(cr, 0, 0, w, h, 14);
      Fill(cr, Hex(0xFFFFFF));
    } else if (std::string(prefix) == "set_empty_") {
      DrawScene(cr, "set_empty", w, h, 0);
    } else {
      // The inked border of a comic frame with its number in the corner.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      // Under the even-odd rule the inner rectangle becomes a hole, so one fill of both leaves a
      // border 8 wide. The rule is a context setting, hence the return to winding afterwards.
      RoundRect(cr, 0, 0, w, h, 14);
      RoundRect(cr, 8, 8, w - 16, h - 16, 10);
      Fill(cr, kInk);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      RoundRect(cr, 3, 3, w - 6, h - 6, 12);
      Stroke(cr, Hex(0x6B5236), 1.5);
      Ellipse(cr, 34, 34, 22, 22);
      Ink(cr, Hex(0xF6EEDC), 3);
      Digit(cr, number, 34, 34, 24);
    }
    return d;
  }
  if (id.starts_with("ingame_background_")) {
    // The page itself: warm paper under the strip, with a painted border.
    constexpr int w = 2600, h = 1536;
    Drawing d;
    d.emplace_back(w, h, w / 2.0, h / 2.0);
    cairo_t* cr = d.back().cr();
    cairo_rectangle(cr, 0, 0, w, h);
    // The inner colour is flat out to a radius of about 307. The outer one would be reached at
    // 1820, beyond the corners at about 1510, so they get roughly four fifths of the change.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.2, w / 2.0, h / 2.0, w * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.94, 0.86);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.88, 0.8, 0.66);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one must be dropped or it leaks.
    cairo_pattern_destroy(p);
    Rng rng(3);
    for (int i = 0; i < 900; ++i) {
      const double x = rng.Range(0, w), y = rng.Range(0, h), a = rng.Range(0, M_PI), len = rng.Range(8, 24);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len);
      Stroke(cr, Hex(0x6B5236), 1.2, 0.07);
    }
    RoundRect(cr, 40, 40, w - 80, h - 80, 30);
    Stroke(cr, Hex(0x9A7A4A), 4, 0.6);
    RoundRect(cr, 56, 56, w - 112, h - 112, 24);
    Stroke(cr, Hex(0x9A7A4A), 1.5, 0.5);
    for (double cx : {80.0, w - 80.0})
      for (double cy : {80.0, h - 80.0}) {
        Star(cr, cx, cy, 22, 9, 4);
        Ink(cr, Hex(0xD8B56A), 2);
      }
    return d;
  }
  *problem = "no page picture " + id;
  // The empty Drawing goes with the message just put in problem.
  return {};
}

}  // namespace qh::art
