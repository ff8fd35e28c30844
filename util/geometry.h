// Plain 2D/3D values and rectangle arithmetic for the page scene. No engine types: the
// platform layer converts to and from its own.
#pragma once

#include <cmath>
#include <cstdint>

namespace qh::util {

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  bool operator==(const Rect&) const = default;
};

// An axis-aligned box given by its corners.
struct Bounds {
  Vector3 min, max;
  Vector3 size() const { return {max.x - min.x, max.y - min.y, max.z - min.z}; }
  Vector3 center() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2}; }
  void Encapsulate(Vector3 p) {
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
  }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

// From 0xAARRGGBB.
constexpr Color ColorFromHex(std::uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.f, static_cast<float>((hex >> 8) & 0xFF) / 255.f,
          static_cast<float>(hex & 0xFF) / 255.f, static_cast<float>((hex >> 24) & 0xFF) / 255.f};
}

inline Rect BoundsToRect(const Bounds& b) { return {b.min.x, b.min.y, b.size().x, b.size().y}; }

inline Vector3 ScaleToFit(const Bounds& b, const Rect& r) {
  return {r.width / b.size().x, r.height / b.size().y, 1};
}

// The overlap of two rectangles. Touching rectangles overlap in a line (zero width or height);
// rectangles apart give the zero rectangle.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::fmax(a.x, b.x), x1 = std::fmin(a.xMax(), b.xMax());
  const float y0 = std::fmax(a.y, b.y), y1 = std::fmin(a.yMax(), b.yMax());
  if (x1 < x0 || y1 < y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

inline float Dist(float a, float b) { return std::sqrt(a * a + b * b); }

inline Vector3 Vector2To3(Vector2 v) { return {v.x, v.y, 0}; }

}  // namespace qh::util
