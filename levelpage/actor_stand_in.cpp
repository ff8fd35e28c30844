/*
 * Turns elapsed time into a picture index and draws that picture on an actor's body object. Bind
 * fills a holder with the parts of its template instance, and the holder's counter is started with
 * a rate and a count and moved on by time deltas. UpdateActorAnimationFrame then combines the
 * counter's curFrame with the spec to set the body's renderer. The counter knows only a count, so
 * the index is clamped against the loaded pictures when drawing.
 */
#include "levelpage/actor_stand_in.h"

#include <algorithm>
#include <cmath>

#include "levelpage/level_state.h"

namespace qh::levelpage {

void FrameCounter::PlayOnce(float framesPerSecond, int count) {
  elapsed = 0;
  curFrame = 0;
  frames = count;
  looping = false;
  // At 10 pictures per second the period is 0.1 s; a rate of zero or less gives 0, so Update steps
  // on each call.
  framerate = framesPerSecond > 0 ? 1 / framesPerSecond : 0;
  finished = false;
}

void FrameCounter::Loop(float framesPerSecond, int count) {
  PlayOnce(framesPerSecond, count);
  looping = true;
}

bool FrameCounter::Update(float delta) {
  // A 60 Hz frame measured a little off still counts as one sixtieth, so animations keep time.
  if (std::fabs(delta - 0.01666f) < 0.001f) delta = 0.01666f;
  elapsed += delta;
  if (elapsed < framerate || frames <= 0) return false;
  // Keeping the remainder holds the average rate: at 0.1 s per picture, 0.12 s leaves 0.02 s for
  // the next one.
  elapsed -= framerate;
  const int before = curFrame;
  if (curFrame + 1 < frames) {
    ++curFrame;
  } else if (looping) {
    curFrame = 0;
  } else {
    finished = true;
  }
  return curFrame != before;
}

void FrameCounter::SkipToEnd() {
  curFrame = std::max(frames - 1, 0);
  // A full period is left pending, so the next Update ends a one-shot or wraps a loop.
  elapsed = framerate;
}

ActorHolder ActorHolder::Bind(SceneObject& instance) {
  ActorHolder h;
  h.holder = &instance;
  const auto* c = presentation::FindComponent(instance, presentation::TemplateComponentType::ActorHolder);
  h.BodyContainer = &BindPart(instance, c, "BodyContainer", false);
  h.BalloonContainer = &BindPart(instance, c, "BalloonContainer", false);
  h.shadowsContainer = &BindPart(instance, c, "shadowsContainer", false);
  h.shitOutsideSortGroupContainer = &BindPart(instance, c, "shitOutsideSortGroupContainer", false);
  h.root = &BindPart(instance, c, "root", false);
  h.body = &BindPart(instance, c, "body", true);
  h.place.id = story::ActorId::None;
  h.place.frame = -1;
  h.place.anchor = -1;
  return h;
}

void UpdateActorAnimationFrame(ActorHolder& holder, presentation::AnimationLoader& pictures) {
  const presentation::ActorDetailSpec& body = holder.spec.body;
  auto& r = *holder.body->sprite;
  if (!body.IsSet() || holder.spec.invisible) {
    r.sprite = nullptr;
    return;
  }
  const presentation::FrameArray frames = pictures.GetFrames(body.anim);
  // With no pictures loaded the renderer keeps what it showed before.
  if (frames->empty()) return;
  const std::size_t k = body.noAnimation ? frames->size() - 1
                                         : std::min(static_cast<std::size_t>(std::max(holder.anim.curFrame, 0)),
                                                    frames->size() - 1);
  r.sprite = (*frames)[k].sprite;
  // Mirrors when exactly one of the two is true: a flipped asset facing left is drawn as it is.
  r.flipX = holder.spec.facingLeft != body.flippedAsset;
  r.sortingOrder = body.zOffset;
  r.material.SetFloat("_IsGhost", holder.spec.isGhost ? 1.0f : 0.0f);
  if (holder.BodyContainer->sortingGroup) holder.BodyContainer->sortingGroup->sortingOrder = holder.spec.zOffset;
}

}  // namespace qh::levelpage
