#include <gtest/gtest.h>

#include <cmath>

#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace qh::platform {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, ChildrenFollowTheirParentsRotationScaleAndPosition) {
  SceneObject root("root");
  SceneObject& parent = root.AddChild("parent");
  parent.localPosition = {1, 2, 3};
  parent.localEulerAngles = {0, 0, 90};
  parent.localScale = {2, 2, 2};
  SceneObject& child = parent.AddChild("child");
  child.localPosition = {1, 0, 0};
  ExpectNear(child.WorldPosition(), {1, 4, 3});  // x turned onto y, doubled
  ExpectNear(child.InverseTransformPoint(child.WorldPosition()), {0, 0, 0});

  // Euler order: z first, then x. (90, 0, 90) takes x to y by z, then y to z by x.
  SceneObject turned("t");
  turned.localEulerAngles = {90, 0, 90};
  ExpectNear(turned.TransformPoint({1, 0, 0}), {0, 0, 1});

  SceneObject& other = root.AddChild("other");
  other.localPosition = {-5, 0, 0};
  child.SetParent(other, true);
  ExpectNear(child.WorldPosition(), {1, 4, 3});
  EXPECT_EQ(child.Parent(), &other);
  EXPECT_TRUE(parent.Children().empty());
  EXPECT_EQ(root.Find("child"), &child);
  other.activeSelf = false;
  EXPECT_FALSE(child.ActiveInHierarchy());
  other.DestroyChildren();
  EXPECT_EQ(root.Find("child"), nullptr);
}

TEST(Transforms, LookAtPointsThePlusZAxisAtTheTarget) {
  SceneObject eye("eye");
  eye.localPosition = {0, 7, -4};
  eye.LookAt({1, 0, 0.5f});
  const Vector3 forward = eye.WorldMatrix().MultiplyVector({0, 0, 1});
  ExpectNear(forward, Normalized(Vector3{1, 0, 0.5f} - eye.localPosition));
}

struct CameraCase {
  const char* name;
  Vector3 eye;
  Vector3 target;
  float fov;
  int width, height;
  float letterboxW, letterboxH;
};

TEST(Camera3D, ScreenPointsWorldPointsAndRaysAgree) {
  const CameraCase cases[] = {
      {"from above", {0, 8, 0.5f}, {0, 0, 0}, 19.5f, 1280, 720, 0, 0},
      {"from the front", {0, 7, -4}, {0, 0, 0.3f}, 27, 1024, 768, 0, 0},
      {"letterboxed", {1, 5, -3}, {0, 0, 0}, 21, 1600, 900, 4, 3},
  };
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject eye("camera");
    eye.localPosition = c.eye;
    eye.LookAt(c.target);
    Camera3D cam;
    cam.object = &eye;
    cam.fieldOfView = c.fov;
    cam.SetLetterboxTarget(c.letterboxW, c.letterboxH);
    const Rect vp = cam.Viewport(c.width, c.height);
    // The target is what the camera looks at: the middle of the viewport.
    const Vector3 s = cam.WorldToScreenPoint(c.target, c.width, c.height);
    EXPECT_NEAR(s.x, vp.x + vp.width / 2, 0.01f);
    EXPECT_NEAR(s.y, vp.y + vp.height / 2, 0.01f);
    EXPECT_NEAR(s.z, Length(c.target - c.eye), 1e-3f);
    for (Vector2 p : {Vector2{10, 20}, Vector2{vp.x + vp.width - 1, vp.y + 3}, Vector2{400, 500}}) {
      const Vector3 w = cam.ScreenToWorldPoint({p.x, p.y, 4}, c.width, c.height);
      const Vector3 back = cam.WorldToScreenPoint(w, c.width, c.height);
      EXPECT_NEAR(back.x, p.x, 0.01f);
      EXPECT_NEAR(back.y, p.y, 0.01f);
      EXPECT_NEAR(back.z, 4, 1e-3f);
      const Ray ray = cam.ScreenPointToRay(p, c.width, c.height);
      ExpectNear(ray.origin, c.eye);
      EXPECT_NEAR(Length(ray.direction), 1, 1e-5f);
      const Vector3 onRay = cam.WorldToScreenPoint(ray.GetPoint(9), c.width, c.height);
      EXPECT_NEAR(onRay.x, p.x, 0.01f);
      EXPECT_NEAR(onRay.y, p.y, 0.01f);
    }
  }
}

TEST(Camera3D, VerticalFieldOfViewSpansTheViewportHeight) {
  SceneObject eye("camera");
  Camera3D cam;
  cam.object = &eye;  // at the origin looking along +z, +x to the right
  cam.fieldOfView = 90;
  // At depth 1 a 90 degree view reaches one unit up and down.
  const Vector3 top = cam.WorldToScreenPoint({0, 1, 1}, 200, 100);
  const Vector3 right = cam.WorldToScreenPoint({1, 0, 1}, 200, 100);
  EXPECT_NEAR(top.y, 0, 1e-3f);
  EXPECT_NEAR(right.x, 150, 1e-3f);  // aspect 2: one unit sideways is a quarter of the width
}

TEST(Physics, RayHitsEveryBoxWithItsEntryPointNearestFirst) {
  SceneObject root("root");
  SceneObject& low = root.AddChild("low");
  low.AddCollider({0, 0, 0}, {2, 1, 2});  // y from -0.5 to 0.5
  SceneObject& high = root.AddChild("high");
  high.localPosition = {0, 3, 0};
  high.localScale = {1, 2, 1};
  high.AddCollider({0, 0, 0}, {1, 1, 1});  // y from 2 to 4 once scaled
  SceneObject& turned = root.AddChild("turned");
  turned.localPosition = {5, 0, 0};
  turned.localEulerAngles = {0, 45, 0};
  turned.AddCollider({0, 0, 0}, {1, 1, 1});
  SceneObject& hidden = root.AddChild("hidden");
  hidden.AddCollider({0, 0, 0}, {10, 10, 10});
  hidden.activeSelf = false;

  const Ray down{{0.25f, 10, 0.25f}, {0, -1, 0}};
  auto hits = Physics::RaycastAll(root, down);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object, &high);
  ExpectNear(hits[0].point, {0.25f, 4, 0.25f});
  EXPECT_NEAR(hits[0].distance, 6, 1e-4f);
  EXPECT_EQ(hits[1].object, &low);
  ExpectNear(hits[1].point, {0.25f, 0.5f, 0.25f});

  // A box turned 45 degrees about y reaches sqrt(0.5) along x from its centre.
  const Ray sideways{{0, 0, 0.0f}, {1, 0, 0}};
  hits = Physics::RaycastAll(root, sideways);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object, &low);  // starts inside: hit at the origin
  EXPECT_NEAR(hits[0].distance, 0, 1e-5f);
  EXPECT_EQ(hits[1].object, &turned);
  EXPECT_NEAR(hits[1].point.x, 5 - std::sqrt(0.5f), 1e-4f);

  EXPECT_TRUE(Physics::RaycastAll(root, {{0, 10, 0}, {0, 1, 0}}).empty());  // pointing away
  EXPECT_TRUE(Physics::RaycastAll(root, {{3, 10, 0}, {0, -1, 0}}).empty());  // beside them all
  EXPECT_EQ(Physics::RaycastAll(root, down, 5).size(), 0u);                  // too short
}

TEST(SpriteRenderer, ShaderValuesShowAsTintAndAlpha) {
  struct Case {
    const char* name;
    const char* key;
    float value;
    float alpha;
  };
  const Case cases[] = {{"plain", "", 0, 0.8f},          {"half erased", "_Erase", 0.5f, 0.4f},
                        {"erased", "_Erase", 1, 0},       {"dissolving in", "_Dissolve", 0.25f, 0.2f},
                        {"empty frame", "_Empty", 1, 0.28f}, {"not empty", "_Empty", 0, 0.8f},
                        {"ghost", "_IsGhost", 1, 0.44f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer r;
    r.color = {1, 1, 1, 0.8f};
    if (*c.key) r.material.SetFloat(c.key, c.value);
    EXPECT_NEAR(r.DrawColor().a, c.alpha, 1e-5f);
  }
  SpriteRenderer r;
  r.color = {0.5f, 1, 1, 1};
  r.material.SetColor("_Color", {1, 0.5f, 1, 0.5f});
  const Color c = r.DrawColor();
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
}

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true})); }
  static void TearDownTestSuite() { Display::Close(); }

  static std::shared_ptr<Sprite> Solid(Color c, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
    const auto b = [](float v) { return static_cast<std::uint32_t>(v * 255); };
    for (auto& p : px) p = b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
    return Sprite::Whole(Texture::FromPixels(w, h, px, "solid"), static_cast<float>(h), {0.5f, 0.5f});
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& px, int w, int x, int y) {
    return px[static_cast<std::size_t>(y * w + x)] & 0xFFFFFF;
  }
};

TEST_F(RenderTest, Camera2DSortsByLayerThenOrderAndGroupsSortAsOne) {
  Texture target = Texture::CreateTarget(20, 20, TextureFormat::ARGB32, "page");
  Camera2D cam;
  cam.view = {-1, -1, 2, 2};
  cam.target = target;
  SceneObject root("root");
  auto add = [&](const char* name, Color c, int layer, int order) -> SceneObject& {
    SceneObject& o = root.AddChild(name);
    SpriteRenderer& r = o.AddSprite(Solid(c, 4, 4));
    r.sortingLayer = layer;
    r.sortingOrder = order;
    o.localScale = {2, 2, 1};  // a 1-unit sprite doubled covers the view
    return o;
  };
  const int hud = SortingLayers::NameToID("HUD");
  add("red", {1, 0, 0, 1}, hud, 0);
  add("green", {0, 1, 0, 1}, 0, 50);  // higher order, lower layer: below red
  cam.Render(root);
  EXPECT_EQ(At(target.ReadPixels(), 20, 10, 10), 0x0000FFu);

  // Green's group lifts its whole subtree above red.
  SceneObject& group = *root.Find("green");
  group.sortingGroup = SortingGroup{SortingLayers::NameToID("MenuHUD"), 0};
  cam.Render(root);
  EXPECT_EQ(At(target.ReadPixels(), 20, 10, 10), 0x00FF00u);

  // Erased fully, green disappears; flipped it still covers the same place.
  group.sprite->material.SetFloat("_Erase", 1);
  cam.Render(root);
  EXPECT_EQ(At(target.ReadPixels(), 20, 10, 10), 0x0000FFu);
}

// A frame groups its actors, and each actor groups its own parts: inside the frame the actors
// still sort by their groups' orders, not by where they lie in the tree.
TEST_F(RenderTest, NestedGroupsSortByTheirOrderInsideTheirParentGroup) {
  Texture target = Texture::CreateTarget(20, 20, TextureFormat::ARGB32, "page");
  Camera2D cam;
  cam.view = {-1, -1, 2, 2};
  cam.target = target;
  SceneObject root("root");
  const int actors = SortingLayers::NameToID("FrameActors");
  SceneObject& frame = root.AddChild("frame");
  frame.sortingGroup = SortingGroup{SortingLayers::NameToID("FrameContainers"), 0};
  auto actor = [&](const char* name, Color c, int groupOrder) -> SceneObject& {
    SceneObject& holder = frame.AddChild(name);
    holder.sortingGroup = SortingGroup{actors, groupOrder};
    SceneObject& body = holder.AddChild("body");
    body.AddSprite(Solid(c, 4, 4)).sortingLayer = actors;
    body.localScale = {2, 2, 1};
    return holder;
  };
  actor("sitter", {1, 0, 0, 1}, -1);
  SceneObject& chair = actor("chair", {0, 1, 0, 1}, -4);
  cam.Render(root);
  EXPECT_EQ(At(target.ReadPixels(), 20, 10, 10), 0x0000FFu) << "the sitter, later in the tree's order, in front";

  chair.sortingGroup->sortingOrder = 2;
  cam.Render(root);
  EXPECT_EQ(At(target.ReadPixels(), 20, 10, 10), 0x00FF00u) << "a higher group order comes to the front";

  // A sprite of the frame itself, above both groups by its order.
  SceneObject& over = frame.AddChild("over");
  SpriteRenderer& r = over.AddSprite(Solid({0, 0, 1, 1}, 4, 4));
  r.sortingLayer = actors;
  r.sortingOrder = 5;
  over.localScale = {2, 2, 1};
  cam.Render(root);
  EXPECT_EQ(At(target.ReadPixels(), 20, 10, 10), 0xFF0000u);
}

TEST_F(RenderTest, SpritesInsideAMaskShowOnlyThere) {
  Texture target = Texture::CreateTarget(20, 20, TextureFormat::ARGB32, "page");
  Camera2D cam;
  cam.view = {-1, -1, 2, 2};
  cam.target = target;
  cam.background = {0, 0, 1, 1};
  SceneObject root("root");
  SceneObject& frame = root.AddChild("frame");
  frame.localPosition = {-0.5f, 0, 0};
  frame.mask = Rect{-0.5f, -1, 1, 2};  // the left half of the view
  SceneObject& inside = frame.AddChild("inside");
  inside.AddSprite(Solid({1, 0, 0, 1}, 4, 4)).visibleInsideMask = true;
  inside.localPosition = {0.5f, 0, 0};
  inside.localScale = {2, 2, 1};
  SceneObject& free = frame.AddChild("free");
  free.AddSprite(Solid({0, 1, 0, 1}, 4, 4)).sortingOrder = -1;
  free.localPosition = {0.5f, 0.75f, 0};
  free.localScale = {2, 0.5f, 1};
  cam.Render(root);
  const auto px = target.ReadPixels();
  EXPECT_EQ(At(px, 20, 4, 10), 0x0000FFu);   // red inside the mask
  EXPECT_EQ(At(px, 20, 15, 15), 0xFF0000u);  // background outside it
  EXPECT_EQ(At(px, 20, 15, 2), 0x00FF00u);   // an unmasked sprite is drawn everywhere
}

TEST_F(RenderTest, Camera2DMapsTheViewOntoTheTarget) {
  Texture target = Texture::CreateTarget(40, 20, TextureFormat::ARGB32, "page");
  Camera2D cam;
  cam.view = {-2, -1, 4, 2};
  cam.target = target;
  const Vector2 topLeft = cam.WorldToPixel({-2, 1, 0});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 0);
  const Vector2 p = cam.WorldToPixel({1, -0.5f, 0});
  EXPECT_FLOAT_EQ(p.x, 30);
  EXPECT_FLOAT_EQ(p.y, 15);
  const Vector3 back = cam.PixelToWorld(p);
  EXPECT_FLOAT_EQ(back.x, 1);
  EXPECT_FLOAT_EQ(back.y, -0.5f);
}

// A 32x32 render texture and a scene seen by a camera 5 units before its origin.
struct Stage3D {
  Texture screen = Texture::CreateTarget(32, 32, TextureFormat::ARGB32, "screen");
  SceneObject root{"root"};
  Camera3D cam;
  Stage3D() {
    SceneObject& eye = root.AddChild("camera");
    eye.localPosition = {0, 0, -5};
    cam.object = &eye;
    cam.fieldOfView = 40;
  }
};

TEST_F(RenderTest, Camera3DDrawsTheNearerFaceAndTheBackTextureFromBehind) {
  Stage3D stage;
  Texture& screen = stage.screen;
  SceneObject& root = stage.root;
  Camera3D& cam = stage.cam;
  auto quad = [&](const char* name, float z, std::shared_ptr<Sprite> front, std::shared_ptr<Sprite> back) {
    SceneObject& o = root.AddChild(name);
    o.localPosition = {0, 0, z};
    MeshRenderer& m = o.AddMesh();
    m.vertices = {{{-1, -1, 0}, {0, 1}}, {{1, -1, 0}, {1, 1}}, {{1, 1, 0}, {1, 0}}, {{-1, 1, 0}, {0, 0}}};
    m.triangles = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from -z
    m.texture = front->texture;
    if (back) m.backTexture = back->texture;
    return &o;
  };
  // Added near first: sorting, not the order of the tree, must put it in front.
  SceneObject* nearQuad = quad("near", -1, Solid({1, 0, 0, 1}, 2, 2), Solid({0, 0, 1, 1}, 2, 2));
  quad("far", 1, Solid({0, 1, 0, 1}, 2, 2), nullptr);
  Display::SetTarget(screen);
  cam.Render(root);
  Display::SetTarget({});
  EXPECT_EQ(At(screen.ReadPixels(), 32, 16, 16), 0x0000FFu);  // red, the near quad's front

  nearQuad->localEulerAngles = {0, 180, 0};  // now shows its back
  Display::SetTarget(screen);
  cam.Render(root);
  Display::SetTarget({});
  EXPECT_EQ(At(screen.ReadPixels(), 32, 16, 16), 0xFF0000u);  // blue

  nearQuad->mesh->doubleSided = false;
  Display::SetTarget(screen);
  cam.Render(root);
  Display::SetTarget({});
  EXPECT_EQ(At(screen.ReadPixels(), 32, 16, 16), 0x00FF00u);  // culled: the far quad shows
}

// The software renderer keeps what lay still painted; whatever changes, before or after it in
// the drawing order, must still show.
TEST_F(RenderTest, Camera3DShowsEveryChangeWhateverItKeptPainted) {
  Stage3D stage;
  Texture& screen = stage.screen;
  SceneObject& root = stage.root;
  Camera3D& cam = stage.cam;
  cam.background = {0, 0, 0, 1};
  auto quad = [&](const char* name, float x, int queue, Color c) {
    SceneObject& o = root.AddChild(name);
    o.localPosition = {x, 0, 0};
    MeshRenderer& m = o.AddMesh();
    m.vertices = {{{-1, -1, 0}, {0, 1}}, {{1, -1, 0}, {1, 1}}, {{1, 1, 0}, {1, 0}}, {{-1, 1, 0}, {0, 0}}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.texture = Solid(c, 2, 2)->texture;
    m.renderQueue = queue;
    return &o;
  };
  // Two overlapping boards, the right one drawn later; the left shows at x 8, the right at x 24.
  SceneObject* left = quad("left", -0.6f, 1, {1, 0, 0, 1});
  SceneObject* right = quad("right", 0.6f, 2, {0, 1, 0, 1});
  auto draw = [&] {
    Display::SetTarget(screen);
    cam.Render(root);
    Display::SetTarget({});
    const auto px = screen.ReadPixels();
    return std::make_pair(At(px, 32, 8, 16), At(px, 32, 24, 16));
  };
  EXPECT_EQ(draw(), std::make_pair(0x0000FFu, 0x00FF00u));
  EXPECT_EQ(draw(), std::make_pair(0x0000FFu, 0x00FF00u));  // the same again
  right->mesh->texture = Solid({0, 0, 1, 1}, 2, 2)->texture;  // what is drawn last changes
  EXPECT_EQ(draw(), std::make_pair(0x0000FFu, 0xFF0000u));
  EXPECT_EQ(draw(), std::make_pair(0x0000FFu, 0xFF0000u));
  left->mesh->texture = Solid({1, 1, 1, 1}, 2, 2)->texture;  // and what is drawn first
  EXPECT_EQ(draw(), std::make_pair(0xFFFFFFu, 0xFF0000u));
  left->localPosition.x = -3;  // moves out of sight
  EXPECT_EQ(draw().first, 0x000000u);
  // A render texture shown on a mesh is read again whenever it is drawn anew.
  Texture page = Texture::CreateTarget(4, 4, TextureFormat::ARGB32, "page");
  right->mesh->texture = page;
  for (const Color c : {Color{1, 0, 1, 1}, Color{0, 1, 1, 1}}) {
    Display::SetTarget(page);
    Display::Clear(c);
    Display::SetTarget({});
    const std::uint32_t expected = (c.r > 0 ? 0xFFu : 0) | (c.g > 0 ? 0xFF00u : 0) | (c.b > 0 ? 0xFF0000u : 0);
    EXPECT_EQ(draw().second, expected);
  }
}

// A page shown on a turned board, drawn anew in one corner, is painted again only where the
// board shows that corner: the frame must be what a camera painting all of it shows.
TEST_F(RenderTest, Camera3DRepaintsWhereItsPageChangedWithThePixelsOfAWholePaint) {
  Stage3D stage;
  Texture page = Texture::CreateTarget(16, 16, TextureFormat::ARGB32, "page");
  SceneObject& board = stage.root.AddChild("board");
  board.localEulerAngles = {25, 35, 10};
  MeshRenderer& m = board.AddMesh();
  // Four quads, so the corner changed lies on some triangles and not on others.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i)
      m.vertices.push_back({{-1.5f + 1.5f * static_cast<float>(i), 1.5f - 1.5f * static_cast<float>(j), 0},
                            {0.5f * static_cast<float>(i), 0.5f * static_cast<float>(j)}});
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int a = j * 3 + i;
      m.triangles.insert(m.triangles.end(), {a, a + 3, a + 4, a, a + 4, a + 1});
    }
  m.doubleSided = true;
  m.texture = page;
  // A see-through veil over part of it, painted after.
  SceneObject& veil = stage.root.AddChild("veil");
  veil.localPosition = {0.4f, -0.2f, -1};
  MeshRenderer& v = veil.AddMesh();
  v.vertices = {{{-1, -1, 0}, {0, 1}, {0, 0, 0.4f, 0.5f}}, {{1, -1, 0}, {1, 1}, {0.9f, 0, 0, 0.5f}}, {{0, 1, 0}, {0, 0}, {0, 1, 0, 0.3f}}};
  v.triangles = {0, 1, 2};
  v.doubleSided = true;
  v.renderQueue = 1;
  auto drawPage = [&](Color corner) {
    Display::SetTarget(page);
    Display::Clear({0.9f, 0.85f, 0.7f, 1});
    Display::FillRect({1, 1, 4, 3}, corner);
    Display::FillRect({9, 8, 5, 6}, {0.2f, 0.5f, 0.1f, 1});
    Display::SetTarget({});
  };
  auto frame = [&](const Camera3D& cam, const Texture& screen) {
    Display::SetTarget(screen);
    cam.Render(stage.root);
    Display::SetTarget({});
    return screen.ReadPixels();
  };
  drawPage({0, 0, 1, 1});
  frame(stage.cam, stage.screen);
  const int partlyBefore = Display::Stats().partly;
  drawPage({1, 0, 0, 1});
  const auto again = frame(stage.cam, stage.screen);
  // The screen shows the camera's picture: it too is drawn again only where that changed.
  EXPECT_EQ(Display::Stats().partly - partlyBefore, 2) << "the page and the screen";
  Camera3D fresh;  // paints everything: it kept nothing painted
  fresh.object = stage.cam.object;
  fresh.fieldOfView = stage.cam.fieldOfView;
  const auto whole = frame(fresh, Texture::CreateTarget(32, 32, TextureFormat::ARGB32, "fresh"));
  ASSERT_EQ(again.size(), whole.size());
  int wrong = 0, red = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) wrong += again[i] != whole[i], red += (whole[i] & 0xFFFFFFu) == 0x0000FFu;
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(red, 0) << "the changed corner shows";
}

// A camera fitted to 16:9 shows at least what a 16:9 screen shows, whatever the window's shape:
// narrower ones see more above and below, wider ones more at the sides, none gets bars.
TEST(Camera3DFit, EveryWindowShapeShowsTheWholeWidthOfA16By9Picture) {
  SceneObject root("root");
  SceneObject& eye = root.AddChild("camera");
  eye.localPosition = {0, 0, -10};
  Camera3D cam;
  cam.object = &eye;
  cam.fieldOfView = 19.5f;
  cam.SetFitAspect(16.0f / 9.0f);
  // The corners of what a 16:9 screen shows at the origin's depth.
  const float halfHeight = 10 * std::tan(19.5f * kDegToRad / 2), halfWidth = halfHeight * 16 / 9;
  struct Shape {
    int width, height;
    float fieldOfView;  // the vertical one it draws with
  };
  const Shape shapes[] = {{1600, 900, 19.5f}, {1440, 900, 21.6f}, {1024, 768, 25.8f}, {1280, 1024, 27.5f}, {2560, 1080, 19.5f}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const Rect viewport = cam.Viewport(s.width, s.height);
    EXPECT_EQ(viewport, (Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}));
    EXPECT_NEAR(cam.FieldOfViewFor(viewport), s.fieldOfView, 0.1f);
    for (const Vector3 corner : {Vector3{-halfWidth, -halfHeight, 0}, Vector3{halfWidth, halfHeight, 0}}) {
      const Vector3 p = cam.WorldToScreenPoint(corner, s.width, s.height);
      EXPECT_GE(p.x, -0.5f);
      EXPECT_LE(p.x, static_cast<float>(s.width) + 0.5f);
      EXPECT_GE(p.y, -0.5f);
      EXPECT_LE(p.y, static_cast<float>(s.height) + 0.5f);
      // The pointer's ray through that point meets the same place.
      const Ray ray = cam.ScreenPointToRay({p.x, p.y}, s.width, s.height);
      const float t = (0 - ray.origin.z) / ray.direction.z;
      EXPECT_NEAR(ray.origin.x + ray.direction.x * t, corner.x, 1e-3f);
      EXPECT_NEAR(ray.origin.y + ray.direction.y * t, corner.y, 1e-3f);
    }
  }
}

TEST_F(RenderTest, BackgroundMeshesAreCachedUntilTheCameraMoves) {
  Texture screen = Texture::CreateTarget(32, 32, TextureFormat::ARGB32, "screen");
  SceneObject root("root");
  SceneObject& eye = root.AddChild("camera");
  eye.localPosition = {0, 0, -5};
  Camera3D cam;
  cam.object = &eye;
  cam.fieldOfView = 20;
  SceneObject& floor = root.AddChild("floor");
  MeshRenderer& m = floor.AddMesh();
  m.vertices = {{{-1, -1, 0}, {0, 1}}, {{1, -1, 0}, {1, 1}}, {{1, 1, 0}, {1, 0}}, {{-1, 1, 0}, {0, 0}}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  m.texture = Solid({1, 0, 0, 1}, 2, 2)->texture;
  m.renderQueue = -1;
  auto draw = [&] {
    Display::SetTarget(screen);
    cam.Render(root);
    Display::SetTarget({});
    return At(screen.ReadPixels(), 32, 16, 16);
  };
  EXPECT_EQ(draw(), 0x0000FFu);
  // A change to a background mesh alone shows only once the cache is invalidated...
  m.texture = Solid({0, 1, 0, 1}, 2, 2)->texture;
  EXPECT_EQ(draw(), 0x0000FFu);
  cam.InvalidateBackground();
  EXPECT_EQ(draw(), 0x00FF00u);
  // ...while a camera move redraws it by itself.
  m.texture = Solid({0, 0, 1, 1}, 2, 2)->texture;
  eye.localPosition.x = 0.1f;
  EXPECT_EQ(draw(), 0xFF0000u);
}

}  // namespace
}  // namespace qh::platform

namespace qh::platform {
namespace {

class LooksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true})); }
  static void TearDownTestSuite() { Display::Close(); }

  static Texture Pixels(Color c, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
    const auto b = [](float v) { return static_cast<std::uint32_t>(v * 255); };
    for (auto& p : px) p = b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
    return Texture::FromPixels(w, h, px, "solid");
  }
  // Renders one white square (`size` target pixels, pivot as given) on a mid-grey page.
  std::vector<std::uint32_t> Render(const std::map<std::string, float>& floats, Vector2 pivot = {0.5f, 0.5f},
                                    bool flip = false, const Texture& pupil = {}, const Texture& picture = {}) {
    target = Texture::CreateTarget(kSize, kSize, TextureFormat::ARGB32, "page");
    Camera2D cam;
    const float half = static_cast<float>(kSize) / 768 / 2;
    cam.view = {-half, -half, 2 * half, 2 * half};  // a picture pixel is a target pixel
    cam.background = {0.5f, 0.5f, 0.5f, 1};
    cam.target = target;
    SceneObject root("root");
    SceneObject& o = root.AddChild("square");
    SpriteRenderer& r = o.AddSprite(Sprite::Whole(picture ? picture : Pixels({1, 1, 1, 1}, kSquare, kSquare), 768, pivot));
    for (const auto& [k, v] : floats) r.material.SetFloat(k, v);
    if (pupil) r.material.SetTexture("_PupilTex", pupil);
    r.flipX = flip;
    cam.Render(root);
    return target.ReadPixels();
  }
  static int Grey(const std::vector<std::uint32_t>& px, int x, int y) {
    return static_cast<int>(px[static_cast<std::size_t>(y * kSize + x)] & 0xFF);
  }
  static constexpr int kSize = 200, kSquare = 100;  // the square spans 50..150
  Texture target;
};

TEST_F(LooksTest, StrokesAndShadowsAroundThePicture) {
  struct Case {
    const char* name;
    std::map<std::string, float> floats;
    int centre;      // red channel at the square's centre
    int rightEdge;   // just outside its right edge
    int belowRight;  // just beyond its bottom right corner
    int farAway;
  };
  const Case cases[] = {
      {"plain", {}, 255, 127, 127, 127},
      // Ink is a dark brown: 43 in the red channel.
      {"understroke", {{"_HasUnderstroke", 1}}, 255, 45, 127, 127},
      {"a shadow copy draws no picture", {{"_HasUnderstroke", 1}, {"_ExtrudeAlpha", 1}}, 45, 45, 127, 127},
      {"drop shadow", {{"_HasDropshadow", 1}}, 255, 95, 89, 127},
      {"erased", {{"_Erase", 1}}, 127, 127, 127, 127},
      // A ghost: no stroke, no shadow, the page showing through a cold picture.
      {"ghost", {{"_IsGhost", 1}, {"_HasUnderstroke", 1}, {"_HasDropshadow", 1}}, 166, 127, 127, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto px = Render(c.floats);
    EXPECT_NEAR(Grey(px, 100, 100), c.centre, 6);
    EXPECT_NEAR(Grey(px, 150, 100), c.rightEdge, 15);
    EXPECT_NEAR(Grey(px, 151, 151), c.belowRight, 12);
    EXPECT_NEAR(Grey(px, 10, 10), c.farAway, 2);
  }
  // The ground shadow lies under the pivot at the square's bottom edge.
  const auto ground = Render({{"_HasGroundShadow", 1}}, {0.5f, 0});
  EXPECT_LT(Grey(ground, 100, 101), 110);
  EXPECT_NEAR(Grey(ground, 100, 110), 127, 2);
  EXPECT_NEAR(Grey(ground, 140, 101), 127, 6) << "narrower than the picture";
}

TEST_F(LooksTest, PupilsSitInTheEyeAndLookAlongTheirAngle) {
  const Texture pupil = Pixels({0, 0, 0, 1}, 8, 8);
  struct Case {
    const char* name;
    std::map<std::string, float> floats;
    bool flip;
    int darkX;   // a column the pupil covers
    int lightX;  // one it leaves
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {"looking right", {{"_PupilAngle", 0}}, false, 106, 94},
      {"looking left", {{"_PupilAngle", pi}}, false, 94, 106},
      {"at the player", {{"_PupilAngle", 0}, {"_PupilStaringAtScreen", 1}}, false, 98, 106},
      {"an eye left of centre", {{"_EyeCenterX", 0.25f}, {"_PupilStaringAtScreen", 1}}, false, 75, 100},
      {"mirrored, the eye moves across", {{"_EyeCenterX", 0.25f}, {"_PupilStaringAtScreen", 1}}, true, 125, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto px = Render(c.floats, {0.5f, 0.5f}, c.flip, pupil);
    EXPECT_LT(Grey(px, c.darkX, 100), 40);
    EXPECT_GT(Grey(px, c.lightX, 100), 220);
  }
}

// The pair of pupils lies along the eyes of a tilted head, mirrored with the picture.
TEST_F(LooksTest, PupilsTiltWithTheHead) {
  const Texture bar = Pixels({0, 0, 0, 1}, 24, 4);  // a long thin pair, 24 x 4 pixels on the target
  struct Case {
    const char* name;
    float tilt;  // degrees, clockwise on the page
    bool flip;
    int darkX, darkY, lightX, lightY;
  };
  const Case cases[] = {
      {"level", 0, false, 109, 100, 100, 109},
      {"a quarter turn", 90, false, 100, 109, 109, 100},
      {"a little, right end down", 30, false, 108, 105, 108, 95},
      {"mirrored, right end up", 30, true, 108, 95, 108, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto px = Render({{"_EyeTilt", c.tilt}, {"_PupilStaringAtScreen", 1}}, {0.5f, 0.5f}, c.flip, bar);
    EXPECT_LT(Grey(px, c.darkX, c.darkY), 60);
    EXPECT_GT(Grey(px, c.lightX, c.lightY), 220);
  }
}

// The looks that change the picture itself, not only its colour: the square is rubbed out from
// its left edge, or sketched in pencil when its frame is empty.
TEST_F(LooksTest, RubbingOutAndTheEmptyFrameCutAndShadeThePicture) {
  struct Case {
    const char* name;
    std::map<std::string, float> floats;
    int left, middle, right;  // grey at columns 60, 100 and 145 of the square's middle row
  };
  // Page grey is 127, the plain square 255; -1: not checked. Ranges are +-12.
  const Case cases[] = {
      {"picked up: smudged and faint all over", {{"_Erase", 0.3f}}, 170, 170, 170},
      {"half rubbed out: gone on the left, smudged on the right", {{"_Erase", 0.65f}}, 127, -1, 172},
      {"rubbed out", {{"_Erase", 1}}, 127, 127, 127},
      {"not yet inked in", {{"_Dissolve", 0}}, 127, 127, 127},
      {"inked in", {{"_Dissolve", 1}}, 255, 255, 255},
      {"an empty frame is faint", {{"_Empty", 1}}, 165, 165, 165},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto px = Render(c.floats);
    const int at[3] = {60, 100, 145}, want[3] = {c.left, c.middle, c.right};
    for (int k = 0; k < 3; ++k) {
      if (want[k] >= 0) {
        EXPECT_NEAR(Grey(px, at[k], 100), want[k], 12) << "column " << at[k];
      }
    }
  }
  // The empty frame's pencil floor line is darker than the paper above it.
  const auto empty = Render({{"_Empty", 1}});
  EXPECT_LT(Grey(empty, 100, 120), Grey(empty, 100, 110) - 10);
}

// A setting inking in is not faded in: at each moment some of it is all there, some not yet,
// and between them its drawing in brown ink; the ink spreads from the middle.
TEST_F(LooksTest, InkingInSpreadsFromTheMiddleWithTheInkAheadOfTheColour) {
  const Texture colour = Pixels({0.2f, 0.4f, 1, 1}, kSquare, kSquare);  // blue, so the brown ink shows
  struct Count {
    int coloured = 0, paper = 0, ink = 0;
  };
  auto count = [&](float dissolve) {
    const auto px = Render({{"_Dissolve", dissolve}}, {0.5f, 0.5f}, false, {}, colour);
    Count n;
    for (int y = 50; y < 150; ++y) {
      for (int x = 50; x < 150; ++x) {
        const std::uint32_t p = px[static_cast<std::size_t>(y * kSize + x)];
        const int r = static_cast<int>(p & 0xFF), b = static_cast<int>(p >> 16 & 0xFF);
        if (b > 240 && r < 60) ++n.coloured;
        else if (std::abs(r - 127) < 4 && std::abs(b - 127) < 4) ++n.paper;
        else if (r > b + 10) ++n.ink;
      }
    }
    return std::make_pair(n, px);
  };
  const auto [half, px] = count(0.5f);
  EXPECT_GT(half.coloured, 1500) << "some of it is all there";
  EXPECT_GT(half.paper, 1500) << "some of it not yet";
  EXPECT_GT(half.ink, 200) << "ink ahead of the colour";
  EXPECT_EQ(px[static_cast<std::size_t>(100 * kSize + 100)] >> 16 & 0xFF, 255u) << "the middle is coloured first";
  EXPECT_NEAR(Grey(px, 52, 52), 127, 1) << "the corners last";
  // It goes one way: later, more colour and less paper.
  const Count early = count(0.2f).first, late = count(0.8f).first;
  EXPECT_LT(early.coloured, half.coloured);
  EXPECT_LT(half.coloured, late.coloured);
  EXPECT_GT(early.paper, half.paper);
  EXPECT_GT(half.paper, late.paper);
}

// A ghost fades out towards its feet.
TEST_F(LooksTest, AGhostFadesTowardsItsFeet) {
  const auto ghost = Render({{"_IsGhost", 1}});
  const auto plain = Render({});
  EXPECT_NEAR(Grey(ghost, 100, 70), 166, 6) << "see-through above";
  EXPECT_LT(Grey(ghost, 100, 145), Grey(ghost, 100, 110) - 15) << "fainter near the feet";
  EXPECT_GT(Grey(ghost, 100, 145), 127) << "but still there";
  EXPECT_EQ(Grey(plain, 100, 145), 255);
}

}  // namespace
}  // namespace qh::platform
