/*
 * Turns pointer hits and solved goals into a small rotation of the swiveling object. Pokes and
 * nods set a push direction and restart one shared timer, while a sliding finger sets a direction
 * that lasts. The object itself moves only in Update, which combines both and eases towards the
 * result.
 */
#include "shell/book_tilt.h"

#include "platform/math3d.h"

#include <algorithm>
#include <cmath>

namespace qh::shell {

using platform::Vector3;
using platform::operator+;
using platform::operator-;

void BookTilt::Reset() {
  pushSwivelTimer.Start(pushSwivelDuration);
  // Ended at once, so no push plays until a poke or a nod restarts the timer.
  pushSwivelTimer.SkipToEnd();
  pushTargetNormal = slideTargetNormal = {0, 1, 0};
}

// The deeper the pivot, the smaller the tilt: a point 1 unit to the side at the swiveler's height
// leans about 1.6 degrees at depth 35 and 5.7 at depth 10. A point on the pivot gives a zero
// vector, which Update takes as no tilt.
Vector3 BookTilt::TowardsFromBelow(Vector3 point, float depth) const {
  const Vector3 pivot = swiveler_.WorldPosition() - Vector3{0, depth, 0};
  const Vector3 d = point - pivot;
  return platform::Length(d) < 0.00001f ? Vector3{} : platform::Normalized(d);
}

void BookTilt::SmallPoke(const platform::RaycastHit& hit) {
  pushTargetNormal = TowardsFromBelow(hit.point, pushSwivelDistance);
  pushSwivelTimer.Start(pushSwivelDuration);
  lastHitPoint = hit.point;
}

void BookTilt::BeginFingerSlide(const platform::RaycastHit& hit) {
  slideTargetNormal = TowardsFromBelow(hit.point, slideSwivelDistance);
}

void BookTilt::SolvedGoalNod() {
  // Towards the far edge: the book bows to the player.
  const Vector3 top = swiveler_.WorldPosition() + Vector3{0, 0, goalNodTopPointDistance};
  pushTargetNormal = TowardsFromBelow(top, goalNodSwivelDistance);
  pushSwivelTimer.Start(pushSwivelDuration);
  lastHitPoint = top;
}

void BookTilt::Update(float dt) {
  const Vector3 up{0, 1, 0};
  Quaternion push;
  if (pushSwivelTimer.IsRunning()) {
    pushSwivelTimer.Update(dt);
    // The clamp drops the sine's negative half: with a duration of 1 the push peaks at 0.25 s and
    // is gone by 0.5 s.
    const float w = std::clamp(std::sin(2 * 3.14159265f * pushSwivelTimer.ratio()), 0.0f, 1.0f);
    if (platform::Length(pushTargetNormal) > 0) push = Slerp({}, Quaternion::FromToRotation(up, pushTargetNormal), w);
  }
  const Quaternion slide =
      platform::Length(slideTargetNormal) > 0 ? Quaternion::FromToRotation(up, slideTargetNormal) : Quaternion{};
  // Each call covers the share rotationSpeed of the way left, so the object glides after a target
  // that jumps.
  rotation_ = Slerp(rotation_, push * slide, rotationSpeed);
  swiveler_.localEulerAngles = rotation_.ToEuler();
}

}  // namespace qh::shell
