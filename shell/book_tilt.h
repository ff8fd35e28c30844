// The book's reaction to the pointer: it tilts a little towards a finger sliding over an open
// page, and nods when poked or when a goal is solved. The swiveling object turns about pivots
// far below the table, so the tilt is small and slow.
#pragma once

#include "animation/game_animation.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "shell/rotation.h"

namespace qh::shell {

class BookTilt {
 public:
  explicit BookTilt(platform::SceneObject& swiveler) : swiveler_(swiveler) { Reset(); }

  float rotationSpeed = 0.05f;
  float pushSwivelDuration = 1;
  float pushSwivelDistance = 35;
  float slideSwivelDistance = 50;
  float goalNodSwivelDistance = 10;
  float goalNodTopPointDistance = 1;
  animation::GameTimer pushSwivelTimer;
  platform::Vector3 pushTargetNormal{0, 1, 0};
  platform::Vector3 slideTargetNormal{0, 1, 0};
  platform::Vector3 lastHitPoint;

  void Reset();
  void SmallPoke(const platform::RaycastHit& hit);
  void BeginFingerSlide(const platform::RaycastHit& hit);
  void EndFingerSlide() { slideTargetNormal = {0, 1, 0}; }
  void SolvedGoalNod();
  // Once per engine frame.
  void Update(float dt);

 private:
  platform::Vector3 TowardsFromBelow(platform::Vector3 point, float depth) const;
  platform::SceneObject& swiveler_;
  Quaternion rotation_;
};

}  // namespace qh::shell
