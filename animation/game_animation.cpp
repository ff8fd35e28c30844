/*
 * Advances timed effects on scene objects by explicit deltas. UpdateAnimations gathers the active
 * objects that carry a GameAnimation, steps the front sequence of each, and destroys those whose
 * step asks for it. A sequence keeps its own elapsed time and writes its result straight into the
 * object, so when several are queued the last one to write a property wins. GameAnimation::Of has
 * to come first, because it binds the object and services pointers that Reset, Add and Step
 * dereference.
 */
#include "animation/game_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log.h"

namespace qh::animation {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Progress of a timed sequence; a sequence without duration is at its end.
float Progress(float elapsed, float duration) { return duration > 0 ? elapsed / duration : 1.0f; }

Vector3 Lerp(Vector3 a, Vector3 b, float v) {
  return {a.x + v * (b.x - a.x), a.y + v * (b.y - a.y), a.z + v * (b.z - a.z)};
}

// Overwrites alpha instead of multiplying it, so a child with its own transparency loses it.
// Inactive children are included.
void SetAlphaRecursive(SceneObject& object, float alpha) {
  if (object.sprite) object.sprite->color.a = alpha;
  if (object.text) object.text->color.a = alpha;
  for (const auto& child : object.Children()) SetAlphaRecursive(*child, alpha);
}

}  // namespace

float LinearEasing(float t) { return t; }

// ---- FrameSequence ----

void FrameSequence::Play(float newFps, presentation::FrameArray newFrames, bool loop) {
  fps = newFps;
  frames = std::move(newFrames);
  looping = loop;
  curFrame = 0;
  elapsed = 0;
}

// The range check also covers missing frames, whose count is 0. The sprite comparison keeps
// onSpriteChanged from firing on updates that leave the picture as it was.
void FrameSequence::ShowCurrent(SceneObject& object, const AnimationServices& services) const {
  if (curFrame < 0 || curFrame >= FrameCount()) return;
  const auto& sprite = (*frames)[static_cast<std::size_t>(curFrame)].sprite;
  if (!object.sprite) object.AddSprite();
  if (object.sprite->sprite == sprite) return;
  object.sprite->sprite = sprite;
  if (services.onSpriteChanged) services.onSpriteChanged(object);
}

// Takes over the playback position and the elapsed time too, so the object continues in step with
// the other one.
void FrameSequence::CopyFrom(SceneObject& object, const FrameSequence& other, const AnimationServices& services) {
  frames = other.frames;
  curFrame = other.curFrame;
  fps = other.fps;
  elapsed = other.elapsed;
  looping = other.looping;
  ShowCurrent(object, services);
}

void FrameSequence::SkipToEnd(SceneObject& object, const AnimationServices& services) {
  curFrame = std::max(0, FrameCount() - 1);
  elapsed = 0;
  ShowCurrent(object, services);
}

bool FrameSequence::Update(SceneObject& object, float delta, const AnimationServices& services) {
  const int last = FrameCount() - 1;
  if (last < 0) return true;  // nothing to show
  if (curFrame < last && fps > 0) {
    // At 60 frames per second the measured frame time jitters around 1/60; taking it as exact
    // keeps every run of an animation on the same frames.
    if (std::fabs(delta - 0.01666f) < 0.001f) delta = 0.01666f;
    // At most one frame is advanced per call, and the surplus time stays in elapsed. At 10 fps the
    // period is 0.1: a delta of 0.25 moves one frame and leaves 0.15, so the next call moves again
    // even with delta 0.
    elapsed += delta;
    const float period = 1.0f / fps;
    if (elapsed > period) {
      elapsed -= period;
      ++curFrame;
      // Wrapping before ShowCurrent runs keeps the last picture out of the loop: with 3 frames the
      // run is 0, 1, 0, 1.
      if (looping && curFrame == last) curFrame = 0;
    }
  }
  ShowCurrent(object, services);
  // Completion comes in the same call that shows the last frame. With fps at 0 or below, a run of
  // several frames stays on its first and does not complete.
  return !looping && curFrame == last;
}

// ---- FadeSequence ----

void FadeSequence::Play(float start, float end, float newDuration) {
  startValue = start;
  endValue = end;
  duration = newDuration;
  elapsed = 0;
}

bool FadeSequence::Update(SceneObject& object, float delta, const AnimationServices&) {
  // Capping makes elapsed equal duration exactly, so the quotient is exactly 1 and the equality
  // test below can be relied on. With duration 0.5 and steps of 0.3, r is 0.6 and then 1.
  elapsed = std::min(elapsed + delta, duration);
  const float r = Clamp01(Progress(elapsed, duration));
  SetAlphaRecursive(object, startValue + r * (endValue - startValue));
  return r == 1.0f;
}

void FadeSequence::SkipToEnd(SceneObject& object, const AnimationServices& services) {
  Update(object, duration - elapsed, services);
}

// ---- ScaleTweenSequence ----

bool ScaleTweenSequence::Update(SceneObject& object, float delta, const AnimationServices&) {
  elapsed = std::min(elapsed + delta, duration);
  const float t = Progress(elapsed, duration);
  // The clamp keeps an overshooting easing within the two scales. Completion is decided by t, not
  // v, so an easing that returns to 0 still finishes, with the object at initialScale.
  const float v = Clamp01(fn ? fn(t) : t);
  object.localScale = Lerp(initialScale, targetScale, v);
  if (t < 1.0f) return false;
  if (looping) {
    elapsed = 0;
    return false;
  }
  return true;
}

void ScaleTweenSequence::SkipToEnd(SceneObject& object, const AnimationServices& services) {
  // With looping left on, Update would rewind elapsed and report false. Cleared, the sequence is
  // removed by the next step.
  looping = false;
  elapsed = duration;
  Update(object, 0, services);
}

// ---- ShaderTweenSequence ----

bool ShaderTweenSequence::Update(SceneObject& object, float delta, const AnimationServices&) {
  elapsed = std::min(elapsed + delta, duration);
  const float t = Clamp01(Progress(elapsed, duration));
  const float v = fn ? fn(t) : t;
  if (object.sprite) object.sprite->material.SetFloat(shaderVariableName, startValue + (endValue - startValue) * Clamp01(v));
  // Tests the unclamped easing value: 1.2 writes endValue but does not count as finished.
  return v == 1.0f;
}

void ShaderTweenSequence::SkipToEnd(SceneObject& object, const AnimationServices& services) {
  Update(object, duration - elapsed, services);
}

// ---- ShakeSequence ----

bool ShakeSequence::Update(SceneObject& object, float delta, const AnimationServices&) {
  elapsed = std::min(elapsed + delta, duration);
  if (elapsed >= duration) {
    // The damping term is sin(pi) here, which floats do not make exactly 0.
    object.localPosition = initialPosition;
    return true;
  }
  const float t = elapsed;
  // A swing of 50 radians per second, about 8 per second, under an envelope that rises from 0 to 1
  // at half the duration and falls back. With duration 1 and t 0.5, k is sin(25), about -0.13. The
  // return above guarantees a duration above 0 here.
  const float k = std::sin(50.0f * t) * std::sin(std::numbers::pi_v<float> * t / duration);
  object.localPosition = {initialPosition.x + intensity.x * k, initialPosition.y + intensity.y * k,
                          initialPosition.z + intensity.z * k};
  return false;
}

void ShakeSequence::SkipToEnd(SceneObject& object, const AnimationServices& services) {
  elapsed = duration;
  Update(object, 0, services);
}

// ---- DelaySequence ----

bool DelaySequence::Update(SceneObject&, float delta, const AnimationServices&) {
  elapsed = std::min(elapsed + delta, duration);
  return Clamp01(Progress(elapsed, duration)) == 1.0f;
}

void DelaySequence::SkipToEnd(SceneObject&, const AnimationServices&) { elapsed = duration; }

// ---- PlaySoundSequence ----

void PlaySoundSequence::PlayOnce(const AnimationServices& services) {
  // GameAnimation::Add updates a new sequence at once and leaves it queued, so without this flag
  // the later step or reset would request the sound again.
  if (played_) return;
  played_ = true;
  if (services.playSfx)
    services.playSfx(sfxId);
  else
    platform::LogMessage("no sound manager to play " + sfxId);
}

bool PlaySoundSequence::Update(SceneObject&, float, const AnimationServices& services) {
  PlayOnce(services);
  return true;
}

void PlaySoundSequence::SkipToEnd(SceneObject&, const AnimationServices& services) { PlayOnce(services); }

// ---- GameAnimation ----

GameAnimation& GameAnimation::Of(SceneObject& object, const AnimationServices& services) {
  GameAnimation& a = object.AddComponent<GameAnimation>();
  a.object_ = &object;
  a.services_ = &services;
  return a;
}

void GameAnimation::Configure(AnimationBehavior newBehavior) {
  behavior = newBehavior;
  Reset();
}

void GameAnimation::Reset() {
  // A sequence's final state may request a sound, which never touches this queue; still, work
  // on the queue taken out so that nothing can see it half-reset.
  auto queue = std::move(sequences);
  sequences.clear();
  for (auto& s : queue) s->SkipToEnd(*object_, *services_);
}

IAnimationSequence& GameAnimation::Add(std::unique_ptr<IAnimationSequence> sequence) {
  // Taken before the move empties the pointer. The reference holds until the sequence is removed
  // from the queue.
  IAnimationSequence& s = *sequence;
  sequences.push_back(std::move(sequence));
  // The result is ignored: a sequence that is already complete stays queued until a step reaches
  // it.
  s.Update(*object_, 0, *services_);
  return s;
}

void GameAnimation::AddDelay(float duration) {
  auto delay = std::make_unique<DelaySequence>();
  delay->duration = duration;
  sequences.push_front(std::move(delay));
}

void GameAnimation::AddDelayAndSfx(float duration, const std::string& sfxId) {
  auto sound = std::make_unique<PlaySoundSequence>();
  sound->sfxId = sfxId;
  // Pushed to the front in reverse order: [A] becomes [sound, A], then [delay, sound, A]. Going
  // through Add instead would play the sound immediately.
  sequences.push_front(std::move(sound));
  AddDelay(duration);
}

void GameAnimation::SkipToEnd() {
  for (auto& s : sequences) s->SkipToEnd(*object_, *services_);
}

bool GameAnimation::Step(float delta) {
  // One sequence at most completes per step, and its unused time is not passed on to the next. An
  // already empty queue under PlayAndDestroy also returns true.
  if (!sequences.empty() && sequences.front()->Update(*object_, delta, *services_)) sequences.pop_front();
  return sequences.empty() && behavior == AnimationBehavior::PlayAndDestroy;
}

namespace {

void CollectAnimated(SceneObject& object, std::vector<SceneObject*>& out) {
  // An inactive object pauses its whole subtree, since its children are not visited either.
  if (!object.activeSelf) return;
  if (GameAnimation::Find(object)) out.push_back(&object);
  for (const auto& child : object.Children()) CollectAnimated(*child, out);
}

}  // namespace

void UpdateAnimations(SceneObject& root, float delta) {
  // Collecting and destroying are separate passes because both lists hold raw pointers into the
  // tree.
  std::vector<SceneObject*> animated;
  CollectAnimated(root, animated);
  std::vector<SceneObject*> finished;
  for (SceneObject* o : animated)
    if (GameAnimation::Find(*o)->Step(delta)) finished.push_back(o);
  // Children before parents, so that no pointer outlives its object; a root has no owner to
  // be taken from and stays.
  for (auto it = finished.rbegin(); it != finished.rend(); ++it)
    if ((*it)->Parent()) (*it)->Destroy();
}

// ---- GameTimer ----

void GameTimer::Start(float newDuration) {
  duration = newDuration;
  elapsed = 0;
}

bool GameTimer::Update(float dt) {
  // Makes the result a single pulse: with duration 1 and dt 0.6 the calls give false, true, false.
  // A duration of 0, or a timer already skipped to its end, gives no pulse.
  const bool wasBelow = elapsed < duration;
  elapsed = std::min(elapsed + dt, duration);
  return wasBelow && elapsed >= duration;
}

}  // namespace qh::animation
