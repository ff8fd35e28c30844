/*
 * Builds ready-made queues on top of GameAnimation. A Set builder resets the object, then calls an
 * Add builder, which fills in one sequence and passes it through Append to GameAnimation::Add,
 * where its first state is applied. The order matters: the reset puts scale and position back to
 * their base before the builders read them, and it sets the behavior that AddScaleTween consults.
 */
#include "animation/quillhaven_animations.h"

#include <cmath>
#include <numbers>


namespace qh::animation::QuillhavenAnimations {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Out and back once: 0 at both ends, 1 half-way.
float OutAndBack(float t) { return std::sin(kPi * t); }
// Reaches 1 at t = 0.25 and 0.75, and is about 0 at 0, 0.5 and 1.
float TwicePulse(float t) { return std::fabs(std::sin(2 * kPi * t)); }

// GameAnimation::Add returns the base interface; the reference taken here before the move keeps
// the concrete type for the caller.
template <class T>
T& Append(GameAnimation& animation, std::unique_ptr<T> sequence) {
  T& s = *sequence;
  animation.Add(std::move(sequence));
  return s;
}

}  // namespace

GameAnimation& Reset(const AnimationServices& services, SceneObject& object, AnimationBehavior behavior) {
  GameAnimation& a = GameAnimation::Of(object, services);
  a.Configure(behavior);
  return a;
}

void Stop(SceneObject& object) {
  // The component and its behavior remain, so an object set to PlayAndDestroy now has an empty
  // queue and asks to be destroyed at its next step.
  if (GameAnimation* a = GameAnimation::Find(object)) a->Reset();
}

GameAnimation& SetFrameAnimation(const AnimationServices& services, SceneObject& object, const std::string& framesId,
                                 AnimationBehavior behavior, float fps) {
  // Dereferences services.pictures, so the record must have a loader set.
  return SetFrameAnimationFromFrames(services, object, services.pictures->GetFrames(framesId), behavior, fps);
}

GameAnimation& SetFrameAnimationFromFrames(const AnimationServices& services, SceneObject& object,
                                           presentation::FrameArray frames, AnimationBehavior behavior, float fps) {
  GameAnimation& a = Reset(services, object, behavior);
  AddFrameSequence(a, fps, std::move(frames), behavior == AnimationBehavior::Loop);
  return a;
}

GameAnimation& SetFrameAnimationsAndLoop(const AnimationServices& services, SceneObject& object,
                                         const std::string& seq1, const std::string& seq2, AnimationBehavior behavior,
                                         int fps, float frameDelta) {
  GameAnimation& a = Reset(services, object, behavior);
  // Not looping, so it can finish and give way to the second. That one loops, so as long as it has
  // frames the queue does not empty, whatever the behavior.
  AddFrameSequence(a, static_cast<float>(fps), services.pictures->GetFrames(seq1), false);
  // Adding shows the loop's first picture; the step below puts the first sequence's back.
  AddFrameSequence(a, static_cast<float>(fps), services.pictures->GetFrames(seq2), true);
  (void)a.Step(frameDelta);
  return a;
}

GameAnimation& SetScaleBounceAnimation(const AnimationServices& services, SceneObject& object, float maxScale,
                                       float duration, Vector3 axis) {
  GameAnimation& a = Reset(services, object, AnimationBehavior::Loop);
  // Read after the reset on purpose. Read earlier, a scale caught mid-bounce would become the new
  // base, and repeated calls would make the object grow.
  const Vector3 s = object.localScale;
  // The growth is added per axis, not multiplied: with maxScale 1.2 and axis (1, 0, 0), a scale of
  // (2, 1, 1) goes out to (2.2, 1, 1). SetScaleOnceAnimation multiplies, giving 2.4 for the same
  // x.
  const float k = maxScale - 1;
  AddScaleTween(a, s, {s.x + k * axis.x, s.y + k * axis.y, s.z + k * axis.z}, duration, OutAndBack);
  return a;
}

GameAnimation& SetScaleOnceAnimation(const AnimationServices& services, SceneObject& object, float maxScale,
                                     float duration) {
  GameAnimation& a = Reset(services, object, AnimationBehavior::PlayAndStop);
  const Vector3 s = object.localScale;
  AddScaleTween(a, s, {s.x * maxScale, s.y * maxScale, s.z * maxScale}, duration, OutAndBack);
  return a;
}

GameAnimation& SetShakeAnimation(const AnimationServices& services, SceneObject& object, Vector3 maxOffsets,
                                 float duration) {
  GameAnimation& a = Reset(services, object, AnimationBehavior::PlayAndStop);
  AddShake(a, maxOffsets, duration);
  return a;
}

GameAnimation& SetShaderTween(const AnimationServices& services, SceneObject& object, const std::string& varName,
                              float duration, float initialValue, float endValue) {
  GameAnimation& a = Reset(services, object, AnimationBehavior::PlayAndStop);
  // The easing ends near 0, not at the 1 that completes a shader tween, so this sequence holds the
  // front of the queue and anything added behind it waits.
  AddShaderTween(a, varName, duration, initialValue, endValue, TwicePulse);
  return a;
}

FrameSequence& AddFrameSequence(GameAnimation& animation, float fps, presentation::FrameArray frames, bool looping) {
  auto s = std::make_unique<FrameSequence>();
  // Has to precede Append, which updates the sequence at once and shows its first frame.
  s->Play(fps, std::move(frames), looping);
  return Append(animation, std::move(s));
}

ScaleTweenSequence& AddScaleTween(GameAnimation& animation, Vector3 from, Vector3 to, float duration, Easing fn) {
  auto s = std::make_unique<ScaleTweenSequence>();
  s->initialScale = from;
  s->targetScale = to;
  s->duration = duration;
  s->fn = std::move(fn);
  // Decided once, here: configure the animation before adding, as a later change of behavior does
  // not reach this sequence.
  s->looping = animation.behavior == AnimationBehavior::Loop;
  return Append(animation, std::move(s));
}

ShaderTweenSequence& AddShaderTween(GameAnimation& animation, const std::string& variable, float duration, float start,
                                    float end, Easing fn) {
  auto s = std::make_unique<ShaderTweenSequence>();
  s->shaderVariableName = variable;
  s->duration = duration;
  s->startValue = start;
  s->endValue = end;
  s->fn = std::move(fn);
  return Append(animation, std::move(s));
}

ShakeSequence& AddShake(GameAnimation& animation, Vector3 intensities, float duration) {
  auto s = std::make_unique<ShakeSequence>();
  // The position is captured now, not when the shake's turn comes. Added while another shake has
  // the object displaced, it would settle at that displaced position.
  s->initialPosition = animation.Object().localPosition;
  s->intensity = intensities;
  s->duration = duration;
  return Append(animation, std::move(s));
}

// The alpha of the whole subtree jumps to alphaStart on this call, even when other sequences are
// still ahead in the queue.
FadeSequence& AddRecursiveAlphaFade(GameAnimation& animation, float alphaStart, float alphaEnd, float duration) {
  auto s = std::make_unique<FadeSequence>();
  s->Play(alphaStart, alphaEnd, duration);
  return Append(animation, std::move(s));
}

FrameSequence* GetLastFrameSequence(GameAnimation& animation) {
  // Searches from the back, so after SetFrameAnimationsAndLoop this gives the looping part. The
  // pointer is valid only while the sequence stays queued.
  for (auto it = animation.sequences.rbegin(); it != animation.sequences.rend(); ++it)
    if (auto* f = dynamic_cast<FrameSequence*>(it->get())) return f;
  return nullptr;
}

}  // namespace qh::animation::QuillhavenAnimations
