// Keyframed clips over a scene subtree and the animator that plays them: what the page turns,
// the bookmark and the cutscenes move by. A clip is a set of curves, each driving one property
// of one object found by its path below the animated root ("" is the root, "cover/left" a
// grandchild). Values between keys are linear; before the first key and after the last the
// end values hold. An animator plays one clip at a time (its "state", named after the clip) and
// is advanced by the frame time; with speed 0 it only moves when its time is set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "util/enum.h"

namespace qh::platform {

#define QH_CLIP_PROPERTIES(X)                                                                 \
  X(PositionX) X(PositionY) X(PositionZ) X(RotationX) X(RotationY) X(RotationZ) X(ScaleX)     \
  X(ScaleY) X(ScaleZ) X(SpriteAlpha) X(Active)
QH_ENUM(ClipProperty, QH_CLIP_PROPERTIES)

struct Keyframe {
  float time = 0;  // seconds
  float value = 0;
};

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::PositionX;
  std::vector<Keyframe> keys;  // by time
  float Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  std::vector<ClipCurve> curves;
  // Sets every curve's property on the objects under `root` at `time`. A path that names no
  // object is skipped (logged once per clip and path).
  void SampleAnimation(SceneObject& root, float time) const;
};

class Animator {
 public:
  explicit Animator(SceneObject& root) : root_(&root) {}

  // Starts the clip from its beginning (replacing the one playing).
  void Play(std::shared_ptr<const AnimationClip> clip, float speed = 1);
  void Stop() { clip_.reset(); }
  // Advances the clip by deltaSeconds × speed and applies it.
  void Update(float deltaSeconds);
  void SetTime(float seconds);
  // Applies the clip at the current time.
  void Evaluate();

  float Time() const { return time_; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Time over the clip's length: 0 at the start, 1 at the end (0 without a clip).
  float NormalizedTime() const;
  const std::string& CurrentStateName() const;
  bool HasClip() const { return clip_ != nullptr; }

 private:
  SceneObject* root_;
  std::shared_ptr<const AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
};

}  // namespace qh::platform
