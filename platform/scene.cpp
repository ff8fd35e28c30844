/*
 * Implements a tree of scene objects in which a parent owns its children and each child keeps a
 * plain pointer back. World positions and bounds are computed on demand by multiplying local
 * matrices up that chain, so nothing needs refreshing after a move or a change of parent.
 * Renderers and colliders are optional parts of an object that hold data and derive colours, sizes
 * and boxes from it. No drawing happens here; VisitActive hands the active objects to a callback,
 * parents before children.
 */
#include "platform/scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log.h"

namespace qh::platform {

namespace SortingLayers {

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (SortingLayer layer : util::EnumValues<SortingLayer>()) out.push_back(util::EnumName(layer));
    return out;
  }();
  return names;
}

int NameToID(const std::string& name) {
  const auto& names = Names();
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) {
    LogWarning("sorting layer " + name + " does not exist; using Default");
    return 0;
  }
  return static_cast<int>(it - names.begin());
}

int Rank(int id) { return id; }

}  // namespace SortingLayers

Color SpriteRenderer::TintColor() const {
  const Color c = material.GetColor("_Color");
  Color out{color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a};
  // The flag is stored as a float, so 0.5 separates off from on. A plain white tint becomes 0.78,
  // 0.9, 1 with alpha 0.55.
  if (material.GetFloat("_IsGhost", 0) >= 0.5f) {
    // Cold and see-through.
    out.r *= 0.78f, out.g *= 0.9f;
    out.a *= 0.55f;
  }
  return out;
}

// _Erase and _Dissolve run in opposite directions: their defaults, 0 and 1, leave alpha alone,
// while _Erase 1 or _Dissolve 0 hides the sprite. The factors multiply, so _Erase 0.5 with _Empty
// set turns alpha 1 into 0.175.
Color SpriteRenderer::DrawColor() const {
  Color out = TintColor();
  out.a *= std::clamp(1.0f - material.GetFloat("_Erase", 0), 0.0f, 1.0f);
  out.a *= std::clamp(material.GetFloat("_Dissolve", 1), 0.0f, 1.0f);
  if (material.GetFloat("_Empty", 0) >= 0.5f) out.a *= 0.35f;
  return out;
}

Vector2 TextRenderer::Measure() const {
  // Measured at a fixed raster size, so the answer does not depend on the camera.
  constexpr int kProbe = 64;
  const Vector2 px = Text::Measure(text, kProbe);
  // Converts probe pixels to scene units: at characterSize 0.5, a text 128 pixels wide measures 1.
  const float scale = characterSize / static_cast<float>(kProbe);
  return {px.x * scale, px.y * scale};
}

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}
SceneObject::~SceneObject() = default;

SpriteRenderer& SceneObject::AddSprite(std::shared_ptr<const Sprite> s) {
  sprite = std::make_unique<SpriteRenderer>();
  sprite->sprite = std::move(s);
  return *sprite;
}

TextRenderer& SceneObject::AddText(std::string utf8) {
  text = std::make_unique<TextRenderer>();
  text->text = std::move(utf8);
  return *text;
}

MeshRenderer& SceneObject::AddMesh() {
  mesh = std::make_unique<MeshRenderer>();
  return *mesh;
}

BoxCollider& SceneObject::AddCollider(Vector3 center, Vector3 size) {
  collider = std::make_unique<BoxCollider>();
  collider->center = center;
  collider->size = size;
  return *collider;
}

SceneObject& SceneObject::AddChild(std::string childName) {
  children_.push_back(std::make_unique<SceneObject>(std::move(childName)));
  children_.back()->parent_ = this;
  return *children_.back();
}

void SceneObject::SetParent(SceneObject& newParent, bool keepWorld) {
  // Hanging an object below itself would cut the branch off from the tree and make it own itself,
  // so the new parent's ancestors are searched first.
  for (const SceneObject* p = &newParent; p; p = p->parent_) {
    if (p == this) {
      assert(!"SetParent into its own subtree");
      return;
    }
  }
  if (!parent_) {
    assert(!"SetParent of a root, which nobody owns");
    return;
  }
  // Read before the move, while the old parents still define it. Only the position is restored
  // later; rotation and scale then follow the new parent.
  const Vector3 world = WorldPosition();
  auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // Takes ownership out of the slot first, since erasing a slot that still owned this object would
  // delete it.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  if (keepWorld) SetWorldPosition(world);
}

void SceneObject::Destroy() {
  if (!parent_) {
    assert(!"Destroy of a root");
    return;
  }
  auto& siblings = parent_->children_;
  std::erase_if(siblings, [this](const auto& c) { return c.get() == this; });  // `this` is gone now
}

void SceneObject::DestroyChildren() { children_.clear(); }

// Searches depth first, so a match deep under the first child is returned before a second child of
// the same name. The object itself is not considered.
SceneObject* SceneObject::Find(const std::string& descendantName) {
  for (auto& c : children_) {
    if (c->name == descendantName) return c.get();
    if (SceneObject* found = c->Find(descendantName)) return found;
  }
  return nullptr;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* p = this; p; p = p->parent_)
    if (!p->activeSelf) return false;
  return true;
}

Mat4 SceneObject::WorldMatrix() const {
  Mat4 m = LocalMatrix();
  for (const SceneObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vector3 SceneObject::WorldPosition() const { return WorldMatrix().MultiplyPoint({0, 0, 0}); }

void SceneObject::SetWorldPosition(Vector3 p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void SceneObject::LookAt(Vector3 target) {
  const Vector3 d = Normalized(target - WorldPosition());
  if (Length(d) == 0) return;
  // Forward of Euler (p, y, 0) applied to +z is (cos p sin y, -sin p, cos p cos y).
  const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f));
  // A target straight along +x gives a yaw of 90 degrees and a pitch of 0.
  const float yaw = std::atan2(d.x, d.z);
  localEulerAngles = {pitch / kDegToRad, yaw / kDegToRad, 0};
}

void SceneObject::VisitActive(const std::function<void(const SceneObject&)>& f) const {
  // An inactive object hides its whole branch, even children whose own activeSelf is true.
  if (!activeSelf) return;
  f(*this);
  for (const auto& c : children_) c->VisitActive(f);
}

std::array<Vector3, 4> SpriteCorners(const Sprite& s) {
  const Vector2 size = s.Size();
  // The pivot is a fraction of the size and becomes the local origin: width 2 with pivot.x 0.25
  // spans -0.5 to 1.5.
  const float left = -s.pivot.x * size.x, right = (1 - s.pivot.x) * size.x;
  const float bottom = -s.pivot.y * size.y, top = (1 - s.pivot.y) * size.y;
  return {Vector3{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}};
}

namespace {
std::optional<Bounds> BoundsOf(const Mat4& m, const Vector3* points, std::size_t n) {
  if (n == 0) return std::nullopt;
  const Vector3 first = m.MultiplyPoint(points[0]);
  Bounds b{first, first};
  for (std::size_t i = 1; i < n; ++i) b.Encapsulate(m.MultiplyPoint(points[i]));
  return b;
}
}  // namespace

std::optional<Bounds> SceneObject::SpriteBounds() const {
  if (!sprite || !sprite->sprite) return std::nullopt;
  const auto corners = SpriteCorners(*sprite->sprite);
  return BoundsOf(WorldMatrix(), corners.data(), corners.size());
}

std::optional<Bounds> SceneObject::MeshBounds() const {
  if (!mesh || mesh->vertices.empty()) return std::nullopt;
  std::vector<Vector3> points;
  points.reserve(mesh->vertices.size());
  for (const MeshVertex& v : mesh->vertices) points.push_back(v.position);
  return BoundsOf(WorldMatrix(), points.data(), points.size());
}

std::optional<Bounds> SceneObject::ColliderBounds() const {
  if (!collider) return std::nullopt;
  const Vector3 c = collider->center, h = collider->size * 0.5f;
  Vector3 corners[8];
  // Bits 0, 1 and 2 of i pick the side on x, y and z, so i = 5 is +x, -y, +z. All eight corners
  // are transformed because under rotation any of them may become an extreme.
  for (int i = 0; i < 8; ++i)
    corners[i] = {c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
  return BoundsOf(WorldMatrix(), corners, 8);
}

}  // namespace qh::platform
