// Small timed animations of one scene object: a queue of sequences (frames, alpha fades, scale
// and shader tweens, shakes, delays, one-shot sounds) held by the object's GameAnimation. Only
// the first sequence of the queue runs; when it reports completion it is removed and the next
// one starts on the following step. Everything is advanced by an explicit delta time, so a run
// with a fixed step is always the same run; nothing here reads the clock.
//
// What an animation reaches beyond its object (the pictures, the sound effects, the hook told
// of a new picture) comes from an AnimationServices record that the animation is made with.
//
// What stays true: a sequence's SkipToEnd leaves the object in the state its last Update would
// have left it in, so resetting an animation never strands an object half-way (a bounce ends at
// its base scale, a shake at its initial position, a pending sound still plays).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "presentation/animation_loader.h"
#include "story/records.h"
#include "util/geometry.h"

namespace qh::animation {

using platform::SceneObject;
using util::Vector3;

enum class AnimationBehavior : int {
  None = 0,
  PlayAndDestroy = 1,  // the object is destroyed once its queue is empty
  PlayAndStop = 2,     // the object keeps the last state
  Loop = 3,            // looping happens inside the sequences
};

// The controller owns the game's one record for the whole run; tests make their own.
struct AnimationServices {
  presentation::AnimationLoader* pictures = nullptr;   // frame animations by id
  std::function<void(const std::string&)> playSfx;     // empty: requested sounds are logged only
  // A frame sequence put a new picture on the object; the level page refreshes its custom
  // shader values for it. Empty: nothing to do.
  std::function<void(SceneObject&)> onSpriteChanged;
};

// t in [0, 1] to a progress value.
using Easing = std::function<float(float)>;
float LinearEasing(float t);

class IAnimationSequence {
 public:
  virtual ~IAnimationSequence() = default;
  // Puts the object in the sequence's final state at once.
  virtual void SkipToEnd(SceneObject& object, const AnimationServices& services) = 0;
  // Advances by `delta` seconds, applies to the object; true when finished.
  virtual bool Update(SceneObject& object, float delta, const AnimationServices& services) = 0;
};

// Sprite frames at a fixed rate. A looping sequence of n frames shows frames 0 to n-2: the last
// frame is the "end" picture a non-looping run stops on.
class FrameSequence : public IAnimationSequence {
 public:
  presentation::FrameArray frames;
  int curFrame = 0;
  float fps = 0;
  float elapsed = 0;
  bool looping = false;

  void Play(float newFps, presentation::FrameArray newFrames, bool loop);
  void CopyFrom(SceneObject& object, const FrameSequence& other, const AnimationServices& services);
  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;
  int FrameCount() const { return frames ? static_cast<int>(frames->size()) : 0; }

 private:
  void ShowCurrent(SceneObject& object, const AnimationServices& services) const;
};

// The alpha of every sprite and text of the object and its descendants, colours kept.
class FadeSequence : public IAnimationSequence {
 public:
  float duration = 0;
  float elapsed = 0;
  float startValue = 0;
  float endValue = 1;

  void Play(float start, float end, float newDuration);
  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;
};

class ScaleTweenSequence : public IAnimationSequence {
 public:
  Vector3 initialScale;
  Vector3 targetScale;
  float duration = 0;
  float elapsed = 0;
  Easing fn = LinearEasing;
  bool looping = false;

  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;
};

// A float of the object's sprite material. Finishes only when the easing reaches exactly 1, so
// an easing that ends elsewhere runs until it is reset.
class ShaderTweenSequence : public IAnimationSequence {
 public:
  std::string shaderVariableName;
  float duration = 0;
  float elapsed = 0;
  float startValue = 0;
  float endValue = 1;
  Easing fn = LinearEasing;

  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;
};

// A damped wobble around the position the shake started from, back there at the end.
class ShakeSequence : public IAnimationSequence {
 public:
  Vector3 initialPosition;
  Vector3 intensity;
  float duration = 0;
  float elapsed = 0;

  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;
};

class DelaySequence : public IAnimationSequence {
 public:
  float duration = 0;
  float elapsed = 0;

  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;
};

// Requests a sound effect from the sound manager, once: whether it is reached by an update or
// skipped over by a reset.
class PlaySoundSequence : public IAnimationSequence {
 public:
  std::string sfxId;

  void SkipToEnd(SceneObject& object, const AnimationServices& services) override;
  bool Update(SceneObject& object, float delta, const AnimationServices& services) override;

 private:
  void PlayOnce(const AnimationServices& services);
  bool played_ = false;
};

class GameAnimation : public platform::Component {
 public:
  AnimationBehavior behavior = AnimationBehavior::None;
  std::deque<std::unique_ptr<IAnimationSequence>> sequences;
  story::Actor reference;  // set by the level page for the erase picture of a removed actor
  bool isErase = false;

  // The object's animation, added when it has none; from now on it works with `services`,
  // which must outlive it.
  static GameAnimation& Of(SceneObject& object, const AnimationServices& services);
  // The object's animation, or nullptr when it has none.
  static GameAnimation* Find(const SceneObject& object) { return object.GetComponent<GameAnimation>(); }
  SceneObject& Object() const { return *object_; }
  const AnimationServices& Services() const { return *services_; }

  void Configure(AnimationBehavior newBehavior);
  // Final state of every queued sequence (queue order), then an empty queue.
  void Reset();
  // Appends and updates the new sequence with delta 0, so its first state shows at once.
  IAnimationSequence& Add(std::unique_ptr<IAnimationSequence> sequence);
  // A delay at the front of the queue: what was queued waits for it.
  void AddDelay(float duration);
  // A delay, then the sound, both ahead of what was queued.
  void AddDelayAndSfx(float duration, const std::string& sfxId);
  // Final state of every queued sequence; the queue stays.
  void SkipToEnd();
  bool IsPlaying() const { return !sequences.empty(); }
  bool IsFinished() const { return sequences.empty(); }

  // The per-frame step: advances the first sequence and removes it when it finished. True when
  // the object should now be destroyed (PlayAndDestroy with an empty queue); the caller
  // destroys it, since this component dies with it.
  [[nodiscard]] bool Step(float delta);

 private:
  SceneObject* object_ = nullptr;
  const AnimationServices* services_ = nullptr;
};

// Steps the animation of `root` and of every active object below it, parents first; objects
// whose animation asks for it are destroyed once all have been stepped.
void UpdateAnimations(SceneObject& root, float delta);

// Until the given time has passed: the countdown shared by the cutscenes and the book.
class GameTimer {
 public:
  float elapsed = 0;
  float duration = 0;

  void Start(float newDuration);
  // Advances by `dt` seconds; true only on the call that reaches the duration.
  bool Update(float dt);
  bool IsDone() const { return !(duration > 0 && elapsed < duration); }
  bool IsRunning() const { return duration > 0 && elapsed < duration; }
  void SkipToEnd() { elapsed = duration; }
  float ratio() const { return duration == 0 ? 1.0f : elapsed / duration; }
};

}  // namespace qh::animation
