/*
 * Checks the path from a stored animation description to the frames that get drawn. The first
 * tests cover the arithmetic and the byte format alone: marker matrices, writing, reading back and
 * refusing damaged data. The loader tests then write descriptions and pictures to a temporary
 * tree, point Resources at it and ask AnimationLoader for ids, looking at the frames, its two
 * caches and the log. The tree is built once and shared, so a test that changes files first calls
 * ScratchTree and works on its own copy. A failed lookup ends in a shared error picture, not in an
 * empty result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/display.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "presentation/animation_format.h"
#include "presentation/animation_loader.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::presentation {
namespace {

using platform::LogLevel;
using testing::LogCapture;
namespace fs = std::filesystem;

// The scales are the lengths of the columns (a, c) and (b, d): in the last case the first is 0 and
// the second is the root of 2. Rotations come out between -360 and 0, so a turn that could be
// written as +60 is expected as -300. With a zero x column there is no direction to measure and
// the rotation is 0.
TEST(MarkerTransform, ScaleRotationAndTranslationFromTheMatrix) {
  struct Case {
    const char* name;
    float a, b, c, d;
    float scaleX, scaleY, rotDeg;
  };
  const Case cases[] = {
      {"scaled", 2, 0, 0, 3, 2, 3, 0},
      {"turned 60 one way", 0.5f, 0.866f, -0.866f, 0.5f, 1, 1, -300},
      {"turned 60 the other way", 0.5f, -0.866f, 0.866f, 0.5f, 1, 1, -60},
      {"half turn", -1, 0, 0, -1, 1, 1, -180},
      {"no x column", 0, 1, 0, 1, 0, std::sqrt(2.0f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The translation is the same in each case: 384 pixels over 768 give 0.5, and -768 gives 1
    // once the y axis is turned over.
    const DetailTransform t = MarkerTransform(c.a, c.b, c.c, c.d, 384, -768, 768);
    EXPECT_NEAR(t.scale.x, c.scaleX, 1e-3f);
    EXPECT_NEAR(t.scale.y, c.scaleY, 1e-3f);
    EXPECT_FLOAT_EQ(t.scale.z, 1);
    EXPECT_NEAR(t.rotDeg, c.rotDeg, 0.01f);
    // Pixels with y down become scene units with y up.
    EXPECT_FLOAT_EQ(t.trans.x, 0.5f);
    EXPECT_FLOAT_EQ(t.trans.y, 1);
    EXPECT_FLOAT_EQ(t.trans.z, 0);
  }
}

// The smallest description that still has uneven frames: the first has two markers and the second
// keeps just the eye. Several tests rely on its exact byte layout, so a change to names or marker
// counts here shifts their offsets and sizes.
AnimationDescription TwoFrames() {
  AnimationDescription d;
  FrameRecord f;
  f.width = 10;
  f.height = 20;
  f.pivotX = 5;
  f.pivotY = 15;
  f.padding = 7;
  f.markers = {{"eye", 1, 0, 0, 1, 2, 3}, {"crown", 2, 0, 0, 2, -4, 8}};
  d.frames = {f, f};
  d.frames[1].markers.pop_back();
  return d;
}

TEST(AnimationFormat, WrittenBytesReadBackAndEveryShorterFileIsRefused) {
  const AnimationDescription d = TwoFrames();
  const auto bytes = WriteAnimationDescription(d);
  // 2 header bytes, frames of 21 bytes each, markers of 1 + 4 + name + 24.
  EXPECT_EQ(bytes.size(), 2u + 2 * 21 + (29 + 3) + (29 + 5) + (29 + 3));
  std::string error;
  const auto back = ParseAnimationDescription(bytes, &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->frames.size(), 2u);
  // TwoFrames leaves the version alone, so 4 is the default that a new description is written
  // with.
  EXPECT_EQ(back->version, 4);
  EXPECT_EQ(back->frames[0].padding, 7);
  ASSERT_EQ(back->frames[0].markers.size(), 2u);
  EXPECT_EQ(back->frames[0].markers[1].name, "crown");
  EXPECT_FLOAT_EQ(back->frames[0].markers[1].ty, 8);
  EXPECT_EQ(back->frames[1].markers.size(), 1u);
  // Every prefix from 0 to 141 bytes is tried, so the cut falls once inside each field and at each
  // boundary. The parser must refuse them all without reading past the span, and its message has
  // to mention a byte position.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    error.clear();
    EXPECT_FALSE(ParseAnimationDescription(std::span(bytes.data(), n), &error));
    EXPECT_NE(error.find("byte"), std::string::npos);
  }
}

TEST(AnimationFormat, InconsistentFieldsAreRefusedWithTheirPlace) {
  // The text in says ties a refusal to the damaged field, so a file refused for some other reason
  // does not pass.
  struct Case {
    const char* name;
    std::size_t offset;  // byte to overwrite with four bytes of `value`
    std::int32_t value;
    const char* says;
  };
  // Offsets in TwoFrames: frame 0 starts at 2; its first marker's name length sits at 2+21+1.
  const Case cases[] = {
      {"negative width", 2, -3, "frame 0 has size"},
      {"zero height", 6, 0, "frame 0 has size"},
      {"negative name length", 24, -1, "frame 0 marker 0 has a name of -1"},
      {"name longer than the file", 24, 1 << 30, "frame 0 marker 0 has a name of"},
      {"pivot not a number", 10, 0x7FC00000, "pivot that is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = WriteAnimationDescription(TwoFrames());
    // The value is written low byte first, as the format stores it: -3 becomes FD FF FF FF. The
    // pivot case writes the bit pattern of a float NaN, which a plain range comparison would not
    // catch.
    for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.value) >> (8 * i));
    std::string error;
    EXPECT_FALSE(ParseAnimationDescription(bytes, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The loader over a small resource tree of its own (the error picture, a three-frame figure
// with markers, two still images), with a scratch copy for broken files. The tree does not
// depend on what the art generator draws.
class LoaderTest : public ::testing::Test {
 protected:
  // Builds the shared tree. Animations live under swf as one .bytes description plus a numbered
  // PNG for each frame, and still images live under placeholders as a PNG alone. The folder name
  // sprites_768 goes with the 768 passed to Load in SetUp. The display comes first because the
  // pictures are drawn on render targets.
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true}));
    tree_ = new qh::testing::TempDir();
    const fs::path swf = tree_->path() / "assets/sprites_768/swf";
    const fs::path stills = tree_->path() / "assets/sprites_768/placeholders";
    fs::create_directories(swf);
    fs::create_directories(stills);
    auto picture = [](int w, int h, const fs::path& file) {
      const platform::Texture t = platform::Texture::CreateTarget(w, h, platform::TextureFormat::ARGB32, "fixture");
      platform::Display::SetTarget(t);
      platform::Display::Clear({0.8f, 0.4f, 0.2f, 1});
      // The target is released before saving, so the picture is no longer bound for drawing when
      // it is read back.
      platform::Display::SetTarget({});
      ASSERT_TRUE(t.SavePNG(file.string()));
    };
    AnimationDescription error;
    error.frames.push_back({256, 256, 128, 128, 0, {}});
    Write((swf / "error_sprite.bytes").string(), WriteAnimationDescription(error));
    picture(256, 256, swf / "error_sprite_0.png");
    AnimationDescription actor;
    for (int i = 0; i < 3; ++i) {
      // The lean runs through -0.2, 0 and 0.2 radians, so the balloon marker is turned in the
      // outer frames and upright in the middle one.
      const float lean = static_cast<float>(i - 1) * 0.2f;
      // The pivot (96, 280) is measured from the top left, which puts the feet 8 pixels above the
      // bottom edge. Marker heights are negative because they count downwards from that pivot:
      // -230 is 230 pixels above the feet.
      actor.frames.push_back({192, 288, 96, 280, 0,
                              {{"eye", 1, 0, 0, 1, 6, -230},
                               {"emanata_anchor_top", 1, 0, 0, 1, 0, -290},
                               {"balloon_frame", std::cos(lean), std::sin(lean), -std::sin(lean), std::cos(lean), 40, -300},
                               {"crown", 1.2f, 0, 0, 1.2f, 0, -270}}});
      picture(192, 288, swf / ("placeholder_actor_" + std::to_string(i) + ".png"));
    }
    Write((swf / "placeholder_actor.bytes").string(), WriteAnimationDescription(actor));
    picture(192, 288, stills / "Romeo.png");
    picture(192, 288, stills / "Juliet.png");
  }
  static void TearDownTestSuite() {
    // The pointer is cleared after the delete, as it is static and outlives the suite's tests.
    delete tree_;
    tree_ = nullptr;
    platform::Display::Close();
  }
  // The resource root is shared by the whole process, and a test that called ScratchTree leaves it
  // on its own copy. Setting it again here makes each test start on the shared tree.
  void SetUp() override {
    loader.Load(768);
    platform::Resources::SetRoot((tree_->path() / "assets").string());
  }

  // A copy of the tree in which a test may break files.
  std::string ScratchTree() {
    // Call this before asking the loader for anything, since what is already cached would not be
    // read again from the copy. It returns the swf folder, where most tests put their broken
    // files.
    const fs::path root = scratch_.path() / "assets";
    fs::create_directories(root);
    fs::copy(tree_->path() / "assets", root, fs::copy_options::recursive);
    platform::Resources::SetRoot(root.string());
    return (root / "sprites_768/swf").string();
  }
  static inline qh::testing::TempDir* tree_ = nullptr;
  // The test framework builds a new fixture for each test, so damaged files in one scratch tree
  // are not seen by another test.
  qh::testing::TempDir scratch_;
  AnimationLoader loader;  // each test starts from empty caches

  static void Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    // Binary mode matters: a width of 10 is stored as the byte 0A, which text mode would expand to
    // two bytes on Windows and so shift everything after it. An empty vector leaves an empty file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(LoaderTest, GeneratedAnimationHasItsFramesPivotAndMarkersAndIsCachedOnce) {
  const FrameArray frames = loader.GetFrames("placeholder_actor");
  ASSERT_EQ(frames->size(), 3u);
  // The middle frame is examined. Its pivot is turned over from the file's: 280 from the top of
  // 288 is 8 from the bottom. The eye at -230 becomes +230/768, about 0.2995.
  const FrameSpec& f = (*frames)[1];
  EXPECT_FALSE(f.notFound);
  EXPECT_FALSE(f.useSpriteShader);
  ASSERT_TRUE(f.sprite && f.sprite->texture);
  EXPECT_EQ(f.sprite->name, "placeholder_actor_1");
  EXPECT_EQ(f.sprite->texture.Width(), 192);
  EXPECT_FLOAT_EQ(f.sprite->pixelsPerUnit, 768);
  EXPECT_FLOAT_EQ(f.sprite->pivot.x, 0.5f);             // 96 of 192
  EXPECT_FLOAT_EQ(f.sprite->pivot.y, 8.0f / 288.0f);    // 280 from the top of 288
  ASSERT_EQ(f.details.size(), 4u);
  EXPECT_EQ(f.details[0].id, "eye");
  EXPECT_FLOAT_EQ(f.details[0].transform.trans.y, 230.0f / 768.0f);
  // Comparing the pointers proves the second request came from the cache; equal contents would
  // not.
  EXPECT_EQ(loader.GetFrames("placeholder_actor"), frames);  // the same array
  EXPECT_TRUE(loader.HasFrames("placeholder_actor"));
}

TEST_F(LoaderTest, StillImagesGiveNewArraysAroundOneCachedImage) {
  const FrameArray a = loader.GetFrames("Romeo");
  const FrameArray b = loader.GetFrames("Romeo");
  ASSERT_EQ(a->size(), 1u);
  // A still image is cached as a sprite, not as a frame array, so two requests share the picture
  // but not the array around it. Code must not compare arrays to tell whether two still images are
  // the same.
  EXPECT_NE(a, b);
  EXPECT_EQ((*a)[0].sprite, (*b)[0].sprite);
  EXPECT_TRUE((*a)[0].useSpriteShader);
  EXPECT_TRUE((*a)[0].details.empty());
  EXPECT_EQ(loader.framesCache.count("Romeo"), 0u);
}

// Pictures of pages left behind are forgotten; one still shown stays the one copy.
TEST_F(LoaderTest, PicturesNoOneHoldsAreForgottenAndLoadAgainWhenAskedFor) {
  FrameArray actor = loader.GetFrames("placeholder_actor");
  // The arrays around the still images are temporaries that die at the end of the line, so from
  // here on the sprites alone keep these pictures in use.
  std::shared_ptr<const platform::Sprite> romeo = (*loader.GetFrames("Romeo"))[0].sprite;
  std::shared_ptr<const platform::Sprite> juliet = (*loader.GetFrames("Juliet"))[0].sprite;
  EXPECT_EQ(loader.ForgetUnused(), 0) << "every picture is held";
  // One frame of the animation still shown (a renderer keeps its sprite) keeps the animation.
  std::shared_ptr<const platform::Sprite> frame = (*actor)[1].sprite;
  actor.reset();
  // An animation is kept or dropped as a whole. Holding the sprite of frame 1 is enough to keep
  // all three frames, or a later request would load a second copy of a picture still on screen.
  EXPECT_EQ(loader.ForgetUnused(), 0);
  EXPECT_EQ((*loader.GetFrames("placeholder_actor"))[1].sprite, frame);
  // Only Romeo is held now.
  frame.reset();
  juliet.reset();
  // The result counts cache entries, not pictures: the three-frame animation counts as one and
  // Juliet as the other.
  EXPECT_EQ(loader.ForgetUnused(), 2) << "the animation and Juliet";
  EXPECT_EQ(loader.framesCache.count("placeholder_actor"), 0u);
  EXPECT_EQ(loader.spriteCache.count("Juliet"), 0u);
  // Had Romeo been forgotten while held, this request would have loaded a different sprite and the
  // pointers would differ.
  EXPECT_EQ((*loader.GetFrames("Romeo"))[0].sprite, romeo) << "the one copy";
  // Asked for again, they load again, whole.
  const FrameArray again = loader.GetFrames("placeholder_actor");
  ASSERT_EQ(again->size(), 3u);
  EXPECT_EQ((*again)[1].sprite->texture.Width(), 192);
  EXPECT_FALSE((*loader.GetFrames("Juliet"))[0].notFound);
}

// The argument is the number of bytes that may stay although no one shows them. Each call also
// notes what is in use at that moment, so the order of calls sets the ages: the animation is seen
// in use at the first look, Juliet at the second, which makes the animation the older one.
TEST_F(LoaderTest, BeyondWhatItMayKeepTheLongestUnshownPicturesGoFirst) {
  // The largest size there is, so a call with it drops nothing and serves just to record what is
  // shown.
  constexpr std::size_t kAll = ~std::size_t{0};
  FrameArray actor = loader.GetFrames("placeholder_actor");
  loader.ForgetUnused(kAll);  // a look: the animation is shown
  actor.reset();
  std::shared_ptr<const platform::Sprite> juliet = (*loader.GetFrames("Juliet"))[0].sprite;
  // Four bytes for each pixel: 192 * 288 * 4 = 221184. The animation's three pictures take three
  // times that, so the two together exceed the allowance of one still image.
  const auto julietBytes = static_cast<std::size_t>(juliet->texture.Width() * juliet->texture.Height() * 4);
  EXPECT_EQ(loader.ForgetUnused(kAll), 0);  // another: Juliet is shown, the animation no longer
  juliet.reset();
  EXPECT_EQ(loader.ForgetUnused(julietBytes), 1) << "room for one: the animation goes";
  EXPECT_EQ(loader.framesCache.count("placeholder_actor"), 0u);
  EXPECT_EQ(loader.spriteCache.count("Juliet"), 1u);
  EXPECT_EQ(loader.ForgetUnused(julietBytes), 0) << "what is left fits";
}

TEST_F(LoaderTest, StillImagesAreLookedForInThreePlacesInOrder) {
  const std::string swf = ScratchTree();
  // The parent of swf is sprites_768, which already has placeholders. The test adds an index
  // folder beside it and puts one picture straight into the parent.
  const fs::path folder = fs::path(swf).parent_path();
  fs::create_directories(folder / "index");
  fs::copy_file(folder / "placeholders/Juliet.png", folder / "index/only_in_index.png");
  fs::copy_file(folder / "placeholders/Juliet.png", folder / "in_the_middle.png");
  fs::copy_file(folder / "placeholders/Romeo.png", folder / "index/in_the_middle.png");
  // The id has no description and no picture in the other two folders, so finding it proves the
  // index folder is searched.
  EXPECT_TRUE(loader.HasFrames("only_in_index"));
  const FrameArray middle = loader.GetFrames("in_the_middle");
  EXPECT_EQ((*middle)[0].sprite->texture.Width(), 192);
  EXPECT_FALSE((*middle)[0].notFound);
}

TEST_F(LoaderTest, MissingIdGivesTheMarkedErrorPictureAndOneLogLineUnlessSilent) {
  LogCapture log;
  // The order of these steps matters. The error picture counts as present until a failed GetFrames
  // marks it as notFound, after which the same question is answered with false further down.
  EXPECT_TRUE(loader.HasFrames("error_sprite"));
  EXPECT_FALSE(loader.HasFrames("no_such_picture"));  // silent
  EXPECT_TRUE(log.lines.empty());
  const FrameArray frames = loader.GetFrames("no_such_picture");
  ASSERT_EQ(frames->size(), 1u);
  EXPECT_TRUE((*frames)[0].notFound);
  // Asking for the error picture by its own id returns the same array and adds no log line, so the
  // count below still belongs to the missing id.
  EXPECT_EQ(frames, loader.GetFrames("error_sprite"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, LogLevel::Error);
  EXPECT_EQ(log.lines[0].second, "Resource no_such_picture does not exist.");
  // The mark stays on the shared error picture, and the missing id is asked again next time.
  EXPECT_FALSE(loader.HasFrames("error_sprite"));
  // A failure is not remembered under the missing id, so a file that appears later can still be
  // found.
  EXPECT_EQ(loader.framesCache.count("no_such_picture"), 0u);
}

TEST_F(LoaderTest, ZeroFramesGiveAnEmptyArrayAndOtherVersionsAreReadWithAWarning) {
  const std::string swf = ScratchTree();
  // Two bytes are a complete description: version 4 and no frames. It counts as present and gives
  // no warning, unlike a missing id, so callers must be ready for an array without a first
  // element.
  Write(swf + "/empty_anim.bytes", {4, 0});
  AnimationDescription old = TwoFrames();
  old.version = 3;
  Write(swf + "/old_anim.bytes", WriteAnimationDescription(old));
  // Each frame needs its own numbered picture. The copies are 256 by 256 while the description
  // says 10 by 20, and the loader accepts the pair.
  fs::copy_file(swf + "/error_sprite_0.png", swf + "/old_anim_0.png");
  fs::copy_file(swf + "/error_sprite_0.png", swf + "/old_anim_1.png");
  LogCapture log;
  EXPECT_TRUE(loader.GetFrames("empty_anim")->empty());
  EXPECT_TRUE(loader.HasFrames("empty_anim"));
  const FrameArray frames = loader.GetFrames("old_anim");
  EXPECT_EQ(frames->size(), 2u);
  EXPECT_FALSE((*frames)[0].notFound);
  // The single line belongs to old_anim, so loading the empty animation logged nothing.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].second, "WARNING: AnimationLoader - old_anim is version 3 but expected version is 4");
}

TEST_F(LoaderTest, BrokenDescriptionsAndMissingFramePicturesGiveTheErrorPictureAndALogLine) {
  const std::string swf = ScratchTree();
  auto good = WriteAnimationDescription(TwoFrames());
  struct Case {
    const char* id;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  auto truncated = good;
  // Three bytes fewer cut into the last number of the last marker, hence the complaint about frame
  // 1 marker 0.
  truncated.resize(good.size() - 3);
  auto badName = good;
  // These four bytes are the first marker's name length, low byte first: 7FFFFFFF, the largest
  // positive value of the field. Adding it to a position in a signed 32-bit number would overflow,
  // so the check against the file's size must not be done that way.
  badName[24] = 0xFF, badName[25] = 0xFF, badName[26] = 0xFF, badName[27] = 0x7F;
  const Case cases[] = {
      {"truncated", truncated, "frame 1 marker 0"},
      {"huge_name", badName, "has a name of"},
      {"no_header", {}, "no version"},
      {"missing_pictures", good, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Write(swf + "/" + c.id + ".bytes", c.bytes);
    // A new capture for each case keeps the count of one error apart from the lines of earlier
    // cases.
    LogCapture log;
    const FrameArray frames = loader.GetFrames(c.id);
    ASSERT_FALSE(frames->empty());
    EXPECT_TRUE((*frames)[0].notFound);
    // All four failures end in the same shared array, so a caller can compare pointers as well as
    // look at notFound.
    EXPECT_EQ(frames, loader.GetFrames("error_sprite"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.says)) << log.lines[0].second;
    EXPECT_TRUE(log.Contains(c.id));
  }
}

// With its description gone, the error picture cannot be loaded either, although its PNG is still
// there. The loader must then supply a sprite with a real texture by itself instead of looking up
// the error id again without end, and it logs that error_sprite is missing.
TEST_F(LoaderTest, WithoutAnyErrorPictureABuiltInOneStandsIn) {
  const std::string swf = ScratchTree();
  fs::remove(swf + "/error_sprite.bytes");
  LogCapture log;
  const FrameArray frames = loader.GetFrames("nothing_here");
  ASSERT_EQ(frames->size(), 1u);
  EXPECT_TRUE((*frames)[0].sprite && (*frames)[0].sprite->texture);
  EXPECT_TRUE((*frames)[0].notFound);
  EXPECT_TRUE(log.Contains("error_sprite does not exist"));
}

}  // namespace
}  // namespace qh::presentation
