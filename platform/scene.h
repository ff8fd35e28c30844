// Scene objects: a tree of named objects with local transforms (position, Euler angles in
// degrees, scale) and at most one of each component: a sprite, a text, a 3D mesh, a box
// collider, a sorting group. A parent owns its children; destroying an object destroys its
// subtree at once, so never destroy an object while walking its parent's children.
//
// Sprites and texts live in the 2D page scene (x right, y up, scene units) and are drawn by a
// Camera2D; meshes and colliders live in the 3D book scene (see math3d.h) and are seen by a
// Camera3D and its rays.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/math3d.h"
#include "util/enum.h"
#include "util/geometry.h"

namespace qh::platform {

using util::Bounds;

// The page's sorting layers, back to front: the page's own layers, then the interface above
// them. This list is the only one; every table of layer ids is made from it.
#define QH_SORTING_LAYERS(X)                                                                  \
  X(Default) X(UnderFrame) X(FrameContainers) X(FrameForegrounds) X(FrameActors) X(FrameBorder) \
  X(HUD) X(SecretGoalsHUD) X(MenuHUD) X(DraggedActors)
QH_ENUM(SortingLayer, QH_SORTING_LAYERS)

// Sorting layers by name, drawn in the order of the list; unknown names give layer 0
// ("Default") and a warning.
namespace SortingLayers {
const std::vector<std::string>& Names();
int NameToID(const std::string& name);
// The drawing rank of a layer id (its place in the list).
int Rank(int id);
}  // namespace SortingLayers

// Shader values of one renderer. Plain rendering reads "_Color" (multiplies the tint),
// "_Erase" (0 shows the picture, 1 has rubbed it out), "_Dissolve" (0 to 1: the picture inked in),
// "_Empty" (1: the pencil sketch of an empty frame) and "_IsGhost" (1: pale and see-through);
// sprite_looks.h draws the erase, the dissolve and the empty frame. The 2D camera
// draws the storybook's strokes from these (each on at 0.5 or more): "_HasUnderstroke" (an ink
// outline round the silhouette), "_HasDropshadow" (a soft dark copy down and to the right,
// further for "_IsDraggedTool"), "_HasGroundShadow" (an oval under the pivot), "_ExtrudeAlpha"
// (only those strokes and shadows, not the picture: a shadow copy), and the pupils: the
// texture "_PupilTex" drawn at "_EyeCenterX"/"_EyeCenterY" (0..1 of the picture, from its
// bottom left) and moved a little along "_PupilAngle" (radians) unless "_PupilStaringAtScreen".
// Other values are kept for whoever asks.
struct MaterialValues {
  std::string name;  // the material's name ("materialActor", "materialSprite", ...)
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, Texture> textures;

  void SetFloat(const std::string& key, float v) { floats[key] = v; }
  float GetFloat(const std::string& key, float fallback = 0) const {
    const auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& key) const { return floats.count(key) != 0; }
  void SetColor(const std::string& key, Color c) { colors[key] = c; }
  Color GetColor(const std::string& key, Color fallback = {1, 1, 1, 1}) const {
    const auto it = colors.find(key);
    return it == colors.end() ? fallback : it->second;
  }
  void SetTexture(const std::string& key, Texture t) { textures[key] = std::move(t); }
};

struct SpriteRenderer {
  std::shared_ptr<const Sprite> sprite;
  bool enabled = true;
  bool visibleInsideMask = false;  // drawn only inside the nearest ancestor's mask
  int sortingLayer = 0;  // an id from SortingLayers
  int sortingOrder = 0;
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;
  MaterialValues material;
  // The colour before the looks that cut the picture (sprite_looks.h): tint × "_Color", pale
  // and see-through for a ghost.
  Color TintColor() const;
  // As TintColor, with the opacity the erase, the dissolve and the empty frame leave overall.
  Color DrawColor() const;
};

struct TextRenderer {
  std::string text;  // UTF-8
  bool enabled = true;
  float characterSize = 0.1f;   // scene units of one line's height
  Vector2 anchor{0.5f, 0.5f};   // which point of the text box sits at the object (0,0 bottom left)
  Color color{0, 0, 0, 1};
  int sortingLayer = 0;
  int sortingOrder = 0;
  // Size of the text box in scene units (before the object's scale).
  Vector2 Measure() const;
};

struct MeshVertex {
  Vector3 position;
  Vector2 uv;
  Color color{1, 1, 1, 1};
};

struct MeshRenderer {
  std::vector<MeshVertex> vertices;
  std::vector<int> triangles;  // three indices each
  Texture texture;
  Texture backTexture;  // drawn on triangles seen from behind, same coordinates; none: the front texture
  bool doubleSided = true;
  bool enabled = true;
  // Drawn after every mesh of a lower queue whatever the distances: without a depth buffer,
  // this keeps large surfaces (the table) behind what rests on them.
  int renderQueue = 0;
  Color color{1, 1, 1, 1};
  MaterialValues material;
};

struct BoxCollider {
  Vector3 center;       // local
  Vector3 size{1, 1, 1};
  bool enabled = true;
};

// Draws an object's subtree as one unit at this layer and order; inside, renderers sort by
// their own layers and orders.
struct SortingGroup {
  int sortingLayer = 0;
  int sortingOrder = 0;
};

// Behaviour that scene code above the platform attaches to an object (an animation queue, a
// page's marker). The object owns it and destroys it with itself.
class Component {
 public:
  virtual ~Component() = default;
};

class SceneObject {
 public:
  explicit SceneObject(std::string name = {});
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  bool activeSelf = true;
  int layer = 0;  // render layer, for cameras that draw only some
  Vector3 localPosition;
  Vector3 localEulerAngles;  // degrees, z then x then y
  Vector3 localScale{1, 1, 1};

  std::unique_ptr<SpriteRenderer> sprite;
  std::unique_ptr<TextRenderer> text;
  std::unique_ptr<MeshRenderer> mesh;
  std::unique_ptr<BoxCollider> collider;
  std::optional<SortingGroup> sortingGroup;
  // A rectangular mask in this object's own space for the sprites below that ask for it
  // (visibleInsideMask); the page never turns a mask, so it clips as an upright rectangle.
  std::optional<util::Rect> mask;

  // At most one component of each type; nullptr when the object has none of that type.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The object's component of that type, added first when it has none.
  template <class T>
  T& AddComponent() {
    if (T* t = GetComponent<T>()) return *t;
    components_.push_back(std::make_unique<T>());
    return static_cast<T&>(*components_.back());
  }

  SpriteRenderer& AddSprite(std::shared_ptr<const Sprite> s = {});
  TextRenderer& AddText(std::string utf8 = {});
  MeshRenderer& AddMesh();
  BoxCollider& AddCollider(Vector3 center, Vector3 size);

  // Hierarchy.
  SceneObject& AddChild(std::string childName);
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  // Moves this object under `newParent` (which must not be in its subtree). With keepWorld the
  // world position stays (rotation and scale are kept as local values).
  void SetParent(SceneObject& newParent, bool keepWorld = false);
  // Removes this object from its parent and destroys it; a root cannot destroy itself.
  void Destroy();
  void DestroyChildren();
  // The first descendant with that name, depth first; nullptr when none.
  SceneObject* Find(const std::string& descendantName);
  bool ActiveInHierarchy() const;
  void SetActive(bool active) { activeSelf = active; }

  // Transforms.
  Mat4 LocalMatrix() const { return Mat4::TRS(localPosition, localEulerAngles, localScale); }
  Mat4 WorldMatrix() const;
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 p);
  Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldMatrix().Inverse().MultiplyPoint(world); }
  // Turns the object so that its +z axis points at `target` (cameras look along +z).
  void LookAt(Vector3 target);

  // Calls f on this object and every active descendant, depth first, parents before children.
  void VisitActive(const std::function<void(const SceneObject&)>& f) const;

  // World bounds of the sprite (its quad), the mesh, or the collider; nullopt without one.
  std::optional<Bounds> SpriteBounds() const;
  std::optional<Bounds> MeshBounds() const;
  std::optional<Bounds> ColliderBounds() const;

 private:
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The four corners of a sprite in its object's local space (scene units), in the order
// top-left, top-right, bottom-right, bottom-left of the picture as it is seen (after flips).
std::array<Vector3, 4> SpriteCorners(const Sprite& sprite);

}  // namespace qh::platform
