/*
 * Tests rays against boxes by moving the ray into the box's own space and narrowing the stretch of
 * it that lies between each pair of faces; the start of what remains is the hit. RaycastAll runs
 * this on the active objects and sorts the hits.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace qh::platform::Physics {

std::optional<RaycastHit> Raycast(const SceneObject& o, const Ray& ray) {
  if (!o.collider || !o.collider->enabled) return std::nullopt;
  // In the collider's own space the box is axis-aligned (rotation and scale undone).
  const Mat4 world = o.WorldMatrix();
  const Mat4 inv = world.Inverse();
  const Vector3 origin = inv.MultiplyPoint(ray.origin);
  const Vector3 dir = inv.MultiplyVector(ray.direction);
  const Vector3 lo = o.collider->center - o.collider->size * 0.5f;
  const Vector3 hi = o.collider->center + o.collider->size * 0.5f;
  // Starting at 0 drops boxes behind the ray and makes a ray that starts inside hit at once.
  float tMin = 0, tMax = std::numeric_limits<float>::infinity();
  const float os[3] = {origin.x, origin.y, origin.z}, ds[3] = {dir.x, dir.y, dir.z};
  const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces is between them for its whole length or misses, and dividing
    // would blow up.
    if (std::fabs(ds[axis]) < 1e-12f) {
      if (os[axis] < los[axis] || os[axis] > his[axis]) return std::nullopt;
      continue;
    }
    float t0 = (los[axis] - os[axis]) / ds[axis], t1 = (his[axis] - os[axis]) / ds[axis];
    if (t0 > t1) std::swap(t0, t1);
    // From 0 in direction 2, faces at 4 and 6 give the stretch 2 to 3.
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return std::nullopt;
  }
  const Vector3 point = world.MultiplyPoint(origin + dir * tMin);
  // Measured in the world, as scale changes lengths in the box's space.
  return RaycastHit{&o, point, Length(point - ray.origin)};
}

std::vector<RaycastHit> RaycastAll(const SceneObject& root, const Ray& ray, float maxDistance) {
  std::vector<RaycastHit> hits;
  root.VisitActive([&](const SceneObject& o) {
    if (auto hit = Raycast(o, ray); hit && hit->distance <= maxDistance) hits.push_back(*hit);
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace qh::platform::Physics
