/*
 * Lays a story out as a grid of cells in the scene, then reports the specs behind it as JSON. The
 * constructor does all the building: it fixes the cell size and grid, then fills each cell with
 * background, border and actors, and keeps a StripFrame for it. ToJson draws nothing; it reads
 * those frames, the holders they point to and the story again. The strip owns neither, so the
 * story and the scene objects under the parent must outlive any call to ToJson.
 */
#include "presentation/story_strip.h"

#include <nlohmann/json.hpp>

#include "story/event_log.h"
#include "util/tweakable_variables.h"

namespace qh::presentation {

using story::ActorId;
using story::AnchorType;

namespace {

constexpr float kGap = 0.02f;

// The first picture of an id, or null when the id has no frames, which the caller has to allow
// for.
std::shared_ptr<const platform::Sprite> FirstSprite(const PictureSource& pictures, const std::string& id) {
  const FrameArray frames = pictures.GetFrames(id, false);
  return frames->empty() ? nullptr : (*frames)[0].sprite;
}

// Where a slot's actor stands in a cell of w x h centred on the origin: the slots side by side
// along the floor, the lie's balloon and God up in the air.
util::Vector3 SlotPosition(story::Setting setting, int anchor, float w, float h) {
  // At least one slot, so the divisor below is never under 2. The slots split the width evenly and
  // leave a margin at both ends: with w = 1 and two slots, x is -1/6 and 1/6; a single slot stands
  // at 0.
  const int q = std::max(1, story::Solver::GetAnchorQuantity(setting));
  const float x = -w / 2 + w * static_cast<float>(anchor + 1) / static_cast<float>(q + 1);
  // Heights are measured from the cell's centre: the floor is at -0.34h, a balloon slot ends at
  // 0.08h and God at -0.16h.
  float y = -0.34f * h;
  const AnchorType t = story::Solver::GetAnchorType(setting, anchor);
  if (t == AnchorType::Inside_Lie_Balloon) y += 0.42f * h;
  if (t == AnchorType::God) y += 0.18f * h;
  return {x, y, 0};
}

// Marks the whole subtree, so it has to run after everything that belongs in the cell has been
// added.
void InsideMask(SceneObject& o) {
  if (o.sprite) o.sprite->visibleInsideMask = true;
  for (const auto& c : o.Children()) InsideMask(*c);
}

nlohmann::json Detail(const ActorDetailSpec& d) {
  return {{"anim", d.anim}, {"zOffset", d.zOffset}, {"flippedAsset", d.flippedAsset}, {"noAnimation", d.noAnimation}};
}

}  // namespace

StoryStrip::StoryStrip(SceneObject& parent, const levels::LevelSpec& level, const story::Story& story,
                       const PictureSource& pictures, const StripOptions& options, int actorLayer, int frameLayer)
    : story_(story) {
  const int frames = story.FrameCount();
  // An explicit suffix changes the pictures and the cell size only; the rows and columns below
  // still follow the level's frame count.
  suffix_ = options.layoutSuffix.empty() ? (level.frames < 4 ? "wide3" : "wide6") : options.layoutSuffix;
  // Fallback size, 1 x 0.78 or 0.8 x 0.624, used when there is no placeholder picture to measure.
  float w = suffix_.back() == '3' ? 1.0f : 0.8f, h = w * 0.78f;
  if (auto placeholder = FirstSprite(pictures, "set_placeholder_" + suffix_)) w = placeholder->Size().x, h = placeholder->Size().y;
  // A short level is one row as long as its story, with at least one column so that an empty story
  // keeps a positive width. A longer level is 3 x 2 however many frames the story has.
  const int cols = level.frames < 4 ? std::max(1, frames) : 3;
  const int rows = level.frames < 4 ? 1 : 2;
  // Gaps lie only between cells: three cells of width 1 make 3.04, which puts their centres at
  // -1.02, 0 and 1.02.
  const float stripW = static_cast<float>(cols) * w + static_cast<float>(cols - 1) * kGap;
  const float stripH = static_cast<float>(rows) * h + static_cast<float>(rows - 1) * kGap;
  bounds_ = {-stripW / 2, -stripH / 2, stripW, stripH};
  const float actorScale = w;  // a three-frame cell is one unit wide, and the figures are drawn for it
  const util::TweakableVariables tuning;

  ActorRendering r{pictures};
  r.story = &story;
  r.actorFPS = tuning.actorFPS;
  r.showExpressionLabels = options.showExpressionLabels;

  for (int f = 0; f < frames; ++f) {
    StripFrame frame;
    // Row by row from the top left: with three columns, frame 4 is row 1, column 1.
    const int row = f / cols, col = f % cols;
    SceneObject& cell = parent.AddChild("frame_" + std::to_string(f));
    cell.localPosition = {-stripW / 2 + w / 2 + static_cast<float>(col) * (w + kGap),
                          stripH / 2 - h / 2 - static_cast<float>(row) * (h + kGap), 0};
    cell.mask = util::Rect{-w / 2, -h / 2, w, h};
    frame.cell = &cell;
    frame.setting = Animations::GetSettingSpec(story, f, suffix_, pictures);
    frame.toolIcon = Animations::GetSettingToolIcon(story.settings[static_cast<std::size_t>(f)]);
    SceneObject& background = cell.AddChild("background");
    platform::SpriteRenderer& bg = background.AddSprite(
        FirstSprite(pictures, frame.setting.backgroundId.empty() ? "set_empty_" + suffix_ : frame.setting.backgroundId));
    bg.sortingLayer = frameLayer;
    bg.sortingOrder = -100;
    SceneObject& border = cell.AddChild("border");
    platform::SpriteRenderer& b = border.AddSprite(FirstSprite(pictures, "frame_" + std::to_string(f + 1) + "_" + suffix_));
    b.sortingLayer = frameLayer;
    b.sortingOrder = 100;
    b.visibleInsideMask = false;

    const story::Setting setting = story.settings[static_cast<std::size_t>(f)];
    for (const story::Actor& a : story.actors) {
      // An actor without a slot gets no holder, and so is missing from the JSON too.
      if (a.frame != f || a.anchor < 0) continue;
      ActorHolder& holder = ActorHolder::Create(cell, "actor_" + util::EnumName(a.id), 0, actorLayer);
      holder.place = a;
      holder.Object()->localPosition = SlotPosition(setting, a.anchor, w, h);
      // The containers are scaled, not the holder's object, so the slot position stays in cell
      // units.
      for (SceneObject* container : {holder.BodyContainer, holder.BalloonContainer, holder.shitOutsideSortGroupContainer})
        container->localScale = {actorScale, actorScale, 1};
      ShowActorSpec(holder, Animations::GetActorAnimation(story, f, a.id, pictures, options.animation), false, r);
      frame.holders.push_back(&holder);
    }
    // Called once per cell, after its last actor is shown, because it takes the holders together
    // and one actor can share emanata with another.
    UpdateActorAnimations(frame.holders, r, 0);
    InsideMask(cell);
    // InsideMask has just set this flag on the border with the rest of the cell; clearing it keeps
    // the border from being cut at the cell's edge.
    b.visibleInsideMask = false;
    frames_.push_back(std::move(frame));
  }
}

std::string StoryStrip::ToJson() const {
  nlohmann::json out;
  out["layout"] = suffix_;
  nlohmann::json frames = nlohmann::json::array();
  // The constructor stores one entry per story frame, in order, so f indexes the story's settings
  // as well.
  for (std::size_t f = 0; f < frames_.size(); ++f) {
    const StripFrame& frame = frames_[f];
    nlohmann::json j;
    const story::Setting setting = story_.settings[f];
    j["frame"] = f;
    j["setting"] = util::EnumName(setting);
    j["settingSpec"] = {{"templateId", frame.setting.templateId},
                        {"backgroundId", frame.setting.backgroundId},
                        {"computeProportionalAnchorPoints", frame.setting.computeProportionalAnchorPoints}};
    j["toolIcon"] = frame.toolIcon;
    nlohmann::json actors = nlohmann::json::array();
    for (const ActorHolder* h : frame.holders) {
      const ActorAnimationSpec& s = h->spec;
      nlohmann::json a;
      a["id"] = util::EnumName(h->place.id);
      a["anchor"] = h->place.anchor;
      a["anchorType"] = util::EnumName(story::Solver::GetAnchorType(setting, h->place.anchor));
      const story::ExpressionInfo& e = s.originalExpression;
      a["expression"] = {{"type", util::EnumName(e.type)},
                         {"lookingAt", util::EnumName(e.lookingAt)},
                         {"balloonType", util::EnumName(e.balloonType)},
                         {"balloonCharacter", util::EnumName(e.balloonCharacter)}};
      // Only details that are set get a key, so a missing key means an unset detail.
      for (const Animations::NamedDetail& d : Animations::Details(s))
        if (d.detail->IsSet()) a[d.name] = Detail(*d.detail);
      a["idlePoseId"] = s.idlePoseId;
      a["pupilState"] = util::EnumName(s.pupilState);
      a["pupilSpriteIds"] = s.pupilSpriteIds;
      if (s.sharesEmanataWith != ActorId::None) a["sharesEmanataWith"] = util::EnumName(s.sharesEmanataWith);
      a["facingLeft"] = s.facingLeft;
      a["invisible"] = s.invisible;
      a["isGhost"] = s.isGhost;
      a["castsGroundShadows"] = s.castsGroundShadows;
      a["sittingOnThroneHack"] = s.sittingOnThroneHack;
      a["loopAnimationId"] = s.loopAnimationId;
      a["totalFrames"] = s.totalFrames;
      a["zOffset"] = s.zOffset;
      actors.push_back(std::move(a));
    }
    j["actors"] = std::move(actors);
    frames.push_back(std::move(j));
  }
  out["frames"] = std::move(frames);
  // The library sorts object keys by name, so the text does not follow the order of the
  // assignments above. It throws if a string is not valid UTF-8.
  return out.dump(2);
}

}  // namespace qh::presentation
