/*
 * Paints story characters as cairo figures and turns a pose into a run of pictures. LookOf gives
 * build, colours and clothes; FigureAnimation sizes the canvas from that look and calls DrawFigure
 * once per frame, which blends from a resting stance towards the pose and paints from back to
 * front. The part painters share one Frame with the blended pose, the progress and the adjusted
 * colours, and work in units with the feet at the origin and y growing downwards. The head also
 * leaves markers in picture pixels for things laid over it later. DrawPortrait reuses the head
 * alone.
 */
#include "tools/art/figures.h"

#include <algorithm>
#include <cmath>

namespace qh::art {

using story::ActorId;

// ---- Looks ------------------------------------------------------------------------------------

Look LookOf(ActorId figure) {
  // Each case sets only what departs from the defaults of Look, so a figure without a case comes
  // back as the plain default. The colours are raw: age, paleness and stone are mixed in later by
  // DrawFigure and Tinted.
  Look l;
  switch (figure) {
    case ActorId::Princess:
      l.female = true, l.outfit = Outfit::Gown, l.costume = Hex(0xEE8FB5), l.trim = Hex(0xFFF1C9);
      l.hair = Hex(0xF2C94C), l.hairStyle = Hair::Long, l.tiara = true, l.height = 0.96;
      break;
    case ActorId::King:
      l.outfit = Outfit::Robe, l.costume = Hex(0xA3243B), l.trim = Hex(0xF4E9D8), l.ermine = true;
      l.hair = Hex(0x8A5A2B), l.beard = true, l.girth = 1.15;
      break;
    case ActorId::Executioner:
      l.outfit = Outfit::Tunic, l.costume = Hex(0x2E2A2A), l.legs = Hex(0x3A2E26), l.hood = true;
      // The hood replaces the hair, so this hair colour reaches only the brows. DrawArm also gives
      // a hooded figure bare arms in the skin colour.
      l.hair = Hex(0x1E1A1A), l.girth = 1.3, l.height = 1.06, l.skin = Hex(0xE2B48E);
      break;
    case ActorId::Queen:
      l.female = true, l.outfit = Outfit::Gown, l.costume = Hex(0x5B3F9E), l.trim = Hex(0xF4E9D8), l.ermine = true;
      l.hair = Hex(0x3B2418), l.hairStyle = Hair::Bun, l.earring = true;
      break;
    case ActorId::Knight:
      l.outfit = Outfit::Armour, l.costume = Hex(0xB9C3CC), l.trim = Hex(0x2F5FA7), l.legs = Hex(0x9AA6B2);
      l.hair = Hex(0xC9863A), l.helmet = true, l.plume = true, l.height = 1.04;
      break;
    case ActorId::Quasi:
      l.outfit = Outfit::Rags, l.costume = Hex(0x8C6A43), l.legs = Hex(0x5A4632), l.hunch = true;
      l.hair = Hex(0xB3421F), l.hairStyle = Hair::Wild, l.height = 0.88, l.girth = 1.2;
      break;
    case ActorId::Romeo:  // also the Prince and Albert
      l.outfit = Outfit::Tunic, l.costume = Hex(0x3E7CC4), l.trim = Hex(0xF1D27A), l.legs = Hex(0x2D3B55);
      l.hair = Hex(0x7A4A24), l.hairStyle = Hair::Curly;
      break;
    case ActorId::Juliet:  // also Delila
      l.female = true, l.outfit = Outfit::Gown, l.costume = Hex(0xC8313E), l.trim = Hex(0xF6D8A8);
      l.hair = Hex(0x5A2E1A), l.hairStyle = Hair::Long, l.height = 0.96;
      break;
    case ActorId::Merchant:  // also Casanova
      l.outfit = Outfit::Coat, l.costume = Hex(0x3D8B5A), l.trim = Hex(0xE3B448), l.legs = Hex(0x5B4030);
      l.hair = Hex(0x2F2F2F), l.moustache = true, l.featherCap = true, l.girth = 1.1;
      break;
    case ActorId::Memento:
      l.outfit = Outfit::Coat, l.costume = Hex(0x8E8A80), l.trim = Hex(0xF3EBD2), l.legs = Hex(0x3C4250);
      l.hair = Hex(0xE0C27A), l.hairStyle = Hair::Short;
      break;
    case ActorId::Othello:
      l.outfit = Outfit::Coat, l.costume = Hex(0xB0312B), l.trim = Hex(0xE8C04A), l.legs = Hex(0x2C2C3A);
      l.skin = Hex(0x7A4B2E), l.hair = Hex(0x1A1212), l.earring = true, l.beard = true, l.height = 1.05;
      break;
    case ActorId::Iago:
      l.outfit = Outfit::Tunic, l.costume = Hex(0x9C9A2F), l.trim = Hex(0x4B3A1F), l.legs = Hex(0x3F3A22);
      l.hair = Hex(0x1B1B1B), l.hairStyle = Hair::Slick, l.goatee = true;
      break;
    case ActorId::Priest:
      l.outfit = Outfit::Robe, l.costume = Hex(0x24232B), l.trim = Hex(0xF8F8F0), l.cross = true;
      l.hair = Hex(0x8C7F73), l.hairStyle = Hair::Bald, l.tonsure = true, l.girth = 1.1;
      break;
    case ActorId::Dracula:
      l.outfit = Outfit::Tunic, l.costume = Hex(0x1D1A24), l.trim = Hex(0xC8C2D0), l.legs = Hex(0x15131B);
      l.skin = Hex(0xE6E2EA), l.hair = Hex(0x141218), l.hairStyle = Hair::Slick, l.cape = true, l.fangs = true;
      l.capeLining = Hex(0xB3122A), l.height = 1.06;
      break;
    case ActorId::Edgar:
      l.outfit = Outfit::Coat, l.costume = Hex(0x2B2B33), l.trim = Hex(0xF2F0EA), l.legs = Hex(0x23232B);
      l.skin = Hex(0xEFD6C0), l.hair = Hex(0x201A17), l.hairStyle = Hair::Messy, l.moustache = true;
      break;
    case ActorId::Ligeia:
      l.female = true, l.outfit = Outfit::Gown, l.costume = Hex(0x2F6B5A), l.trim = Hex(0xD9C28A);
      l.hair = Hex(0x15121A), l.hairStyle = Hair::Long, l.skin = Hex(0xF0D9C8);
      break;
    case ActorId::Eleonora:
      l.female = true, l.outfit = Outfit::Gown, l.costume = Hex(0x8EC3E6), l.trim = Hex(0xFFFFFF);
      l.hair = Hex(0xB8612E), l.hairStyle = Hair::Braid, l.flowers = true, l.height = 0.95;
      break;
    case ActorId::Mina:  // also Cecilia
      l.female = true, l.outfit = Outfit::Gown, l.costume = Hex(0x9A7BC0), l.trim = Hex(0xF3E6F7);
      l.hair = Hex(0x9B4F2B), l.hairStyle = Hair::Bun;
      break;
    case ActorId::VanHelsing:
      l.outfit = Outfit::Coat, l.costume = Hex(0x7B5533), l.trim = Hex(0xD8C7A5), l.legs = Hex(0x3E352C);
      l.hair = Hex(0xB7B3AC), l.beard = true, l.glasses = true, l.wideHat = true, l.cross = true;
      break;
    case ActorId::Jonathan:  // also Bennett
      l.outfit = Outfit::Coat, l.costume = Hex(0x8A6B4A), l.trim = Hex(0xEDE3CF), l.legs = Hex(0x4A3B2E);
      l.hair = Hex(0xE6C15A), l.hairStyle = Hair::Short;
      break;
    case ActorId::Tim:  // also Lucas
      l.outfit = Outfit::Coat, l.costume = Hex(0x2A2230), l.trim = Hex(0x7C3C8C), l.legs = Hex(0x1E1A22);
      l.hair = Hex(0x3A2A20), l.moustache = true, l.topHat = true, l.height = 1.02;
      break;
    case ActorId::Maid:  // also Mary
      l.female = true, l.outfit = Outfit::Apron, l.costume = Hex(0x3A3F58), l.trim = Hex(0xFFFFFF);
      l.hair = Hex(0xE1B25A), l.hairStyle = Hair::Braid, l.maidCap = true, l.height = 0.94;
      break;
    case ActorId::Bernard:
      l.outfit = Outfit::Tunic, l.costume = Hex(0x9B5E2E), l.trim = Hex(0xE9DEC0), l.legs = Hex(0x4E4036);
      l.hair = Hex(0x6E665C), l.hairStyle = Hair::Bald, l.moustache = true, l.girth = 1.35, l.height = 0.97;
      break;
    case ActorId::Thief:
      l.outfit = Outfit::Rags, l.costume = Hex(0x3F5A3A), l.legs = Hex(0x2B3326), l.mask = true;
      l.hair = Hex(0x2A2A2A), l.hairStyle = Hair::Messy, l.height = 0.97;
      break;
    case ActorId::AdamGen:
      l.outfit = Outfit::Leaves, l.costume = Hex(0x4E9A3C), l.hair = Hex(0x6B3F1F), l.hairStyle = Hair::Curly;
      l.skin = Hex(0xE9B98F);
      break;
    case ActorId::EveGen:
      l.female = true, l.outfit = Outfit::Leaves, l.costume = Hex(0x5CAE44), l.hair = Hex(0xE8B04A);
      l.hairStyle = Hair::Long, l.flowers = true, l.skin = Hex(0xF2C9A0);
      break;
    default: break;
  }
  return l;
}

// ---- Geometry ---------------------------------------------------------------------------------

namespace {

constexpr double kDeg = M_PI / 180.0;
// Heights in figure units, negative because y grows downwards from the feet at 0. The crown of a
// bare head is at -262 - 51 = -313. The painters mix these with plain numbers, such as the waist
// at -150, so moving one constant means checking those as well.
constexpr double kHipY = -120, kShoulderY = -200, kHeadY = -262, kHeadRx = 47, kHeadRy = 51;
constexpr double kUpperArm = 52, kForearm = 48;
// The figure is turned towards +x: the face centre sits 8 to the right of the head centre, which
// puts the eyes at x = -9 and 25.
constexpr double kEyeSpacing = 34, kFaceShift = 8;

struct P {
  double x, y;
};

// Smoothstep: slow at both ends, with 0 and 1 kept fixed. For t = 0.25 it gives 0.0625 * 2.5 =
// 0.156. Beyond 0..1 the curve turns back, so the input has to be clamped first.
double Ease(double t) { return t * t * (3 - 2 * t); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Angle 0 points straight down and positive angles swing towards +x, hence sine for x and cosine
// for y. At rest the front upper arm hangs at 8 degrees from (20, -194), so the elbow lands near
// (27.2, -142.5).
P ArmPoint(P shoulder, double angleDeg, double length) {
  return {shoulder.x + std::sin(angleDeg * kDeg) * length, shoulder.y + std::cos(angleDeg * kDeg) * length};
}

// A limb as a capsule: ink under, colour over.
void Limb(cairo_t* cr, const std::vector<P>& pts, double width, Rgb color) {
  // The path is laid again for each stroke. The colour covers the middle of the wider ink stroke
  // and leaves a rim of 3 units on each side. pts must hold at least one point, as pts[0] is read
  // without a check.
  auto path = [&] {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  };
  path();
  Stroke(cr, kInk, width + 6);
  path();
  Stroke(cr, color, width);
}

// What the part painters need for one picture. look is a reference, so the Look must outlive the
// Frame. t is the raw progress, not the eased one, and phase is the frame index that drives
// repeating motion such as falling tears. The colours start as the look's and may be changed
// before painting.
struct Frame {
  const Look& look;
  Pose pose;  // blended for this picture
  double t;
  int phase;
  bool old;
  Rgb skin, hair, costume, trim, legs;
};

// Stone turns a colour fully grey, then pulls it towards the stone shade by 0.55 * t + 0.2: a
// share of 0.475 at t = 0.5 and 0.75 at the end. Stone returns first, so it wins when the sick
// flag is set too.
Rgb Tinted(const Frame& f, Rgb c) {
  if (f.pose.fx & FxStone) return Mix(Grey(c, 1.0), Hex(0x9C968C), 0.55 * f.t + 0.2);
  if (f.pose.fx & FxSick) return Mix(c, Hex(0x9DBF6A), 0.18);
  return c;
}

// ---- Parts ------------------------------------------------------------------------------------

void DrawCape(cairo_t* cr, const Frame& f, bool front) {
  // The cape takes two calls: the lining before the legs, so the body covers it, and the collar
  // between torso and head. The shield effect pushes the trailing edge back by 40, moving its
  // lower corner from x = -72 to -112.
  if (!f.look.cape) return;
  const double flare = (f.pose.fx & FxShield) ? 40 : 0;
  if (!front) {
    cairo_move_to(cr, -30, kShoulderY - 8);
    cairo_curve_to(cr, -70 - flare, -120, -80 - flare, -40, -72 - flare, -6);
    cairo_line_to(cr, 50, -6);
    cairo_curve_to(cr, 60, -60, 50, -150, 30, kShoulderY - 8);
    cairo_close_path(cr);
    InkGradient(cr, Tinted(f, f.look.capeLining), Darker(Tinted(f, f.look.capeLining), 0.35), kShoulderY, 0);
  } else {
    // The high collar standing up behind the head.
    cairo_move_to(cr, -34, kShoulderY - 2);
    cairo_line_to(cr, -52, kShoulderY - 62);
    cairo_line_to(cr, -8, kShoulderY - 16);
    cairo_close_path(cr);
    Ink(cr, Tinted(f, Darker(f.costume, 0.2)), 2.5);
  }
}

void DrawLegs(cairo_t* cr, const Frame& f) {
  const Look& l = f.look;
  const Stance s = f.pose.stance;
  const bool longSkirt = l.outfit == Outfit::Gown || l.outfit == Outfit::Robe || l.outfit == Outfit::Apron;
  const Rgb legColor = l.outfit == Outfit::Leaves || l.outfit == Outfit::Fur ? f.skin : f.legs;
  auto shoe = [&](P at, double dir) {
    Ellipse(cr, at.x + 7 * dir, at.y - 5, 15, 8);
    Ink(cr, Tinted(f, l.outfit == Outfit::Armour ? f.legs : Hex(0x3A2418)), 2.5);
  };
  if (s == Stance::Sit) {
    // Thighs forward on the seat, shins down.
    for (double side : {-1.0, 1.0}) {
      // The thighs start 25 below the usual hip, the same amount by which DrawFigure lowers the
      // upper body for Sit, so the two meet. The knees reach 52 units forward.
      const double x0 = side * 10;
      Limb(cr, {{x0, kHipY + 25}, {x0 + 52, kHipY + 28}, {x0 + 56, -8}}, 22, Tinted(f, longSkirt ? f.costume : legColor));
      shoe({x0 + 56, 0}, 1);
    }
    return;
  }
  if (s == Stance::Kneel) {
    // Kneeling starts 50 below the hip, again matching DrawFigure. The first leg has its shin
    // stretched back along the ground with the shoe turned round; the second stands on its foot
    // with the knee up at y = -60.
    Limb(cr, {{-10, kHipY + 50}, {22, -14}, {-30, -10}}, 22, Tinted(f, longSkirt ? f.costume : legColor));
    shoe({-34, 0}, -1);
    Limb(cr, {{10, kHipY + 50}, {42, -60}, {44, -8}}, 22, Tinted(f, longSkirt ? f.costume : legColor));
    shoe({46, 0}, 1);
    return;
  }
  // The skirt of a standing figure ends 6 above the ground, so only the shoes need painting under
  // it.
  if (longSkirt) {
    shoe({-14, 0}, 1);
    shoe({16, 0}, 1);
    return;
  }
  for (double side : {-1.0, 1.0}) {
    const double x = side * 15;
    Limb(cr, {{x, kHipY}, {x + side * 2, -40}, {x, -10}}, 24, Tinted(f, legColor));
    shoe({x, 0}, 1);
  }
}

void DrawTorso(cairo_t* cr, const Frame& f) {
  const Look& l = f.look;
  const double g = l.girth;
  const Rgb c = Tinted(f, f.costume);
  const bool seated = f.pose.stance == Stance::Sit;
  switch (l.outfit) {
    case Outfit::Gown:
    case Outfit::Apron:
    case Outfit::Robe: {
      const double hem = seated ? kHipY + 40 : -6;
      // Only the robe widens its hem with girth: 1.15 gives 52 * 1.15 = 59.8, while a gown or
      // apron keeps 74.
      const double flare = l.outfit == Outfit::Robe ? 52 * g : 74;
      SmoothClosed(cr, {{-30 * g, kShoulderY}, {30 * g, kShoulderY}, {26 * g, -150}, {flare * 0.8, -60},
                        {flare, hem}, {0, hem + 6}, {-flare, hem}, {-flare * 0.8, -60}, {-26 * g, -150}});
      InkGradient(cr, Lighter(c, 0.15), Darker(c, 0.2), kShoulderY, hem);
      if (l.outfit == Outfit::Apron) {
        SmoothClosed(cr, {{-20, -158}, {22, -158}, {36, -30}, {0, -22}, {-34, -30}});
        Ink(cr, Tinted(f, f.trim), 2.5);
      } else if (l.outfit == Outfit::Gown) {
        // The bodice laces and a hem ribbon.
        cairo_move_to(cr, -26, -150);
        cairo_curve_to(cr, -10, -140, 10, -140, 26, -150);
        Stroke(cr, Tinted(f, f.trim), 5);
        cairo_move_to(cr, -flare + 6, hem - 10);
        cairo_curve_to(cr, -30, hem - 2, 30, hem - 2, flare - 6, hem - 10);
        Stroke(cr, Tinted(f, f.trim), 6);
      } else {
        cairo_move_to(cr, 0, kShoulderY + 10);
        cairo_line_to(cr, 0, hem);
        Stroke(cr, Tinted(f, f.trim), 8);
      }
      break;
    }
    case Outfit::Armour: {
      SmoothClosed(cr, {{-34, kShoulderY - 2}, {34, kShoulderY - 2}, {30, -150}, {26, -108}, {-26, -108}, {-30, -150}});
      InkRadial(cr, Lighter(c, 0.5), Darker(c, 0.25), 10, -175, 70);
      SmoothClosed(cr, {{-22, -170}, {22, -170}, {20, -110}, {0, -100}, {-20, -110}});
      Ink(cr, Tinted(f, f.trim), 2.5);
      cairo_move_to(cr, 0, -165);
      cairo_line_to(cr, 0, -118);
      cairo_move_to(cr, -12, -145);
      cairo_line_to(cr, 12, -145);
      Stroke(cr, Tinted(f, Hex(0xF2D16B)), 5);
      break;
    }
    case Outfit::Leaves: {
      SmoothClosed(cr, {{-26, kShoulderY}, {26, kShoulderY}, {22, -150}, {24, kHipY}, {-24, kHipY}, {-22, -150}});
      Ink(cr, f.skin, 2.5);
      for (int i = 0; i < 5; ++i) {
        const double x = -24 + i * 12;
        Ellipse(cr, x, kHipY + 8, 9, 18);
        Ink(cr, Tinted(f, Mix(c, Hex(0x2E6B22), (i % 2) * 0.3)), 2);
      }
      break;
    }
    default: {
      const bool coat = l.outfit == Outfit::Coat;
      // Outfits without a case of their own share this shape. Only the coat falls to -58; the
      // others end at -96.
      const double hem = coat ? -58 : -96;
      std::vector<std::pair<double, double>> pts = {{-32 * g, kShoulderY}, {32 * g, kShoulderY}, {28 * g, -150},
                                                    {34 * g, hem},         {0, hem + 4},          {-34 * g, hem},
                                                    {-28 * g, -150}};
      // The hunch pushes out the back shoulder point alone: at girth 1.2 it moves from x = -38.4
      // to -52.8, and SmoothClosed rounds it into a bulge.
      if (l.hunch) pts[0] = {-44 * g, kShoulderY + 8};
      SmoothClosed(cr, pts);
      InkGradient(cr, Lighter(c, 0.12), Darker(c, 0.22), kShoulderY, hem);
      if (l.outfit == Outfit::Rags) {
        for (int i = 0; i < 4; ++i) {
          const double x = -26 + i * 17;
          cairo_move_to(cr, x, hem - 2);
          cairo_line_to(cr, x + 8, hem + 12);
          cairo_line_to(cr, x + 14, hem - 2);
          Ink(cr, c, 2);
        }
        RoundRect(cr, -14, -160, 14, 12, 3);
        Ink(cr, Tinted(f, Lighter(c, 0.3)), 2);
      } else {
        // Belt and buttons.
        cairo_move_to(cr, -30 * g, -126);
        cairo_line_to(cr, 30 * g, -126);
        Stroke(cr, Tinted(f, Hex(0x4A2E1C)), 8);
        for (int i = 0; i < 3; ++i) {
          Ellipse(cr, 6, -185 + i * 18, 3.5, 3.5);
          Ink(cr, Tinted(f, f.trim), 1.5);
        }
        if (coat) {
          cairo_move_to(cr, 4, kShoulderY + 4);
          cairo_line_to(cr, 10, hem);
          Stroke(cr, kInk, 2.5);
        }
      }
      break;
    }
  }
  if (l.ermine) {
    SmoothClosed(cr, {{-42 * g, kShoulderY + 6}, {0, kShoulderY - 12}, {42 * g, kShoulderY + 6}, {0, kShoulderY + 22}});
    Ink(cr, Tinted(f, f.trim), 2.5);
    for (int i = -2; i <= 2; ++i) {
      // The remainder keeps the sign of i in C++, so the spots at i = -1 and 1 move in opposite
      // directions, to y = -200 and -192, while the even ones stay at -196.
      Ellipse(cr, i * 14.0, kShoulderY + 4 + (i % 2) * 4, 2.5, 4);
      Fill(cr, kInk);
    }
  }
  if (l.cross) {
    cairo_move_to(cr, 10, -178);
    cairo_line_to(cr, 10, -142);
    cairo_move_to(cr, -1, -166);
    cairo_line_to(cr, 21, -166);
    Stroke(cr, kInk, 8);
    cairo_move_to(cr, 10, -178);
    cairo_line_to(cr, 10, -142);
    cairo_move_to(cr, -1, -166);
    cairo_line_to(cr, 21, -166);
    Stroke(cr, Tinted(f, Hex(0xE8C04A)), 4);
  }
}

void DrawArm(cairo_t* cr, const Frame& f, const Arm& arm, P shoulder, bool front, P* handOut) {
  const Look& l = f.look;
  // arm.elbow is measured from the line of the upper arm, so the forearm's absolute angle is the
  // sum of both: 8 and 10 at rest make 18 degrees. DrawHeld is given the same sum to align the
  // item.
  const P elbow = ArmPoint(shoulder, arm.shoulder, kUpperArm);
  const P hand = ArmPoint(elbow, arm.shoulder + arm.elbow, kForearm);
  // The far arm is darkened so that it reads as lying behind the body. The order of the tests
  // matters: with a cape, the last one replaces what the earlier ones chose for the back arm.
  Rgb sleeve = Tinted(f, front ? f.costume : Darker(f.costume, 0.12));
  if (l.outfit == Outfit::Leaves || l.hood) sleeve = Tinted(f, front ? f.skin : Darker(f.skin, 0.08));
  if (l.cape && !front) sleeve = Tinted(f, Darker(f.costume, 0.1));
  // Arms thicken only once girth * 0.9 passes 1: girth 1.1 gives 0.99 and keeps the width at 20,
  // while 1.3 gives 23.4.
  Limb(cr, {shoulder, elbow, hand}, 20 * std::max(1.0, l.girth * 0.9), sleeve);
  Ellipse(cr, hand.x, hand.y, 11, 11);
  Ink(cr, Tinted(f, l.outfit == Outfit::Armour ? f.legs : f.skin), 2.5);
  if (handOut) *handOut = hand;
}

void DrawHeld(cairo_t* cr, const Frame& f, P hand, double angleDeg) {
  // Items other than the stake and the bottle appear only from t = 0.3, as if taken up during the
  // motion: with four frames the first, at 0.25, has an empty hand. Returning before cairo_save
  // keeps save and restore paired.
  if (f.t < 0.3 && f.pose.held != Held::Stake && f.pose.held != Held::Bottle) return;
  cairo_save(cr);
  cairo_translate(cr, hand.x, hand.y);
  // Items are modelled upright with the tip at negative y. Turning by 180 minus the angle maps
  // that direction to (sin a, cos a), the one ArmPoint uses, so at 90 degrees a knife points along
  // +x. Item colours skip Tinted and stay the same on a stone figure.
  cairo_rotate(cr, (-angleDeg + 180) * kDeg);  // along the forearm, pointing away from the body
  switch (f.pose.held) {
    case Held::Knife:
      cairo_move_to(cr, -4, 0);
      cairo_line_to(cr, -4, 14);
      cairo_line_to(cr, 4, 14);
      cairo_line_to(cr, 4, 0);
      Ink(cr, Hex(0x5A3A22), 2);
      cairo_move_to(cr, -6, -2);
      cairo_line_to(cr, 0, -52);
      cairo_line_to(cr, 6, -2);
      cairo_close_path(cr);
      InkGradient(cr, Hex(0xF4F7FA), Hex(0x9AA5B0), -52, 0, 2);
      break;
    case Held::Stake:
      cairo_move_to(cr, -6, 30);
      cairo_line_to(cr, -5, -30);
      cairo_line_to(cr, 0, -50);
      cairo_line_to(cr, 5, -30);
      cairo_line_to(cr, 6, 30);
      cairo_close_path(cr);
      Ink(cr, Hex(0xB88650), 2.5);
      break;
    case Held::Garlic:
      for (int i = -1; i <= 1; ++i) {
        Ellipse(cr, i * 8.0, -20, 9, 13);
        Ink(cr, Hex(0xF4EEDD), 2);
      }
      cairo_move_to(cr, 0, -33);
      cairo_line_to(cr, 0, -42);
      Stroke(cr, Hex(0x7E9A4B), 3);
      break;
    case Held::Bottle:
      RoundRect(cr, -9, -40, 18, 30, 6);
      Ink(cr, Hex(0x6DBE45), 2.5);
      RoundRect(cr, -4, -52, 8, 14, 2);
      Ink(cr, Hex(0x6DBE45), 2);
      // A skull on the label.
      Ellipse(cr, 0, -26, 5, 5);
      Fill(cr, kPaper);
      break;
    case Held::Cup:
      cairo_move_to(cr, -12, -30);
      cairo_line_to(cr, 12, -30);
      // The bowl is one curve hung from the rim. Its lowest point is at about y = -16.5, where the
      // stem takes over.
      cairo_curve_to(cr, 12, -12, -12, -12, -12, -30);
      Ink(cr, Hex(0xE0B640), 2.5);
      cairo_move_to(cr, 0, -16);
      cairo_line_to(cr, 0, -2);
      Stroke(cr, kInk, 5);
      Ellipse(cr, 0, -29, 10, 3);
      Fill(cr, Hex(0x7A1026));
      break;
    case Held::Letter:
      cairo_rotate(cr, 0.4);
      RoundRect(cr, -14, -34, 28, 22, 2);
      Ink(cr, kPaper, 2);
      cairo_move_to(cr, -14, -34);
      cairo_line_to(cr, 0, -22);
      cairo_line_to(cr, 14, -34);
      Stroke(cr, kInk, 1.5);
      break;
    case Held::Apple:
      Ellipse(cr, 0, -18, 16, 15);
      InkRadial(cr, Hex(0xF26D5B), Hex(0xC0202E), -5, -24, 18, 2.5);
      cairo_move_to(cr, 0, -32);
      cairo_line_to(cr, 2, -40);
      Stroke(cr, Hex(0x5E3C22), 3);
      break;
    case Held::Sack:
      SmoothClosed(cr, {{-14, -10}, {14, -10}, {22, -36}, {0, -50}, {-22, -36}});
      Ink(cr, Hex(0xC79A55), 2.5);
      Ellipse(cr, 0, -30, 6, 6);
      Ink(cr, Hex(0xF2C94C), 1.5);
      break;
    default: break;
  }
  cairo_restore(cr);
}

void DrawHairBack(cairo_t* cr, const Frame& f) {
  const Look& l = f.look;
  if (l.hood || l.helmet) return;
  const Rgb h = Tinted(f, f.hair);
  switch (l.hairStyle) {
    case Hair::Long:
      // Painted after the torso but before the neck and head, so long hair falls over the
      // shoulders, down to about -162, and stays behind the face.
      SmoothClosed(cr, {{-46, kHeadY - 30}, {40, kHeadY - 40}, {52, kHeadY + 10}, {40, kHeadY + 90},
                        {-20, kHeadY + 100}, {-58, kHeadY + 70}});
      InkGradient(cr, h, Darker(h, 0.25), kHeadY - 40, kHeadY + 100);
      break;
    case Hair::Braid:
      for (int i = 0; i < 4; ++i) {
        Ellipse(cr, -40 - i * 2.0, kHeadY + 20 + i * 20, 11, 13);
        Ink(cr, h, 2.5);
      }
      break;
    case Hair::Bun:
      Ellipse(cr, -30, kHeadY - 42, 22, 20);
      Ink(cr, h, 2.5);
      break;
    default: break;
  }
}

void DrawHairFront(cairo_t* cr, const Frame& f) {
  const Look& l = f.look;
  const Rgb h = Tinted(f, f.hair);
  if (l.hood) {
    // The executioner's hood over the whole head, with eye holes cut out.
    SmoothClosed(cr, {{-50, kHeadY + 40}, {-52, kHeadY - 20}, {-10, kHeadY - 70}, {44, kHeadY - 30},
                      {52, kHeadY + 40}, {0, kHeadY + 58}});
    Ink(cr, Tinted(f, Hex(0x1C1818)), 3);
    return;
  }
  // The helmet takes the place of the hair. The plume is tested only in here, so without a helmet
  // it paints nothing; FigureCanvasHeight uses the same pairing.
  if (l.helmet) {
    SmoothClosed(cr, {{-50, kHeadY + 6}, {-46, kHeadY - 38}, {0, kHeadY - 60}, {46, kHeadY - 38}, {50, kHeadY + 6},
                      {24, kHeadY + 2}, {-24, kHeadY + 2}});
    InkRadial(cr, Lighter(Tinted(f, f.costume), 0.5), Darker(Tinted(f, f.costume), 0.2), 10, kHeadY - 40, 60);
    if (l.plume) {
      SmoothClosed(cr, {{-4, kHeadY - 58}, {-40, kHeadY - 96}, {-70, kHeadY - 70}, {-30, kHeadY - 62}});
      Ink(cr, Tinted(f, Hex(0xD63A3A)), 2.5);
    }
    return;
  }
  switch (l.hairStyle) {
    case Hair::Bald:
      if (l.tonsure) {
        Ellipse(cr, -36, kHeadY - 8, 14, 24);
        Ink(cr, h, 2);
      } else {
        Ellipse(cr, -40, kHeadY + 2, 12, 20);
        Ink(cr, h, 2);
      }
      return;
    case Hair::Slick:
      SmoothClosed(cr, {{-48, kHeadY + 6}, {-44, kHeadY - 40}, {0, kHeadY - 56}, {44, kHeadY - 36},
                        {8, kHeadY - 34}, {-10, kHeadY - 18}, {-30, kHeadY - 20}});
      Ink(cr, h, 2.5);
      return;
    case Hair::Wild:
    case Hair::Messy:
    case Hair::Curly: {
      std::vector<std::pair<double, double>> pts;
      const int tufts = l.hairStyle == Hair::Curly ? 9 : 7;
      for (int i = 0; i <= tufts; ++i) {
        // The points run from 1.05 pi, just above the left side, over the top to 2 pi on the
        // right. Radii alternate between 62 and 52, with 8 more for Wild, and SmoothClosed rounds
        // the zigzag into tufts. Both ends are included, so Curly's 9 tufts use 10 points.
        const double a = M_PI * (1.05 + 0.95 * i / tufts);
        const double r = (i % 2 ? 52 : 62) + (l.hairStyle == Hair::Wild ? 8 : 0);
        pts.emplace_back(std::cos(a) * r, kHeadY - 6 + std::sin(a) * r);
      }
      // Two points across the forehead lead back to the start, so the closed shape leaves the face
      // free.
      pts.emplace_back(20, kHeadY - 30);
      pts.emplace_back(-20, kHeadY - 22);
      SmoothClosed(cr, pts);
      Ink(cr, h, 2.5);
      return;
    }
    default:
      SmoothClosed(cr, {{-50, kHeadY + 10}, {-46, kHeadY - 36}, {0, kHeadY - 58}, {44, kHeadY - 38},
                        {48, kHeadY - 16}, {22, kHeadY - 30}, {-16, kHeadY - 24}});
      Ink(cr, h, 2.5);
      return;
  }
}

void DrawHat(cairo_t* cr, const Frame& f) {
  const Look& l = f.look;
  if (l.tiara) {
    cairo_move_to(cr, -30, kHeadY - 44);
    cairo_line_to(cr, -18, kHeadY - 66);
    cairo_line_to(cr, -6, kHeadY - 50);
    cairo_line_to(cr, 6, kHeadY - 72);
    cairo_line_to(cr, 18, kHeadY - 50);
    cairo_line_to(cr, 30, kHeadY - 64);
    cairo_line_to(cr, 36, kHeadY - 42);
    cairo_close_path(cr);
    Ink(cr, Hex(0xF2D16B), 2);
    Ellipse(cr, 6, kHeadY - 56, 4, 4);
    Fill(cr, Hex(0x4FA3E0));
  }
  if (l.wideHat) {
    Ellipse(cr, 0, kHeadY - 40, 78, 14);
    Ink(cr, Tinted(f, Hex(0x3E3024)), 3);
    SmoothClosed(cr, {{-36, kHeadY - 44}, {-30, kHeadY - 88}, {30, kHeadY - 92}, {38, kHeadY - 44}});
    Ink(cr, Tinted(f, Hex(0x4A3A2C)), 3);
  }
  if (l.topHat) {
    Ellipse(cr, 0, kHeadY - 42, 58, 11);
    Ink(cr, Tinted(f, Hex(0x17141A)), 3);
    RoundRect(cr, -34, kHeadY - 120, 68, 80, 4);
    Ink(cr, Tinted(f, Hex(0x221E26)), 3);
    cairo_rectangle(cr, -34, kHeadY - 60, 68, 10);
    Fill(cr, Tinted(f, f.trim));
  }
  if (l.featherCap) {
    SmoothClosed(cr, {{-46, kHeadY - 30}, {-20, kHeadY - 70}, {40, kHeadY - 64}, {50, kHeadY - 34}});
    Ink(cr, Tinted(f, Hex(0x7A2E55)), 3);
    SmoothClosed(cr, {{-20, kHeadY - 60}, {-70, kHeadY - 110}, {-60, kHeadY - 84}});
    Ink(cr, Tinted(f, f.trim), 2);
  }
  if (l.maidCap) {
    SmoothClosed(cr, {{-40, kHeadY - 36}, {-20, kHeadY - 62}, {20, kHeadY - 64}, {42, kHeadY - 38}, {0, kHeadY - 46}});
    Ink(cr, Hex(0xFFFFFF), 2.5);
  }
  if (l.flowers)
    for (int i = 0; i < 3; ++i) {
      const double x = -34 + i * 18, y = kHeadY - 44 - (i == 1 ? 8 : 0);
      for (int k = 0; k < 5; ++k) {
        // 1.2566 is a fifth of a full turn in radians, which spreads the five petals evenly.
        // Petals 1 and 3 come out white, the others pink.
        Ellipse(cr, x + std::cos(k * 1.2566) * 6, y + std::sin(k * 1.2566) * 6, 4.5, 4.5);
        Ink(cr, k % 2 ? Hex(0xFFFFFF) : Hex(0xF7B6D2), 1.2);
      }
      Ellipse(cr, x, y, 3, 3);
      Fill(cr, Hex(0xF2C94C));
    }
}

// The face; returns whether the eyes are open (and so get pupils).
bool DrawFace(cairo_t* cr, const Frame& f, double cx, double cy) {
  const Pose& p = f.pose;
  // The first third of a moving pose keeps a neutral face, so the expression arrives with the
  // gesture. With four frames only the one at 0.25 is early; with two frames none is, as the first
  // is at 0.5. A single picture shows the full expression.
  const bool early = f.t < 0.34 && p.frames > 1;
  const Brows brows = early ? Brows::Neutral : p.brows;
  // Hidden eyes stay hidden even early, so that no eyes flash up at the start of such a pose.
  const Eyes eyes = early && p.eyes != Eyes::Hidden ? Eyes::Open : p.eyes;
  const Mouth mouth = early ? Mouth::Flat : p.mouth;
  const double ex0 = cx - kEyeSpacing / 2, ex1 = cx + kEyeSpacing / 2, ey = cy;
  bool open = false;
  const double eyeH = eyes == Eyes::Wide ? 13 : eyes == Eyes::Half ? 6 : 10;
  for (double ex : {ex0, ex1}) {
    switch (eyes) {
      case Eyes::Open:
      case Eyes::Wide:
      case Eyes::Half:
        // Only the white is painted. The pupils are a picture of their own, laid over at the pupil
        // marker, which DrawHead sets when this function returns true.
        Ellipse(cr, ex, ey, eyes == Eyes::Wide ? 10 : 8.5, eyeH);
        Ink(cr, Hex(0xFFFFFF), 2.2);
        if (eyes == Eyes::Half) {
          cairo_move_to(cr, ex - 10, ey - 3);
          cairo_line_to(cr, ex + 10, ey - 3);
          Stroke(cr, kInk, 3);
        }
        open = true;
        break;
      case Eyes::Closed:
        // With y downwards an arc through 1.5 pi bulges up, so closed eyes are arches, while Sleep
        // runs through 0.5 pi and hangs down. Smile and Frown below follow the same rule.
        cairo_arc(cr, ex, ey + 4, 8, M_PI * 1.1, M_PI * 1.9);
        Stroke(cr, kInk, 3);
        break;
      case Eyes::Squint:
        cairo_move_to(cr, ex - 8, ey - 4);
        cairo_line_to(cr, ex + 6, ey);
        cairo_line_to(cr, ex - 8, ey + 4);
        Stroke(cr, kInk, 3);
        break;
      case Eyes::Sleep:
        cairo_arc_negative(cr, ex, ey - 2, 8, M_PI * 0.9, M_PI * 0.1);
        Stroke(cr, kInk, 3);
        break;
      case Eyes::Dead:
        cairo_move_to(cr, ex - 7, ey - 7);
        cairo_line_to(cr, ex + 7, ey + 7);
        cairo_move_to(cr, ex + 7, ey - 7);
        cairo_line_to(cr, ex - 7, ey + 7);
        Stroke(cr, kInk, 3.5);
        break;
      case Eyes::Hidden: break;
    }
  }
  // Brows.
  for (int side = 0; side < 2; ++side) {
    const double ex = side ? ex1 : ex0;
    // inner mirrors one brow for both eyes: the end at ex + inner * 9 is the one near the nose. yi
    // and yo are the inner and outer heights, and larger is lower, so Angry sets the inner end 12
    // below the outer.
    const double inner = side ? -1 : 1;  // towards the middle
    double yi = ey - 18, yo = ey - 18;
    switch (brows) {
      case Brows::Raised: yi = yo = ey - 24; break;
      case Brows::Sad: yi = ey - 24, yo = ey - 15; break;
      case Brows::Angry: yi = ey - 12, yo = ey - 24; break;
      case Brows::Worried: yi = ey - 26, yo = ey - 19; break;
      case Brows::Neutral: break;
    }
    cairo_move_to(cr, ex + inner * 9, yi);
    cairo_line_to(cr, ex - inner * 9, yo);
    Stroke(cr, Darker(f.hair, 0.3), 4);
  }
  // Nose.
  cairo_move_to(cr, cx + 6, cy + 4);
  cairo_curve_to(cr, cx + 14, cy + 10, cx + 12, cy + 16, cx + 4, cy + 16);
  Stroke(cr, Darker(f.skin, 0.35), 2.5);
  // Mouth.
  const double mx = cx + 3, my = cy + 28;
  switch (mouth) {
    case Mouth::Smile:
      cairo_arc(cr, mx, my - 6, 10, M_PI * 0.2, M_PI * 0.8);
      Stroke(cr, kInk, 3);
      break;
    case Mouth::Grin:
      cairo_move_to(cr, mx - 12, my - 3);
      cairo_curve_to(cr, mx - 6, my + 10, mx + 6, my + 10, mx + 12, my - 3);
      cairo_close_path(cr);
      Ink(cr, Hex(0xFFFFFF), 2.5);
      break;
    case Mouth::Laugh:
      cairo_move_to(cr, mx - 14, my - 4);
      cairo_curve_to(cr, mx - 10, my + 16, mx + 10, my + 16, mx + 14, my - 4);
      cairo_close_path(cr);
      Ink(cr, Hex(0x7A1E2A), 2.5);
      Ellipse(cr, mx, my + 7, 6, 3);
      Fill(cr, Hex(0xE86A7A));
      break;
    case Mouth::Frown:
      cairo_arc_negative(cr, mx, my + 8, 10, -M_PI * 0.2, -M_PI * 0.8);
      Stroke(cr, kInk, 3);
      break;
    case Mouth::Open:
      Ellipse(cr, mx, my + 2, 7, 9);
      Ink(cr, Hex(0x5A1620), 2.5);
      break;
    case Mouth::Flat:
      cairo_move_to(cr, mx - 8, my);
      cairo_line_to(cr, mx + 8, my);
      Stroke(cr, kInk, 3);
      break;
    case Mouth::Teeth:
      RoundRect(cr, mx - 11, my - 5, 22, 11, 3);
      Ink(cr, Hex(0xFFFFFF), 2.5);
      cairo_move_to(cr, mx - 11, my);
      cairo_line_to(cr, mx + 11, my);
      Stroke(cr, kInk, 1.5);
      break;
    case Mouth::Wavy:
      cairo_move_to(cr, mx - 11, my);
      for (int i = 1; i <= 4; ++i) cairo_line_to(cr, mx - 11 + i * 5.5, my + (i % 2 ? -3 : 3));
      Stroke(cr, kInk, 2.5);
      break;
    case Mouth::Kiss:
      Ellipse(cr, mx + 2, my, 5, 4);
      Ink(cr, Hex(0xD8485E), 2);
      break;
    case Mouth::Sick:
      cairo_move_to(cr, mx - 10, my + 2);
      cairo_curve_to(cr, mx - 4, my - 4, mx + 4, my + 6, mx + 10, my);
      Stroke(cr, kInk, 3);
      Ellipse(cr, mx + 2, my + 6, 4, 5);
      Ink(cr, Hex(0xE86A7A), 1.5);
      break;
  }
  if (f.look.fangs || (p.fx & FxBite)) {
    for (double dx : {-5.0, 5.0}) {
      cairo_move_to(cr, mx + dx - 3, my - 1);
      cairo_line_to(cr, mx + dx, my + 8);
      cairo_line_to(cr, mx + dx + 3, my - 1);
      cairo_close_path(cr);
      Ink(cr, Hex(0xFFFFFF), 1.5);
    }
  }
  if ((p.fx & FxBlush) && !early)
    for (double ex : {ex0 - 4, ex1 + 4}) {
      Ellipse(cr, ex, ey + 16, 9, 5);
      Fill(cr, Hex(0xF27A8A), 0.55);
    }
  if ((p.fx & FxTears) && !early) {
    // The remainder makes the drops loop: phases 0 to 3 give falls of 0, 13, 26 and 9.
    const double fall = std::fmod(f.phase * 13.0, 30.0);
    for (double ex : {ex0, ex1}) {
      Drop(cr, ex + 2, ey + 16 + fall, 6);
      Ink(cr, Hex(0x8FD0F5), 1.5);
    }
  }
  if ((p.fx & FxSweat) && !early) {
    Drop(cr, cx + 40, cy - 30 + (f.phase % 2) * 6, 7);
    Ink(cr, Hex(0xBFE6FA), 1.5);
  }
  if (f.old) {
    for (double ex : {ex0 - 12, ex1 + 12}) {
      cairo_move_to(cr, ex - 3, ey - 4);
      cairo_line_to(cr, ex + 3, ey + 2);
      Stroke(cr, Darker(f.skin, 0.3), 1.5);
    }
  }
  return open;
}

void DrawHead(cairo_t* cr, const Frame& f, Picture& picture, const cairo_matrix_t& toPicture, bool drawMarkers) {
  const Look& l = f.look;
  // The rear hair goes first so that neck, ear and head cover it. The beard comes before DrawFace,
  // which leaves the mouth on top.
  DrawHairBack(cr, f);
  // Neck and ears.
  cairo_rectangle(cr, -10, kHeadY + 38, 20, 24);
  Ink(cr, Darker(f.skin, 0.08), 2.5);
  Ellipse(cr, -38, kHeadY + 4, 9, 12);
  Ink(cr, f.skin, 2.5);
  Ellipse(cr, 0, kHeadY, kHeadRx, kHeadRy);
  InkRadial(cr, Lighter(f.skin, 0.12), f.skin, 14, kHeadY - 12, 60);
  if (l.earring) {
    Ellipse(cr, -38, kHeadY + 20, 4, 4);
    Ink(cr, Hex(0xF2D16B), 1.5);
  }
  if (l.beard) {
    SmoothClosed(cr, {{-36, kHeadY + 10}, {-20, kHeadY + 52}, {12, kHeadY + 62}, {40, kHeadY + 30},
                      {30, kHeadY + 22}, {8, kHeadY + 40}, {-16, kHeadY + 30}});
    Ink(cr, Tinted(f, f.hair), 2.5);
  }
  const double cx = kFaceShift, cy = kHeadY;
  bool open = false;
  if (l.hood) {
    // Only the eyes show through the hood.
    DrawHairFront(cr, f);
    Pose hooded = f.pose;
    hooded.mouth = Mouth::Flat;
    // A Frame holds a reference, so it can be copied but not assigned; the hooded variant is a
    // fresh copy with its pose replaced. The mouth is forced flat at cy + 28 so that it fits under
    // the patch painted afterwards, which spans cy + 16 to cy + 44.
    Frame inner = f;
    inner.pose = hooded;
    for (double ex : {cx - kEyeSpacing / 2, cx + kEyeSpacing / 2}) {
      Ellipse(cr, ex, cy, 14, 12);
      Fill(cr, Hex(0x0C0A0A));
    }
    open = DrawFace(cr, inner, cx, cy);
    // Cover the mouth again: the hood has only eye holes.
    Ellipse(cr, cx + 3, cy + 30, 22, 14);
    Fill(cr, Tinted(f, Hex(0x1C1818)));
  } else {
    open = DrawFace(cr, f, cx, cy);
    if (l.moustache) {
      cairo_move_to(cr, cx + 3, cy + 20);
      cairo_curve_to(cr, cx - 10, cy + 14, cx - 22, cy + 22, cx - 24, cy + 16);
      cairo_move_to(cr, cx + 3, cy + 20);
      cairo_curve_to(cr, cx + 16, cy + 14, cx + 28, cy + 22, cx + 30, cy + 16);
      Stroke(cr, Tinted(f, f.hair), 6);
    }
    if (l.goatee) {
      cairo_move_to(cr, cx - 2, cy + 40);
      cairo_line_to(cr, cx + 4, cy + 58);
      cairo_line_to(cr, cx + 10, cy + 40);
      cairo_close_path(cr);
      Ink(cr, Tinted(f, f.hair), 2);
    }
    if (l.mask) {
      RoundRect(cr, cx - 34, cy - 12, 68, 22, 10);
      Fill(cr, Hex(0x1F1F1F), 0.9);
      for (double ex : {cx - kEyeSpacing / 2, cx + kEyeSpacing / 2}) {
        Ellipse(cr, ex, cy, 8.5, 8);
        Ink(cr, Hex(0xFFFFFF), 2);
      }
    }
    if (l.glasses) {
      for (double ex : {cx - kEyeSpacing / 2, cx + kEyeSpacing / 2}) {
        Ellipse(cr, ex, cy, 13, 12);
        Stroke(cr, kInk, 2.5);
      }
      // The bridge ends where the lenses begin: their centres lie 17 either side of cx and their
      // radius is 13, which leaves 4. A change of kEyeSpacing needs a new bridge.
      cairo_move_to(cr, cx - 4, cy);
      cairo_line_to(cr, cx + 4, cy);
      Stroke(cr, kInk, 2.5);
    }
    DrawHairFront(cr, f);
  }
  DrawHat(cr, f);
  // Ears and muzzle switch on at once past t = 0.5, while DrawFigure blends the fur colour in
  // gradually. With four frames they are there from the third, at 0.75.
  const bool wolf = l.wolf || ((f.pose.fx & FxWolf) && f.t > 0.5);
  if (wolf) {
    for (double ex : {-30.0, 18.0}) {
      cairo_move_to(cr, ex - 12, kHeadY - 36);
      cairo_line_to(cr, ex + 2, kHeadY - 84);
      cairo_line_to(cr, ex + 16, kHeadY - 36);
      cairo_close_path(cr);
      Ink(cr, Hex(0x6E665E), 2.5);
    }
    SmoothClosed(cr, {{cx - 4, cy + 6}, {cx + 52, cy + 14}, {cx + 58, cy + 30}, {cx + 30, cy + 44}, {cx - 6, cy + 36}});
    Ink(cr, Hex(0x8A7F72), 2.5);
    Ellipse(cr, cx + 54, cy + 16, 7, 6);
    Fill(cr, kInk);
    for (double dx : {22.0, 36.0}) {
      cairo_move_to(cr, cx + dx - 4, cy + 34);
      cairo_line_to(cr, cx + dx, cy + 46);
      cairo_line_to(cr, cx + dx + 4, cy + 34);
      Ink(cr, Hex(0xFFFFFF), 1.5);
    }
  }
  if (l.dragonSuit) {
    // The dragon's hood: a green snout over the face, the wearer's eyes showing in it.
    SmoothClosed(cr, {{-52, kHeadY + 44}, {-54, kHeadY - 30}, {-10, kHeadY - 66}, {50, kHeadY - 40}, {86, kHeadY - 6},
                      {80, kHeadY + 22}, {30, kHeadY + 44}});
    InkRadial(cr, Hex(0x8CCB6A), Hex(0x4E9A3C), 10, kHeadY - 30, 80, 3);
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, -40 + i * 24, kHeadY - 50 + i * 4);
      cairo_line_to(cr, -34 + i * 24, kHeadY - 78 + i * 4);
      cairo_line_to(cr, -22 + i * 24, kHeadY - 48 + i * 4);
      Ink(cr, Hex(0xE8C04A), 2);
    }
    for (double dx : {60.0, 74.0}) {
      cairo_move_to(cr, cx + dx - 4, cy + 24);
      cairo_line_to(cr, cx + dx, cy + 34);
      cairo_line_to(cr, cx + dx + 4, cy + 24);
      Ink(cr, Hex(0xFFFFFF), 1.5);
    }
    for (double ex : {cx - kEyeSpacing / 2, cx + kEyeSpacing / 2}) {
      Ellipse(cr, ex, cy, 10, 11);
      Ink(cr, Hex(0xFFFFFF), 2);
    }
  }
  if (drawMarkers) {
    // toPicture holds the scale, stance and lean under which the head was painted. It turns a
    // point on the head into picture pixels, which are then made relative to the pivot, as Marker
    // expects.
    auto at = [&](double x, double y) {
      double px = x, py = y;
      cairo_matrix_transform_point(&toPicture, &px, &py);
      return P{px - picture.pivotX(), py - picture.pivotY()};
    };
    const P eye = at(cx, cy);
    // Hats raise the markers in figure units, before the transform. The top anchor of a bare head
    // is at -262 - 51 - 26 = -339 and that of a top hat at -399; the crown marker goes from -309
    // to -373.
    const P top = at(0, kHeadY - kHeadRy - 26 - (l.topHat ? 60 : l.wideHat ? 30 : 0));
    const P crown = at(-2, kHeadY - kHeadRy + 4 - (l.topHat ? 64 : l.wideHat ? 34 : l.helmet ? 8 : 0));
    // The angle of the turned x axis gives the rotation alone, since a uniform scale cancels out.
    // A figure lying flat without lean yields -90 degrees.
    const double tilt = std::atan2(toPicture.yx, toPicture.xx) / kDeg;
    // The eyes' marker carries the head's tilt, so the pupils drawn over them tilt with it.
    picture.markers.push_back({"eye", eye.x, eye.y, tilt});
    if (open) picture.markers.push_back({"pupil", eye.x, eye.y});
    picture.markers.push_back({"emanata_anchor_top", top.x, top.y});
    picture.markers.push_back({"crown", crown.x, crown.y, tilt});
    picture.markers.push_back({"mask", eye.x, eye.y, tilt});
  }
}

void DrawEffects(cairo_t* cr, const Frame& f) {
  const Pose& p = f.pose;
  // Effects wait, like the expression, until the first third of a moving pose has passed.
  if (f.t < 0.34 && p.frames > 1) return;
  if (p.fx & FxHearts) {
    const double rise = f.phase * 14.0;
    Heart(cr, 70, kHeadY - 40 - rise, 12);
    Ink(cr, Hex(0xE8455E), 2);
    Heart(cr, 92, kHeadY + 10 - rise * 0.7, 8);
    Ink(cr, Hex(0xF27A8A), 2);
  }
  if (p.fx & FxZzz) {
    for (int i = 0; i < 2 + f.phase % 2; ++i) {
      const double x = 40 + i * 22, y = kHeadY - 40 - i * 24, s = 10 + i * 3;
      cairo_move_to(cr, x - s, y - s);
      cairo_line_to(cr, x + s, y - s);
      cairo_line_to(cr, x - s, y + s);
      cairo_line_to(cr, x + s, y + s);
      Stroke(cr, kInk, 6);
      cairo_move_to(cr, x - s, y - s);
      cairo_line_to(cr, x + s, y - s);
      cairo_line_to(cr, x - s, y + s);
      cairo_line_to(cr, x + s, y + s);
      Stroke(cr, Hex(0xFFFFFF), 3);
    }
  }
  if (p.fx & (FxSparkle | FxGhostly)) {
    // The seed comes from the frame index, so the scatter changes from frame to frame, yet another
    // run gives the same picture. With both flags set, the six points become stars.
    Rng rng(static_cast<std::uint32_t>(7 + f.phase));
    for (int i = 0; i < 6; ++i) {
      const double x = rng.Range(-90, 90), y = rng.Range(-330, -60);
      if (p.fx & FxSparkle) {
        Star(cr, x, y, 10, 4, 4);
        Ink(cr, Hex(0xFFE27A), 1.5);
      } else {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 10, x - 10, y - 20, x, y - 30);
        Stroke(cr, Hex(0xBFD8E8), 4, 0.8);
      }
    }
  }
  if (p.fx & FxAmnesia) {
    for (int i = 0; i < 3; ++i) {
      // Three curls ride a flat ellipse over the head. 2.1 radians between them is about a third
      // of a turn, and each frame carries them 1.1 radians on. The arcs stop at 5 radians, short
      // of a full turn, so they stay open.
      const double a = f.phase * 1.1 + i * 2.1;
      const double x = std::cos(a) * 62, y = kHeadY - 50 + std::sin(a) * 14;
      cairo_arc(cr, x, y, 9, 0, 5);
      Stroke(cr, Hex(0x8A7BC4), 3);
    }
  }
  if (p.fx & FxStakeIn) {
    cairo_move_to(cr, -40, -175);
    cairo_line_to(cr, 42, -160);
    Stroke(cr, kInk, 12);
    cairo_move_to(cr, -40, -175);
    cairo_line_to(cr, 42, -160);
    Stroke(cr, Hex(0xB88650), 7);
  }
  if (p.fx & FxSuit) {
    // The dragon suit slipping off: a green hide with spines over the shoulders.
    const double drop = (1 - f.t) * 0 + f.t * 60;
    // The upper edge sinks with t while the lower one stays at -20, so at the end the hide spans
    // only -90 to -20.
    SmoothClosed(cr, {{-60, -150 + drop}, {60, -150 + drop}, {70, -20}, {-70, -20}});
    InkGradient(cr, Hex(0x6DB34A), Hex(0x3F7A2B), -150 + drop, -20);
    for (int i = 0; i < 4; ++i) {
      cairo_move_to(cr, -50 + i * 30, -150 + drop);
      cairo_line_to(cr, -38 + i * 30, -172 + drop);
      cairo_line_to(cr, -26 + i * 30, -150 + drop);
      Ink(cr, Hex(0xE8C04A), 2);
    }
  }
}

}  // namespace

// ---- Figures ----------------------------------------------------------------------------------

void DrawFigure(Picture& picture, const Look& look, const Pose& target, double t, int phase, bool old) {
  cairo_t* cr = picture.cr();
  // The eased value drives arms, lean and falling, while the raw t goes into the Frame for
  // thresholds such as 0.34. Only e is clamped, so callers must pass t within 0..1.
  const double e = Ease(std::clamp(t, 0.0, 1.0));
  Pose pose = target;
  // Arms start from hanging almost straight. FigureAnimation never passes 0, so no frame shows
  // this rest itself: with four frames and a target shoulder of 90, the angles are 20.8, 49, 77.2
  // and 90.
  const Arm rest{8, 10};
  pose.front = {Lerp(rest.shoulder, target.front.shoulder, e), Lerp(rest.elbow, target.front.elbow, e)};
  pose.back = {Lerp(rest.shoulder, target.back.shoulder, e), Lerp(rest.elbow, target.back.elbow, e)};
  // Age and hunch are added outside the blend, so their bend is there from the first frame, 13
  // degrees with both.
  pose.lean = Lerp(0, target.lean, e) + (old ? 7 : 0) + (look.hunch ? 6 : 0);
  Frame f{look, pose, t, phase, old, look.skin, look.hair, look.costume, look.trim, look.legs};
  // The colour changes run in a fixed order. Pale, flush and wolf each start again from look.skin,
  // so the later one replaces the earlier, whereas the wolf's hair is mixed from f.hair and so
  // keeps the effect of age.
  if (old) f.hair = Mix(Grey(look.hair, 1.0), Hex(0xE8E6E2), 0.7);
  if (pose.fx & FxPale && t > 0.34) f.skin = Mix(look.skin, Hex(0xDCE6EA), 0.45);
  if (pose.fx & FxFlush && t > 0.34) f.skin = Mix(look.skin, Hex(0xE86A5A), 0.3);
  if (pose.fx & FxWolf) f.skin = Mix(look.skin, Hex(0x8A7F72), 0.6 * e), f.hair = Mix(f.hair, Hex(0x6E665E), e);
  // Skin and hair are tinted here because the neck, ear and head are painted with f.skin as it
  // stands. Costume, trim and legs stay raw, and their painters call Tinted.
  f.skin = Tinted(f, f.skin);
  f.hair = Tinted(f, f.hair);

  picture.OriginAtPivot();
  // From here on everything is in figure units, ink widths included. This scale and the stance
  // transform below are not undone, so they are still on the context at return.
  cairo_scale(cr, look.height, look.height);

  // Where the body stands, sits or lies.
  double jump = 0;
  // Half a sine wave over the first five sixths of the motion: with four frames the lift is about
  // 14.6, 17.1, 5.6 and 0, so the figure has landed by the last one.
  if ((pose.fx & FxJump) && pose.frames > 1) jump = -18 * std::sin(M_PI * std::min(1.0, t * 1.2));
  double shiver = (pose.fx & FxShiver) && t > 0.34 ? (phase % 2 ? 3.0 : -3.0) : 0;
  switch (pose.stance) {
    case Stance::Kneel: break;
    case Stance::Crouch: cairo_translate(cr, 0, 72); break;
    case Stance::Float: cairo_translate(cr, 0, -14 - 6 * std::sin(phase * 1.3)); break;
    case Stance::Lie:
      // cairo applies the last transform to a point first: shrink, slide down by 140 so the turn
      // is about the middle of the body, turn, then shift left and up. The head centre (0, -262)
      // ends near (-111, -44) with the face upwards, and the feet at (130, -44).
      cairo_translate(cr, -10, -44);
      cairo_rotate(cr, -90 * kDeg);
      cairo_translate(cr, 0, 140);
      cairo_scale(cr, 0.92, 0.92);
      break;
    case Stance::Fallen: {
      // Topples backwards over the motion, ending on the ground.
      const double a = -90 * e;
      cairo_translate(cr, 0, -44 * e);
      cairo_rotate(cr, a * kDeg);
      cairo_translate(cr, 0, 140 * e);
      cairo_scale(cr, 1 - 0.08 * e, 1 - 0.08 * e);
      break;
    }
    default: break;
  }
  cairo_translate(cr, shiver, jump);
  if (pose.stance != Stance::Head) GroundShadow(cr, 0, 0, 70, 12, pose.stance == Stance::Lie ? 0 : 0.18);

  // The shift below brings the head centre from -262 to -62, so the chin is about 11 above the
  // ground. The early return leaves out the body_front and balloon_frame markers, held items and
  // DrawEffects.
  if (pose.stance == Stance::Head) {
    // Only the head, resting low in the basket that is drawn in front.
    cairo_translate(cr, 0, -kHeadY - 62);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    DrawHead(cr, f, picture, m, true);
    return;
  }

  // DrawLegs starts the thighs lower by exactly these amounts. Both places must change together,
  // or body and legs come apart.
  const double hipLift = pose.stance == Stance::Sit ? 25 : pose.stance == Stance::Kneel ? 50 : 0;
  DrawCape(cr, f, false);
  if (pose.stance != Stance::Crouch) DrawLegs(cr, f);

  cairo_save(cr);
  // These steps turn the upper body about the hip instead of the feet: the hip goes to the origin,
  // the lean is applied, and the hip is set down hipLift lower than before. Cape lining and legs
  // are already painted and stay upright.
  cairo_translate(cr, 0, kHipY + hipLift);
  cairo_rotate(cr, pose.lean * kDeg);
  cairo_translate(cr, 0, -kHipY);
  const P backShoulder{-22, kShoulderY + 6}, frontShoulder{20, kShoulderY + 6};
  P backHand{}, frontHand{};
  // Far arm, torso, collar, head, near arm and held item follow from back to front. The hands come
  // back in leaned coordinates, so the item, the shield and the target marker must be handled
  // before the restore.
  DrawArm(cr, f, pose.back, backShoulder, false, &backHand);
  DrawTorso(cr, f);
  if (look.cape) DrawCape(cr, f, true);
  cairo_matrix_t headMatrix;
  cairo_save(cr);
  cairo_get_matrix(cr, &headMatrix);
  DrawHead(cr, f, picture, headMatrix, true);
  cairo_restore(cr);
  DrawArm(cr, f, pose.front, frontShoulder, true, &frontHand);
  DrawHeld(cr, f, frontHand, pose.front.shoulder + pose.front.elbow);
  if (pose.fx & FxShield) {
    // The cape drawn up over the face against the sun.
    SmoothClosed(cr, {{frontHand.x, frontHand.y}, {frontHand.x + 40, frontHand.y + 60}, {40, -120}, {10, -190}});
    Ink(cr, Tinted(f, Hex(0x1D1A24)), 3);
  }
  if (pose.lookDown) {
    double hx = frontHand.x, hy = frontHand.y - 20;
    cairo_user_to_device(cr, &hx, &hy);
    picture.markers.push_back({"target", hx - picture.pivotX(), hy - picture.pivotY()});
  }
  DrawEffects(cr, f);
  cairo_restore(cr);

  // pose.back is the blended arm, so the stick goes away while the arm rises. For a target
  // shoulder of 80 and four frames, the first has 19.25 degrees and the stick, the second 44 and
  // none.
  if (old && pose.stance == Stance::Stand && pose.back.shoulder < 30) {
    // A walking stick in the back hand.
    cairo_move_to(cr, backHand.x - 6, backHand.y);
    cairo_line_to(cr, backHand.x - 14, 0);
    Stroke(cr, kInk, 9);
    cairo_move_to(cr, backHand.x - 6, backHand.y);
    cairo_line_to(cr, backHand.x - 14, 0);
    Stroke(cr, Hex(0x8A5A2B), 5);
  }
  picture.markers.push_back({"body_front", 0, 0});
  // The page hangs a speech balloon at the top of the body picture, where a standing head is; a
  // figure sitting, kneeling or lying takes its balloon down to its head. The marker lies in the
  // balloon's own space, which the page scales kBalloonScale times the figure's.
  if (pose.stance != Stance::Stand)
    for (const Marker& m : picture.markers)
      if (m.name == "emanata_anchor_top") {
        // Marker heights are negative above the pivot. Subtracting the negative height makes y
        // count down from one picture height above the pivot, and the division turns it into the
        // balloon's units.
        const double containerY = -static_cast<double>(picture.height());
        picture.markers.push_back({"balloon_frame", m.x / kBalloonScale, (m.y - containerY) / kBalloonScale});
        // The loop has to end here: push_back may move the vector's storage, which would leave the
        // iterators and m dangling.
        break;
      }
}

int FigureCanvasHeight(const Look& look) {
  // Measured upwards in positive units, 313 for a bare head. Each piece adds roughly the part that
  // stands above the crown, and 16 more are spare. A tiara and height 0.96 need (331 + 16) * 0.96
  // = 333.1 plus the feet margin, rounded up and capped at kFigureHeight.
  double top = -kHeadY + kHeadRy;  // the crown of the head
  if (look.topHat) top += 70;
  if (look.wideHat || look.featherCap || (look.helmet && look.plume)) top += 40;
  if (look.tiara || look.hairStyle == Hair::Bun || look.hairStyle == Hair::Wild || look.hood) top += 18;
  return std::min(kFigureHeight, static_cast<int>(std::ceil((top + 16) * look.height + kFigureFeetMargin)));
}

Drawing FigureAnimation(const Look& look, const Pose& pose, bool old) {
  Drawing out;
  // A count of 0 or less still gives one picture, and more than 8 gives 8.
  const int n = std::clamp(pose.frames, 1, 8);
  // The height depends on the look alone, so the frames of a figure share one size and pivot
  // whatever the pose.
  const int height = FigureCanvasHeight(look);
  for (int i = 0; i < n; ++i) {
    out.emplace_back(kFigureWidth, height, kFigurePivotX, height - kFigureFeetMargin);
    // Counting from i + 1 makes the last picture land exactly on 1, the full pose. Four frames run
    // 0.25, 0.5, 0.75, 1, and a single picture shows the full pose at once.
    DrawFigure(out.back(), look, pose, static_cast<double>(i + 1) / n, i, old);
  }
  return out;
}

// Paints head and shoulders with the head centre at (cx, cy), since the last translate moves
// kHeadY to 0. Progress is fixed at 1, so the expression is complete. Save and restore give the
// caller its transform back.
void DrawPortrait(cairo_t* cr, const Look& look, double cx, double cy, double scale, Brows brows, Eyes eyes,
                  Mouth mouth, unsigned fx) {
  Pose pose;
  pose.brows = brows, pose.eyes = eyes, pose.mouth = mouth, pose.fx = fx;
  Frame f{look, pose, 1.0, 0, false, look.skin, look.hair, look.costume, look.trim, look.legs};
  if (fx & FxPale) f.skin = Mix(look.skin, Hex(0xDCE6EA), 0.5);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, 0, -kHeadY);
  // Shoulders.
  SmoothClosed(cr, {{-56, kHeadY + 104}, {-46, kHeadY + 62}, {0, kHeadY + 54}, {46, kHeadY + 62}, {56, kHeadY + 104}});
  Ink(cr, look.outfit == Outfit::Leaves ? look.skin : look.costume, 3);
  // DrawHead wants a Picture for its markers. With drawMarkers false nothing is written to this
  // one, and the strokes go to the cr passed in.
  Picture dummy(1, 1, 0, 0);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  DrawHead(cr, f, dummy, m, false);
  // A portrait sets no pupil marker, so the pupils are painted here, for the same three eye shapes
  // that DrawFace reports as open. The 2 extra units put them at x = -7 and 27, slightly ahead of
  // the whites' centres.
  if (eyes == Eyes::Open || eyes == Eyes::Wide || eyes == Eyes::Half)
    for (double ex : {kFaceShift - kEyeSpacing / 2 + 2, kFaceShift + kEyeSpacing / 2 + 2}) {
      Ellipse(cr, ex, kHeadY + 1, 4.5, 4.5);
      Fill(cr, kInk);
    }
  cairo_restore(cr);
}

Drawing PupilPicture(bool vampire) {
  Drawing out;
  // The pivot is the centre of the picture, with the pupils at -17 and 17 around it. DrawHead sets
  // the pupil marker midway between the eyes, so placing pivot on marker lands each pupil in its
  // white.
  out.emplace_back(64, 32, 32, 16);
  Picture& p = out.back();
  p.OriginAtPivot();
  for (double ex : {-kEyeSpacing / 2, kEyeSpacing / 2}) {
    Ellipse(p.cr(), ex, 0, 4.6, 4.6);
    Fill(p.cr(), vampire ? Hex(0xC0102A) : kInk);
    Ellipse(p.cr(), ex - 1.5, -1.5, 1.4, 1.4);
    Fill(p.cr(), Hex(0xFFFFFF));
  }
  return out;
}

}  // namespace qh::art
