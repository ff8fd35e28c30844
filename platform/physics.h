// Ray casts against the box colliders of a scene tree (the book's colliders). Hits come
// nearest first, each with the point where the ray enters the box.
#pragma once

#include <limits>
#include <vector>

#include "platform/math3d.h"
#include "platform/scene.h"

namespace qh::platform {

struct RaycastHit {
  const SceneObject* object = nullptr;  // the collider's object
  Vector3 point;                        // world
  float distance = 0;                   // from the ray's origin
};

namespace Physics {

// Every enabled collider of an active object under `root` that the ray meets within
// maxDistance; a ray starting inside a box hits it at its origin.
std::vector<RaycastHit> RaycastAll(const SceneObject& root, const Ray& ray,
                                   float maxDistance = std::numeric_limits<float>::infinity());
// The ray against one object's collider.
std::optional<RaycastHit> Raycast(const SceneObject& object, const Ray& ray);

}  // namespace Physics
}  // namespace qh::platform
