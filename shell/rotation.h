// Rotations of the book scene as unit quaternions, for turning smoothly between two poses (the
// camera's, the book's tilt) without the wobble of interpolated Euler angles.
#pragma once

#include "platform/math3d.h"

namespace qh::shell {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  // Euler degrees in the scene's order: z first, then x, then y.
  static Quaternion FromEuler(platform::Vector3 degrees);
  // The shortest rotation that turns `from` onto `to` (both non-zero).
  static Quaternion FromToRotation(platform::Vector3 from, platform::Vector3 to);
  platform::Vector3 ToEuler() const;
  Quaternion operator*(const Quaternion& o) const;
};

// Along the shorter arc; t outside 0..1 is clamped.
Quaternion Slerp(Quaternion a, Quaternion b, float t);

}  // namespace qh::shell
