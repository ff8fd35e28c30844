/*
 * Checks the helpers that measure, fit, dump and animate scene objects, using small scenes whose
 * results can be worked out by hand. The sprite tests share one hidden display, opened before the
 * first and closed after the last, and build their pictures from plain green squares. The clip
 * test needs no display: it steps an animator by hand and reads the transforms that the curves
 * have set.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display.h"
#include "presentation/scene_utils.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::presentation {
namespace {

class SceneUtilsTest : public ::testing::Test {
 protected:
  // Opening once for the whole suite saves a new window for each test. It has to come before the
  // first texture is made from pixels.
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true}));
  }
  static void TearDownTestSuite() { platform::Display::Close(); }
  // The side in world units is pixels divided by ppu, so Square(100, 100) and Square(10, 10) are
  // both one unit wide. The pivot in the middle centres them on their object's position.
  static std::shared_ptr<platform::Sprite> Square(int pixels, float ppu) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(pixels * pixels), 0xFF00FF00u);
    return platform::Sprite::Whole(platform::Texture::FromPixels(pixels, pixels, px, "square"), ppu, {0.5f, 0.5f});
  }
};

TEST_F(SceneUtilsTest, RectsAndFittingFollowTheSpriteBounds) {
  platform::SceneObject root("root");
  platform::SceneObject& a = Utils::CreateSprite(root, "a", 3, Square(100, 100), 2, 7);
  EXPECT_EQ(a.layer, 3);
  EXPECT_EQ(a.sprite->sortingLayer, 2);
  EXPECT_EQ(a.sprite->sortingOrder, 7);
  platform::SceneObject& b = Utils::CreateSprite(a, "b", 3, Square(100, 100), 2, 8);
  b.localPosition = {2, 1, 0};
  // a covers -0.5 to 0.5 both ways, and b, moved by (2, 1), covers 1.5 to 2.5 and 0.5 to 1.5.
  // Together they run from -0.5 to 2.5 across and from -0.5 to 1.5 upwards, hence 3 by 2.
  const util::Rect r = Utils::GetRecursiveRect(a);
  EXPECT_FLOAT_EQ(r.x, -0.5f);
  EXPECT_FLOAT_EQ(r.y, -0.5f);
  EXPECT_FLOAT_EQ(r.width, 3);
  EXPECT_FLOAT_EQ(r.height, 2);
  b.activeSelf = false;
  // An inactive child does not count, which leaves a's own width of 1.
  EXPECT_FLOAT_EQ(Utils::GetRecursiveRect(a).width, 1);

  // The rect starts at (1, 2) and is 4 by 0.5, so its centre is (3, 2.25). Width and height are
  // fitted separately, so the square is stretched out of its proportions.
  Utils::FitRendererIntoRect(b, {1, 2, 4, 0.5f});
  const auto bounds = b.SpriteBounds();
  EXPECT_NEAR(bounds->size().x, 4, 1e-5f);
  EXPECT_NEAR(bounds->size().y, 0.5f, 1e-5f);
  EXPECT_NEAR(b.WorldPosition().x, 3, 1e-5f);
  EXPECT_NEAR(b.WorldPosition().y, 2.25f, 1e-5f);
  // The factor multiplies the present scale, so the width goes from 4 to 2.
  Utils::ScaleOnX(b, 0.5f);
  EXPECT_NEAR(b.SpriteBounds()->size().x, 2, 1e-5f);
  // b is one of these children, so its reference must not be used after this line.
  Utils::DestroyChildren(a);
  EXPECT_TRUE(a.Children().empty());
}

TEST_F(SceneUtilsTest, DumpRenderTextureWritesTheCamerasPictureAndRestoresTheTarget) {
  platform::SceneObject root("root");
  platform::SceneObject& s = Utils::CreateSprite(root, "s", 0, Square(10, 10), 0, 0);
  // Scaled by 10, the unit square reaches from -5 to 5 and covers the camera's view from -1 to 1.
  // Any red in the middle of the picture would mean that the sprite was not drawn.
  s.localScale = {10, 10, 1};
  platform::Camera2D camera;
  camera.view = {-1, -1, 2, 2};
  camera.background = {1, 0, 0, 1};
  const platform::Texture page = platform::Texture::CreateTarget(24, 12, platform::TextureFormat::ARGB32, "page");
  const platform::Texture other = platform::Texture::CreateTarget(4, 4, platform::TextureFormat::ARGB32, "other");
  // A target other than the page is bound beforehand, so the check after the dump can tell a
  // restored target from one left on the page.
  platform::Display::SetTarget(other);
  const qh::testing::TempDir dir;
  const std::string path = (dir / "dump.png").string();
  ASSERT_TRUE(Utils::DumpRenderTexture(camera, root, page, path));
  EXPECT_EQ(platform::Display::CurrentTarget(), other);
  platform::Display::SetTarget({});
  const auto image = platform::ReadPNGFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 24);
  EXPECT_EQ(image->height, 12);
  // The mask drops the alpha byte, and (12, 6) is the middle of the 24 by 12 picture.
  EXPECT_EQ(image->At(12, 6) & 0xFFFFFF, 0x00FF00u);  // the sprite covers the view
}

TEST(ClipPlayers, CurvesDriveTheNamedObjectsAndTheAnimatorTracksItsTime) {
  platform::SceneObject root("book");
  platform::SceneObject& cover = root.AddChild("covers").AddChild("left");
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = "open";
  // Each key is a pair of time and value, and an empty path means the animator's own object. The
  // third curve names an object that does not exist, to show that it is reported while the others
  // still play.
  clip->length = 2;
  clip->curves = {{"covers/left", platform::ClipProperty::RotationZ, {{0, 0}, {1, 90}, {2, 180}}},
                  {"", platform::ClipProperty::PositionY, {{0.5f, 1}, {1.5f, 3}}},
                  {"covers/missing", platform::ClipProperty::ScaleX, {{0, 5}}}};
  platform::Animator animator(root);
  EXPECT_FALSE(Utils::IsAnimationStarted(animator));
  testing::LogCapture log;
  Utils::StartPlayableFromClip(clip, animator, 1);
  animator.Update(0);
  EXPECT_EQ(log.lines.size(), 1u);  // the missing object is told once
  EXPECT_TRUE(log.Contains("covers/missing"));
  EXPECT_FLOAT_EQ(root.localPosition.y, 1);  // before the first key its value holds
  // Half a second lies midway between the keys (0, 0) and (1, 90), which gives 45. The next step
  // reaches 1.0, midway between (0.5, 1) and (1.5, 3), which gives a height of 2.
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(cover.localEulerAngles.z, 45);
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(root.localPosition.y, 2);
  EXPECT_TRUE(Utils::IsAnimationStarted(animator, "open"));
  EXPECT_FALSE(Utils::IsAnimationStarted(animator, "close"));
  // One second of a two-second clip is a normalized time of 0.5, still below the 0.6 asked about,
  // so the clip counts as playing and not as finished.
  EXPECT_TRUE(Utils::IsAnimatorPlaying(animator, 0.6f));
  EXPECT_FALSE(Utils::IsAnimatorFinished(animator, 0.6f));
  animator.Update(5);  // past the end the last keys hold
  EXPECT_FLOAT_EQ(cover.localEulerAngles.z, 180);
  EXPECT_FLOAT_EQ(root.localPosition.y, 3);
  EXPECT_TRUE(Utils::IsAnimatorFinished(animator, 1));

  // With true the clip is put at its end and with false at its start. The pose is applied at once,
  // as no Update() comes between the call and the check.
  Utils::PlayAnimationClip(animator, clip, true);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1);
  EXPECT_FLOAT_EQ(cover.localEulerAngles.z, 180);
  Utils::PlayAnimationClip(animator, clip, false);
  EXPECT_FLOAT_EQ(cover.localEulerAngles.z, 0);
}

}  // namespace
}  // namespace qh::presentation
