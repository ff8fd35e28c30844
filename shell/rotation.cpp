/*
 * Builds, combines and blends unit quaternions and converts them to and from Euler degrees. In a
 * product the right factor turns first, which gives FromEuler its z, x, y order, and ToEuler
 * undoes that same order. Slerp expects unit inputs and normalises its result.
 */
#include "shell/rotation.h"

#include <algorithm>
#include <cmath>

namespace qh::shell {

namespace {

// The axis must have length 1. The parts use half the angle: 90 degrees about y gives y = w =
// 0.707.
Quaternion Axis(platform::Vector3 axis, float degrees) {
  const float h = degrees * platform::kDegToRad / 2;
  const float s = std::sin(h);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

}  // namespace

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::FromEuler(platform::Vector3 d) {
  return Axis({0, 1, 0}, d.y) * Axis({1, 0, 0}, d.x) * Axis({0, 0, 1}, d.z);
}

Quaternion Quaternion::FromToRotation(platform::Vector3 from, platform::Vector3 to) {
  const platform::Vector3 a = platform::Normalized(from), b = platform::Normalized(to);
  const float d = platform::Dot(a, b);
  // Opposite vectors have a cross product near zero, so a perpendicular axis is made from x, or
  // from y when `a` lies along x.
  if (d < -0.999999f) {
    platform::Vector3 axis = platform::Cross({1, 0, 0}, a);
    if (platform::Length(axis) < 1e-6f) axis = platform::Cross({0, 1, 0}, a);
    return Axis(platform::Normalized(axis), 180);
  }
  const platform::Vector3 c = platform::Cross(a, b);
  // Normalising (cross, 1 + cos) halves the angle without trigonometry: at 90 degrees, length 1
  // and w 1 become 0.707 each.
  Quaternion q{c.x, c.y, c.z, 1 + d};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

platform::Vector3 Quaternion::ToEuler() const {
  // The matrix R = Ry * Rx * Rz; its third column's y gives -sin(x).
  const float m12 = 2 * (y * z - w * x);  // row 1, column 2
  // Rounding can push the value just past 1, where asin gives NaN.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  const float ax = std::asin(sx);
  const float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  float ay, az;
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // With x at 90 or -90 degrees, y and z turn about the same line; z is set to 0 and y takes the
    // whole turn.
    const float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  const float k = 1 / platform::kDegToRad;
  return {ax * k, ay * k, az * k};
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    // q and -q are the same rotation; flipping b picks the shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1 - t, wb = t;
  // For nearly equal rotations sin(theta) approaches 0, so the linear weights stay and the
  // division is avoided.
  if (d < 0.9995f) {
    const float theta = std::acos(d), s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace qh::shell
