// Bodies with ids of their own: the werewolf, whoever wears the dragon suit, and the Genesis
// pair (on the ground, at the judgment, and up in the tree of life).
#include <map>

#include "tools/art/art.h"
#include "tools/art/figures.h"

namespace qh::art {

using story::ActorId;

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using B = Brows;
using Ey = Eyes;
using M = Mouth;

// The Genesis pair's own poses, by the word after the prefix.
const std::map<std::string, Pose>& GenesisPoses() {
  // Built on the first call and shared by every later one, so the reference stays good for the
  // rest of the run. Keys are whole pose words without the "tree_" prefix, matched exactly. Fields
  // an entry leaves out keep the defaults of Pose, and those it names have to follow the order in
  // which Pose declares them, as C++ demands of designated initializers.
  static const std::map<std::string, Pose> poses = {
      {"idle", {}},
      {"sad", {.lean = 8, .front = {35, 120}, .brows = B::Sad, .mouth = M::Frown, .fx = FxTears, .frames = 3}},
      {"suspicious", {.lean = -6, .front = {40, 130}, .back = {-25, -100}, .brows = B::Angry, .eyes = Ey::Half,
                      .mouth = M::Flat, .frames = 2}},
      {"happy", {.front = {150, 30}, .back = {140, 30}, .brows = B::Raised, .eyes = Ey::Closed, .mouth = M::Grin,
                 .fx = FxHearts | FxBlush, .frames = 3}},
      {"angry", {.lean = 8, .front = {150, 40}, .brows = B::Angry, .mouth = M::Teeth, .fx = FxFlush, .frames = 3}},
      {"shame_sad", {.lean = 14, .front = {40, 140}, .back = {20, 40}, .brows = B::Sad, .eyes = Ey::Closed,
                     .mouth = M::Frown, .fx = FxBlush | FxTears, .frames = 3}},
      {"shame", {.lean = 14, .front = {40, 140}, .back = {40, 140}, .brows = B::Sad, .eyes = Ey::Closed,
                 .mouth = M::Wavy, .fx = FxBlush, .frames = 3}},
      {"shame_angry", {.lean = 10, .front = {40, 140}, .back = {-25, -100}, .brows = B::Angry, .eyes = Ey::Half,
                       .mouth = M::Teeth, .fx = FxBlush | FxFlush, .frames = 3}},
      {"eats", {.front = {120, 150}, .held = Held::Apple, .eyes = Ey::Closed, .mouth = M::Open, .frames = 4}},
      {"eats_second", {.front = {120, 150}, .held = Held::Apple, .eyes = Ey::Squint, .mouth = M::Laugh,
                       .fx = FxBlush, .frames = 4}},
      {"offering", {.lean = 10, .front = {85, 10}, .held = Held::Apple, .brows = B::Raised, .mouth = M::Grin,
                    .frames = 3}},
      {"offeringapple", {.lean = 10, .front = {85, 10}, .held = Held::Apple, .brows = B::Sad, .mouth = M::Frown,
                         .frames = 3}},
      {"shock", {.lean = -12, .front = {40, 140}, .back = {40, 140}, .brows = B::Worried, .eyes = Ey::Wide,
                 .mouth = M::Open, .fx = FxShiver | FxPale, .frames = 3}},
      {"guilty", {.lean = 6, .front = {30, 120}, .back = {-30, 10}, .brows = B::Worried, .eyes = Ey::Half,
                  .mouth = M::Wavy, .fx = FxSweat, .frames = 2}},
      {"dead", {.stance = Stance::Fallen, .eyes = Ey::Dead, .mouth = M::Open, .fx = FxPale, .frames = 4}},
      {"tempted", {.lean = 6, .front = {70, 40}, .brows = B::Raised, .eyes = Ey::Wide, .mouth = M::Smile,
                   .fx = FxSparkle, .frames = 3}},
      {"tempting_apple", {.lean = 10, .front = {85, 10}, .held = Held::Apple, .brows = B::Raised, .eyes = Ey::Half,
                          .mouth = M::Grin, .frames = 3}},
      {"sick_idle", {.front = {30, 110}, .brows = B::Sad, .eyes = Ey::Half, .mouth = M::Sick, .fx = FxSick,
                     .frames = 2}},
      {"sick", {.lean = 14, .front = {30, 110}, .back = {35, 120}, .brows = B::Sad, .eyes = Ey::Half,
                .mouth = M::Sick, .fx = FxSick | FxSweat, .frames = 3}},
      {"small_electrocuted", {.front = {160, 10}, .back = {150, 10}, .brows = B::Worried, .eyes = Ey::Wide,
                              .mouth = M::Open, .fx = FxShiver | FxSparkle, .frames = 4}},
      {"small_happy", {.front = {150, 30}, .back = {140, 30}, .brows = B::Raised, .eyes = Ey::Closed,
                       .mouth = M::Grin, .fx = FxSparkle, .frames = 3}},
      {"small_sad", {.stance = Stance::Kneel, .lean = 20, .front = {45, 110}, .back = {45, 110}, .brows = B::Sad,
                     .eyes = Ey::Closed, .mouth = M::Frown, .fx = FxTears, .frames = 3}},
  };
  return poses;
}

#pragma GCC diagnostic pop

// Starts from Romeo's Look and overrides only outfit, colours and the suit flag, so a change to
// his other features shows up here too.
Look DragonSuited() {
  Look l = LookOf(ActorId::Romeo);
  l.outfit = Outfit::Coat;
  l.costume = Hex(0x5CA044), l.trim = Hex(0xE8C04A), l.legs = Hex(0x4E8A38);
  l.dragonSuit = true;
  return l;
}

}  // namespace

// Tries the exact werewolf id, then the "dragon_" prefix, and only then the actor, so an id
// matched early wins whatever the actor is. Failure is an empty Drawing with the reason written to
// problem, which has to point to a real string.
Drawing DrawSpecialFigure(const PictureRequest& r, std::string* problem) {
  const std::string& id = r.id;
  // Only this exact id matches; another werewolf id falls through to the checks below.
  if (id == "werewolf_idle") {
    Look l = LookOf(ActorId::Romeo);
    l.wolf = true, l.outfit = Outfit::Rags, l.costume = Hex(0x5A4A3A), l.legs = Hex(0x3E3228);
    l.skin = Hex(0x8A7F72), l.hair = Hex(0x5E564E), l.hairStyle = Hair::Wild, l.girth = 1.25, l.height = 1.06;
    Pose p;
    p.front = {60, 80}, p.back = {50, 80}, p.lean = 10, p.brows = Brows::Angry, p.mouth = Mouth::Teeth, p.frames = 2;
    return FigureAnimation(l, p, false);
  }
  if (id.starts_with("dragon_")) {
    Pose p;
    if (id == "dragon_dress") {
      p.front = {150, 60}, p.back = {140, 60}, p.brows = Brows::Raised, p.mouth = Mouth::Grin, p.frames = 3;
    } else if (id == "dragon_head_basket") {
      p.stance = Stance::Head, p.eyes = Eyes::Dead, p.mouth = Mouth::Open;
    } else {
      // Catches every remaining "dragon_" id, so a new one is drawn seated with a worried, flat
      // mouth instead of being reported. Only "dragon_throne_crowned" gets the grin and raised
      // brows.
      p.stance = Stance::Sit, p.front = {40, 60}, p.back = {30, 50}, p.frames = 2;
      p.mouth = id == "dragon_throne_crowned" ? Mouth::Grin : Mouth::Flat;
      p.brows = id == "dragon_throne_crowned" ? Brows::Raised : Brows::Worried;
    }
    return FigureAnimation(DragonSuited(), p, false);
  }
  if (r.actor == ActorId::AdamGen || r.actor == ActorId::EveGen) {
    const Look look = LookOf(r.actor);
    const bool tree = r.pose.starts_with("tree_");
    // Cuts the five characters of "tree_", so "tree_shock_idle" becomes "shock_idle" and both
    // settings share one table.
    const std::string word = tree ? r.pose.substr(5) : r.pose;
    Pose pose;
    if (tree) {
      // Up in the tree of life, among the leaves: the tree and the figure drawn together.
      const auto found = GenesisPoses().find(word == "shock_idle" ? "shock" : word);
      // A tree word missing from the table keeps the default Pose and is still drawn, unlike on
      // the ground, where it is an error.
      if (found != GenesisPoses().end()) pose = found->second;
      // Replaces the table's stance, so even "dead" or "small_sad" sits here while keeping its
      // face, arms and effects. The pose is a copy, so the shared table is untouched.
      pose.stance = Stance::Sit;
      // The still version of "shock": one frame without the shiver, which leaves FxPale from that
      // entry.
      if (word == "shock_idle") pose.frames = 1, pose.fx &= ~static_cast<unsigned>(FxShiver);
      Drawing d;
      // At least one frame is drawn even if the count is zero, and the same floor keeps the
      // division below from dividing by zero.
      for (int i = 0; i < std::max(1, pose.frames); ++i) {
        d.emplace_back(440, 440, 220, 430);
        Picture& p = d.back();
        p.OriginAtPivot();
        // The tree goes down first because the figure is painted over it.
        DrawPropInto(p.cr(), "appletree_empty", 0, 1);
        Picture figure(kFigureWidth, kFigureHeight, kFigurePivotX, kFigurePivotY);
        // The phase runs from 1/n up to 1: three frames give 1/3, 2/3 and 1. The cast comes before
        // the division, which would otherwise be cut to whole numbers.
        DrawFigure(figure, look, pose, static_cast<double>(i + 1) / std::max(1, pose.frames), i, false);
        cairo_surface_flush(figure.surface());
        cairo_save(p.cr());
        cairo_translate(p.cr(), 30, -150);
        cairo_scale(p.cr(), 0.62, 0.62);
        // Shifting the source by minus its pivot puts the figure's own pivot at the translated
        // origin, 30 right of and 150 above the tree's pivot.
        cairo_set_source_surface(p.cr(), figure.surface(), -kFigurePivotX, -kFigurePivotY);
        cairo_paint(p.cr());
        cairo_restore(p.cr());
        // Markers are not carried along by the painting, so they repeat its shift and scale by
        // hand: one at (10, -100) lands at (36.2, -212). Change 30, -150 and 0.62 in both places
        // together. Angles stay as they are because the scaling is uniform.
        for (const Marker& m : figure.markers)
          p.markers.push_back({m.name, 30 + m.x * 0.62, -150 + m.y * 0.62, m.angle, m.scaleX * 0.62, m.scaleY * 0.62});
      }
      return d;
    }
    const auto found = GenesisPoses().find(word);
    // "shock_idle" has no entry of its own, so without the "tree_" prefix it ends here.
    if (found == GenesisPoses().end()) {
      *problem = "no Genesis pose for " + word;
      return {};
    }
    pose = found->second;
    return FigureAnimation(look, pose, false);
  }
  *problem = "no drawing for the figure " + id;
  return {};
}

}  // namespace qh::art
