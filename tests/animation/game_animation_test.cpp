/*
 * Puts animations on one scene object, advances them by the fixed time step and compares the
 * picture, colour, scale, position or sounds that result with worked-out values. The builders fill
 * a queue of sequences on the object's GameAnimation; stepping works on the front sequence, which
 * leaves the queue in the frame that ends it. Tests call Step() to drive one animation directly,
 * or Frame() to update the tree under root and then mix the sounds. The services are shared by the
 * builders, so a hook must be set before the builder call whose first picture it should see.
 * GameTimer is tested apart, without the fixture.
 */
#include "animation/game_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/quillhaven_animations.h"
#include "platform/game_time.h"
#include "presentation/animation_loader.h"
#include "support/sound_fixture.h"

namespace qh::animation {
namespace {

using presentation::AnimationLoader;
using presentation::FrameArray;
using presentation::FrameSpec;
namespace QA = QuillhavenAnimations;

constexpr float kStep = platform::Time::kFixedStep;

// Frames whose sprites are named "<prefix><index>", so the shown frame can be read back.
FrameArray Frames(const std::string& prefix, int n) {
  auto frames = std::make_shared<std::vector<FrameSpec>>();
  for (int i = 0; i < n; ++i) {
    FrameSpec f;
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = prefix + std::to_string(i);
    f.sprite = sprite;
    frames->push_back(f);
  }
  return frames;
}

// Gives an empty name when the object has no sprite or the sprite no picture, so a failed
// comparison prints a name instead of crashing on a null pointer.
std::string Shown(const SceneObject& o) { return o.sprite && o.sprite->sprite ? o.sprite->sprite->name : ""; }

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : sounds({"ding"}) {
    sounds.Load("ding: t/ding, 100\n");
    platform::Time::Reset();
    services.pictures = &loader;
    // Sounds go through the real manager, so a request shows up in Dings() once LateUpdate has
    // handed it to the output.
    services.playSfx = [this](const std::string& id) { sounds.manager->PlaySfx(id); };
    object = &root.AddChild("animated");
  }
  // One engine frame of animations, then the sound manager's mix.
  void Frame() {
    // Animations go first: a sound requested in this step is then with the manager before the mix
    // of the same frame.
    UpdateAnimations(root, kStep);
    sounds.manager->LateUpdate();
  }
  // Counts the effects that reached the output whatever their name, which is enough while "ding"
  // is the one sound loaded.
  int Dings() const { return static_cast<int>(sounds.output->effects.size()); }

  testing::SoundFixture sounds;
  AnimationLoader loader;
  AnimationServices services;
  // Declared after the services, loader and sounds, so the tree with its animations is destroyed
  // before them.
  SceneObject root{"root"};
  SceneObject* object = nullptr;
};

// ---- Frame sequences ----

TEST_F(AnimationTest, FrameSequencesShowTheirFramesStepByStep) {
  // A row's shown list needs steps + 1 entries, because the picture set by the builder is recorded
  // before the first step. At 10 fps the first frame fills 7 entries and a later one 6: the
  // seventh step exceeds the limit and its surplus counts towards the next frame.
  struct Case {
    const char* name;
    int frames;
    float fps;
    AnimationBehavior behavior;
    int steps;
    std::vector<int> shown;  // the frame after each step, the first entry before any
    bool finished;
  };
  // At 10 fps a frame lasts 6 steps of 1/60 s; the frame advances once elapsed exceeds it.
  const Case cases[] = {
      {"looping three frames never show the last", 3, 10, AnimationBehavior::Loop, 28,
       {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, false},
      {"once stops on the last frame", 3, 10, AnimationBehavior::PlayAndStop, 16,
       {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}, true},
      {"one frame is finished at once", 1, 10, AnimationBehavior::PlayAndStop, 1, {0, 0}, true},
      {"looping one frame holds it", 1, 10, AnimationBehavior::Loop, 3, {0, 0, 0, 0}, false},
      {"at 30 fps every other step", 4, 30, AnimationBehavior::PlayAndStop, 7, {0, 0, 0, 1, 1, 2, 2, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one object, so this call also replaces the animation left by the row before.
    GameAnimation& a = QA::SetFrameAnimationFromFrames(services, *object, Frames("f", c.frames), c.behavior, c.fps);
    // Reads the index from the last character of the name, which works for up to ten frames.
    std::vector<int> shown = {Shown(*object).back() - '0'};
    for (int i = 0; i < c.steps; ++i) {
      (void)a.Step(kStep);
      shown.push_back(Shown(*object).back() - '0');
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(a.IsFinished(), c.finished);
  }
}

TEST_F(AnimationTest, FrameTimeJitterAround60FpsCountsAsExactSteps) {
  // Steps of 17 ms would reach 1/10 s after 6 steps; taken as 16.66 ms it needs 7.
  GameAnimation& a = QA::SetFrameAnimationFromFrames(services, *object, Frames("f", 3), AnimationBehavior::PlayAndStop, 10);
  // At face value six steps make 102 ms, past the 100 ms a frame lasts. Counted as 16.66 ms they
  // make 99.96 ms, just short, and the seventh brings 116.62 ms.
  for (int i = 0; i < 6; ++i) (void)a.Step(0.0170f);
  EXPECT_EQ(Shown(*object), "f0");
  (void)a.Step(0.0170f);
  EXPECT_EQ(Shown(*object), "f1");
}

TEST_F(AnimationTest, TheSpriteHookRunsOnlyWhenThePictureChanges) {
  int changes = 0;
  services.onSpriteChanged = [&](SceneObject& o) {
    EXPECT_EQ(&o, object);
    ++changes;
  };
  GameAnimation& a = QA::SetFrameAnimationFromFrames(services, *object, Frames("f", 3), AnimationBehavior::PlayAndStop, 10);
  EXPECT_EQ(changes, 1);
  // The picture changes at steps 7 and 13; the seven steps after that stay on f2 and must not run
  // the hook.
  for (int i = 0; i < 20; ++i) (void)a.Step(kStep);
  EXPECT_EQ(changes, 3);
}

// ---- The queue ----

TEST_F(AnimationTest, SequencesRunInOrderEachStartingTheFrameAfterTheLastEnded) {
  object->AddSprite();
  GameAnimation& a = QA::Reset(services, *object, AnimationBehavior::PlayAndStop);
  a.AddDelay(2 * kStep);
  QA::AddRecursiveAlphaFade(a, 1, 0, 2 * kStep);  // applied at once: alpha 1
  QA::AddShake(a, {1, 0, 0}, 3 * kStep);
  ASSERT_EQ(a.sequences.size(), 3u);
  std::vector<float> alpha;
  std::vector<std::size_t> queued;
  // Entry i holds the state after frame i + 1. So alpha[1] is the end of the delay, alpha[2] the
  // fade after one of its two steps, and alpha[3] its end. The last two frames run with an empty
  // queue.
  for (int i = 0; i < 9; ++i) {
    Frame();
    alpha.push_back(object->sprite ? object->sprite->color.a : -1);
    queued.push_back(a.sequences.size());
  }
  // Delay: frames 1-2. Fade: frames 3-4. Shake: frames 5-7.
  EXPECT_EQ(queued, (std::vector<std::size_t>{3, 2, 2, 1, 1, 1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(alpha[1], 1);
  EXPECT_FLOAT_EQ(alpha[2], 0.5f);
  EXPECT_FLOAT_EQ(alpha[3], 0);
  EXPECT_EQ(object->localPosition, (Vector3{0, 0, 0})) << "a finished shake is back where it started";
  EXPECT_TRUE(root.Find("animated")) << "PlayAndStop keeps the object";
}

TEST_F(AnimationTest, AddShowsTheFirstStateAtOnceThroughTheWholeSubtree) {
  object->AddSprite();
  SceneObject& child = object->AddChild("label");
  // The child carries text instead of a sprite, with three different colour channels, so the fade
  // has to reach both kinds of part and change alpha alone.
  child.AddText("hi").color = {0.2f, 0.3f, 0.4f, 1};
  GameAnimation& a = QA::Reset(services, *object, AnimationBehavior::PlayAndStop);
  QA::AddRecursiveAlphaFade(a, 0, 1, 0.5f);
  EXPECT_FLOAT_EQ(object->sprite->color.a, 0);
  EXPECT_FLOAT_EQ(child.text->color.a, 0);
  EXPECT_FLOAT_EQ(child.text->color.r, 0.2f) << "colours are kept";
}

TEST_F(AnimationTest, ADelayAndSoundGoAheadOfWhatWasQueued) {
  GameAnimation& a = QA::SetFrameAnimationFromFrames(services, *object, Frames("f", 3), AnimationBehavior::PlayAndStop, 60);
  a.AddDelayAndSfx(0.75f, "ding");
  int frame = 0;
  int soundFrame = -1, firstMove = -1;
  // The limit of 200 frames keeps a queue that fails to empty from hanging the test.
  while (frame < 200 && a.IsPlaying()) {
    ++frame;
    Frame();
    if (soundFrame < 0 && Dings() > 0) soundFrame = frame;
    if (firstMove < 0 && Shown(*object) != "f0") firstMove = frame;
  }
  // 0.75 s is 45 steps (46 by float rounding); the sound the frame after; the frames after it.
  EXPECT_GE(soundFrame, 45);
  EXPECT_LE(soundFrame, 47);
  // Strictly later: the frame sequence gets its first step only after the sound's sequence has
  // left the queue. Until then f0, shown by the builder, stays.
  EXPECT_GT(firstMove, soundFrame);
  EXPECT_EQ(Dings(), 1);
  EXPECT_EQ(Shown(*object), "f2");
}

TEST_F(AnimationTest, ResettingAPendingSoundStillPlaysIt) {
  GameAnimation& a = QA::Reset(services, *object, AnimationBehavior::PlayAndStop);
  a.AddDelayAndSfx(1, "ding");
  Frame();
  EXPECT_EQ(Dings(), 0);
  // Some 59 steps of the delay are still to come, yet the ding must be out by the next frame.
  QA::Stop(*object);
  Frame();
  EXPECT_EQ(Dings(), 1);
  EXPECT_TRUE(a.IsFinished());
}

TEST_F(AnimationTest, ASoundSkippedOverIsNotPlayedAgainWhenReached) {
  GameAnimation& a = QA::Reset(services, *object, AnimationBehavior::PlayAndStop);
  a.AddDelayAndSfx(1, "ding");
  a.SkipToEnd();  // the queue stays, but the sound is spent
  // Five frames are far fewer than the 60 the delay would take, so the queue empties in time only
  // if the skipped delay counts as ended.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(a.IsFinished());
  EXPECT_EQ(Dings(), 1);
}

TEST_F(AnimationTest, PlayAndDestroyRemovesTheObjectOnceItsQueueIsEmpty) {
  SceneObject& inner = object->AddChild("inner");
  GameAnimation& outerAnim = QA::Reset(services, *object, AnimationBehavior::PlayAndDestroy);
  outerAnim.AddDelay(3 * kStep);
  GameAnimation& innerAnim = QA::Reset(services, inner, AnimationBehavior::PlayAndDestroy);
  innerAnim.AddDelay(kStep);
  // Inner's queue needs one step and the outer one three, so a child is removed while its parent
  // plays on. After this frame the references inner and innerAnim must not be used, hence the
  // lookups by name.
  Frame();
  EXPECT_EQ(root.Find("inner"), nullptr) << "destroyed in the step that emptied its queue";
  ASSERT_NE(root.Find("animated"), nullptr);
  Frame();
  ASSERT_NE(root.Find("animated"), nullptr);
  Frame();
  EXPECT_EQ(root.Find("animated"), nullptr);
}

TEST_F(AnimationTest, PlayAndStopKeepsTheObject) {
  QA::Reset(services, *object, AnimationBehavior::PlayAndStop).AddDelay(kStep);
  // The first frame empties the queue; the other two check that an empty queue does not remove the
  // object later.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_NE(root.Find("animated"), nullptr);
}

TEST_F(AnimationTest, InactiveObjectsDoNotAdvance) {
  GameAnimation& a = QA::Reset(services, *object, AnimationBehavior::PlayAndStop);
  a.AddDelay(kStep);
  object->SetActive(false);
  // One counted step would end the delay, so still playing means that the inactive object was left
  // out.
  Frame();
  EXPECT_TRUE(a.IsPlaying());
  object->SetActive(true);
  Frame();
  EXPECT_TRUE(a.IsFinished());
}

// ---- Builders: replacing, stopping ----

TEST_F(AnimationTest, ANewBuilderCallReplacesTheAnimationAfterApplyingItsEnd) {
  std::vector<std::string> pictures;
  services.onSpriteChanged = [&](SceneObject& o) { pictures.push_back(Shown(o)); };
  loader.framesCache["walk"] = Frames("walk", 4);
  loader.framesCache["wave"] = Frames("wave", 2);
  GameAnimation& a = QA::SetFrameAnimation(services, *object, "walk", AnimationBehavior::Loop, 10);
  for (int i = 0; i < 8; ++i) Frame();
  GameAnimation& b = QA::SetFrameAnimation(services, *object, "wave", AnimationBehavior::PlayAndStop, 10);
  EXPECT_EQ(&a, &b) << "the component is reused";
  EXPECT_EQ(b.behavior, AnimationBehavior::PlayAndStop);
  ASSERT_EQ(b.sequences.size(), 1u);
  // walk1 comes with the seventh frame. The second builder call first applies the end of the loop,
  // walk3, a picture the running loop does not reach, and then shows wave0.
  EXPECT_EQ(pictures, (std::vector<std::string>{"walk0", "walk1", "walk3", "wave0"}));
}

TEST_F(AnimationTest, StoppingABounceReturnsToTheBaseScale) {
  object->localScale = {2, 2, 1};
  QA::SetScaleBounceAnimation(services, *object, 1.5f, 0.5f, {1, 1, 0});
  float widest = 0;
  for (int i = 0; i < 50; ++i) {  // beyond one period: the bounce loops
    Frame();
    widest = std::max(widest, object->localScale.x);
    EXPECT_FLOAT_EQ(object->localScale.z, 1);
  }
  // The peak lies 0.5 above the base of 2, not at the 3 that multiplying by 1.5 would give.
  EXPECT_NEAR(widest, 2.5f, 0.01f);
  EXPECT_TRUE(GameAnimation::Of(*object, services).IsPlaying()) << "a bounce never ends by itself";
  QA::Stop(*object);
  EXPECT_EQ(object->localScale, (Vector3{2, 2, 1}));
  EXPECT_TRUE(GameAnimation::Of(*object, services).IsFinished());
}

TEST_F(AnimationTest, ScaleOnceGoesOutAndBack) {
  object->localScale = {1, 2, 1};
  GameAnimation& a = QA::SetScaleOnceAnimation(services, *object, 2, 0.2f);
  // 0.2 s are 12 steps, so six frames reach the turning point, where y has doubled from 2 to 4.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_NEAR(object->localScale.y, 4, 0.01f);  // half-way: 0.1 s
  for (int i = 0; i < 10 && a.IsPlaying(); ++i) Frame();
  EXPECT_TRUE(a.IsFinished());
  EXPECT_NEAR(object->localScale.y, 2, 1e-5f);
}

TEST_F(AnimationTest, AShakeInterruptedByAnotherStartsFromTheRestingPlace) {
  object->localPosition = {1, 1, 0};
  QA::SetShakeAnimation(services, *object, {0.1f, 0, 0}, 0.4f);
  for (int i = 0; i < 5; ++i) Frame();
  // If the object happened to be at rest here, the check of the new shake's start would prove
  // nothing.
  ASSERT_NE(object->localPosition.x, 1);
  GameAnimation& a = QA::SetShakeAnimation(services, *object, {0, 0.1f, 0}, 0.4f);
  // The cast is unchecked; it holds because the builder leaves a shake as the front sequence.
  EXPECT_EQ(static_cast<ShakeSequence&>(*a.sequences.front()).initialPosition, (Vector3{1, 1, 0}));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(object->localPosition, (Vector3{1, 1, 0}));
}

TEST_F(AnimationTest, AShaderPulseRunsUntilResetAndEndsAtItsStartValue) {
  object->AddSprite();
  // 0.7 s: the peaks fall between frames, so the easing never lands on exactly 1.
  GameAnimation& a = QA::SetShaderTween(services, *object, "_Glow", 0.7f, 0.2f, 1);
  float highest = 0;
  // 120 frames are 2 s, almost three times the 0.7 s given, so a tween that ended by time would be
  // over by now.
  for (int i = 0; i < 120; ++i) {
    Frame();
    highest = std::max(highest, object->sprite->material.GetFloat("_Glow"));
  }
  EXPECT_NEAR(highest, 1, 0.01f);
  EXPECT_TRUE(a.IsPlaying()) << "it ends only when reset";
  QA::Stop(*object);
  EXPECT_NEAR(object->sprite->material.GetFloat("_Glow"), 0.2f, 1e-5f);
}

TEST_F(AnimationTest, AShaderTweenWithLinearEasingFinishes) {
  object->AddSprite();
  GameAnimation& a = QA::Reset(services, *object, AnimationBehavior::PlayAndStop);
  QA::AddShaderTween(a, "_Erase", 0.1f, 0, 1);
  // 0.1 s are six steps; the seventh leaves room for float rounding.
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_TRUE(a.IsFinished());
  EXPECT_FLOAT_EQ(object->sprite->material.GetFloat("_Erase"), 1);
}

TEST_F(AnimationTest, FramesOnceThenALoopStartOnTheFirstSequence) {
  loader.framesCache["appear"] = Frames("appear", 2);
  loader.framesCache["idle"] = Frames("idle", 3);
  GameAnimation& a = QA::SetFrameAnimationsAndLoop(services, *object, "appear", "idle", AnimationBehavior::Loop, 30, 0);
  // Adding a sequence applies its first state at once, so queuing idle could leave idle0 on show.
  // The object must show the start of the first sequence instead.
  EXPECT_EQ(Shown(*object), "appear0");
  std::vector<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    Frame();
    if (seen.empty() || seen.back() != Shown(*object)) seen.push_back(Shown(*object));
  }
  // idle2 is missing because the loop restarts where its last frame would come.
  EXPECT_EQ(seen, (std::vector<std::string>{"appear0", "appear1", "idle0", "idle1", "idle0", "idle1", "idle0"}));
  EXPECT_EQ(QA::GetLastFrameSequence(a)->frames, loader.framesCache["idle"]);
}

// ---- GameTimer ----

TEST(GameTimer, ReportsReachingItsDurationOnce) {
  GameTimer t;
  EXPECT_TRUE(t.IsDone());
  t.Start(0.05f);
  EXPECT_TRUE(t.IsRunning());
  int reached = 0;
  // Update returns true in the step that reaches the duration, so the sum counts how often that
  // happened. 0.05 s are about three steps, and the remaining ones must add nothing.
  for (int i = 0; i < 10; ++i) reached += t.Update(kStep);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(t.IsDone());
  EXPECT_FLOAT_EQ(t.ratio(), 1);
  t.Start(1);
  (void)t.Update(0.25f);
  EXPECT_FLOAT_EQ(t.ratio(), 0.25f);
  t.SkipToEnd();
  EXPECT_TRUE(t.IsDone());
  EXPECT_FALSE(t.Update(1)) << "skipped to the end: nothing left to reach";
}

TEST(GameTimer, AZeroDurationIsDoneWithRatioOne) {
  GameTimer t;
  t.Start(0);
  EXPECT_TRUE(t.IsDone());
  EXPECT_FALSE(t.IsRunning());
  // Elapsed time over duration would be 0 / 0 here, so the ratio has to be settled as 1 without
  // dividing.
  EXPECT_FLOAT_EQ(t.ratio(), 1);
  EXPECT_FALSE(t.Update(kStep));
}

}  // namespace
}  // namespace qh::animation
