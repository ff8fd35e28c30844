#include "platform/cameras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <limits>
#include <map>
#include <cstring>

#include "platform/soft_raster.h"
#include "platform/sprite_looks.h"

namespace qh::platform {

// ---- Camera2D ----

int Camera2D::TargetWidth() const { return target ? target.Width() : Display::Width(); }
int Camera2D::TargetHeight() const { return target ? target.Height() : Display::Height(); }

float Camera2D::PixelsPerUnit() const { return view.height > 0 ? static_cast<float>(TargetHeight()) / view.height : 1; }

Vector2 Camera2D::WorldToPixel(Vector3 w) const {
  const float sx = static_cast<float>(TargetWidth()) / view.width;
  const float sy = static_cast<float>(TargetHeight()) / view.height;
  return {(w.x - view.x) * sx, (view.yMax() - w.y) * sy};
}

Vector3 Camera2D::PixelToWorld(Vector2 p) const {
  const float sx = static_cast<float>(TargetWidth()) / view.width;
  const float sy = static_cast<float>(TargetHeight()) / view.height;
  return {view.x + p.x / sx, view.yMax() - p.y / sy, 0};
}

namespace {

// Where an item sorts: one (layer rank, order, sequence) entry per sorting group it lies in,
// outermost first, then its own. A nested group sorts as one renderer among its parent group's
// (a holder's body and the chair behind it keep their order inside the frame that groups them
// both); groups nested deeper than the key holds sort with their parent's renderers.
constexpr int kSortDepth = 4;
using SortEntry = std::array<int, 3>;
using SortKey = std::array<SortEntry, kSortDepth + 1>;

struct DrawItem {
  SortKey key;
  const SceneObject* object;
  const SceneObject* maskOwner;  // the ancestor whose mask clips it, or null
};

void Collect(const SceneObject& o, int cullingLayer, SortKey groups, int depth, const SceneObject* maskOwner, int& seq,
             std::vector<DrawItem>& out) {
  if (!o.activeSelf) return;
  if (o.mask) maskOwner = &o;
  if (o.sortingGroup && depth < kSortDepth) {
    groups[static_cast<std::size_t>(depth++)] = {SortingLayers::Rank(o.sortingGroup->sortingLayer),
                                                 o.sortingGroup->sortingOrder, seq++};
  }
  const bool visible = cullingLayer < 0 || o.layer == cullingLayer;
  auto add = [&](int layer, int order) {
    SortKey key = groups;
    key[static_cast<std::size_t>(depth)] = {SortingLayers::Rank(layer), order, seq++};
    const SceneObject* clip = o.sprite && o.sprite->visibleInsideMask ? maskOwner : nullptr;
    out.push_back({key, &o, clip});
  };
  if (visible && o.sprite && o.sprite->enabled && o.sprite->sprite && o.sprite->sprite->texture)
    add(o.sprite->sortingLayer, o.sprite->sortingOrder);
  else if (visible && o.text && o.text->enabled && !o.text->text.empty())
    add(o.text->sortingLayer, o.text->sortingOrder);
  for (const auto& c : o.Children()) Collect(*c, cullingLayer, groups, depth, maskOwner, seq, out);
}

}  // namespace

namespace {

constexpr Color kInk{0.17f, 0.11f, 0.09f, 1};
bool On(const MaterialValues& m, const char* key) { return m.GetFloat(key, 0) >= 0.5f; }

// An oval, dark in the middle and fading out, as a fan of coloured triangles.
void Oval(Vector2 centre, float rx, float ry, float alpha) {
  constexpr int kSteps = 24;
  std::vector<Vertex> v{{centre, {kInk.r, kInk.g, kInk.b, alpha}, {}}};
  std::vector<int> idx;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = static_cast<float>(i) / kSteps * 6.2831853f;
    v.push_back({{centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry}, {kInk.r, kInk.g, kInk.b, 0}, {}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  Display::DrawGeometry(nullptr, v, idx);
}

}  // namespace

void Camera2D::DrawSprite(const SpriteRenderer& r, const Mat4& world) const {
  const Sprite& s = *r.sprite;
  const MaterialValues& m = r.material;
  auto corners = SpriteCorners(s);
  // Flips mirror the picture about its pivot.
  if (r.flipX)
    for (auto& c : corners) c.x = -c.x;
  if (r.flipY)
    for (auto& c : corners) c.y = -c.y;
  const float tw = static_cast<float>(s.texture.Width()), th = static_cast<float>(s.texture.Height());
  const float u0 = s.rect.x / tw, u1 = s.rect.xMax() / tw, v0 = s.rect.y / th, v1 = s.rect.yMax() / th;
  const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  // The erase, the dissolve and the empty frame cut and shade every quad of the sprite alike
  // (its shadows too); the ground shadow and the pupils fade by the share they leave.
  const SpriteLook style = SpriteLook::Of(m);
  if (style.Gone()) return;
  const Color c = r.DrawColor(), base = r.TintColor();
  Vector2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = WorldToPixel(world.MultiplyPoint(corners[i]));
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  const float unit = PixelsPerUnit();
  auto quad = [&](Vector2 offset, Color tint) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x + offset.x, p[i].y + offset.y}, {1, 1, 1, 1}, uvs[i]};
    DrawQuadWithLook(s.texture, v, uvs[0], uvs[2], tint, style, unit);
  };
  const Vector2 pivot = WorldToPixel(world.MultiplyPoint({0, 0, 0}));
  const float width = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
  // A ghost casts no shadow and has no ink round it (under a see-through picture the stroke
  // would darken it), so the page shows through.
  const bool ghost = On(m, "_IsGhost");
  // The ground shadow: an oval under the feet, as wide as most of the figure.
  if (!ghost && On(m, "_HasGroundShadow")) Oval({pivot.x, pivot.y + width * 0.02f}, width * 0.32f, width * 0.07f, 0.3f * c.a);
  // The drop shadow falls down and to the right; a dragged tool is lifted higher off the page.
  if (!ghost && On(m, "_HasDropshadow")) {
    const float d = std::max(2.0f, unit * (On(m, "_IsDraggedTool") ? 0.03f : 0.008f));
    quad({d, d}, {kInk.r, kInk.g, kInk.b, 0.3f * base.a});
  }
  // The understroke: the silhouette in ink a little larger all round, under the picture.
  if (!ghost && On(m, "_HasUnderstroke")) {
    const float w = std::max(1.0f, unit * 0.003f);
    static constexpr float kRing[8][2] = {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}};
    for (const auto& k : kRing) quad({k[0] * w, k[1] * w}, {kInk.r, kInk.g, kInk.b, 0.85f * base.a});
  }
  if (On(m, "_ExtrudeAlpha")) return;  // a shadow copy draws only the strokes and shadows
  quad({0, 0}, base);
  if (style.empty) DrawPencilSketch(p, base.a * 0.35f, unit);
  // The pupils, drawn over the eyes and moved towards where the actor looks.
  const auto pupil = m.textures.find("_PupilTex");
  if (pupil == m.textures.end() || !pupil->second) return;
  const Vector2 size = s.Size();
  float ex = (m.GetFloat("_EyeCenterX", 0.5f) - s.pivot.x) * size.x;
  const float ey = (m.GetFloat("_EyeCenterY", 0.5f) - s.pivot.y) * size.y;
  if (r.flipX) ex = -ex;
  const Vector2 eye = WorldToPixel(world.MultiplyPoint({ex, ey, 0}));
  const float pixelsPerPictureUnit = size.x > 0 ? width / size.x : unit;
  Vector2 look{0, 0};
  if (!On(m, "_PupilStaringAtScreen")) {
    const float angle = m.GetFloat("_PupilAngle", 0), reach = 0.0052f * pixelsPerPictureUnit;
    look = {std::cos(angle) * reach, -std::sin(angle) * reach};
  }
  const Texture& t = pupil->second;
  const float hw = static_cast<float>(t.Width()) / s.pixelsPerUnit * pixelsPerPictureUnit / 2;
  const float hh = static_cast<float>(t.Height()) / s.pixelsPerUnit * pixelsPerPictureUnit / 2;
  const Vector2 at{eye.x + look.x, eye.y + look.y};
  // The eyes go as the picture round them does.
  const float shown = style.Coverage(m.GetFloat("_EyeCenterX", 0.5f), 1 - m.GetFloat("_EyeCenterY", 0.5f));
  if (shown <= 0) return;
  const Color tint{1, 1, 1, base.a * style.Faintness() * shown};
  // The pair of pupils lies along the eyes: turned as the picture is on the target and by the
  // head's tilt in it (clockwise on the page, in degrees; mirrored with the picture).
  const Vector2 across = r.flipX ? Vector2{p[0].x - p[1].x, p[0].y - p[1].y} : Vector2{p[1].x - p[0].x, p[1].y - p[0].y};
  const float tilt = m.GetFloat("_EyeTilt", 0) * 0.017453292f;
  const float turn = std::atan2(across.y, across.x) + (r.flipX ? -tilt : tilt);
  const float cs = std::cos(turn), sn = std::sin(turn);
  auto corner = [&](float x, float y, Vector2 uv) {
    return Vertex{{at.x + x * cs - y * sn, at.y + x * sn + y * cs}, tint, uv};
  };
  const Vertex v[4] = {corner(-hw, -hh, {0, 0}), corner(hw, -hh, {1, 0}), corner(hw, hh, {1, 1}), corner(-hw, hh, {0, 1})};
  Display::DrawGeometry(&t, v, kIndices);
}

void Camera2D::Render(const SceneObject& root) const {
  const Texture previous = Display::CurrentTarget();
  if (target) Display::SetTarget(target);
  Display::Clear(background);
  std::vector<DrawItem> items;
  int seq = 0;
  Collect(root, cullingLayer, SortKey{}, 0, nullptr, seq, items);
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  const SceneObject* clipping = nullptr;
  for (const DrawItem& item : items) {
    const SceneObject& o = *item.object;
    const Mat4 world = o.WorldMatrix();
    if (item.maskOwner != clipping) {
      clipping = item.maskOwner;
      if (clipping) {
        // The mask's corners in the owner's space, as the target sees them.
        const Rect m = *clipping->mask;
        const Mat4 mw = clipping->WorldMatrix();
        const Vector2 a = WorldToPixel(mw.MultiplyPoint({m.x, m.y, 0}));
        const Vector2 b = WorldToPixel(mw.MultiplyPoint({m.xMax(), m.yMax(), 0}));
        Display::SetClipRect(Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
      } else {
        Display::SetClipRect(std::nullopt);
      }
    }
    if (o.sprite && o.sprite->sprite && o.sprite->enabled) {
      DrawSprite(*o.sprite, world);
    } else if (o.text) {
      const TextRenderer& t = *o.text;
      // Rasterise at the size the text shows on the target, so it stays sharp.
      const Vector3 up = world.MultiplyVector({0, t.characterSize, 0});
      const float pixelHeight = Length(up) * PixelsPerUnit();
      const int px = std::clamp(static_cast<int>(std::lround(pixelHeight)), 4, 400);
      const Texture tex = Text::Render(t.text, px);
      if (!tex) continue;
      const float unitsPerPixel = t.characterSize / static_cast<float>(px);
      const float w = static_cast<float>(tex.Width()) * unitsPerPixel, h = static_cast<float>(tex.Height()) * unitsPerPixel;
      const float left = -t.anchor.x * w, bottom = -t.anchor.y * h;
      const Vector3 corners[4] = {{left, bottom + h, 0}, {left + w, bottom + h, 0}, {left + w, bottom, 0}, {left, bottom, 0}};
      std::array<Vector2, 4> p;
      for (int i = 0; i < 4; ++i) p[i] = WorldToPixel(world.MultiplyPoint(corners[i]));
      Display::DrawQuad(tex, {}, p, t.color);
    }
  }
  if (clipping) Display::SetClipRect(std::nullopt);
  if (target) Display::SetTarget(previous);
}

// ---- Camera3D ----

Rect Camera3D::Viewport(int w, int h) const {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (letterbox_.x <= 0 || letterbox_.y <= 0 || fw <= 0 || fh <= 0) return {0, 0, fw, fh};
  const float want = letterbox_.x / letterbox_.y;
  if (fw / fh > want) {
    const float vw = fh * want;
    return {(fw - vw) / 2, 0, vw, fh};
  }
  const float vh = fw / want;
  return {0, (fh - vh) / 2, fw, vh};
}

float Camera3D::FieldOfViewFor(const Rect& vp) const {
  const float aspect = vp.height > 0 ? vp.width / vp.height : 1;
  if (fitAspect_ <= 0 || aspect >= fitAspect_) return fieldOfView;
  const float tanHalf = std::tan(fieldOfView * kDegToRad / 2) * fitAspect_ / aspect;
  return 2 * std::atan(tanHalf) / kDegToRad;
}

Mat4 Camera3D::ViewMatrix() const { return object ? object->WorldMatrix().Inverse() : Mat4{}; }

Ray Camera3D::ScreenPointToRay(Vector2 s) const { return ScreenPointToRay(s, Display::WindowWidth(), Display::WindowHeight()); }
Vector3 Camera3D::ScreenToWorldPoint(Vector3 s) const {
  return ScreenToWorldPoint(s, Display::WindowWidth(), Display::WindowHeight());
}
Vector3 Camera3D::WorldToScreenPoint(Vector3 w) const {
  return WorldToScreenPoint(w, Display::WindowWidth(), Display::WindowHeight());
}

Vector3 Camera3D::ScreenToWorldPoint(Vector3 s, int sw, int sh) const {
  const Rect vp = Viewport(sw, sh);
  const float ndcX = (s.x - vp.x) / vp.width * 2 - 1;
  const float ndcY = 1 - (s.y - vp.y) / vp.height * 2;
  const float tanHalf = std::tan(FieldOfViewFor(vp) * kDegToRad / 2);
  const float aspect = vp.width / vp.height;
  // A point at view depth z lies at (ndcX * aspect * tan, ndcY * tan) * z in view space.
  const Vector3 view{ndcX * aspect * tanHalf * s.z, ndcY * tanHalf * s.z, s.z};
  return object ? object->WorldMatrix().MultiplyPoint(view) : view;
}

Ray Camera3D::ScreenPointToRay(Vector2 s, int sw, int sh) const {
  const Vector3 origin = object ? object->WorldPosition() : Vector3{};
  const Vector3 through = ScreenToWorldPoint({s.x, s.y, 1}, sw, sh);
  return {origin, Normalized(through - origin)};
}

Vector3 Camera3D::WorldToScreenPoint(Vector3 w, int sw, int sh) const {
  const Rect vp = Viewport(sw, sh);
  const Vector3 v = ViewMatrix().MultiplyPoint(w);
  if (v.z == 0) return {vp.x + vp.width / 2, vp.y + vp.height / 2, 0};
  const float tanHalf = std::tan(FieldOfViewFor(vp) * kDegToRad / 2);
  const float ndcX = v.x / (v.z * tanHalf * (vp.width / vp.height)), ndcY = v.y / (v.z * tanHalf);
  return {vp.x + (ndcX + 1) / 2 * vp.width, vp.y + (1 - ndcY) / 2 * vp.height, v.z};
}

// ---- Camera3D drawing ----

namespace {

// What a triangle draws, comparable from frame to frame: a repeat gives the same pixels.
bool SameLook(const Camera3D::Tri& a, const Camera3D::Tri& b) {
  if (a.textureId != b.textureId || a.textureRevision != b.textureRevision) return false;
  for (int k = 0; k < 3; ++k) {
    const Vertex &p = a.v[k], &q = b.v[k];
    if (!(p.position == q.position) || !(p.uv == q.uv) || !(p.color == q.color)) return false;
  }
  return true;
}

std::size_t CommonPrefix(const std::vector<Camera3D::Tri>& a, const std::vector<Camera3D::Tri>& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && SameLook(a[n], b[n])) ++n;
  return n;
}

// The same triangle in the same place, though its picture may have been drawn anew.
bool SamePlace(const Camera3D::Tri& a, const Camera3D::Tri& b) {
  if (a.textureId != b.textureId) return false;
  for (int k = 0; k < 3; ++k) {
    const Vertex &p = a.v[k], &q = b.v[k];
    if (!(p.position == q.position) || !(p.uv == q.uv) || !(p.color == q.color)) return false;
  }
  return true;
}

// The whole pixels a triangle may paint, with one more all round.
SoftRaster::Clip TriBounds(const Camera3D::Tri& t) {
  float x0 = t.v[0].position.x, x1 = x0, y0 = t.v[0].position.y, y1 = y0;
  for (const Vertex& v : t.v) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  auto down = [](float v) { return static_cast<int>(std::max(-1e8f, std::floor(v))) - 1; };
  auto up = [](float v) { return static_cast<int>(std::min(1e8f, std::ceil(v))) + 1; };
  return {down(x0), down(y0), up(x1), up(y1)};
}

SoftRaster::Clip Intersection(const SoftRaster::Clip& a, const SoftRaster::Clip& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Where a triangle shows the texels `changed` of its picture (tw x th texels): the rectangle
// taken through the triangle's own mapping from texels to pixels, inside its bounds.
SoftRaster::Clip Showing(const Camera3D::Tri& t, const Rect& changed, float tw, float th) {
  const SoftRaster::Clip bounds = TriBounds(t);
  const Vertex &p0 = t.v[0], &p1 = t.v[1], &p2 = t.v[2];
  const float u0 = p0.uv.x * tw, v0 = p0.uv.y * th, du1 = p1.uv.x * tw - u0, dv1 = p1.uv.y * th - v0,
              du2 = p2.uv.x * tw - u0, dv2 = p2.uv.y * th - v0;
  const float det = du1 * dv2 - du2 * dv1;
  if (!(std::fabs(det) > 1e-6f)) return bounds;
  const float dx1 = p1.position.x - p0.position.x, dx2 = p2.position.x - p0.position.x;
  const float dy1 = p1.position.y - p0.position.y, dy2 = p2.position.y - p0.position.y;
  const float ax = (dx1 * dv2 - dx2 * dv1) / det, bx = (du1 * dx2 - du2 * dx1) / det;
  const float ay = (dy1 * dv2 - dy2 * dv1) / det, by = (du1 * dy2 - du2 * dy1) / det;
  // A texel more all round: the corners are cut to whole texels when painted.
  const float us[2] = {changed.x - 1, changed.xMax() + 1}, vs[2] = {changed.y - 1, changed.yMax() + 1};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (float u : us)
    for (float v : vs) {
      const float x = p0.position.x + ax * (u - u0) + bx * (v - v0), y = p0.position.y + ay * (u - u0) + by * (v - v0);
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  const SoftRaster::Clip image{static_cast<int>(std::floor(std::max(-1e8f, x0))) - 1, static_cast<int>(std::floor(std::max(-1e8f, y0))) - 1,
                               static_cast<int>(std::ceil(std::min(1e8f, x1))) + 1, static_cast<int>(std::ceil(std::min(1e8f, y1))) + 1};
  return Intersection(image, bounds);
}

SoftRaster::Corner CornerOf(const Vertex& v) {
  return {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
}

}  // namespace

std::vector<Camera3D::Tri> Camera3D::Triangles(const SceneObject& root, const Rect& vp, int minQueue, int maxQueue) const {
  std::vector<Tri> tris;
  Triangles(root, vp, minQueue, maxQueue, tris);
  return tris;
}

void Camera3D::Triangles(const SceneObject& root, const Rect& vp, int minQueue, int maxQueue, std::vector<Tri>& tris) const {
  tris.clear();
  const Mat4 view = ViewMatrix();
  const float tanHalf = std::tan(FieldOfViewFor(vp) * kDegToRad / 2);
  const float sx = 1 / (tanHalf * (vp.width / vp.height)), sy = 1 / tanHalf;
  int seq = 0;
  struct P {
    Vector2 screen;
    float w;
    bool ok;
  };
  std::vector<P> projected;
  root.VisitActive([&](const SceneObject& o) {
    if (!o.mesh || !o.mesh->enabled || o.mesh->triangles.size() < 3) return;
    if (o.mesh->renderQueue < minQueue || o.mesh->renderQueue > maxQueue) return;
    const MeshRenderer& m = *o.mesh;
    const Mat4 modelView = view * o.WorldMatrix();
    projected.resize(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const Vector3 c = modelView.MultiplyPoint(m.vertices[i].position);
      const bool ok = c.z > nearClip && c.z < farClip;
      const float ndcX = ok ? c.x * sx / c.z : 0, ndcY = ok ? c.y * sy / c.z : 0;
      projected[i] = {{vp.x + (ndcX + 1) / 2 * vp.width, vp.y + (1 - ndcY) / 2 * vp.height}, c.z, ok};
    }
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
      const int ia = m.triangles[t], ib = m.triangles[t + 1], ic = m.triangles[t + 2];
      const int n = static_cast<int>(m.vertices.size());
      if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
      const P& a = projected[static_cast<std::size_t>(ia)];
      const P& b = projected[static_cast<std::size_t>(ib)];
      const P& c = projected[static_cast<std::size_t>(ic)];
      // Triangles reaching behind the near plane are dropped whole: the book never gets that close.
      if (!a.ok || !b.ok || !c.ok) continue;
      // Screen y runs down, so a front face (counter-clockwise in the scene) turns clockwise here.
      const float area = (b.screen.x - a.screen.x) * (c.screen.y - a.screen.y) -
                         (b.screen.y - a.screen.y) * (c.screen.x - a.screen.x);
      const bool back = area > 0;
      if (back && !m.doubleSided) continue;
      // Nothing of it shows, so its motion must not make a frame: wholly outside the view.
      const float left = std::min({a.screen.x, b.screen.x, c.screen.x}), right = std::max({a.screen.x, b.screen.x, c.screen.x});
      const float top = std::min({a.screen.y, b.screen.y, c.screen.y}), bottom = std::max({a.screen.y, b.screen.y, c.screen.y});
      if (right < vp.x || left > vp.xMax() || bottom < vp.y || top > vp.yMax()) continue;
      const Texture* tex = back && m.backTexture ? &m.backTexture : (m.texture ? &m.texture : nullptr);
      Tri tri{m.renderQueue, (a.w + b.w + c.w) / 3, seq++, {}, tex, tex ? tex->Id() : 0, tex ? tex->Revision() : 0};
      const int idx[3] = {ia, ib, ic};
      const P* ps[3] = {&a, &b, &c};
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& mv = m.vertices[static_cast<std::size_t>(idx[k])];
        tri.v[k] = {ps[k]->screen,
                    {mv.color.r * m.color.r, mv.color.g * m.color.g, mv.color.b * m.color.b, mv.color.a * m.color.a},
                    mv.uv};
      }
      // Nor does a wholly see-through one.
      if (tri.v[0].color.a <= 0 && tri.v[1].color.a <= 0 && tri.v[2].color.a <= 0) continue;
      tris.push_back(tri);
    }
  });
  // The sequence number breaks every tie, so this is the order a stable sort gives, without
  // the stable sort's buffer allocated anew each frame.
  std::sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.depth != b.depth ? a.depth > b.depth : a.seq < b.seq;
  });
}

void Camera3D::DrawMeshes(const SceneObject& root, const Rect& vp, int minQueue, int maxQueue) const {
  const std::vector<Tri> tris = Triangles(root, vp, minQueue, maxQueue);
  // Consecutive triangles with the same texture go to the renderer in one call.
  static constexpr int kIdx[3] = {0, 1, 2};
  std::vector<Vertex> batch;
  std::vector<int> indices;
  const Texture* batchTex = nullptr;
  auto flush = [&] {
    if (!batch.empty()) Display::DrawGeometry(batchTex, batch, indices);
    batch.clear();
    indices.clear();
  };
  for (const Tri& t : tris) {
    if (!batch.empty() && t.texture != batchTex && !(t.texture && batchTex && *t.texture == *batchTex)) flush();
    batchTex = t.texture;
    for (int k : kIdx) {
      indices.push_back(static_cast<int>(batch.size()));
      batch.push_back(t.v[k]);
    }
  }
  flush();
}

bool Camera3D::ChangedParts(const std::vector<Tri>& tris, int width, int height, std::vector<SoftRaster::Clip>& parts) const {
  const std::vector<Tri>& before = software_.previous;
  if (tris.size() != before.size() || !Display::RedrawsInPart()) return false;
  const SoftRaster::Clip screen{0, 0, width, height};
  auto join = [](SoftRaster::Clip& into, const SoftRaster::Clip& c) {
    if (c.x1 <= c.x0 || c.y1 <= c.y0) return;
    into = into.x1 <= into.x0 ? c : SoftRaster::Clip{std::min(into.x0, c.x0), std::min(into.y0, c.y0), std::max(into.x1, c.x1), std::max(into.y1, c.y1)};
  };
  // What moved, as one rectangle; and per picture drawn anew, where it shows each of its changes.
  SoftRaster::Clip moved{};
  struct Picture {
    std::optional<std::vector<Rect>> changed;
    SoftRaster::Clip whole{};              // where it shows, when what changed is not known
    std::vector<SoftRaster::Clip> showing;  // where it shows each changed rectangle
  };
  std::map<std::uint64_t, Picture> pictures;
  for (std::size_t i = 0; i < tris.size(); ++i) {
    const Tri &now = tris[i], &then = before[i];
    if (SameLook(now, then)) continue;
    if (!SamePlace(now, then)) {
      join(moved, TriBounds(now));
      join(moved, TriBounds(then));
      continue;
    }
    auto [it, added] = pictures.try_emplace(now.textureId);
    Picture& p = it->second;
    if (added) {
      if (now.texture && now.textureRevision == now.texture->Revision()) p.changed = Display::ChangedSince(*now.texture, then.textureRevision);
      if (p.changed) p.showing.resize(p.changed->size());
    }
    if (!p.changed) {
      join(p.whole, TriBounds(now));
      continue;
    }
    const float tw = static_cast<float>(now.texture->Width()), th = static_cast<float>(now.texture->Height());
    float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
    for (const Vertex& v : now.v) u0 = std::min(u0, v.uv.x * tw), u1 = std::max(u1, v.uv.x * tw), v0 = std::min(v0, v.uv.y * th), v1 = std::max(v1, v.uv.y * th);
    for (std::size_t k = 0; k < p.changed->size(); ++k) {
      const Rect& r = (*p.changed)[k];
      // Only a triangle showing some texel of it.
      if (r.x > u1 + 1 || r.xMax() < u0 - 1 || r.y > v1 + 1 || r.yMax() < v0 - 1) continue;
      join(p.showing[k], Showing(now, r, tw, th));
    }
  }
  parts.push_back(moved);
  for (const auto& [id, p] : pictures) {
    parts.push_back(p.whole);
    parts.insert(parts.end(), p.showing.begin(), p.showing.end());
  }
  for (auto& p : parts) p = Intersection(p, screen);
  SoftRaster::Join(parts);
  long long area = 0;
  for (const auto& p : parts) area += static_cast<long long>(p.x1 - p.x0) * (p.y1 - p.y0);
  return area * 10 <= static_cast<long long>(width) * height * 6;
}

namespace {

// Threads that paint rows of a frame: parts that share no pixel are painted at the same time,
// each getting the pixels it gets painted alone. QH_PAINT_THREADS sets how many paint
// (1: the calling thread alone).
class Painters {
 public:
  static Painters& Shared() {
    static Painters painters;
    return painters;
  }
  int Count() const { return static_cast<int>(threads_.size()) + 1; }
  // job(0) ... job(jobs - 1), on every painter; returns when all are done.
  void Run(int jobs, const std::function<void(int)>& job) {
    if (jobs <= 1 || threads_.empty()) {
      for (int i = 0; i < jobs; ++i) job(i);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      jobs_ = jobs;
      next_ = done_ = 0;
      ++round_;
    }
    wake_.notify_all();
    Work();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_ == jobs_; });
    job_ = nullptr;
  }
  ~Painters() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  Painters() {
    int n = static_cast<int>(std::thread::hardware_concurrency());
    if (const char* asked = std::getenv("QH_PAINT_THREADS")) n = std::atoi(asked);
    // More than a few mostly wait for memory.
    n = std::clamp(n, 1, 8);
    for (int i = 1; i < n; ++i) threads_.emplace_back([this] { Loop(); });
  }
  void Loop() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
      lock.unlock();
      Work();
      lock.lock();
    }
  }
  void Work() {
    for (;;) {
      int i = 0;
      const std::function<void(int)>* job = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!job_ || next_ >= jobs_) return;
        i = next_++;
        job = job_;
      }
      (*job)(i);
      std::lock_guard<std::mutex> lock(mutex_);
      if (++done_ == jobs_) finished_.notify_all();
    }
  }
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int jobs_ = 0, next_ = 0, done_ = 0;
  std::uint64_t round_ = 0;
  bool stop_ = false;
};

}  // namespace

void Camera3D::Paint(const SoftRaster::Target& target, const std::vector<Tri>& tris, std::size_t from, std::size_t to,
                     const std::vector<SoftRaster::Clip>& regions, const std::uint32_t* restoreFrom) const {
  // The pictures' pixels are read here: the display is not for other threads.
  struct Look {
    bool drawn = false;
    SoftRaster::Picture picture;
  };
  std::vector<Look> looks(to > from ? to - from : 0);
  for (std::size_t i = from; i < to; ++i) {
    const Tri& t = tris[i];
    Look& look = looks[i - from];
    if (!t.texture) {
      look.drawn = true;
      continue;
    }
    const PixelView view = Display::PixelsOf(*t.texture);
    if (!view) continue;
    look = {true, {view.pixels, view.width, view.height, view.pitch, view.opaque}};
  }
  // Each region in slices of rows, about as many as there are painters to share them.
  std::vector<SoftRaster::Clip> slices;
  const int painters = Painters::Shared().Count();
  long long total = 0;
  for (const SoftRaster::Clip& r : regions) {
    if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
    constexpr long long kSlicePixels = 16384;
    const long long area = static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    total += area;
    const int n = static_cast<int>(std::clamp<long long>(area / kSlicePixels, 1, std::min(2 * painters, r.y1 - r.y0)));
    for (int k = 0; k < n; ++k) slices.push_back({r.x0, r.y0 + (r.y1 - r.y0) * k / n, r.x1, r.y0 + (r.y1 - r.y0) * (k + 1) / n});
  }
  const auto paint = [&](int s) {
    const SoftRaster::Clip& clip = slices[static_cast<std::size_t>(s)];
    if (restoreFrom)
      for (int y = clip.y0; y < clip.y1; ++y)
        std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + clip.x0,
                    restoreFrom + static_cast<std::ptrdiff_t>(y) * target.width + clip.x0,
                    static_cast<std::size_t>(clip.x1 - clip.x0) * 4);
    for (std::size_t i = from; i < to; ++i) {
      const Look& look = looks[i - from];
      if (!look.drawn) continue;
      const Tri& t = tris[i];
      const SoftRaster::Clip b = Intersection(TriBounds(t), clip);
      if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
      SoftRaster::DrawTriangle(target, t.texture ? &look.picture : nullptr, CornerOf(t.v[0]), CornerOf(t.v[1]),
                               CornerOf(t.v[2]), &clip);
    }
  };
  // A few small parts cost less than waking the painters, and on a busy machine a painter may
  // wait its turn for longer than the parts take.
  constexpr long long kSharedPixels = 200000;
  if (total < kSharedPixels) {
    for (int s = 0; s < static_cast<int>(slices.size()); ++s) paint(s);
  } else {
    Painters::Shared().Run(static_cast<int>(slices.size()), paint);
  }
}

void Camera3D::RenderInSoftware(const SceneObject& root, int sw, int sh, const Rect& vp,
                                const std::vector<float>& key) const {
  SoftwareFrame& f = software_;
  const std::size_t n = static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh);
  if (!f.canvas || f.canvas.Width() != sw || f.canvas.Height() != sh) {
    f = {};
    f.canvas = Texture::CreateCanvas(sw, sh, "3D frame");
  }
  const SoftRaster::Target scratch{nullptr, sw, sh, sw};
  // The background: black bars, the camera's colour, the meshes below queue 0.
  if (key != background_.key || f.background.size() != n) {
    f.background.assign(n, 0xFF000000u);
    SoftRaster::Target t = scratch;
    t.pixels = f.background.data();
    const std::uint32_t colour = 0xFF000000u | (static_cast<std::uint32_t>(std::lround(std::clamp(background.r, 0.0f, 1.0f) * 255)) << 16) |
                                 (static_cast<std::uint32_t>(std::lround(std::clamp(background.g, 0.0f, 1.0f) * 255)) << 8) |
                                 static_cast<std::uint32_t>(std::lround(std::clamp(background.b, 0.0f, 1.0f) * 255));
    const int x0 = std::max(0, static_cast<int>(std::lround(vp.x))), x1 = std::min(sw, static_cast<int>(std::lround(vp.xMax())));
    const int y0 = std::max(0, static_cast<int>(std::lround(vp.y))), y1 = std::min(sh, static_cast<int>(std::lround(vp.yMax())));
    for (int y = y0; y < y1; ++y) std::fill_n(f.background.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x0), std::max(0, x1 - x0), colour);
    const std::vector<Tri> below = Triangles(root, vp, std::numeric_limits<int>::min(), -1);
    Paint(t, below, 0, below.size(), {{0, 0, sw, sh}}, nullptr);
    background_.key = key;
    f.cached.clear();
    f.cache.clear();
    f.previous.clear();
    f.shown = false;
  }
  // Kept from frame to frame, so that a frame allocates nothing this large.
  std::vector<Tri>& tris = f.current;
  Triangles(root, vp, 0, std::numeric_limits<int>::max(), tris);
  const std::size_t same = CommonPrefix(tris, f.previous);
  if (f.shown && same == tris.size() && same == f.previous.size()) {
    // Nothing moved and no picture changed: the canvas already shows this frame.
  } else {
    // What lay still since the last frame is kept in a picture of its own, so that only what
    // moves (a page being drawn, a turning leaf) is painted every frame.
    std::size_t from = 0;
    const std::uint32_t* base = f.background.data();
    if (!f.cached.empty() && CommonPrefix(tris, f.cached) == f.cached.size()) {
      from = f.cached.size();
      base = f.cache.data();
    }
    if (same > from && same < tris.size()) {
      if (base != f.cache.data()) f.cache.assign(base, base + n);
      SoftRaster::Target t = scratch;
      t.pixels = f.cache.data();
      Paint(t, tris, from, same, {{0, 0, sw, sh}}, nullptr);
      f.cached.assign(tris.begin(), tris.begin() + static_cast<std::ptrdiff_t>(same));
      from = same;
      base = f.cache.data();
    }
    // The canvas shows the last frame: when only some parts of it change (a page drawn anew
    // where its figures move), those parts alone are painted again, from what lies still.
    std::vector<SoftRaster::Clip> parts;
    const bool partly = f.shown && ChangedParts(tris, sw, sh, parts);
    int pitch = 0;
    if (std::uint32_t* pixels = Display::BeginCanvas(f.canvas, &pitch)) {
      if (partly) {
        Paint({pixels, sw, sh, pitch}, tris, from, tris.size(), parts, base);
        std::vector<Rect> changed;
        for (const SoftRaster::Clip& p : parts)
          changed.push_back({static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1 - p.x0),
                             static_cast<float>(p.y1 - p.y0)});
        Display::EndCanvas(f.canvas, changed);
      } else {
        Paint({pixels, sw, sh, pitch}, tris, from, tris.size(), {{0, 0, sw, sh}}, base);
        Display::EndCanvas(f.canvas);
      }
      f.shown = true;
    }
  }
  std::swap(f.previous, f.current);
  Display::Clear({0, 0, 0, 1});
  Display::DrawTexture(f.canvas, {0, 0, static_cast<float>(sw), static_cast<float>(sh)});
}

void Camera3D::Render(const SceneObject& root) const {
  const int sw = Display::Width(), sh = Display::Height();
  const Rect vp = Viewport(sw, sh);
  std::vector<float> key = {static_cast<float>(sw), static_cast<float>(sh), FieldOfViewFor(vp), vp.x, vp.y, vp.width, vp.height,
                            background.r, background.g, background.b};
  const Mat4 view = ViewMatrix();
  for (const auto& column : view.m) key.insert(key.end(), column.begin(), column.end());
  if (Display::IsSoftware()) {
    RenderInSoftware(root, sw, sh, vp, key);
    return;
  }
  if (key != background_.key || !background_.picture) {
    // Redraw the background into its cache, the way the frame itself would draw it.
    const Texture previous = Display::CurrentTarget();
    if (background_.picture.Width() != sw || background_.picture.Height() != sh)
      background_.picture = Texture::CreateTarget(sw, sh, TextureFormat::ARGB32, "3D background");
    if (background_.picture) {
      Display::SetTarget(background_.picture);
      Display::Clear({0, 0, 0, 1});
      Display::FillRect(vp, background);
      DrawMeshes(root, vp, std::numeric_limits<int>::min(), -1);
      Display::SetOpaque(background_.picture, true);
      background_.key = key;
    }
    Display::SetTarget(previous);
  }
  // A frame that starts with a clear can be recognised as a repeat of the last one.
  Display::Clear({0, 0, 0, 1});
  if (background_.picture) {
    Display::DrawTexture(background_.picture, {0, 0, static_cast<float>(sw), static_cast<float>(sh)});
  } else {
    Display::FillRect(vp, background);
    DrawMeshes(root, vp, std::numeric_limits<int>::min(), -1);
  }
  DrawMeshes(root, vp, 0, std::numeric_limits<int>::max());
}

}  // namespace qh::platform
