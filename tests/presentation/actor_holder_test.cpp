/*
 * Checks how actors on a stage are drawn from their specs, using generated pictures in a hidden
 * window. A test gets a holder from the fixture, fills an animation spec, passes both to
 * ShowActorSpec and then reads positions, sprites and material values back from the holder's
 * parts. Tests about motion go on to UpdateActorAnimationFrame or UpdateActorAnimations, which
 * work on what ShowActorSpec left in the holder, so the show call has to come first. Expected
 * positions are in scene units, at 768 picture pixels to the unit.
 */
#include "presentation/actor_holder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/display.h"
#include "support/story_builder.h"

namespace qh::presentation {
namespace {

using story::ActorId;
using A = ActorId;

// Each case starts a new animation at 9 pictures a second and feeds it equal time steps. Six steps
// of 0.01666 s make 0.09996 s, short of the 0.111 s a picture lasts; the seventh makes 0.11662 s
// and moves on. A step of 0.2 s spans almost two pictures yet moves one, so slow frames skip no
// picture.
TEST(FrameAnimation, CountsPicturesByTheFrameTime) {
  struct Case {
    const char* name;
    bool loop;
    int frames;
    float delta;
    int calls;
    int expectFrame;
    bool expectFinished;
    int expectChanges;
  };
  // The last two rows differ at the end of the strip: three pictures played once change twice and
  // stay on index 2, while the loop goes 1, 2, 0, 1 and so counts four changes in four calls.
  const Case cases[] = {
      // At 9 pictures a second a picture lasts 0.111 s: the seventh 60 Hz frame moves on.
      {"six sixtieths stay on the first picture", false, 4, 0.01666f, 6, 0, false, 0},
      {"the seventh moves on", false, 4, 0.01666f, 7, 1, false, 1},
      {"a jittered sixtieth counts as one", false, 4, 0.0167f, 7, 1, false, 1},
      {"a long frame still moves one picture", false, 4, 0.2f, 1, 1, false, 1},
      {"a one-shot stops on its last picture", false, 3, 0.2f, 6, 2, true, 2},
      {"a loop comes round and never finishes", true, 3, 0.2f, 4, 1, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameAnimation a;
    if (c.loop)
      a.Loop(9, c.frames);
    else
      a.PlayOnce(9, c.frames);
    int changes = 0;
    // Update's result is added up, so it has to be 1 for a call that changes the picture and 0 for
    // one that doesn't.
    for (int i = 0; i < c.calls; ++i) changes += a.Update(c.delta);
    EXPECT_EQ(a.curFrame, c.expectFrame);
    EXPECT_EQ(a.IsFinished(), c.expectFinished);
    EXPECT_EQ(changes, c.expectChanges);
  }
  FrameAnimation a;
  a.PlayOnce(9, 4);
  // The ratio counts the current picture as already shown: on index 0 of 4 it is 1/4, not 0.
  EXPECT_FLOAT_EQ(a.Ratio(), 0.25f);
  a.SkipToEnd();
  EXPECT_EQ(a.curFrame, 3);
  EXPECT_FLOAT_EQ(a.Ratio(), 1);
  // Skipping lands on the last picture but does not end the animation, so code that waits for the
  // end still sees it running.
  EXPECT_TRUE(a.IsRunning());
  // An animation that was never started reports a full ratio, so there is no division by its zero
  // length to worry callers.
  EXPECT_FLOAT_EQ(FrameAnimation{}.Ratio(), 1);
}

// Pictures with real textures (the shader set-up looks at them), named "{id}_{frame}", with
// markers given in scene units.
class Pictures : public PictureSource {
 public:
  struct Mark {
    std::string name;
    float x, y;
  };
  void Add(const std::string& id, int frames, std::vector<Mark> marks = {}, int w = 96, int h = 192,
           util::Vector2 pivot = {0.5f, 0}) {
    // All frames of an id share the same size, pivot and markers; they differ in the sprite name,
    // which lets a test tell which one is shown. The array is filled here and then handed out as
    // the same pointer on every lookup.
    auto array = std::make_shared<std::vector<FrameSpec>>(static_cast<std::size_t>(frames));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0xFFFFFFFFu);
    for (int i = 0; i < frames; ++i) {
      FrameSpec& f = (*array)[static_cast<std::size_t>(i)];
      // At 768 pixels to the unit the default 96 by 192 picture measures 0.125 by 0.25 units. The
      // default pivot is the middle of the bottom edge, so marker heights count up from the feet.
      f.sprite = platform::Sprite::Whole(platform::Texture::FromPixels(w, h, pixels, id), 768, pivot,
                                         id + "_" + std::to_string(i));
      for (const Mark& m : marks) f.details.push_back({m.name, {{m.x, m.y, 0}, {1, 1, 1}, 0}});
    }
    pictures_[id] = array;
  }
  // An unknown id yields one frame marked notFound and without a sprite, not an empty array, so
  // callers can look at the first frame either way.
  FrameArray GetFrames(const std::string& id, bool) const override {
    if (const auto it = pictures_.find(id); it != pictures_.end()) return it->second;
    auto error = std::make_shared<std::vector<FrameSpec>>(1);
    (*error)[0].notFound = true;
    return error;
  }
  bool HasSettingTemplate(const std::string&) const override { return false; }

 private:
  std::map<std::string, FrameArray> pictures_;
};

class HolderTest : public ::testing::Test {
 protected:
  // The display is opened once for the suite, ahead of SetUp, which creates textures for each
  // test.
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true}));
  }
  static void TearDownTestSuite() { platform::Display::Close(); }
  // The three king pictures differ in their markers on purpose: king_idle has all three, king_sad
  // lacks the emanata anchor and king_bare has just the eye. The fallback tests depend on these
  // gaps, so adding a marker here can change which path they take.
  void SetUp() override {
    pictures.Add("king_idle", 2, {{"eye", 0.02f, 0.3f}, {"crown", 0.01f, 0.36f}, {"emanata_anchor_top", 0, 0.4f}});
    pictures.Add("king_sad", 2, {{"eye", 0.03f, 0.28f}, {"crown", 0.01f, 0.34f}});
    pictures.Add("king_bare", 1, {{"eye", 0.03f, 0.28f}});
    pictures.Add("crown", 1);
    pictures.Add("emanata_heart_broken", 4, {}, 64, 64, {0.5f, 0.5f});
    pictures.Add("pupil", 1);
    pictures.Add("dialog_balloon", 1, {{"icon", 0.06f, 0.09f}});
    pictures.Add("icon_crown", 1);
  }
  // The name is numbered by the holders made so far, and the pointer is kept so that the frame
  // loop tests can pass the whole list on. The last argument of the place stays false throughout.
  ActorHolder& Holder(ActorId id, int frame, int anchor) {
    ActorHolder& h = ActorHolder::Create(scene, "holder" + std::to_string(holders.size()), 0, 4);
    h.place = {id, frame, anchor, false};
    holders.push_back(&h);
    return h;
  }
  // The idle pose is king_idle whatever the body is, so a body without a marker can borrow one
  // from it unless the test replaces idlePoseId.
  ActorAnimationSpec Spec(const std::string& body) {
    ActorAnimationSpec s;
    s.body.anim = body;
    s.idlePoseId = "king_idle";
    s.castsGroundShadows = true;
    s.totalFrames = 2;
    return s;
  }
  ActorRendering Rendering() { return ActorRendering{pictures}; }

  Pictures pictures;
  platform::SceneObject scene{"scene"};
  std::vector<ActorHolder*> holders;
};

// The crown is mirrored when exactly one of facingLeft and flippedAsset is set, as two flips
// cancel out. Its x offset changes sign together with flipX: 0.01 becomes -0.01. The body and eye
// follow the facing alone, so in the third case the eye moves to -0.02 while the crown stays at
// 0.01.
TEST_F(HolderTest, OverlaysSitAtTheirMarkersMirroredByFacingAndFlippedAsset) {
  struct Case {
    const char* name;
    bool facingLeft;
    bool flippedAsset;
    bool flipX;
    float crownX;
  };
  const Case cases[] = {
      {"facing right", false, false, false, 0.01f},
      {"facing left", true, false, true, -0.01f},
      {"a flipped picture facing left is drawn as it is", true, true, false, 0.01f},
      {"a flipped picture facing right is mirrored", false, true, true, -0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorHolder& h = Holder(A::King, 0, 0);
    ActorAnimationSpec spec = Spec("king_idle");
    spec.facingLeft = c.facingLeft;
    spec.crown = {"crown", -1, c.flippedAsset};
    ShowActorSpec(h, spec, false, Rendering());
    EXPECT_TRUE(h.crown->sprite->enabled);
    EXPECT_EQ(h.crown->sprite->flipX, c.flipX);
    EXPECT_FLOAT_EQ(h.crown->localPosition.x, c.crownX);
    EXPECT_FLOAT_EQ(h.crown->localPosition.y, 0.36f);
    EXPECT_EQ(h.crown->sprite->sortingOrder, -1);
    EXPECT_EQ(h.body->sprite->flipX, c.facingLeft) << "the body follows the facing";
    EXPECT_FLOAT_EQ(h.eye->localPosition.x, c.facingLeft ? -0.02f : 0.02f);
    EXPECT_FALSE(h.bodyFront->sprite->enabled) << "an empty detail shows nothing";
  }
}

TEST_F(HolderTest, EachOverlayClampsItsOwnPictureAndTheShadowCopyDrawsTheStrokes) {
  ActorHolder& h = Holder(A::King, 1, 2);
  ActorAnimationSpec spec = Spec("king_idle");
  spec.emanata = {"emanata_heart_broken", 4};
  spec.totalFrames = 4;
  ShowActorSpec(h, spec, true, Rendering());
  // The picture index is set by hand and the frame redrawn, which avoids any dependence on timing.
  // Index 3 fits the four emanata pictures, but king_idle has two, so the body is held at index 1.
  h.anim.curFrame = 3;
  UpdateActorAnimationFrame(h, Rendering());
  EXPECT_EQ(h.body->sprite->sprite->name, "king_idle_1") << "the shorter body rests on its last picture";
  EXPECT_EQ(h.emanata->sprite->sprite->name, "emanata_heart_broken_3");
  // The shadow copy has to show the same sprite as the body, or its outline would not match the
  // figure in front of it.
  EXPECT_EQ(h.bodyShadow->sprite->sprite, h.body->sprite->sprite);

  const platform::MaterialValues& body = h.body->sprite->material;
  const platform::MaterialValues& shadow = h.bodyShadow->sprite->material;
  EXPECT_EQ(body.name, kMaterialActor);
  // The body itself draws no strokes or shadows. The fallback of -1 tells a value set to 0 from
  // one that was not set at all.
  for (const char* key : {"_ShadowDistance01", "_HasUnderstroke", "_HasDropshadow", "_ExtrudeAlpha", "_HasGroundShadow"})
    EXPECT_FLOAT_EQ(body.GetFloat(key, -1), 0) << key;
  EXPECT_FLOAT_EQ(shadow.GetFloat("_ShadowDistance01"), 0.7f);
  EXPECT_FLOAT_EQ(shadow.GetFloat("_ExtrudeAlpha"), 1);
  // This follows from castsGroundShadows, which Spec turns on.
  EXPECT_FLOAT_EQ(shadow.GetFloat("_HasGroundShadow"), 1);
  // For this holder at frame 1, anchor 2 the sum is 6.
  EXPECT_FLOAT_EQ(body.GetFloat("_RandomSeed"), 2 + 3 * 1 + 1);
  EXPECT_FLOAT_EQ(body.GetFloat("_Pivoty", -1), 0);
  EXPECT_FLOAT_EQ(body.GetFloat("_PixelsPerUnit"), 768);
}

// The marker is looked up in order: first on the body picture, then on the idle pose, and last a
// place worked out from the picture's size. The second case shows the idle pose's 0.4 being used
// for king_sad, which has no anchor of its own.
TEST_F(HolderTest, EmanataRestsOnTheBodyMarkerTheIdlePoseOrOverThePicture) {
  struct Case {
    const char* name;
    std::string body;
    std::string idle;
    float x, y;
  };
  // king_bare has no marker and its idle pose none either: above the top edge of a 192 pixel
  // picture pivoted at its feet, plus the emanata's own half height.
  const float top = 192.0f / 768 + 0.015f + 32.0f / 768;
  const Case cases[] = {
      {"the body's own marker", "king_idle", "king_idle", 0, 0.4f},
      {"the idle pose's marker", "king_sad", "king_idle", 0, 0.4f},
      {"over the picture", "king_bare", "king_bare", 0.012f, top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorHolder& h = Holder(A::King, 0, 0);
    ActorAnimationSpec spec = Spec(c.body);
    spec.idlePoseId = c.idle;
    spec.emanata = {"emanata_heart_broken", 4};
    ShowActorSpec(h, spec, false, Rendering());
    EXPECT_NEAR(h.emanata->localPosition.x, c.x, 1e-5f);
    EXPECT_NEAR(h.emanata->localPosition.y, c.y, 1e-5f);
    // The shadow copy must move along with the emanata, whichever of the three places was chosen.
    EXPECT_EQ(h.emanataShadow->localPosition.y, h.emanata->localPosition.y);
  }
}

// king_idle has no balloon_frame marker, so the balloon stays at its container's origin and the
// icon's position is the marker's own, 0.06 and 0.09. The container is what lifts both to 192/768
// = 0.25.
TEST_F(HolderTest, BalloonIconSitsAtTheBalloonsIconMarker) {
  ActorHolder& h = Holder(A::King, 0, 0);
  ActorAnimationSpec spec = Spec("king_idle");
  spec.balloonFrame = {"dialog_balloon", 4};
  spec.balloonIcon = {"icon_crown", 5};
  ShowActorSpec(h, spec, false, Rendering());
  EXPECT_FLOAT_EQ(h.balloonIcon->localPosition.x, 0.06f);
  EXPECT_FLOAT_EQ(h.balloonIcon->localPosition.y, 0.09f);
  EXPECT_FLOAT_EQ(h.BalloonContainer->localPosition.y, 192.0f / 768) << "the balloon starts at the top of the body";
  EXPECT_FLOAT_EQ(h.balloonIcon->sprite->material.GetFloat("_HasUnderstroke", -1), 0);
}

// A figure lying down has its head low and to one side: its body marker takes the balloon (and
// the icon in it) there, on the side the figure's head lies when it faces left.
TEST_F(HolderTest, ALyingFiguresBalloonHangsOverItsHeadOnTheSideItFaces) {
  pictures.Add("king_sleep", 1, {{"balloon_frame", -0.2f, -0.25f}});
  struct Case {
    const char* name;
    bool facingLeft;
    float frameX;
  };
  const Case cases[] = {{"facing right", false, -0.2f}, {"facing left", true, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorHolder& h = Holder(A::King, 0, 0);
    ActorAnimationSpec spec = Spec("king_sleep");
    spec.facingLeft = c.facingLeft;
    spec.balloonFrame = {"dialog_balloon", 4};
    spec.balloonIcon = {"icon_crown", 5};
    ShowActorSpec(h, spec, false, Rendering());
    EXPECT_FLOAT_EQ(h.balloonFrame->localPosition.x, c.frameX);
    EXPECT_FLOAT_EQ(h.balloonFrame->localPosition.y, -0.25f);
    EXPECT_FALSE(h.balloonFrame->sprite->flipX) << "the balloon itself is never mirrored";
    EXPECT_FLOAT_EQ(h.balloonFrameShadow->localPosition.x, c.frameX);
    // The icon's offset inside the balloon is not mirrored, because the balloon isn't: it is added
    // to the frame's position, giving -0.14 facing right and 0.26 facing left.
    EXPECT_FLOAT_EQ(h.balloonIcon->localPosition.x, c.frameX + 0.06f);
    EXPECT_FLOAT_EQ(h.balloonIcon->localPosition.y, -0.25f + 0.09f);
  }
}

// Angles run from 0 to 2 pi, with 0 pointing right. Looking at the feet therefore expects
// atan2(-1, 0.5), about -1.107, plus a full turn, about 5.176. The queen stands at the right in
// every case, yet staring ahead while facing left still gives pi, so lookingAt does not affect
// that state.
TEST_F(HolderTest, PupilsTurnTowardsWhomTheActorLooksAt) {
  const Story story = testing::StoryBuilder({story::Setting::Castle}).Build();
  struct Case {
    const char* name;
    PupilState state;
    bool facingLeft;
    float angle;  // radians
    float atScreen;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {"ahead, facing right", PupilState::Staring_At_Front, false, 0, 0},
      {"ahead, facing left", PupilState::Staring_At_Front, true, pi, 0},
      {"at the player", PupilState::Staring_At_Screen, false, 0, 1},
      {"at the feet", PupilState::Staring_At_Feet, false, std::atan2(-1.0f, 0.5f) + 2 * pi, 0},
      {"at the queen on the right", PupilState::Staring_At_Actor, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame loop receives the whole list, so the pairs of earlier cases have to be dropped
    // from it or several kings and queens would be on stage.
    holders.clear();
    ActorHolder& king = Holder(A::King, 0, 0);
    ActorHolder& queen = Holder(A::Queen, 0, 1);
    queen.Object()->localPosition = {0.6f, 0, 0};
    ActorAnimationSpec spec = Spec("king_idle");
    spec.pupilState = c.state;
    spec.facingLeft = c.facingLeft;
    spec.originalExpression.lookingAt = A::Queen;
    spec.pupilSpriteIds = {"pupil", "pupil"};
    ShowActorSpec(king, spec, false, Rendering());
    ShowActorSpec(queen, Spec("king_idle"), false, Rendering());
    ActorRendering r = Rendering();
    r.story = &story;
    // The gaze is checked after a pass over all holders, once both actors have been shown, since
    // the king's angle depends on where the queen stands.
    UpdateActorAnimations(holders, r, 0.01666f);
    const platform::MaterialValues& m = king.body->sprite->material;
    EXPECT_NEAR(m.GetFloat("_PupilAngle", -1), c.angle, 1e-4f);
    EXPECT_FLOAT_EQ(m.GetFloat("_PupilStaringAtScreen", -1), c.atScreen);
    EXPECT_TRUE(m.textures.count("_PupilTex"));
    // The eye is given as a fraction of the picture's width, from its left edge: (0.02 + 0.0625) /
    // 0.125 = 0.66. The value is the same when facing left, so it is measured in the unmirrored
    // picture.
    EXPECT_NEAR(m.GetFloat("_EyeCenterX"), (0.02f + 48.0f / 768) / (96.0f / 768), 1e-4f);
  }
}

// One run of the loop covers four actors, with the cage and its prisoner sharing frame 0 and
// anchor 2 both in the story and in their holders.
TEST_F(HolderTest, TheFrameLoopHidesDragsAndCages) {
  const Story story = testing::StoryBuilder({story::Setting::Dungeon}).Place(A::Cage, 0, 2).Place(A::Juliet, 0, 2).Build();
  pictures.Add("king_idle_loop", 3);
  ActorHolder& king = Holder(A::King, 0, 0);
  ActorHolder& ghost = Holder(A::Queen, 0, 1);
  ActorHolder& cage = Holder(A::Cage, 0, 2);
  ActorHolder& prisoner = Holder(A::Juliet, 0, 2);
  ActorAnimationSpec looping = Spec("king_idle");
  looping.loopAnimationId = "king_idle_loop";
  looping.emanata = {"emanata_heart_broken", 4};
  ShowActorSpec(king, looping, true, Rendering());
  ActorAnimationSpec hidden = Spec("king_idle");
  hidden.invisible = true;
  ShowActorSpec(ghost, hidden, false, Rendering());
  ShowActorSpec(cage, Spec("king_idle"), false, Rendering());
  ShowActorSpec(prisoner, Spec("king_idle"), false, Rendering());
  // The bars are moved after everything is shown, so the prisoner's matching height at the end can
  // come only from the frame loop.
  cage.root->localPosition = {0, 0.05f, 0};

  ActorRendering r = Rendering();
  r.story = &story;
  r.draggedId = A::King;
  // This matches the king's own frame, 0, so his holder counts as the place he was picked up from.
  r.draggedFromFrame = 0;
  // Forty steps of 0.2 s make 8 s, enough for the two-picture idle animation to finish and hand
  // over to its loop.
  for (int i = 0; i < 40; ++i) UpdateActorAnimations(holders, r, 0.2f);
  EXPECT_FALSE(ghost.Object()->activeSelf) << "an invisible actor draws nothing";
  EXPECT_EQ(king.spec.body.anim, "king_idle_loop") << "a finished animation goes on with its loop";
  EXPECT_TRUE(king.anim.looping);
  EXPECT_FLOAT_EQ(king.body->sprite->material.GetFloat("_Erase"), 0.3f) << "the picked-up actor leaves a faded figure";
  EXPECT_FLOAT_EQ(king.emanata->sprite->material.GetFloat("_Erase"), 0) << "but not its emanata";
  EXPECT_FLOAT_EQ(cage.body->sprite->material.GetFloat("_Erase"), 0) << "only the dragged one fades";
  EXPECT_FLOAT_EQ(prisoner.root->localPosition.y, 0.05f) << "the prisoner moves with the bars";
}

}  // namespace
}  // namespace qh::presentation
