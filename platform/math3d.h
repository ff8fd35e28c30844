// Matrices, rotations and rays for the 3D book scene. World space is right-handed with y up;
// the table is the plane y = 0. Euler angles are degrees applied z first, then x, then y, so a
// rotation written (90, 0, a) turns about the object's own z axis before it is laid down by x.
#pragma once

#include <array>
#include <cmath>

#include "util/geometry.h"

namespace qh::platform {

using util::Vector2;
using util::Vector3;

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }
inline Vector3 Normalized(Vector3 a) {
  const float l = Length(a);
  return l > 0 ? a * (1 / l) : Vector3{};
}
inline Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr float kDegToRad = 0.017453292519943295f;

// Column-major 4x4 matrix acting on column vectors: m[col][row].
struct Mat4 {
  std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vector3 t) {
    Mat4 r;
    r.m[3] = {t.x, t.y, t.z, 1};
    return r;
  }
  static Mat4 Scaling(Vector3 s) {
    Mat4 r;
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
    return r;
  }
  static Mat4 RotationX(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[1] = {0, c, s, 0};
    r.m[2] = {0, -s, c, 0};
    return r;
  }
  static Mat4 RotationY(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[0] = {c, 0, -s, 0};
    r.m[2] = {s, 0, c, 0};
    return r;
  }
  static Mat4 RotationZ(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[0] = {c, s, 0, 0};
    r.m[1] = {-s, c, 0, 0};
    return r;
  }
  // z first, then x, then y.
  static Mat4 Euler(Vector3 deg) { return RotationY(deg.y) * RotationX(deg.x) * RotationZ(deg.z); }
  static Mat4 TRS(Vector3 t, Vector3 eulerDeg, Vector3 s) { return Translation(t) * Euler(eulerDeg) * Scaling(s); }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += m[k][row] * o.m[c][k];
        r.m[c][row] = v;
      }
    return r;
  }
  std::array<float, 4> Apply(float x, float y, float z, float w) const {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row) r[row] = m[0][row] * x + m[1][row] * y + m[2][row] * z + m[3][row] * w;
    return r;
  }
  Vector3 MultiplyPoint(Vector3 p) const {
    const auto r = Apply(p.x, p.y, p.z, 1);
    return r[3] != 0 && r[3] != 1 ? Vector3{r[0] / r[3], r[1] / r[3], r[2] / r[3]} : Vector3{r[0], r[1], r[2]};
  }
  Vector3 MultiplyVector(Vector3 v) const {
    const auto r = Apply(v.x, v.y, v.z, 0);
    return {r[0], r[1], r[2]};
  }
  // General inverse (cofactors); a singular matrix gives the identity.
  Mat4 Inverse() const;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace qh::platform
