// The game's ready-made animations. Every builder whose name begins with Set replaces what the
// object was animating: the previous animation is reset first (its final state applied, a
// pending sound still requested), then the new queue is built and shown at once. The Set
// builders make the object's animation with the given services when it has none yet. The Add
// builders append to an animation's queue.
#pragma once

#include <string>

#include "animation/game_animation.h"

namespace qh::animation::QuillhavenAnimations {

// The object's animation (added when missing), configured with `behavior`: reset and empty.
GameAnimation& Reset(const AnimationServices& services, SceneObject& object, AnimationBehavior behavior);
// Resets the object's animation, when it has one.
void Stop(SceneObject& object);

// The frames of `framesId` (missing ones give the error picture), looping when `behavior` is Loop.
GameAnimation& SetFrameAnimation(const AnimationServices& services, SceneObject& object, const std::string& framesId,
                                 AnimationBehavior behavior, float fps);
GameAnimation& SetFrameAnimationFromFrames(const AnimationServices& services, SceneObject& object,
                                           presentation::FrameArray frames, AnimationBehavior behavior, float fps);
// `seq1` once, then `seq2` looping; stepped once by `frameDelta` (the engine frame's time) so
// that the first of seq1 is what shows.
GameAnimation& SetFrameAnimationsAndLoop(const AnimationServices& services, SceneObject& object,
                                         const std::string& seq1, const std::string& seq2, AnimationBehavior behavior,
                                         int fps, float frameDelta);
// Forever: out to s + (maxScale - 1) * axis and back once per `duration`.
GameAnimation& SetScaleBounceAnimation(const AnimationServices& services, SceneObject& object, float maxScale,
                                       float duration, Vector3 axis);
// Once: out to s * maxScale and back.
GameAnimation& SetScaleOnceAnimation(const AnimationServices& services, SceneObject& object, float maxScale,
                                     float duration);
GameAnimation& SetShakeAnimation(const AnimationServices& services, SceneObject& object, Vector3 maxOffsets,
                                 float duration);
// Pulses the float twice per `duration` (easing |sin 2 pi t|); runs until reset.
GameAnimation& SetShaderTween(const AnimationServices& services, SceneObject& object, const std::string& varName,
                              float duration, float initialValue, float endValue);

FrameSequence& AddFrameSequence(GameAnimation& animation, float fps, presentation::FrameArray frames, bool looping);
// Loops exactly when the animation's behavior is Loop.
ScaleTweenSequence& AddScaleTween(GameAnimation& animation, Vector3 from, Vector3 to, float duration,
                                  Easing fn = LinearEasing);
ShaderTweenSequence& AddShaderTween(GameAnimation& animation, const std::string& variable, float duration, float start,
                                    float end, Easing fn = LinearEasing);
// Around the object's local position at the time of the call.
ShakeSequence& AddShake(GameAnimation& animation, Vector3 intensities, float duration);
FadeSequence& AddRecursiveAlphaFade(GameAnimation& animation, float alphaStart, float alphaEnd, float duration);
// The last frame sequence of the queue; nullptr when there is none.
FrameSequence* GetLastFrameSequence(GameAnimation& animation);

}  // namespace qh::animation::QuillhavenAnimations
