/*
 * Samples keyframed curves at one moment and writes the values onto the objects of a scene
 * subtree. The animator adds a clock: Play and Update set the time and pose the subtree at once,
 * while SetTime only stores it, to show at the next Evaluate or Update. It keeps a plain pointer
 * to the root, which must outlive it.
 */
#include "platform/animation_clip.h"

#include <algorithm>
#include <set>

#include "platform/log.h"

namespace qh::platform {

float ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The tests above leave a time strictly inside the keys, so next is neither begin nor end and
  // next - 1 exists; this needs keys sorted by time. Keys (0 s, 0) and (2 s, 10) give 2.5 at 0.5
  // s.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  return span <= 0 ? b.value : a.value + (b.value - a.value) * (time - a.time) / span;
}

namespace {

SceneObject* FindPath(SceneObject& root, const std::string& path) {
  SceneObject* at = &root;
  std::size_t start = 0;
  while (at && start < path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    SceneObject* child = nullptr;
    for (const auto& c : at->Children())
      if (c->name == name) {
        child = c.get();
        break;
      }
    at = child;
    start = slash == std::string::npos ? path.size() : slash + 1;
  }
  return at;
}

void Apply(SceneObject& o, ClipProperty p, float v) {
  switch (p) {
    case ClipProperty::PositionX: o.localPosition.x = v; break;
    case ClipProperty::PositionY: o.localPosition.y = v; break;
    case ClipProperty::PositionZ: o.localPosition.z = v; break;
    case ClipProperty::RotationX: o.localEulerAngles.x = v; break;
    case ClipProperty::RotationY: o.localEulerAngles.y = v; break;
    case ClipProperty::RotationZ: o.localEulerAngles.z = v; break;
    case ClipProperty::ScaleX: o.localScale.x = v; break;
    case ClipProperty::ScaleY: o.localScale.y = v; break;
    case ClipProperty::ScaleZ: o.localScale.z = v; break;
    case ClipProperty::SpriteAlpha:
      if (o.sprite) o.sprite->color.a = v;
      break;
    // An interpolated switch flips halfway: keys 0 at 0 s and 1 at 1 s turn the object on at 0.5
    // s.
    case ClipProperty::Active: o.activeSelf = v >= 0.5f; break;
  }
}

}  // namespace

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
  for (const ClipCurve& c : curves) {
    SceneObject* target = FindPath(root, c.path);
    if (!target) {
      static std::set<std::string> told;
      if (told.insert(name + "\n" + c.path).second)
        LogWarning("clip " + name + " animates " + c.path + ", which " + root.name + " does not have");
      continue;
    }
    Apply(*target, c.property, c.Evaluate(time));
  }
}

void Animator::Play(std::shared_ptr<const AnimationClip> clip, float speed) {
  clip_ = std::move(clip);
  speed_ = speed;
  time_ = 0;
  Evaluate();
}

void Animator::Update(float deltaSeconds) {
  if (!clip_) return;
  time_ += deltaSeconds * speed_;
  Evaluate();
}

void Animator::SetTime(float seconds) { time_ = seconds; }

void Animator::Evaluate() {
  // Only the sampling is clamped; time_ runs on, so a 2 s clip at time 3 holds its last pose while
  // NormalizedTime gives 1.5.
  if (clip_) clip_->SampleAnimation(*root_, std::clamp(time_, 0.0f, clip_->length));
}

float Animator::NormalizedTime() const {
  if (!clip_) return 0;
  return clip_->length > 0 ? time_ / clip_->length : 1;
}

// The reference belongs to the clip, so it may dangle after Play or Stop lets the clip go.
const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return clip_ ? clip_->name : none;
}

}  // namespace qh::platform
