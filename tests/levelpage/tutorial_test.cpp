// The page's lessons: the floating message's life and place, the first page's pointing hand,
// the hints in the book's language and the dossier shown when the pointer rests on a toolbox
// character.
#include "levelpage/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/game_animation.h"

#include "levels/campaign.h"
#include "support/level_page_fixture.h"

namespace qh::levelpage {
namespace {

using story::ActorId;
using story::LevelID;
using LevelPageTest = qh::testing::LevelPageFixture;

// Wait counts time in these steps, so its seconds hold only as long as the fixture's Step moves
// the page on by the same sixtieth.
constexpr float kFrame = 1.0f / 60;

class TutorialTest : public LevelPageTest {
 public:
  // Read through the hierarchy, so a message under a hidden parent counts as hidden too.
  bool MessageShown() const { return page->Message().root->ActiveInHierarchy(); }
  bool HelpShown() const { return page->Help().root->ActiveInHierarchy(); }
  // Stopping half a frame early keeps the summed rounding of t from adding or losing a step: for
  // 0.5 seconds the last t is about 29/60 = 0.483, below the limit of 0.492, which makes 30 steps.
  // The default place is near the top right of the page, and other tests use it too as a spot
  // where the pointer rests on nothing.
  void Wait(float seconds, Vector3 at = {1.3f, 0.9f, 0}) {
    for (float t = 0; t < seconds - kFrame / 2; t += kFrame) Step(at, false);
  }
  // A drop of Romeo onto the empty first picture of the second page: refused, and told why.
  void RefusedDrop() {
    // Both pictures are empty, so Romeo has no scene to stand in. Opening the page anew also lets
    // a test call this twice without the first message lingering.
    Open(LevelID::Demo_Heartbreaks_TwoDeaths, "Empty,Empty");
    Drag(Point("tool.Romeo"), Point("frame0"));
  }
  // Points are matched by their exact name. Tests use this to see that a thing can be pointed at
  // now, beside seeing that it is drawn.
  bool HasPoint(const std::string& name) const {
    for (const LayoutPoint& p : page->LayoutPoints())
      if (p.name == name) return true;
    return false;
  }
};

TEST_F(TutorialTest, ARefusedDropSaysWhyUntilTwoSecondsPassOrTheBoxIsPressed) {
  RefusedDrop();
  ASSERT_TRUE(MessageShown());
  EXPECT_EQ(page->Message().text->text->text, "Put a scene in this picture first");
  EXPECT_EQ(Config(), "Empty,Empty");
  // The message has a layout point only for as long as it shows; the same name is looked for
  // again, in vain, once the time is up.
  EXPECT_TRUE(HasPoint("message"));
  // 1.9 seconds stays just short of the two-second life, and the further 0.2 makes 2.1, just past
  // it. The margin on both sides keeps a frame of rounding from deciding the test.
  Wait(1.9f);
  EXPECT_TRUE(MessageShown());
  Wait(0.2f);
  EXPECT_FALSE(MessageShown());
  EXPECT_FALSE(HasPoint("message"));

  // A press elsewhere leaves it; a press on the box closes it at once.
  RefusedDrop();
  // Press and release are separate frames, so the button is up again before the box is pressed;
  // otherwise the later press would be no new one.
  Step({1.3f, 0.9f, 0}, true, true);
  Step({1.3f, 0.9f, 0}, false);
  EXPECT_TRUE(MessageShown());
  // The centre comes from the box as drawn, because the message may have been moved or sized to
  // fit and a fixed coordinate could miss it.
  const Vector3 box = page->Message().frame->SpriteBounds()->center();
  Step(box, true, true);
  // No time is waited here: the message must be gone within the frame of the press itself.
  EXPECT_FALSE(MessageShown());
}

TEST_F(TutorialTest, AMessageOutlastsTheStoryChangesOfItsOwnFrameOnly) {
  Open(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Juliet,1,1");
  // An idle frame parts the opening of the page from the frame under test, so that the erasing is
  // the one change the message meets.
  Step({0, 0, 0}, false);
  // Started during the frame whose input erases Romeo: the erasing does not close it.
  page->StartMessageFloating("told", {0, 0.2f, 0});
  RightClick(Point("actor0.Romeo"));
  EXPECT_EQ(Config(), "Solitude,Marriage|Juliet,1,1");
  // The story did change in this frame, as the line above proves, so a message closed by just any
  // change would fail here.
  EXPECT_TRUE(MessageShown());
  // The next change of the story does.
  RightClick(Point("actor1.Juliet"));
  // The number in an actor's point is its frame, not its place in the list: Juliet was still
  // actor1 after Romeo, listed before her, had gone.
  EXPECT_EQ(Config(), "Solitude,Marriage");
  EXPECT_FALSE(MessageShown());
}

TEST_F(TutorialTest, AMessageNearAnEdgeIsMovedWhollyOntoThePageAndFitsItsText) {
  Open(LevelID::Demo_FirstLove);
  // The rectangle the box must stay inside. The cases below place the message close to its edges,
  // where a centred box would stick out.
  const util::Rect& scene = host.metrics.scene2d;
  struct Case {
    const char* name;
    Vector3 at;
    const char* text;
  };
  const Case cases[] = {
      {"the middle stays where it is", {0.1f, 0.2f, 0}, "short"},
      {"left", {-1.69f, 0, 0}, "short"},
      {"right", {1.69f, 0.3f, 0}, "short"},
      {"top", {0, 0.99f, 0}, "short"},
      {"bottom left corner", {-1.6f, -0.98f, 0}, "short"},
      {"a long text at the right", {1.5f, 0, 0}, "A much longer message than the box was drawn for, all of it inside"},
  };
  // The messages follow one another on the same page without a wait, so each start must replace
  // the text before it and fit the box anew. The long text comes after five short ones, so a box
  // left at its earlier width is caught.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->StartMessageFloating(c.text, c.at);
    const auto b = page->Message().frame->SpriteBounds();
    // Without bounds the comparisons below would read an empty optional, so the test stops here
    // instead.
    ASSERT_TRUE(b);
    // A box pushed back exactly to the edge may land a rounding error outside it; the small
    // tolerance allows for that and no more.
    EXPECT_GE(b->min.x, scene.x - 1e-4f);
    EXPECT_LE(b->max.x, scene.xMax() + 1e-4f);
    EXPECT_GE(b->min.y, scene.y - 1e-4f);
    EXPECT_LE(b->max.y, scene.yMax() + 1e-4f);
    const float text = page->Message().text->text->Measure().x;
    // Strictly wider, not equal: the text must leave some room at the sides of the box.
    EXPECT_GT(b->size().x, text) << "the text overflows its box";
    // The middle case is told from the others by its x alone. Comparing floats with == works
    // because both sides come from the same literal; another case at x 0.1 would be held to this
    // check too.
    if (c.at.x == 0.1f) {
      EXPECT_NEAR(page->Message().root->WorldPosition().x, c.at.x, 1e-5f);
      EXPECT_NEAR(page->Message().root->WorldPosition().y, c.at.y, 1e-5f);
    }
  }
}

TEST_F(TutorialTest, TheFirstPagePointsAtTheSlotsStillToFill) {
  struct Case {
    const char* name;
    LevelID level;
    const char* arrangement;
    int frame0Anchor, frame1Anchor;  // where each picture's hand points; -1: no hand
  };
  // The wedding's hand depends on who stands there, not just on which place is free. With Juliet
  // at 1,1 it points at the left anchor, 0; with Juliet at 1,0 it moves to the right one, 1; with
  // Romeo at 1,1 it goes away, although the left is still free.
  const Case cases[] = {
      {"nobody yet", LevelID::Demo_FirstLove, "Solitude,Marriage", 0, 0},
      {"Romeo alone", LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0", -1, 0},
      {"someone on the left of the wedding", LevelID::Demo_FirstLove, "Solitude,Marriage|Juliet,1,0", 0, 1},
      {"someone on the right only", LevelID::Demo_FirstLove, "Solitude,Marriage|Juliet,1,1", 0, 0},
      {"Romeo at the wedding", LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,1,1", 0, -1},
      {"solved", LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1", -1, -1},
      {"another page teaches otherwise", LevelID::Demo_Heartbreaks_TwoDeaths, "Marriage,Marriage", -1, -1},
  };
  // How far the hand's own position lies from the anchor it points at, in page units. One value
  // serves both pictures and both anchors, so moving the hand's art means changing it here.
  const Vector3 offset{0.084f, 0.3335f, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.level, c.arrangement);
    Step({1.3f, 0.9f, 0}, false);
    // Put in an array so that the loop can take the picture's number as the index; a value below
    // zero stands for no hand.
    const int expected[] = {c.frame0Anchor, c.frame1Anchor};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const std::string frame = "frame" + std::to_string(i);
      const SceneObject& hint = *Level().frames[static_cast<std::size_t>(i)].root.hint;
      EXPECT_EQ(hint.sprite->enabled, expected[i] >= 0);
      // The sprite and the layout point must agree: a hand that is drawn but has no point, or the
      // reverse, fails one of the two checks.
      EXPECT_EQ(HasPoint(frame + ".hint"), expected[i] >= 0);
      // A hidden hand has no place to check, and there is no anchor numbered -1 to look up.
      if (expected[i] < 0) continue;
      const Vector3 at = Point(frame + ".anchor" + std::to_string(expected[i])) + offset;
      EXPECT_NEAR(hint.WorldPosition().x, at.x, 1e-4f);
      EXPECT_NEAR(hint.WorldPosition().y, at.y, 1e-4f);
    }
  }
  // The hand follows the story: Romeo dropped into the first picture takes its hand away.
  Open(LevelID::Demo_FirstLove, "Solitude,Marriage");
  Drag(Point("tool.Romeo"), AtAnchorX(0, 0));
  EXPECT_FALSE(Level().frames[0].root.hint->sprite->enabled);
  // Romeo filled the first picture alone; the second still lacks its people, so its hand must
  // stay.
  EXPECT_TRUE(Level().frames[1].root.hint->sprite->enabled);
}

// The page is played through once in each language, from the opening hint to the arrow. Both hints
// hold a child for each language, and exactly the matching one may show.
TEST_F(TutorialTest, TheFirstPageSolvedSendsThePlayerOnAndEachHintSpeaksTheBooksLanguage) {
  struct Case {
    levels::Language language;
    const char* shown;
    const char* hidden;
  };
  for (const Case& c : {Case{levels::Language::en, "en", "zh"}, Case{levels::Language::zh, "zh", "en"}}) {
    SCOPED_TRACE(c.shown);
    services.language = c.language;
    // Without this, the solution found in the English round would still count in the Chinese one,
    // and a first page solved before opens with the arrow in place of the first hint.
    host.progress = {};
    Open(LevelID::Demo_FirstLove, "Solitude,Marriage");
    SceneObject& first = *page->Root().Find("first");
    EXPECT_TRUE(first.ActiveInHierarchy());
    EXPECT_TRUE(first.Find(c.shown)->ActiveInHierarchy());
    EXPECT_FALSE(first.Find(c.hidden)->ActiveInHierarchy());
    SceneObject& arrow = *page->Root().Find("finishedLevelArrow");
    EXPECT_FALSE(arrow.ActiveInHierarchy());
    // The three drops build Romeo,0,0|Romeo,1,0|Juliet,1,1. Romeo is taken from the toolbox twice,
    // since a character placed in one picture can still be placed in another.
    Drag(Point("tool.Romeo"), AtAnchorX(0, 0));
    Drag(Point("tool.Romeo"), AtAnchorX(1, 0));
    Drag(Point("tool.Juliet"), AtAnchorX(1, 1));
    // The hints are worth checking only if the page really is solved, so a failure of the solution
    // stops the test here.
    ASSERT_TRUE(Level().resultNow.Has("main"));
    EXPECT_FALSE(first.ActiveInHierarchy());
    EXPECT_TRUE(arrow.ActiveInHierarchy());
    EXPECT_TRUE(arrow.Find(c.shown)->ActiveInHierarchy());
    EXPECT_FALSE(arrow.Find(c.hidden)->ActiveInHierarchy());
  }
}

// The lesson is set on a copy of a level's description, so a kind of lesson can be tried on a
// strip of a chosen length without a page of the book that has just that pair.
TEST_F(TutorialTest, EachKindOfLessonShowsItsOwnHintAndNoOther) {
  using story::TutorialType;
  // Each case checks this whole list, so a new hint must be added here to be proved absent
  // elsewhere. rightClickToErase is in no case's shown list: opening a page must not bring it up.
  const char* const hints[] = {"first",           "notAllFrames3",    "notAllFrames6",
                               "manySolutions",   "levelIndependent", "timMurderer",
                               "dragSettings",    "rightClickToErase", "finishedLevelArrow"};
  struct Case {
    const char* name;
    LevelID level;  // its frames and goals; the lesson is the case's own
    TutorialType tutorial;
    bool solvedBefore, secretsOn;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"no lesson", LevelID::Envy, TutorialType::None, false, false, {}},
      {"the first page", LevelID::Demo_FirstLove, TutorialType::FirstLevel, false, false, {"first"}},
      {"the first page solved before", LevelID::Demo_FirstLove, TutorialType::FirstLevel, true, false,
       {"finishedLevelArrow"}},
      {"scenes to drag", LevelID::Demo_Heartbreaks_TwoDeaths, TutorialType::DragSettings, false, false, {"dragSettings"}},
      {"fewer frames on a strip of three", LevelID::Demo_RomeoJuliet_Poison, TutorialType::FewerFrames, false, false,
       {"notAllFrames3"}},
      {"fewer frames on a strip of six", LevelID::Demo_Poison_Murder, TutorialType::FewerFrames, false, false,
       {"notAllFrames6"}},
      {"an independent page", LevelID::Envy, TutorialType::IndependentLevel, false, false, {"levelIndependent"}},
      {"many solutions", LevelID::Envy, TutorialType::ManySolutions, false, false, {"manySolutions"}},
      {"the murderer", LevelID::Envy, TutorialType::TimMurderer, false, false, {"timMurderer"}},
      {"the jester's goals hide every lesson", LevelID::Envy, TutorialType::ManySolutions, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.progress = {};
    host.progress.secretsUnlocked = c.secretsOn;
    // A copy, not a reference: the lesson is overwritten below, and the campaign's own description
    // must stay as it is for the cases and tests that follow.
    levels::LevelSpec spec = *levels::Campaign::Find(c.level);
    // Switching the secrets on proves nothing on a level that has none, so the case insists that
    // its level has some.
    ASSERT_TRUE(!c.secretsOn || !spec.secrets.empty());
    spec.tutorial = c.tutorial;
    // The goals are marked as solved with empty solutions: it is the record of a solution that
    // counts here, not its content.
    if (c.solvedBefore)
      for (const levels::LevelGoalSpec& g : spec.goals) host.progress.SetSolution(c.level, g.id, {});
    Open(c.level);
    // Open loads the book's own description; the page is then loaded again with the changed one.
    // The arrangement is copied out first, so that the second load starts from the same pictures.
    const story::StoryConfig start = Level().config;
    page->LoadLevel(spec, start);
    Step({1.3f, 0.9f, 0}, false);
    for (const char* hint : hints) {
      SCOPED_TRACE(hint);
      const SceneObject* o = page->Root().Find(hint);
      // Hidden hints must be found as well, so a missing object or a misspelt name fails here
      // rather than passing for a hidden hint.
      ASSERT_TRUE(o);
      // The list holds strings, so the search compares the text and not the pointers. The equality
      // works both ways: a listed hint must show, an unlisted one must not.
      EXPECT_EQ(o->ActiveInHierarchy(), std::find(c.shown.begin(), c.shown.end(), hint) != c.shown.end());
    }
  }
}

TEST_F(TutorialTest, ACharacterDroppedOffTheStripTeachesTheRightClick) {
  struct Case {
    const char* name;
    LevelID level;
    const char* arrangement;
    const char* character;  // the layout point of the one dragged off
    bool video;
    bool shown;
  };
  const Case cases[] = {
      {"three pictures", LevelID::Demo_RomeoJuliet_Poison, "Marriage,Empty,Empty|Edgar,0,0", "actor0.Edgar", false, true},
      {"six pictures", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0", "actor0.Edgar", false, true},
      {"two pictures need no lesson", LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0", "actor0.Romeo", false,
       false},
      {"not while recording a video", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0", "actor0.Edgar",
       true, false},
  };
  // Close to the page's bottom edge and below the strip, so that letting go there takes the
  // character out of the story.
  const Vector3 off{0, -0.99f, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the page is opened, and for every case, so that the recording case cannot colour
    // another one.
    host.tunedForVideoRecording = c.video;
    Open(c.level, c.arrangement);
    const SceneObject& hint = *page->Root().Find("rightClickToErase");
    // Checked before the drag, so that a hint already there on opening cannot pass for one that
    // the drag brought up.
    EXPECT_FALSE(hint.ActiveInHierarchy());
    Drag(Point(c.character), off);
    EXPECT_EQ(hint.ActiveInHierarchy(), c.shown);
  }
  // The last case leaves the switch on; with it the lesson would stay away and the rest of this
  // test would fail.
  host.tunedForVideoRecording = false;

  // Shown, it fades in; shown again, it shakes; a right click on a character (what it teaches)
  // puts it away.
  Open(LevelID::Envy, "Marriage,Marriage,Empty,Empty,Empty,Empty|Edgar,0,0|Ligeia,1,0|Eleonora,1,1");
  SceneObject& hint = *page->Root().Find("rightClickToErase");
  Drag(Point("actor0.Edgar"), off);
  ASSERT_TRUE(hint.ActiveInHierarchy());
  const auto* fading = animation::GameAnimation::Find(hint);
  ASSERT_TRUE(fading && fading->IsPlaying());
  // (The book advances the scene's animations; here the test does.)
  animation::UpdateAnimations(root, 0.1f);
  EXPECT_TRUE(animation::GameAnimation::Find(hint)->IsPlaying());
  // 0.1 seconds left the fade running and 0.15 more, 0.25 in all, ends it. A fade lengthened
  // beyond a quarter of a second needs new numbers here.
  animation::UpdateAnimations(root, 0.15f);
  EXPECT_FALSE(animation::GameAnimation::Find(hint)->IsPlaying());
  // The hint is already up and its animation has stopped, so one found playing after this drop
  // must have been started by it.
  Drag(Point("actor1.Ligeia"), off);
  EXPECT_TRUE(hint.ActiveInHierarchy());
  EXPECT_TRUE(animation::GameAnimation::Find(hint)->IsPlaying());
  EXPECT_EQ(Config(), "Marriage,Marriage,Empty,Empty,Empty,Empty|Eleonora,1,1");
  // Eleonora was left standing for this: the lesson goes when the player does what it teaches, and
  // that takes a character to erase.
  RightClick(Point("actor1.Eleonora"));
  EXPECT_EQ(Config(), "Marriage,Marriage,Empty,Empty,Empty,Empty");
  EXPECT_FALSE(hint.ActiveInHierarchy());
}

// What a shown object draws, in page coordinates: its sprites' quads and its texts' boxes.
std::vector<Bounds> DrawnBounds(const SceneObject& root) {
  std::vector<Bounds> out;
  // Inactive parts are skipped, which is what lets a caller leave something out by deactivating it
  // for the time of the measuring.
  root.VisitActive([&](const SceneObject& o) {
    if (o.sprite && o.sprite->enabled && o.sprite->sprite)
      if (const auto b = o.SpriteBounds()) out.push_back(*b);
    if (o.text && o.text->enabled && !o.text->text.empty()) {
      const util::Vector2 size = o.text->Measure(), a = o.text->anchor;
      // The anchor is the fraction of the text's size that lies left of and below its origin: with
      // size 2 by 1 and anchor 0.5, 0.5 the corners are (-1, -0.5) and (1, 0.5). The box starts as
      // a point at the first corner and grows to take in the second. Two opposite corners are
      // enough as long as the text is not turned.
      Bounds b{o.TransformPoint({-a.x * size.x, -a.y * size.y, 0}), o.TransformPoint({-a.x * size.x, -a.y * size.y, 0})};
      b.Encapsulate(o.TransformPoint({(1 - a.x) * size.x, (1 - a.y) * size.y, 0}));
      out.push_back(b);
    }
  });
  return out;
}

// Boxes overlap only if they do so on both axes, and by more than the slack. If a ends at x 0.500,
// a b that starts at 0.4995 is still clear, while one that starts at 0.498 is over it.
bool Overlap(const Bounds& a, const Bounds& b) {
  constexpr float kSlack = 0.001f;  // touching edges are not in the way
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

// Every lesson as the book shows it: on the page, and off the pictures, the goals and the
// toolbox, whatever the strip's length (a hint written over a six-picture strip hid under it).
TEST_F(TutorialTest, EveryLessonStandsOnThePageClearOfThePicturesTheGoalsAndTheToolbox) {
  struct Case {
    const char* name;
    LevelID level;
    const char* arrangement;
    const char* hint;
    const char* characterToDropOff;  // shows the right-click lesson, when given
  };
  const Case cases[] = {
      {"the first page", LevelID::Demo_FirstLove, "", "first", nullptr},
      {"the first page solved", LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1",
       "finishedLevelArrow", nullptr},
      {"scenes to drag", LevelID::Demo_Heartbreaks_TwoDeaths, "", "dragSettings", nullptr},
      {"many solutions", LevelID::Demo_EveryoneHeartbreaks, "", "manySolutions", nullptr},
      {"the murderer", LevelID::Demo_Heartbreaks_Murder, "", "timMurderer", nullptr},
      {"fewer frames", LevelID::Demo_Poison_Murder, "", "notAllFrames6", nullptr},
      {"the right click on three pictures", LevelID::Demo_RomeoJuliet_Poison, "Marriage,Empty,Empty|Edgar,0,0",
       "rightClickToErase", "actor0.Edgar"},
      {"the right click beside six pictures and their lesson", LevelID::Demo_Poison_Murder,
       "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0", "rightClickToErase", "actor0.Edgar"},
  };
  // The words differ in length between the languages, so a hint that is clear of everything in one
  // may still reach over something in the other.
  for (levels::Language language : {levels::Language::en, levels::Language::zh}) {
    services.language = language;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (language == levels::Language::en ? " (en)" : " (zh)"));
      host.progress = {};
      Open(c.level, c.arrangement);
      if (c.characterToDropOff) Drag(Point(c.characterToDropOff), {0, -0.99f, 0});
      Wait(0.5f);
      SceneObject& hint = *page->Root().Find(c.hint);
      ASSERT_TRUE(hint.ActiveInHierarchy());
      // The finished page's arrow reaches down between the cards to the bookmark at the book's
      // foot, below the page: its words are held to the rule, the arrow itself to the pictures
      // and the goals only.
      SceneObject* arrow = hint.Find("arrow");
      const bool arrowShown = arrow && arrow->ActiveInHierarchy();
      // The arrow is switched off while the words are measured and on again afterwards, because
      // its own check below measures it active. Hints without such a child give a null pointer and
      // skip both steps.
      if (arrowShown) arrow->SetActive(false);
      const std::vector<Bounds> drawn = DrawnBounds(hint);
      if (arrowShown) arrow->SetActive(true);
      // With nothing drawn the loops below would have nothing to compare and the test would pass
      // for no reason.
      ASSERT_FALSE(drawn.empty());
      // The name beside each box goes into the failure message, and its "tool " prefix is what the
      // arrow's check uses to pass over the toolbox. The hint under test is kept out of the list,
      // or it would be found lying over itself.
      std::vector<std::pair<std::string, Bounds>> others;
      // A picture with its border and shadow, which reach past its cell.
      for (int i = 0; i < Level().spec.frames; ++i)
        for (const Bounds& b : DrawnBounds(*Level().frames[static_cast<std::size_t>(i)].root.root))
          others.push_back({"frame " + std::to_string(i), b});
      for (const GoalPanel& g : Level().mainGoalPanels)
        for (const Bounds& b : DrawnBounds(*g.root)) others.push_back({"goal " + g.goalId, b});
      for (const ToolHolder& t : Level().toolHolders)
        for (const Bounds& b : DrawnBounds(*t.root)) others.push_back({"tool " + t.label->text->text, b});
      // The other lessons shown with it.
      for (const char* other : {"notAllFrames6", "rightClickToErase"})
        if (std::string(other) != c.hint && page->Root().Find(other)->ActiveInHierarchy())
          for (const Bounds& b : DrawnBounds(*page->Root().Find(other))) others.push_back({other, b});
      const util::Rect& scene = host.metrics.scene2d;
      for (const Bounds& b : drawn) {
        EXPECT_GE(b.min.x, scene.x);
        EXPECT_LE(b.max.x, scene.xMax());
        EXPECT_GE(b.min.y, scene.y);
        EXPECT_LE(b.max.y, scene.yMax());
        for (const auto& [what, o] : others) EXPECT_FALSE(Overlap(b, o)) << "over " << what;
      }
      if (arrowShown) {
        for (const auto& [what, o] : others) {
          if (what.starts_with("tool ")) continue;
          for (const Bounds& b : DrawnBounds(*arrow)) EXPECT_FALSE(Overlap(b, o)) << "the arrow over " << what;
        }
      }
    }
  }
}

// The squire is the one character with a dossier, and no page of the book has him in its toolbox:
// this page lends him the first page's.
class DossierTest : public TutorialTest {
 public:
  // The order matters: the base prepares the fixture, then the toolbox is extended, and only then
  // is the page opened, so that it is built with the extra card.
  void SetUp() override {
    TutorialTest::SetUp();
    // This changes the campaign's shared data, not a copy. The character goes to the end of the
    // toolbox, and the first test below relies on that when it takes the last holder as his.
    levels::Campaign::Data().levelSpecs.at(LevelID::Demo_FirstLove)->toolbox.push_back({story::Setting::Empty, ActorId::Prince});
    Open(LevelID::Demo_FirstLove, "Solitude,Marriage");
  }
  void TearDown() override {
    // The page goes first, so that it does not outlive the descriptions it was opened from;
    // reloading them then drops the borrowed character, which later tests would otherwise find in
    // the toolbox.
    page.reset();
    levels::Campaign::LoadSpecs();
  }
};

TEST_F(DossierTest, RestingOnACharacterShowsItsDossierAboveItsCard) {
  const Vector3 prince = Point("tool.Prince");
  // 0.6 seconds of rest is too short, and with 0.15 more, 0.75 in all, the dossier is up: the
  // delay lies between the two, and a change of it beyond them needs new numbers.
  Wait(0.6f, prince);
  EXPECT_FALSE(HelpShown());
  Wait(0.15f, prince);
  ASSERT_TRUE(HelpShown());
  EXPECT_EQ(page->Help().text->text->text, "A flirt by nature, yet fiercely possessive");
  EXPECT_TRUE(HasPoint("dossier"));
  // Above the card, not over it, and on the page.
  const auto box = page->Help().frame->SpriteBounds();
  ASSERT_TRUE(box);
  // The last holder is the one SetUp added.
  const auto card = Level().toolHolders.back().body->SpriteBounds();
  ASSERT_TRUE(card);
  // Page y grows upwards, so the lower edge of the box must lie no lower than the card's upper
  // edge, but for rounding.
  EXPECT_GE(box->min.y, card->max.y - 1e-4f);
  EXPECT_LE(box->max.y, host.metrics.scene2d.yMax() + 1e-4f);
  EXPECT_GT(box->size().x, page->Help().text->text->Measure().x);
  // Moving within the card keeps it; leaving hides it.
  Step(prince + Vector3{0.02f, 0, 0}, false);
  EXPECT_TRUE(HelpShown());
  // A single frame away is enough; there is no delay on leaving as there is on coming.
  Step({1.3f, 0.9f, 0}, false);
  EXPECT_FALSE(HelpShown());
}

TEST_F(DossierTest, ADragHidesTheDossierAndACharacterWithoutOneShowsNothing) {
  const Vector3 prince = Point("tool.Prince");
  // A full second, well past the delay, so that a dossier is there for the press to hide.
  Wait(1, prince);
  ASSERT_TRUE(HelpShown());
  Step(prince, true, true);
  EXPECT_FALSE(HelpShown());
  // Picking him readies his dossier (it is what a rest shows).
  EXPECT_TRUE(Level().toolboxHelpState.enabled);
  Step(prince + Vector3{0, 0.3f, 0}, true);
  // The first of these frames lets the button go, and the rest pass with the pointer 0.3 above the
  // card's point.
  Wait(1, prince + Vector3{0, 0.3f, 0});  // let go above the card: nothing rests on it
  EXPECT_FALSE(HelpShown());

  // The same second that brought up the other character's dossier brings nothing for Romeo, and
  // neither does picking him and letting him go.
  Wait(1, Point("tool.Romeo"));
  EXPECT_FALSE(HelpShown());
  Step(Point("tool.Romeo"), true, true);
  Step(Point("tool.Romeo"), false);
  EXPECT_FALSE(HelpShown());
}

}  // namespace
}  // namespace qh::levelpage
