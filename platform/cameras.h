// The two cameras. Camera2D draws the 2D page scene (sprites and texts, sorted by sorting
// layer, order and group) into a render texture. Camera3D looks at the 3D book scene in
// perspective and draws its meshes with textured triangles, back to front (there is no depth
// buffer); it also turns screen points into rays and world points.
//
// Screen points are window pixels: origin top left, y down; z, where used, is the distance in
// front of the camera along its view axis.
//
// The 3D camera looks along its object's +z axis with its +x to the right of the picture and
// +y up, so a camera behind the book (at -z) looking at it sees world +x on the right and
// world +z going away. Front faces are those whose corners run counter-clockwise as the camera
// sees them.
#pragma once

#include <optional>

#include "platform/display.h"
#include "platform/math3d.h"
#include "platform/scene.h"
#include "platform/soft_raster.h"

namespace qh::platform {

class Camera2D {
 public:
  Rect view{-1.692f, -1, 3.384f, 2};  // the scene rectangle shown, y up
  Color background{1, 1, 1, 1};
  Texture target;  // empty: the current display target
  int cullingLayer = -1;  // draw only objects of this render layer; -1 draws all

  // Scene point to target pixel, and back.
  Vector2 WorldToPixel(Vector3 world) const;
  Vector3 PixelToWorld(Vector2 pixel) const;
  float PixelsPerUnit() const;
  float Aspect() const { return view.height > 0 ? view.width / view.height : 1; }
  // Clears the target and draws every active sprite and text under `root`.
  void Render(const SceneObject& root) const;

 private:
  int TargetWidth() const;
  int TargetHeight() const;
  // One sprite with the looks its material asks for (see MaterialValues).
  void DrawSprite(const SpriteRenderer& renderer, const Mat4& world) const;
};

class Camera3D {
 public:
  // The camera's place and orientation; it looks along the object's +z axis.
  SceneObject* object = nullptr;
  float fieldOfView = 19.5f;  // vertical, degrees
  float nearClip = 0.1f, farClip = 100.0f;
  Color background{0.08f, 0.06f, 0.05f, 1};

  // Keeps this aspect ratio inside the window with black bars (letterbox); 0 fills the window.
  void SetLetterboxTarget(float width, float height) { letterbox_ = {width, height}; }
  // Fills the window and keeps at least the width a picture of this aspect ratio shows at the
  // vertical field of view: a narrower window (16:10, 4:3) sees more above and below instead.
  void SetFitAspect(float aspect) { fitAspect_ = aspect; }
  // The vertical field of view used in a viewport of this shape (degrees).
  float FieldOfViewFor(const Rect& viewport) const;
  // The part of a width x height screen the camera draws into.
  Rect Viewport(int screenWidth, int screenHeight) const;

  // World to the camera's own frame (x right, y up, z the distance ahead).
  Mat4 ViewMatrix() const;
  // Uses the window's current size.
  Ray ScreenPointToRay(Vector2 screen) const;
  Vector3 ScreenToWorldPoint(Vector3 screenAndDepth) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same, for an explicit screen size (tests and off-screen use).
  Ray ScreenPointToRay(Vector2 screen, int screenWidth, int screenHeight) const;
  Vector3 ScreenToWorldPoint(Vector3 screenAndDepth, int screenWidth, int screenHeight) const;
  Vector3 WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;

  // Clears the current display target and draws every active mesh under `root`. Meshes of a
  // render queue below 0 are background: drawn once into a cached picture, which is reused
  // while the camera, its field of view and the target size stay the same. Call
  // InvalidateBackground after changing a background mesh.
  //
  // With the software renderer the meshes are painted into a picture in memory (see
  // soft_raster.h), what lies still from one frame to the next is kept painted, and a frame
  // that repeats the last one paints nothing.
  void Render(const SceneObject& root) const;
  void InvalidateBackground() const { background_.key.clear(); }

  // One projected triangle, in target pixels.
  struct Tri {
    int queue;
    float depth;
    int seq;
    Vertex v[3];
    const Texture* texture;
    // What the texture was when the triangle was made: the texture above may change later.
    std::uint64_t textureId = 0, textureRevision = 0;
  };

 private:
  struct BackgroundCache {
    std::vector<float> key;
    Texture picture;
  };
  struct SoftwareFrame {
    Texture canvas;                      // the frame as shown
    std::vector<std::uint32_t> background;  // the background, painted once per camera
    std::vector<std::uint32_t> cache;    // the background and the triangles in `cached`
    std::vector<Tri> cached, previous, current;
    bool shown = false;
  };
  // The meshes whose queue is in [minQueue, maxQueue], projected, back to front.
  std::vector<Tri> Triangles(const SceneObject& root, const Rect& viewport, int minQueue, int maxQueue) const;
  void Triangles(const SceneObject& root, const Rect& viewport, int minQueue, int maxQueue, std::vector<Tri>& out) const;
  // Draws the meshes whose queue is in [minQueue, maxQueue].
  void DrawMeshes(const SceneObject& root, const Rect& viewport, int minQueue, int maxQueue) const;
  void RenderInSoftware(const SceneObject& root, int width, int height, const Rect& viewport,
                        const std::vector<float>& key) const;
  // Paints tris[from, to) inside each of `regions` (which share no pixel), each first copied
  // from `restoreFrom` (a picture of the target's width, rows one after another) when given.
  // The regions' rows are painted on several threads.
  void Paint(const SoftRaster::Target& target, const std::vector<Tri>& tris, std::size_t from, std::size_t to,
             const std::vector<SoftRaster::Clip>& regions, const std::uint32_t* restoreFrom) const;
  // The parts of the window where `tris` paint other pixels than the last frame's did; false
  // when painting all of it is as good.
  bool ChangedParts(const std::vector<Tri>& tris, int width, int height, std::vector<SoftRaster::Clip>& parts) const;
  Vector2 letterbox_{0, 0};
  float fitAspect_ = 0;
  mutable BackgroundCache background_;
  mutable SoftwareFrame software_;
};

}  // namespace qh::platform
