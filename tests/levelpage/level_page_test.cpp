// The level page driven as the book drives it: one input snapshot per engine frame, pointer
// positions taken from the page's own layout (frames, anchors, tools), the real campaign and the
// game's built templates and pictures.
#include "levelpage/level_page.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "levels/campaign.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "support/level_page_fixture.h"
#include "support/log_capture.h"

namespace qh::levelpage {
namespace {

using story::LevelID;
using story::StoryConfig;

using LevelPageTest = qh::testing::LevelPageFixture;

using T = story::InputEventType;

// Two or three frames make one row; four, five and six share one layout of six cells in two rows,
// so a level of four frames still gets six cells. The id suffix and the background are chosen
// separately: two frames use the suffix "wide3" but a background of their own.
TEST(FrameLayoutTest, CellsRowsAndIdsFollowTheFrameCount) {
  struct Case {
    int frames;
    const char* suffix;
    const char* background;
    int cells;
    // The expected cells may exceed the frame count, so cells, and not frames, gives the size of
    // the returned vector.
    int rows;
  };
  const Case cases[] = {
      {2, "wide3", "ingame_background_wide2", 2, 1},
      {3, "wide3", "ingame_background_wide3", 3, 1},
      {4, "wide6", "ingame_background_wide6", 6, 2},
      {5, "wide6", "ingame_background_wide6", 6, 2},
      {6, "wide6", "ingame_background_wide6", 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // The pair is the size of one cell and the triple the centre of the panel: the checks below
    // find a cell 1 wide and the strip centred on x 0.1, y 0.3. The flag picks the "wide" ids over
    // the "ipad" ones.
    const FrameLayout l = MakeFrameLayout(c.frames, true, {1, 0.5f}, {0.1f, 0.3f, 0});
    EXPECT_EQ(l.settingIdSuffix, c.suffix);
    EXPECT_EQ(l.backgroundId, c.background);
    ASSERT_EQ(static_cast<int>(l.frames.size()), c.cells);
    // With six cells in two rows this gives 3, so cell 2 ends the top row and cell 3 starts the
    // second, right under cell 0.
    const int cols = c.cells / c.rows;
    // Row by row from the top, 0.02 apart, the strip centred on the panel.
    EXPECT_NEAR(l.frames[1].min.x - l.frames[0].max.x, 0.02f, 1e-5f);
    // The y axis points up: the gap between rows is the bottom of the upper cell minus the top of
    // the lower one. A single row has no such gap, and there the first and last cells must share
    // their height instead.
    if (c.rows == 2) {
      EXPECT_NEAR(l.frames[0].min.y - l.frames[3].max.y, 0.02f, 1e-5f);
    } else {
      EXPECT_FLOAT_EQ(l.frames[0].center().y, l.frames.back().center().y);
    }
    // The middle of the strip is halfway between the left edge of the first cell and the right
    // edge of the last cell in the top row. The last cell of the vector would do as well, but here
    // the top row is measured alone.
    EXPECT_NEAR((l.frames.front().min.x + l.frames[static_cast<std::size_t>(cols - 1)].max.x) / 2, 0.1f, 1e-5f);
    // The first cell gives the top of the strip and the last one its bottom, which holds for one
    // row as for two.
    EXPECT_NEAR((l.frames.front().max.y + l.frames.back().min.y) / 2, 0.3f, 1e-5f);
    EXPECT_NEAR(l.frames[0].size().x, 1, 1e-6f);
  }
  // Without the wide flag both ids change their family, while the count keeps its role: three
  // frames give "ipad3", two give the background ending in "ipad2".
  EXPECT_EQ(MakeFrameLayout(3, false, {1, 1}, {}).settingIdSuffix, "ipad3");
  EXPECT_EQ(MakeFrameLayout(2, false, {1, 1}, {}).backgroundId, "ingame_background_ipad2");
}

// The extra 0.01 counts in the width of the row even when nothing stands on one side of it. Three
// items take 3 * 0.3 + 0.01 = 0.91, so the row starts at -0.455 and the first centre is at -0.305.
// This is why a single item sits at -0.005 and not at 0.
TEST(FrameLayoutTest, TheToolboxRowIsCentredWithAGapAfterTheSettings) {
  struct Case {
    const char* name;
    int items, settings;
    // With one setting and two characters the first step is 0.31 and the second 0.30: the gap
    // falls once, between the setting and the first character.
    std::vector<float> centres;
  };
  // g = 0.2, W = 0.1: items 0.3 apart, plus 0.01 after the last setting.
  const Case cases[] = {
      {"characters only", 3, 0, {-0.305f, -0.005f, 0.295f}},
      {"one setting first", 3, 1, {-0.305f, 0.005f, 0.305f}},
      {"settings only", 2, 2, {-0.155f, 0.145f}},
      {"single item", 1, 0, {-0.005f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto slots = LayOutToolbox(c.items, c.settings, 0, 0.2f, 0.1f, -1, -0.1f);
    // This has to stop the case on a mismatch, because the loop runs over the slots and reads the
    // expected centres by the same index.
    ASSERT_EQ(slots.size(), c.centres.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
      EXPECT_NEAR(slots[k].x, c.centres[k], 1e-5f);
      // The rectangle that can be grabbed reaches 0.15 to either side of the centre. Neighbours
      // 0.3 apart therefore touch without overlapping, and a press between two pictures still
      // belongs to one tool.
      EXPECT_NEAR(slots[k].grabRect.x, c.centres[k] - 0.15f, 1e-5f);
      EXPECT_NEAR(slots[k].grabRect.width, 0.3f, 1e-5f);
      EXPECT_FLOAT_EQ(slots[k].grabRect.y, -1);
      EXPECT_NEAR(slots[k].grabRect.yMax(), -0.1f, 1e-5f);
    }
  }
}

// Where a character came from decides what happens to the occupant of the slot. One from the
// toolbox drives the occupant out, one already in the frame trades places with it. A toolbox
// character who is already in the frame is moved, not doubled.
TEST_F(LevelPageTest, ACharacterDroppedGoesToTheNearestAnchorWhereItMayStand) {
  struct Case {
    const char* name;
    LevelID level;
    const char* arrangement;
    const char* tool;  // the tool picked; "actor0.X" names a character picked from frame 0
    // An anchor of -1 releases the pointer at the frame's own point instead of at an anchor.
    int frame, anchor;
    float towardsNext;  // where between that anchor and the next the pointer is released
    // The settings come first, one for each frame, then "character,frame,slot" after each bar. The
    // text is compared as a whole, so the order of the characters counts too.
    const char* expected;
  };
  // The pair 0.4 and 0.6 brackets the halfway point between slots 0 and 1: the first falls back to
  // slot 0, the second goes on to slot 1. On the throne the pointer is right over slot 1, yet Tim
  // lands in slot 0 because the prop holds the nearer one.
  const Case cases[] = {
      {"on the marker", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty", "tool.Edgar", 0, 1, 0,
       "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1"},
      {"nearer the first", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty", "tool.Edgar", 0, 0, 0.4f,
       "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0"},
      {"nearer the second", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty", "tool.Edgar", 0, 0, 0.6f,
       "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1"},
      {"a prop's slot is skipped", LevelID::CrownExecutions, "Throne,Empty,Empty,Empty,Empty,Empty", "tool.Tim", 0,
       1, 0, "Throne,Empty,Empty,Empty,Empty,Empty|Tim,0,0"},
      {"the same character moves", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0", "tool.Edgar",
       0, 1, 0, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1"},
      {"the occupant is evicted", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0", "tool.Ligeia",
       0, 0, 0, "Marriage,Empty,Empty,Empty,Empty,Empty|Ligeia,0,0"},
      {"within the frame they swap", LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0|Ligeia,0,1",
       "actor0.Edgar", 0, 1, 0, "Marriage,Empty,Empty,Empty,Empty,Empty|Ligeia,0,0|Edgar,0,1"},
      {"a fixed setting", LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0", "tool.Juliet", 1, 1, 0,
       "Solitude,Marriage|Romeo,0,0|Juliet,1,1"},
      {"an empty frame takes nobody", LevelID::Envy, "Empty,Empty,Empty,Empty,Empty,Empty", "tool.Edgar", 0, -1, 0,
       "Empty,Empty,Empty,Empty,Empty,Empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.level, c.arrangement);
    // Events recorded while the page was opened are dropped, so the count below belongs to this
    // drag alone.
    events.clear();
    // The target can only be worked out after Open, since it is read from the layout of the page
    // just built.
    const Vector3 to = c.anchor >= 0 ? AtAnchorX(c.frame, c.anchor, c.towardsNext) : Point("frame" + std::to_string(c.frame));
    Drag(Point(c.tool), to);
    EXPECT_EQ(Config(), c.expected);
    // The drop is recomputed in its own frame: the story already holds what the player sees.
    ASSERT_TRUE(Level().story);
    EXPECT_FALSE(Level().mustRecomputeStory);
    // A case that expects its starting arrangement back is one where the drop was refused, and
    // then no placing may be reported.
    const bool placed = std::string(c.expected) != c.arrangement;
    const std::vector<T> types = EventTypes();
    // Only the placing is counted, because the pick before it differs between a toolbox character
    // and one taken from a frame.
    EXPECT_EQ(std::count(types.begin(), types.end(), T::PlacedActor), placed ? 1 : 0);
  }
}

// Events and arrangement are checked together because they don't mirror each other. A setting
// pulled out of a frame and dropped outside reports only the pick, though the frame ends up empty,
// while a character dropped outside also reports its removal.
TEST_F(LevelPageTest, EachActionReportsItsEvents) {
  struct Case {
    const char* name;
    const char* arrangement;
    // The action receives the fixture when it runs, after Open, so the points it asks for belong
    // to the page of its own case.
    std::function<void(LevelPageTest&)> act;
    std::vector<T> expected;
    const char* config;
  };
  // This serves both as the result of the first case and as the start of others, including the one
  // where a toolbox character dropped outside must leave it untouched.
  const char* withEdgar = "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0";
  const Case cases[] = {
      {"a character from the toolbox into a frame", "Marriage,Empty,Empty,Empty,Empty,Empty",
       [](LevelPageTest& t) { t.Drag(t.Point("tool.Edgar"), t.AtAnchorX(0, 0)); },
       {T::PickedActorFromToolbox, T::PlacedActor}, withEdgar},
      {"a setting from the toolbox into a frame", "Empty,Empty,Empty,Empty,Empty,Empty",
       [](LevelPageTest& t) { t.Drag(t.Point("tool.Study"), t.Point("frame2")); },
       {T::PickedSettingFromToolbox, T::PlacedSetting}, "Empty,Empty,Study,Empty,Empty,Empty"},
      {"a character from one frame into another", "Marriage,Empty,Marriage,Empty,Empty,Empty|Edgar,0,0",
       [](LevelPageTest& t) { t.Drag(t.Point("actor0.Edgar"), t.AtAnchorX(2, 1)); },
       {T::PickedActorFromFrame, T::PlacedActor}, "Marriage,Empty,Marriage,Empty,Empty,Empty|Edgar,2,1"},
      {"a character from a frame dropped outside", withEdgar,
       [](LevelPageTest& t) { t.Drag(t.Point("actor0.Edgar"), {0, -0.99f, 0}); },
       {T::PickedActorFromFrame, T::RemovedActor}, "Marriage,Empty,Empty,Empty,Empty,Empty"},
      {"a character from the toolbox dropped outside", withEdgar,
       [](LevelPageTest& t) { t.Drag(t.Point("tool.Ligeia"), {1.6f, 0.95f, 0}); },
       {T::PickedActorFromToolbox}, withEdgar},
      {"a right click on a character", withEdgar, [](LevelPageTest& t) { t.RightClick(t.Point("actor0.Edgar")); },
       {T::RemovedActor}, "Marriage,Empty,Empty,Empty,Empty,Empty"},
      {"a right click on a frame", "Marriage,Study,Empty,Empty,Empty,Empty",
       [](LevelPageTest& t) { t.RightClick(t.Point("frame1")); }, {T::ClearFrame},
       "Marriage,Empty,Empty,Empty,Empty,Empty"},
      {"a setting picked out of a frame and dropped outside", "Marriage,Study,Empty,Empty,Empty,Empty",
       [](LevelPageTest& t) { t.Drag(t.Point("frame1"), {1.6f, -0.95f, 0}); }, {T::PickedSettingFromFrame},
       "Marriage,Empty,Empty,Empty,Empty,Empty"},
      {"a setting moved from a frame to another", "Marriage,Study,Empty,Empty,Empty,Empty",
       [](LevelPageTest& t) { t.Drag(t.Point("frame1"), t.Point("frame4")); },
       {T::PickedSettingFromFrame, T::PlacedSetting}, "Marriage,Empty,Empty,Empty,Study,Empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(LevelID::Envy, c.arrangement);
    events.clear();
    c.act(*this);
    // The whole list is compared, so an extra event or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(EventTypes(), c.expected);
    EXPECT_EQ(Config(), c.config);
  }
}

// The grip matters only while the frame holds a character. Frame 1 with Study alone gives up its
// setting even when pressed at the grip, and is then reported as a setting pick, not as a frame
// pick.
TEST_F(LevelPageTest, AWholeFrameIsTakenByItsGripOnlyWhenItHoldsAFreeCharacter) {
  struct Case {
    const char* name;
    const char* arrangement;
    const char* press;  // where the press starts
    const char* release;
    std::vector<T> expected;
    const char* config;
  };
  // Frame 0 carries two characters and frame 1 one, so a move shows whether everyone travels
  // along. Moved onto empty frame 4, Edgar and Ligeia keep their slots 0 and 1; moved onto frame
  // 1, Study and Eleonora disappear and frame 0 is left Empty.
  const char* two = "Marriage,Study,Empty,Empty,Empty,Empty|Edgar,0,0|Ligeia,0,1|Eleonora,1,0";
  const Case cases[] = {
      {"onto another frame: they change places", two, "frame0.grip", "frame4",
       {T::PickedFrame, T::ReplaceTargetFrameWith}, "Empty,Study,Empty,Empty,Marriage,Empty|Eleonora,1,0|Edgar,4,0|Ligeia,4,1"},
      {"onto an occupied frame: its characters go", two, "frame0.grip", "frame1",
       {T::PickedFrame, T::ReplaceTargetFrameWith}, "Empty,Marriage,Empty,Empty,Empty,Empty|Edgar,1,0|Ligeia,1,1"},
      {"back onto itself: nothing changes", two, "frame0.grip", "frame0", {T::PickedFrame}, two},
      {"off the page: the frame is cleared", two, "frame0.grip", "outside", {T::PickedFrame, T::ClearFrame},
       "Empty,Study,Empty,Empty,Empty,Empty|Eleonora,1,0"},
      {"outside the grip: nothing is taken", two, "frame0", "frame4", {}, two},
      {"a frame without characters gives its setting, grip or not", "Marriage,Study,Empty,Empty,Empty,Empty",
       "frame1.grip", "frame3", {T::PickedSettingFromFrame, T::PlacedSetting},
       "Marriage,Empty,Empty,Study,Empty,Empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(LevelID::Envy, c.arrangement);
    events.clear();
    const Vector3 from = Point(c.press);
    // For a press on a grip the target is then shifted by the distance from the held frame's own
    // point to its grip. That way the frame's point, and not the pointer, arrives at the target.
    // The point outside needs no such aim and stays as it is.
    Vector3 to = std::string(c.release) == "outside" ? Vector3{1.69f, -0.99f, 0} : Point(c.release);
    // A frame is held by its top-left corner: aim the corner at the target's.
    if (std::string(c.press).ends_with(".grip") && std::string(c.release) != "outside")
      to = to + (from - Point(std::string(c.press).substr(0, std::string(c.press).find('.'))));
    // This case must press inside the frame but off the grip, so it makes the press itself instead
    // of using the named point.
    if (std::string(c.press) == "frame0" && std::string(c.release) == "frame4") {
      // The frame's top-right corner: inside the frame, away from the grip and the characters.
      const Bounds cell = LevelPage::FrameBounds(Level(), 0);
      // The drag is spelled out in three frames: the button goes down, stays held while the
      // pointer moves to the target, and is let go there.
      Step({cell.max.x - 0.03f, cell.max.y - 0.03f, 0}, true, true);
      Step(to, true);
      Step(to, false);
    } else {
      Drag(from, to);
    }
    // Off the page the frame is cleared in every frame it stays there: count each kind once.
    std::vector<T> types = EventTypes();
    // Only neighbours that are equal are merged: a pick followed by three clears becomes one pick
    // and one clear. The order is still checked, and a kind that came back later would still show
    // up twice.
    types.erase(std::unique(types.begin(), types.end()), types.end());
    EXPECT_EQ(types, c.expected);
    EXPECT_EQ(Config(), c.config);
    // Whatever the outcome, the release must leave nothing in hand, or the next press would start
    // with an old drag.
    EXPECT_FALSE(Level().draggedTool.IsDragging());
  }
}

// The order is part of the contract. Input runs before the arrows, so a pick shows its arrows in
// the same frame, and recomputation runs before the sounds, which react to its result.
TEST_F(LevelPageTest, TheDriverRunsItsStepsInOrderEveryFrame) {
  Open(LevelID::Demo_FirstLove);
  std::vector<std::string> ran;
  // The page calls this hook with the name of each step, and the list collects them in the order
  // they ran. It has to be emptied before another frame is compared.
  page->onDriverStep = [&](const char* name) { ran.emplace_back(name); };
  Step({0, 0, 0}, false);
  const std::vector<std::string> order = {"input", "secret panel", "recompute", "sounds", "animations",
                                          "arrows", "hud and actors", "first level", "copy and paste", "video keys"};
  EXPECT_EQ(ran, order);
  // Arrows follow the drag of the same frame: picked up, they show over the frames at once.
  ran.clear();
  Step(Point("tool.Romeo"), true, true);
  EXPECT_EQ(ran, order);
  // Each active arrow adds one, over all frames together, so the total doesn't say which frame an
  // arrow belongs to.
  int shown = 0;
  for (const FrameInfo& f : Level().frames)
    for (SceneObject* arrow : f.arrows) shown += arrow->activeSelf;
  EXPECT_EQ(shown, 3);  // Solitude's one slot and the marriage's two; the first level shows every frame's
  // Letting go over the toolbox places nobody, and the arrows must be gone by the end of that same
  // frame.
  Step(Point("tool.Romeo"), false);
  for (const FrameInfo& f : Level().frames)
    for (SceneObject* arrow : f.arrows) EXPECT_FALSE(arrow->activeSelf);
}

// Two things are kept apart here: resultNow says whether the goal holds for the arrangement on the
// page, while the progress remembers that it was solved once. The crown shows both, bright for the
// first and dimmed for the second.
TEST_F(LevelPageTest, SolvingLightsTheStarAndStoresTheSolution) {
  Open(LevelID::Demo_FirstLove);
  const GoalPanel& star = Level().mainGoalPanels.at(0);
  ASSERT_EQ(star.goalId, "main");
  // The unsolved crown rests on the last picture of its empty animation, so that picture is the
  // one to compare with.
  const auto empty = services.pictures.GetFrames("hud_crown_empty")->back().sprite;
  EXPECT_EQ(star.star->sprite->sprite, empty);
  // Romeo is taken from the toolbox twice: a character may stand in several frames, and a drop in
  // frame 1 leaves the one in frame 0 alone.
  Drag(Point("tool.Romeo"), AtAnchorX(0, 0));
  Drag(Point("tool.Romeo"), AtAnchorX(1, 0));
  Drag(Point("tool.Juliet"), AtAnchorX(1, 1));
  EXPECT_EQ(Config(), "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1");
  EXPECT_TRUE(Level().resultNow.Has("main"));
  EXPECT_TRUE(host.progress.IsGoalSolved(LevelID::Demo_FirstLove, "main"));
  // The stored solution is read back into a configuration and written out again, so both sides are
  // compared in the same text form.
  EXPECT_EQ(StoryConfig(*host.progress.GetSolution(LevelID::Demo_FirstLove, "main")).ToText(), Config());
  // Lit: the crown fills and keeps shining.
  const auto* shine = animation::GameAnimation::Find(*page->curlevel()->mainGoalPanels[0].star);
  ASSERT_TRUE(shine);
  EXPECT_TRUE(shine->IsPlaying());
  EXPECT_EQ(page->curlevel()->mainGoalPanels[0].star->sprite->color, (util::Color{1, 1, 1, 1}));
  // The count is kept to prove that erasing a character causes a further write, though no goal is
  // reached by it.
  const int writes = host.writes;

  // Erasing Juliet: the goal no longer holds; the crown is remembered, dimmed.
  RightClick(Point("actor1.Juliet"));
  EXPECT_EQ(Config(), "Solitude,Marriage|Romeo,0,0|Romeo,1,0");
  EXPECT_FALSE(Level().resultNow.Has("main"));
  EXPECT_EQ(page->curlevel()->mainGoalPanels[0].star->sprite->color, services.vars.COLOR_GOAL_EVER_SOLVED);
  // The animation is still attached to the crown after the goal is lost; it has only stopped
  // playing.
  EXPECT_FALSE(animation::GameAnimation::Find(*page->curlevel()->mainGoalPanels[0].star)->IsPlaying());
  EXPECT_GT(host.writes, writes);
  EXPECT_EQ(StoryConfig(*host.progress.GetCurrentConfig(LevelID::Demo_FirstLove)).ToText(), Config());
}

TEST_F(LevelPageTest, APasteThatIsNotForThisPageChangesNothingAndSaysWhy) {
  struct Case {
    const char* clipboard;
    const char* message;
  };
  // The checks go from form to content. Text that can't be read, such as a word for a frame number
  // or one colon too many, gets the first message; then the level must exist; only then are frames
  // and characters held against it.
  const Case cases[] = {
      {"hello", "This is not an arrangement"},
      {"Demo_FirstLove:Solitude,Marriage|Romeo,zero,0", "This is not an arrangement"},
      {"Nowhere:Solitude,Marriage", "No level is called Nowhere"},
      {"Demo_FirstLove:Solitude,Marriage,Marriage|Romeo,0,0", "This arrangement does not fit Demo_FirstLove"},
      {"Demo_FirstLove:Solitude,Marriage|Dracula,0,0", "This arrangement does not fit Demo_FirstLove"},
      {"a:b:c", "This is not an arrangement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    Open(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0");
    // One frame runs before the snapshots are taken, so anything the page does on its first frame
    // isn't mistaken for an effect of the paste.
    Step({0, 0, 0}, false);
    const std::string before = Config();
    // The whole savegame is compared as text, so a change to any level's stored progress would
    // show, not just one to the open level.
    const std::string saved = shell::SavegameToText(host.progress);
    host.clipboard = c.clipboard;
    shell::QuillhavenInput in;
    in.pressedPaste = true;
    page->Update(in, 1.0f / 60);
    EXPECT_EQ(Config(), before);
    EXPECT_EQ(shell::SavegameToText(host.progress), saved);
    EXPECT_TRUE(page->Message().root->activeSelf);
    EXPECT_EQ(page->Message().text->text->text, c.message);
  }
  // A copy pastes back, and a paste for another level opens that level.
  Open(LevelID::Demo_FirstLove, "Solitude,Marriage|Romeo,0,0|Juliet,1,1");
  shell::QuillhavenInput copy;
  copy.pressedCopy = true;
  page->Update(copy, 1.0f / 60);
  EXPECT_EQ(host.clipboard, "Demo_FirstLove:Solitude,Marriage|Romeo,0,0|Juliet,1,1");
  // The level named before the colon decides where the paste goes. The page is on another level
  // here, and one update must both switch to Envy and show the pasted arrangement there.
  host.clipboard = "Envy:Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1";
  shell::QuillhavenInput paste;
  paste.pressedPaste = true;
  page->Update(paste, 1.0f / 60);
  EXPECT_EQ(Level().spec.id, LevelID::Envy);
  EXPECT_EQ(Config(), "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1");
}

// The repair drops only what can't stand: the third frame goes, Dracula goes, and Romeo goes
// because slot 5 doesn't exist. Juliet in frame 1, slot 1 is valid and must survive.
TEST_F(LevelPageTest, AStoredArrangementThatNoLongerFitsIsRepaired) {
  // Seven frames, a character the level does not have and a slot that does not exist.
  Open(LevelID::Demo_FirstLove, "Solitude,Marriage,Marriage|Dracula,0,0|Romeo,0,5|Juliet,1,1");
  Step({0, 0, 0}, false);
  EXPECT_EQ(Config(), "Solitude,Marriage|Juliet,1,1");
}

TEST_F(LevelPageTest, AMissingFrameTemplateShowsEmptyFramesInsteadOfFailing) {
  // The capture has to exist before the page is built, since the messages checked below may come
  // from its construction.
  testing::LogCapture log;
  shell::BookServices broken;
  host.pictures = &broken.pictures;
  // The resource root is shared by the whole process. It is remembered here and put back as soon
  // as the frame has run, so that later tests find the real files.
  const std::string previous = platform::Resources::Root();
  platform::Resources::SetRoot("/nonexistent");
  // The old page goes first. Assigning directly would build the new page while the old one was
  // still alive under the same root.
  page.reset();
  page = std::make_unique<LevelPage>(root.AddChild("CurrentPage"), broken, host, LevelID::Envy);
  Step({0, 0, 0}, false);
  platform::Resources::SetRoot(previous);
  EXPECT_TRUE(log.Contains("scene template scenes/level_page does not exist"));
  EXPECT_TRUE(log.Contains("scene template scenes/frame_container does not exist"));
  // The number of frames comes from the level and not from the template, so Envy still has its
  // six.
  EXPECT_EQ(Level().frames.size(), 6u);
  // The page and the host outlive this test's local services, so the page is destroyed and the
  // host pointed back to the fixture's pictures before those go out of scope.
  page.reset();
  host.pictures = &services.pictures;
}

}  // namespace
}  // namespace qh::levelpage
