/*
 * Draws one figure on the page as a small tree of sprites and keeps it moving. Create builds the
 * tree from a table and Attach binds its parts to the holder's fields. ShowActorSpec stores what
 * to show and restarts the animation, then UpdateActorAnimationFrame dresses the parts for the
 * current body picture. UpdateActorAnimations runs every engine frame: it steps the animations,
 * redraws when the picture changes, then sets what depends on positions, such as the pupils' angle
 * and a prisoner's place. Each redraw gives the shown parts fresh materials, so values written
 * between redraws have to be written again afterwards.
 */
#include "presentation/actor_holder.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/math3d.h"

namespace qh::presentation {

using platform::MaterialValues;
using platform::operator+;
using platform::operator-;
using platform::operator*;
using platform::SpriteRenderer;
using story::ActorId;
using story::PupilState;

// ---- FrameAnimation ---------------------------------------------------------------------------

void FrameAnimation::PlayOnce(float framesPerSecond, int frameCount) {
  // Clears looping and finished as well, so one object can be reused for a new animation at any
  // time.
  elapsed = 0, curFrame = 0, frames = frameCount, looping = false, finished = false;
  // Despite its name, framerate holds seconds per picture: 10 pictures a second gives 0.1. A speed
  // of zero or less gives 0, which makes each Update step one picture.
  framerate = framesPerSecond > 0 ? 1 / framesPerSecond : 0;
}

void FrameAnimation::Loop(float framesPerSecond, int frameCount) {
  PlayOnce(framesPerSecond, frameCount);
  // Has to follow PlayOnce, which sets looping to false.
  looping = true;
}

// Returns true only when the picture number changed, which tells the caller to redraw. A loop of a
// single picture therefore never asks for one.
bool FrameAnimation::Update(float delta) {
  // A 60 Hz frame that jitters by a millisecond counts as exactly one sixtieth, so an animation
  // keeps the same rhythm on every machine.
  if (std::fabs(delta - 0.01666f) < 0.001f) delta = 0.01666f;
  elapsed += delta;
  if (elapsed < framerate || frames <= 0) return false;
  // Takes off one picture's time and keeps the rest, so the rhythm doesn't drift. One call steps
  // at most one picture: after a long delay the animation catches up over the following calls
  // instead of jumping.
  elapsed -= framerate;
  const int before = curFrame;
  // A one-shot animation becomes finished only when the last picture has had its full time, not
  // when it first appears. That last step leaves the picture as it is and so returns false.
  if (curFrame + 1 < frames)
    ++curFrame;
  else if (looping)
    curFrame = 0;
  else
    finished = true;
  return curFrame != before;
}

float FrameAnimation::Ratio() const {
  // Counts the current picture as done: with 4 pictures the ratio starts at 0.25 and is 1 on the
  // last. An animation without pictures counts as complete, which also avoids dividing by zero.
  return frames == 0 ? 1.0f : static_cast<float>(curFrame + 1) / static_cast<float>(frames);
}

void FrameAnimation::SkipToEnd() {
  curFrame = frames - 1;
  // With a full picture's time already elapsed, the next Update marks a one-shot animation
  // finished, or sends a looping one back to its first picture.
  elapsed = framerate;
}

// ---- The holder's structure -------------------------------------------------------------------

namespace {

// One row of the table that Create builds from and Attach checks against, so the two can't
// disagree. A container's row must come before the rows naming it as parent, because Create looks
// the parent up among the objects already made.
struct Part {
  const char* name;
  // A pointer to member, which lets Attach fill the holder's fields in a loop.
  SceneObject* ActorHolder::*field;
  const char* parent;  // a container, or null for the holder itself
  bool sprite;
};

// In drawing order within each container: a shadow copy comes just before what it copies.
const Part kParts[] = {
    {"shadowsContainer", &ActorHolder::shadowsContainer, nullptr, false},
    {"BodyContainer", &ActorHolder::BodyContainer, nullptr, false},
    {"root", &ActorHolder::root, "BodyContainer", false},
    {"bodyShadow", &ActorHolder::bodyShadow, "root", true},
    {"body", &ActorHolder::body, "root", true},
    {"cageBars", &ActorHolder::cageBars, "root", true},
    {"bodyFrontShadow", &ActorHolder::bodyFrontShadow, "root", true},
    {"bodyFront", &ActorHolder::bodyFront, "root", true},
    {"crownShadow", &ActorHolder::crownShadow, "root", true},
    {"crown", &ActorHolder::crown, "root", true},
    {"mask", &ActorHolder::mask, "root", true},
    {"liedAbout", &ActorHolder::liedAbout, "root", true},
    {"graveCorpse", &ActorHolder::graveCorpse, "root", true},
    {"eyeTarget", &ActorHolder::eyeTarget, "root", false},
    {"eye", &ActorHolder::eye, "root", false},
    {"shitOutsideSortGroupContainer", &ActorHolder::shitOutsideSortGroupContainer, nullptr, false},
    {"sharedEmanataShadow", &ActorHolder::sharedEmanataShadow, "shitOutsideSortGroupContainer", true},
    {"sharedEmanata", &ActorHolder::sharedEmanata, "shitOutsideSortGroupContainer", true},
    {"emanataShadow", &ActorHolder::emanataShadow, "shitOutsideSortGroupContainer", true},
    {"emanata", &ActorHolder::emanata, "shitOutsideSortGroupContainer", true},
    {"BalloonContainer", &ActorHolder::BalloonContainer, nullptr, false},
    {"balloonFrameShadow", &ActorHolder::balloonFrameShadow, "BalloonContainer", true},
    {"balloonFrame", &ActorHolder::balloonFrame, "BalloonContainer", true},
    {"balloonIcon", &ActorHolder::balloonIcon, "BalloonContainer", true},
    {"label", &ActorHolder::label, nullptr, false},
};

}  // namespace

ActorHolder& ActorHolder::Create(SceneObject& parent, const std::string& name, int renderLayer, int sortingLayer) {
  SceneObject& object = parent.AddChild(name);
  object.layer = renderLayer;
  for (const Part& p : kParts) {
    SceneObject* under = p.parent ? object.Find(p.parent) : &object;
    SceneObject& child = under->AddChild(p.name);
    child.layer = renderLayer;
    if (p.sprite) {
      SpriteRenderer& r = child.AddSprite();
      r.sortingLayer = sortingLayer;
      // Nothing shows until Configure finds a picture name for the part and enables it.
      r.enabled = false;
    }
  }
  // The order 0 is only a start: UpdateActorAnimationFrame replaces it with the spec's zOffset at
  // every redraw.
  object.Find("BodyContainer")->sortingGroup = platform::SortingGroup{sortingLayer, 0};
  platform::TextRenderer& t = object.Find("label")->AddText();
  t.characterSize = 0.035f;
  t.sortingLayer = sortingLayer;
  t.sortingOrder = 50;
  t.enabled = false;
  object.Find("label")->localPosition = {0, -0.03f, 0};
  return *Attach(object);
}

// Binds a holder to an object that already has the parts, whether Create made them or not. The
// first part that is missing, or lacks the sprite its row asks for, is logged and the result is
// null, so callers with objects of their own must check it.
ActorHolder* ActorHolder::Attach(SceneObject& object) {
  ActorHolder& h = object.AddComponent<ActorHolder>();
  h.object_ = &object;
  for (const Part& p : kParts) {
    SceneObject* found = object.Find(p.name);
    if (!found || (p.sprite && !found->sprite)) {
      platform::LogError("actor holder " + object.name + " has no " + p.name + (found ? " sprite" : ""));
      return nullptr;
    }
    h.*(p.field) = found;
  }
  return &h;
}

// ---- Shader set-up ----------------------------------------------------------------------------

void UpdateCustomShaderVariables(MaterialValues& material, const platform::Sprite& sprite, int pixelsPerUnit) {
  material.SetFloat("_Pivotx", sprite.pivot.x);
  material.SetFloat("_Pivoty", sprite.pivot.y);
  material.SetFloat("_PixelsPerUnit", static_cast<float>(pixelsPerUnit));
}

// Keeps the actor material only for a sprite that fills its whole texture, within 0.0001 of each
// edge. A sprite cut from a sheet, say the left half with its right edge at 0.5, gets the plain
// sprite material instead, and the values set before are dropped. Set other shader values after
// this call, as ConfigureUIShader and Configure do.
void SetUniversalShaderVariables(SpriteRenderer& renderer, int pixelsPerUnit) {
  if (!renderer.sprite) return;
  const platform::Sprite& s = *renderer.sprite;
  const float tw = static_cast<float>(s.texture.Width()), th = static_cast<float>(s.texture.Height());
  auto near = [](float a, float b) { return std::fabs(a - b) <= 0.0001f; };
  const bool whole = tw > 0 && th > 0 && near(s.rect.x / tw, 0) && near(s.rect.y / th, 0) &&
                     near(s.rect.xMax() / tw, 1) && near(s.rect.yMax() / th, 1);
  if (whole)
    UpdateCustomShaderVariables(renderer.material, s, pixelsPerUnit);
  else if (renderer.material.name != kMaterialSprite)
    renderer.material = MaterialValues{kMaterialSprite, {}, {}, {}};
}

void ConfigureUIShader(SpriteRenderer& renderer, int pixelsPerUnit) {
  renderer.material = MaterialValues{kMaterialActor, {}, {}, {}};
  SetUniversalShaderVariables(renderer, pixelsPerUnit);
  renderer.material.SetFloat("_HasUnderstroke", 1);
  renderer.material.SetFloat("_HasDropshadow", 1);
  renderer.material.SetColor("_Color", {1, 1, 1, 1});
}

// ---- One picture of every overlay -------------------------------------------------------------

namespace {

constexpr const char* kShadowFloats[] = {"_ShadowDistance01", "_HasUnderstroke", "_HasDropshadow", "_ExtrudeAlpha",
                                         "_HasGroundShadow"};

// Returns the first detail with this id, or null. The pointer leads into the frame's own list, so
// it is good only as long as the frame is.
const FrameDetail* Marker(const FrameSpec& frame, const std::string& name) {
  for (const FrameDetail& d : frame.details)
    if (d.id == name) return &d;
  return nullptr;
}

// The scale a part has relative to the holder (the containers' and its own).
float ScaleYUnder(const SceneObject& part, const SceneObject* holder) {
  // Multiplies the y scales from the part upwards and stops before the holder, whose own scale is
  // left out because the result is used for positions inside it.
  float s = 1;
  for (const SceneObject* o = &part; o && o != holder; o = o->Parent()) s *= o->localScale.y;
  return s;
}

struct Configurer {
  ActorHolder& h;
  const ActorRendering& r;
  const FrameSpec* F;  // the body's current picture (null: the body has none)

  // Places the part at its marker and, when the detail names a picture, shows it. Returns the
  // renderer when shown.
  SpriteRenderer* Configure(SceneObject& part, const ActorDetailSpec& detail, const std::string& markerName,
                            bool mirrored) {
    // A picture already drawn facing the other way needs the opposite treatment: when the figure
    // is mirrored and the asset is flipped too, the two cancel out and it is drawn as it is.
    const bool flip = mirrored != detail.flippedAsset;
    const float s = flip ? -1.0f : 1.0f;
    DetailTransform t;
    if (F)
      if (const FrameDetail* m = Marker(*F, markerName)) t = m->transform;
    // Mirroring negates x and turns the rotation round: a marker at x 0.1 with rotDeg 30 gives 0.1
    // and -30 degrees, or -0.1 and +30 when mirrored. Without a marker the default transform is
    // used.
    part.localPosition = {s * t.trans.x, t.trans.y, 0};
    part.localScale = t.scale;
    part.localEulerAngles = {0, 0, -s * t.rotDeg};
    // The eye and its target have no sprite. They are placed only so that their world positions
    // can be read later.
    if (!part.sprite) return nullptr;
    SpriteRenderer& renderer = *part.sprite;
    if (detail.anim.empty()) {
      renderer.enabled = false;
      return nullptr;
    }
    const FrameArray frames = r.pictures.GetFrames(detail.anim, false);
    const std::size_t count = frames->size();
    // Parts follow the body's picture number and hold their last picture when they have fewer:
    // with 3 pictures and the body on number 5, index 2 is shown. A negative number counts as 0.
    std::size_t index = std::min(static_cast<std::size_t>(std::max(h.anim.curFrame, 0)), count ? count - 1 : 0);
    if (detail.noAnimation && count) index = count - 1;
    // An empty picture list leaves the renderer enabled with a null sprite, so a non-null result
    // from Configure doesn't promise a sprite.
    renderer.sprite = count ? (*frames)[index].sprite : nullptr;
    renderer.enabled = true;
    renderer.sortingOrder = detail.zOffset;
    renderer.flipX = flip;
    // Starts from a blank material at each redraw, which clears the erase, the pupils and the
    // shadow settings left from the picture before.
    renderer.material = MaterialValues{kMaterialActor, {}, {}, {}};
    SetUniversalShaderVariables(renderer, r.pixelsPerUnit);
    renderer.material.SetFloat("_Interactive", h.spec.animateShader ? 1.0f : 0.0f);
    renderer.material.SetFloat("_RandomSeed", static_cast<float>(h.RandomSeed()));
    renderer.material.SetFloat("_Flipped", flip ? 1.0f : 0.0f);
    renderer.material.SetColor("_Color", {1, 1, 1, 1});
    return &renderer;
  }

  void Hide(SceneObject* shadow) {
    if (shadow && shadow->sprite) shadow->sprite->enabled = false;
  }

  // The shadow copy draws the understroke and the shadows behind the picture it copies.
  static void Shadow(SceneObject& source, SceneObject& shadow, bool groundShadow) {
    // Call this last, once the source has its final place and material, since both are copied as
    // they stand. Anything changed on the source afterwards doesn't reach the copy.
    SpriteRenderer& from = *source.sprite;
    SpriteRenderer& to = *shadow.sprite;
    to.sprite = from.sprite;
    to.enabled = from.enabled;
    to.flipX = from.flipX;
    to.sortingLayer = from.sortingLayer;
    to.sortingOrder = from.sortingOrder;
    shadow.localScale = source.localScale;
    shadow.localPosition = source.localPosition;
    shadow.localEulerAngles = source.localEulerAngles;
    to.material = from.material;
    to.material.SetFloat("_ShadowDistance01", 0.7f);
    to.material.SetFloat("_HasUnderstroke", 1);
    to.material.SetFloat("_HasDropshadow", 1);
    to.material.SetFloat("_ExtrudeAlpha", 1);
    to.material.SetFloat("_HasGroundShadow", groundShadow ? 1.0f : 0.0f);
    to.material.textures.erase("_PupilTex");
    // The source gives up these effects now that the copy behind it draws them; otherwise they
    // would be drawn twice, the second time over neighbouring parts.
    for (const char* key : kShadowFloats) from.material.SetFloat(key, 0);
  }
};

}  // namespace

void UpdateActorAnimationFrame(ActorHolder& h, const ActorRendering& r) {
  const ActorAnimationSpec& spec = h.spec;
  // A figure without a body picture still takes its markers from "empty_sprite", so the other
  // parts can be placed while the body itself stays hidden.
  const FrameArray B = r.pictures.GetFrames(spec.body.anim.empty() ? "empty_sprite" : spec.body.anim, false);
  const std::size_t k = B->empty() ? 0 : std::min(static_cast<std::size_t>(std::max(h.anim.curFrame, 0)), B->size() - 1);
  const FrameSpec* F = B->empty() ? nullptr : &(*B)[k];
  const float ppu = static_cast<float>(r.pixelsPerUnit);

  if (h.label && h.label->text) {
    h.label->text->text = util::EnumName(spec.originalExpression.type) + "\n(" + spec.body.anim + ")";
    h.label->text->enabled = r.showExpressionLabels;
  }
  if (h.BodyContainer && h.BodyContainer->sortingGroup) h.BodyContainer->sortingGroup->sortingOrder = spec.zOffset;
  // Remembered for UpdateActorAnimations, where a target marked in the picture overrides the pupil
  // state.
  h.currentFrameHasPupilTarget = F && Marker(*F, "target") != nullptr;

  Configurer c{h, r, F};
  const bool left = spec.facingLeft;

  // Body.
  if (SpriteRenderer* body = c.Configure(*h.body, spec.body, "", left)) {
    body->material.SetFloat("_HasUnderstroke", 1);
    const bool shadows = story::IsCharacter(h.place.id) && spec.castsGroundShadows;
    body->material.SetFloat("_HasDropshadow", shadows ? 1.0f : 0.0f);
    body->material.SetFloat("_HasGroundShadow", shadows ? 1.0f : 0.0f);
    body->material.SetFloat("_IsGhost", spec.isGhost ? 1.0f : 0.0f);
    if (F && F->sprite) {
      const platform::Sprite& s = *F->sprite;
      // The balloon container hangs from the holder, not from the body, so the body's scales must
      // be multiplied in. A picture 200 pixels high at 100 pixels per unit, scaled by 0.5, puts
      // the container at height 1.
      const float height = s.rect.height / s.pixelsPerUnit * ScaleYUnder(*h.body, h.Object());
      h.BalloonContainer->localPosition = {left ? -0.04f : 0.04f, height, 0};
      // Pupil pictures are listed by the body's picture number; a missing or empty entry means
      // this picture gets no pupils.
      if (k < spec.pupilSpriteIds.size() && !spec.pupilSpriteIds[k].empty()) {
        const FrameArray pupil = r.pictures.GetFrames(spec.pupilSpriteIds[k], false);
        if (!pupil->empty() && (*pupil)[0].sprite) body->material.SetTexture("_PupilTex", (*pupil)[0].sprite->texture);
        DetailTransform eye;
        if (const FrameDetail* m = Marker(*F, "eye")) eye = m->transform;
        const float w = s.rect.width / ppu, hgt = s.rect.height / ppu;
        // Turns the eye's marker, measured from the pivot, into a share of the picture's size.
        // With a width of 1 unit, a pivot at 0.5 and the eye at 0.1, the centre is at 0.6.
        body->material.SetFloat("_EyeCenterX", (eye.trans.x + s.pivot.x * s.rect.width / ppu) / w);
        body->material.SetFloat("_EyeCenterY", (eye.trans.y + s.pivot.y * s.rect.height / ppu) / hgt);
        // The head's tilt in the picture, for the pair of pupils to lie along the eyes.
        body->material.SetFloat("_EyeTilt", eye.rotDeg);
      }
    }
    Configurer::Shadow(*h.body, *h.bodyShadow, spec.castsGroundShadows);
  } else {
    c.Hide(h.bodyShadow);
  }
  c.Configure(*h.cageBars, spec.cageBars, "cage_bars", left);
  if (c.Configure(*h.bodyFront, spec.bodyFront, "body_front", left))
    Configurer::Shadow(*h.bodyFront, *h.bodyFrontShadow, false);
  else
    c.Hide(h.bodyFrontShadow);
  if (SpriteRenderer* crown = c.Configure(*h.crown, spec.crown, "crown", left)) {
    crown->material.SetFloat("_HasUnderstroke", 1);
    crown->material.SetFloat("_HasDropshadow", 1);
    Configurer::Shadow(*h.crown, *h.crownShadow, false);
  } else {
    c.Hide(h.crownShadow);
  }
  if (SpriteRenderer* shared = c.Configure(*h.sharedEmanata, spec.sharedEmanata, "shared_emanata", false)) {
    shared->material.SetFloat("_HasUnderstroke", 1);
    Configurer::Shadow(*h.sharedEmanata, *h.sharedEmanataShadow, false);
  } else {
    c.Hide(h.sharedEmanataShadow);
  }

  // Emanata, above the head: at the body's marker, the idle pose's, or over the picture's top.
  SpriteRenderer* emanata = c.Configure(*h.emanata, spec.emanata, "emanata_anchor_top", false);
  // The fallbacks replace or shift the place Configure has just given, so they must come after it
  // and before the shadow copies the position.
  if (F && !Marker(*F, "emanata_anchor_top")) {
    const FrameArray idle = r.pictures.GetFrames(spec.idlePoseId.empty() ? spec.body.anim : spec.idlePoseId, true);
    const FrameDetail* idleMarker = idle->empty() ? nullptr : Marker((*idle)[0], "emanata_anchor_top");
    if (idleMarker) {
      h.emanata->localPosition = {idleMarker->transform.trans.x, idleMarker->transform.trans.y, 0};
    } else if (F->sprite) {
      const platform::Sprite& s = *F->sprite;
      // The distance from the body's pivot to its top edge plus a small gap: 2 units high with the
      // pivot at 0.5 gives 2 - 1 + 0.015 = 1.015. The emanata's own pivot height is added next, so
      // that its lower edge rests there.
      float lift = s.rect.height / ppu - s.pivot.y * s.rect.height / ppu + 0.015f;
      if (emanata && emanata->sprite) lift += emanata->sprite->pivot.y * emanata->sprite->rect.height / ppu;
      const Vector3 scale = h.emanata->localScale;
      if (h.place.id == ActorId::Grave)
        h.emanata->localPosition = h.emanata->localPosition + Vector3{0, (lift + 0.06f) * scale.y, 0};
      else
        h.emanata->localPosition = h.emanata->localPosition + Vector3{0.012f * scale.x, lift * scale.y, 0};
    }
  }
  // The emanata is configured unmirrored to keep its picture the right way round, so only its side
  // is switched here.
  if (left) h.emanata->localPosition.x = -h.emanata->localPosition.x;
  if (emanata) {
    emanata->material.SetFloat("_HasUnderstroke", 1);
    Configurer::Shadow(*h.emanata, *h.emanataShadow, false);
  } else {
    c.Hide(h.emanataShadow);
  }

  if (SpriteRenderer* corpse = c.Configure(*h.graveCorpse, spec.graveCorpse, "grave_corpse", false))
    for (const char* key : {"_ShadowDistance01", "_HasUnderstroke", "_HasDropshadow", "_ExtrudeAlpha"})
      corpse->material.SetFloat(key, 0);
  if (SpriteRenderer* mask = c.Configure(*h.mask, spec.mask, "mask", left)) mask->material.SetFloat("_HasUnderstroke", 1);
  if (SpriteRenderer* lie = c.Configure(*h.liedAbout, spec.liedAbout, "liedAbout", left)) {
    lie->material.SetFloat("_HasUnderstroke", 1);
    // These two balloons use a fixed place instead of the marker's.
    if (h.place.id == ActorId::Lie_Death_Balloon || h.place.id == ActorId::Lie_Slander_Balloon)
      h.liedAbout->localPosition = {0.077f, 0.042f, 0};
  }
  c.Configure(*h.eyeTarget, spec.eyeTarget, "target", left);
  c.Configure(*h.eye, spec.eye, "eye", left);
  // The balloon is never drawn mirrored (its icon would read backwards), but a lying figure's
  // marker puts it over the head, which lies on the other side when the figure faces left.
  SpriteRenderer* balloon = c.Configure(*h.balloonFrame, spec.balloonFrame, "balloon_frame", false);
  if (left) h.balloonFrame->localPosition.x = -h.balloonFrame->localPosition.x;
  if (balloon)
    Configurer::Shadow(*h.balloonFrame, *h.balloonFrameShadow, false);
  else
    c.Hide(h.balloonFrameShadow);
  if (SpriteRenderer* icon = c.Configure(*h.balloonIcon, spec.balloonIcon, "balloon_icon", false)) {
    for (const char* key : {"_ExtrudeAlpha", "_HasUnderstroke", "_HasDropshadow"}) icon->material.SetFloat(key, 0);
    // Runs after the balloon has been placed and switched to its side, because the icon's place is
    // built on it: a balloon at x -0.1 and an icon marker at 0.02 give -0.08. Without an "icon"
    // marker the place Configure gave stays.
    if (spec.balloonFrame.IsSet()) {
      const FrameArray frames = r.pictures.GetFrames(spec.balloonFrame.anim, true);
      if (!frames->empty()) {
        const std::size_t i = std::min(static_cast<std::size_t>(std::max(h.anim.curFrame, 0)), frames->size() - 1);
        for (const FrameDetail& d : (*frames)[i].details)
          if (d.id == "icon") {
            // The icon's marker is the balloon picture's own: it moves with the balloon.
            h.balloonIcon->localPosition = h.balloonFrame->localPosition + Vector3{d.transform.trans.x, d.transform.trans.y, 0};
            h.balloonIcon->localEulerAngles = {0, 0, -d.transform.rotDeg};
            h.balloonIcon->localScale = d.transform.scale;
            break;
          }
      }
    }
  }
}

void ShowActorSpec(ActorHolder& h, const ActorAnimationSpec& spec, bool animate, const ActorRendering& r) {
  h.spec = spec;
  // At least one picture is counted, because an animation with none never finishes and its loop
  // animation would never start.
  h.anim.PlayOnce(r.actorFPS, std::max(1, spec.totalFrames));
  // Without animation the last picture shows at once. The next update then marks it finished, and
  // the one after that can start the loop animation.
  if (!animate) h.anim.SkipToEnd();
  UpdateActorAnimationFrame(h, r);
}

// ---- Every engine frame -----------------------------------------------------------------------

namespace {

// Identifies a figure by frame and id together, as the same id can stand in several frames. Null
// entries are skipped, and no match gives null.
ActorHolder* HolderOf(const std::vector<ActorHolder*>& holders, int frame, ActorId id) {
  for (ActorHolder* h : holders)
    if (h && h->place.frame == frame && h->place.id == id) return h;
  return nullptr;
}

void EraseUnder(SceneObject& o, const SceneObject* except, float ratio) {
  // Parts that fell back to the plain sprite material are passed over. The exception covers only
  // that object; its children are still visited.
  if (&o != except && o.sprite && o.sprite->material.name == kMaterialActor) o.sprite->material.SetFloat("_Erase", ratio);
  for (const auto& c : o.Children()) EraseUnder(*c, except, ratio);
}

}  // namespace

void UpdateActorAnimations(const std::vector<ActorHolder*>& holders, const ActorRendering& r, float delta) {
  for (ActorHolder* hp : holders) {
    if (!hp || !hp->Object()) continue;
    ActorHolder& h = *hp;
    SceneObject& object = *h.Object();
    if (h.spec.invisible) {
      // A hidden figure is skipped entirely, so its animation and movement stand still until it is
      // shown again.
      object.SetActive(false);
      continue;
    }
    object.SetActive(true);
    const bool frameDrag = r.draggedId != ActorId::None && r.draggedFromFrame == h.place.frame;
    const bool ownDrag = frameDrag && r.draggedId == h.place.id;
    // Changes the holder's own copy of the spec, so later redraws use the loop's pictures. Loop
    // clears the finished flag, and a looping animation never sets it, so the switch happens once
    // for each ShowActorSpec.
    if (h.anim.IsFinished() && !h.spec.loopAnimationId.empty()) {
      h.spec.body.anim = h.spec.loopAnimationId;
      h.spec.totalFrames = r.pictures.FrameCount(h.spec.loopAnimationId);
      h.anim.Loop(r.actorFPS, h.spec.totalFrames);
      UpdateActorAnimationFrame(h, r);
    }
    const Vector3 d = h.movementTarget - h.movementSource;
    // Movements shorter than about 0.00001 units count as none, and the root is then left where it
    // is. Otherwise it moves in steps of movementAnim's pictures, not smoothly with time: a
    // 4-picture move begins a quarter of the way along.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) {
      h.movementAnim.Update(delta);
      const float t = std::clamp(h.movementAnim.Ratio(), 0.0f, 1.0f);
      h.root->localPosition = h.movementSource + d * t;
    }
    if (h.anim.Update(delta)) {
      // While any figure of this frame is being dragged, the others hold their last picture too. A
      // loop that goes back to its start is sent to the end again before it is drawn.
      if (frameDrag) h.anim.SkipToEnd();
      UpdateActorAnimationFrame(h, r);
    }
    // Must follow the redraws above, whose fresh materials have lost the erase value, and is
    // therefore repeated on every call.
    if (ownDrag) EraseUnder(object, h.emanata, r.draggedActorShadowRatio);

    if (h.spec.sharesEmanataWith != ActorId::None) {
      if (ActorHolder* other = HolderOf(holders, h.place.frame, h.spec.sharesEmanataWith)) {
        const Vector3 a = h.eye->WorldPosition(), b = other->eye->WorldPosition();
        // Halfway between the two figures' eyes and 0.16 above: eyes at heights 1.0 and 1.2 give
        // 1.26. If the partner isn't found in this frame, the marker's place stays.
        const Vector3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2 + 0.16f, (a.z + b.z) / 2};
        h.sharedEmanata->SetWorldPosition(mid);
        h.sharedEmanataShadow->SetWorldPosition(mid);
      }
    }

    // Where the pupils look.
    const Vector3 E = h.eye->WorldPosition();
    const float ahead = h.spec.facingLeft ? -1.0f : 1.0f;
    // One unit straight ahead is the default, and it also serves when the figure to look at is
    // missing or is the figure itself.
    Vector3 T = E + Vector3{ahead, 0, 0};
    switch (h.spec.pupilState) {
      case PupilState::Staring_At_Front: break;
      // A target equal to the eye has no direction; the exact comparison further down recognises
      // it and sets _PupilStaringAtScreen.
      case PupilState::Staring_At_Screen: T = E; break;
      case PupilState::Staring_At_Feet: T = E + Vector3{0.5f, -1, 0}; break;
      case PupilState::Staring_At_Actor:
        if (ActorHolder* other = HolderOf(holders, h.place.frame, h.spec.originalExpression.lookingAt))
          if (other != &h) T = other->eye->WorldPosition();
        break;
    }
    if (h.currentFrameHasPupilTarget) T = h.eyeTarget->WorldPosition();
    if (h.body && h.body->sprite) {
      float angle = std::atan2(T.y - E.y, T.x - E.x);
      // Brings the angle into the range 0 to 2 pi: straight down comes from atan2 as -1.571 and
      // becomes 4.712.
      if (angle < 0) angle += 6.2831853f;
      h.body->sprite->material.SetFloat("_PupilAngle", angle);
      h.body->sprite->material.SetFloat("_PupilStaringAtScreen", T.x == E.x && T.y == E.y && T.z == E.z ? 1.0f : 0.0f);
    }
  }
  // A prisoner moves with the cage's bars.
  if (!r.story) return;
  // A second pass, so that every cage has finished its own movement for this call before its
  // position is copied. The frame number is checked against the story first because it indexes the
  // settings.
  for (ActorHolder* h : holders) {
    if (!h || !story::IsCharacter(h->place.id) || h->place.frame < 0 || h->place.frame >= r.story->FrameCount()) continue;
    const story::Setting setting = r.story->settings[static_cast<std::size_t>(h->place.frame)];
    if (story::Solver::GetAnchorType(setting, h->place.anchor) != story::AnchorType::Inside_Cage) continue;
    // Replaces any movement the prisoner made of its own in the first pass.
    if (ActorHolder* cage = HolderOf(holders, h->place.frame, ActorId::Cage)) h->root->localPosition = cage->root->localPosition;
  }
}

}  // namespace qh::presentation
