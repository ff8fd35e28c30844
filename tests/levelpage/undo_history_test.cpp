// Taking changes of the arrangement back and making them again on the level page, through the
// same input, recomputation and progress as the changes themselves.
#include "levelpage/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "levelpage/level_page.h"
#include "support/level_page_fixture.h"

namespace qh::levelpage {
namespace {

using story::LevelID;
using story::StoryConfig;

// Drives the page with undo, redo, paste and clear as a player would. It lies outside any single
// test because the actions of the tables take it as their argument and call its methods.
class UndoTest : public qh::testing::LevelPageFixture {
 public:
  // One frame of input built by hand, since the undo and redo keys have to be set in it. A held
  // button can be given as well, which makes it possible to press the key in the middle of a drag.
  void Keys(bool undo, bool redo, bool held = false, Vector3 at = {}) {
    shell::QuillhavenInput in;
    in.mouse2d = at;
    in.isMouseOverPage = true;
    in.mousePressed = held;
    in.pressedUndo = undo;
    in.pressedRedo = redo;
    page->Update(in, 1.0f / 60);
  }
  void Undo() { Keys(true, false); }
  void Redo() { Keys(false, true); }
  // A frame is held by its top-left corner: the corner goes where the target's is.
  void DragFrame(int from, int to) {
    const std::string f = "frame" + std::to_string(from);
    // The pointer keeps the distance it had from the picture's point. If the grip lies at (-0.2,
    // 0.1) from frame 0's point, the drop is made at (-0.2, 0.1) from the target's, which is the
    // target's own corner when both are the same size.
    Drag(Point(f + ".grip"), Point("frame" + std::to_string(to)) + (Point(f + ".grip") - Point(f)));
  }
  void Paste(const std::string& text) {
    // The clipboard is filled before the frame that carries the paste key, because the page reads
    // it while handling that frame.
    host.clipboard = text;
    shell::QuillhavenInput in;
    in.pressedPaste = true;
    page->Update(in, 1.0f / 60);
  }
  void ClearWithR() {
    host.keysDown = {platform::Key::R};
    Step({}, false);
    // The key is down for one frame only; left in the set, it would clear the strip again at the
    // next step.
    host.keysDown.clear();
  }
  std::string Stored() {
    const auto* saved = host.progress.GetCurrentConfig(Level().spec.id);
    // Nothing stored gives a text that no arrangement equals, so the comparison fails with a
    // readable message instead of following a null pointer.
    return saved ? StoryConfig(*saved).ToText() : "(nothing stored)";
  }
  // The story shown is solved from the arrangement: the same characters stand in both.
  std::string StoryCharacters() {
    StoryConfig c;
    // The settings are taken from the arrangement, so what this really compares is the characters.
    // Actors without an anchor, those that are no characters and those fixed to the frame are left
    // out, as the player did not place them.
    c.settings = Level().config.settings;
    for (const story::Actor& a : Level().story->actors)
      if (a.anchor >= 0 && story::IsCharacter(a.id) && !a.fixedToFrame)
        c.placedChars.push_back({a.id, a.frame, a.anchor, false});
    return c.ToText();
  }
};

using Action = std::function<void(UndoTest&)>;

// The player's actions, for the tables.
namespace act {
Action DropTool(const char* tool, int frame, int anchor) {
  // The places are looked up when the action runs, not when the table is built: at that time the
  // page of the case is not open yet, and earlier actions may still move things.
  return [=](UndoTest& t) { t.Drag(t.Point(std::string("tool.") + tool), t.AtAnchorX(frame, anchor)); };
}
Action Move(const char* from, int frame, int anchor) {
  return [=](UndoTest& t) { t.Drag(t.Point(from), t.AtAnchorX(frame, anchor)); };
}
Action MoveSetting(int from, int to) {
  // Takes hold of the picture itself and so carries its setting alone, unlike DragFrame, which
  // takes the corner grip and moves the picture with its characters.
  return [=](UndoTest& t) { t.Drag(t.Point("frame" + std::to_string(from)), t.Point("frame" + std::to_string(to))); };
}
Action RightClick(const char* on) {
  return [=](UndoTest& t) { t.RightClick(t.Point(on)); };
}
Action DragFrame(int from, int to) {
  return [=](UndoTest& t) { t.DragFrame(from, to); };
}
Action Paste(const char* text) {
  return [=](UndoTest& t) { t.Paste(text); };
}
const Action kClear = [](UndoTest& t) { t.ClearWithR(); };
const Action kUndo = [](UndoTest& t) { t.Undo(); };
const Action kRedo = [](UndoTest& t) { t.Redo(); };
// Ctrl+Z while a character from the toolbox is still held over frame 0, then the drop.
const Action kUndoWhileDragging = [](UndoTest& t) {
  // Three frames: the press on the toolbox, the undo key with the button still held over frame 0,
  // and the release there. The held flag in the middle one keeps the drag alive; without it that
  // frame would already be the drop.
  const Vector3 to = t.AtAnchorX(0, 0);
  t.Step(t.Point("tool.Edgar"), true, true);
  t.Keys(true, false, true, to);
  t.Step(to, false);
};
}  // namespace act

TEST_F(UndoTest, EveryKindOfChangeIsTakenBackAndMadeAgain) {
  struct Case {
    const char* name;
    LevelID level;
    const char* start;
    std::vector<Action> actions;
    LevelID endLevel;
    const char* expected;
  };
  const LevelID envy = LevelID::Envy, firstLove = LevelID::Demo_FirstLove;
  // Short names for the table only; they refer to the actions above.
  const Action &undo = act::kUndo, &redo = act::kRedo, &clear = act::kClear;
  const char* marriage = "Marriage,Empty,Empty,Empty,Empty,Empty";
  const char* withEdgar = "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0";
  const char* withLigeia = "Marriage,Empty,Empty,Empty,Empty,Empty|Ligeia,0,1";
  const char* couple = "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0|Ligeia,0,1";
  const char* study = "Marriage,Study,Empty,Empty,Empty,Empty";
  const char* two = "Marriage,Study,Empty,Empty,Empty,Empty|Edgar,0,0|Ligeia,0,1|Eleonora,1,0";
  // What dragging frame 0 onto frame 4 makes of the arrangement before: the two pictures change
  // places with their people, so Edgar and Ligeia go from 0 to 4 and the empty picture comes to 0.
  // Eleonora in frame 1 is untouched.
  const char* swapped = "Empty,Study,Empty,Empty,Marriage,Empty|Eleonora,1,0|Edgar,4,0|Ligeia,4,1";
  const char* twoMarriages = "Marriage,Empty,Marriage,Empty,Empty,Empty|Edgar,0,0";
  const char* romeo = "Solitude,Marriage|Romeo,0,0";
  const char* envyPaste = "Envy:Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1";
  // Things that are no step are proved by counting. After Ligeia's drop and a refused paste, one
  // undo must take away Ligeia; had the paste been recorded, she would still be there. A redo
  // after a fresh drop must likewise do nothing, so Ligeia stays and Edgar does not return.
  const Case cases[] = {
      {"a drop, undone", envy, marriage, {act::DropTool("Edgar", 0, 0), undo}, envy, marriage},
      {"a drop, undone and redone", envy, marriage, {act::DropTool("Edgar", 0, 0), undo, redo}, envy, withEdgar},
      {"a move into another frame, undone", envy, twoMarriages, {act::Move("actor0.Edgar", 2, 1), undo}, envy,
       twoMarriages},
      {"a swap within a frame, undone", envy, couple, {act::Move("actor0.Edgar", 0, 1), undo}, envy, couple},
      {"a character erased, undone", envy, withEdgar, {act::RightClick("actor0.Edgar"), undo}, envy, withEdgar},
      {"a frame's setting erased, undone and redone", envy, study, {act::RightClick("frame1"), undo, redo}, envy,
       marriage},
      {"a frame dragged onto another, undone", envy, two, {act::DragFrame(0, 4), undo}, envy, two},
      {"a frame dragged onto another, undone and redone", envy, two, {act::DragFrame(0, 4), undo, redo}, envy,
       swapped},
      // Lifted out of frame 1, the setting leaves the frame empty for a moment: not a step.
      {"a setting carried to another frame is one step", envy, study, {act::MoveSetting(1, 4), undo}, envy, study},
      {"R's clear, undone", envy, two, {clear, undo}, envy, two},
      {"R's clear, undone and redone", envy, two, {clear, undo, redo}, envy, "Empty,Empty,Empty,Empty,Empty,Empty"},
      {"a paste, undone", envy, withEdgar,
       {act::Paste("Envy:Marriage,Study,Empty,Empty,Empty,Empty|Eleonora,1,0"), undo}, envy, withEdgar},
      {"a paste of another level, undone: the first level again", firstLove, romeo, {act::Paste(envyPaste), undo},
       firstLove, romeo},
      {"a paste of another level, undone and redone", firstLove, romeo, {act::Paste(envyPaste), undo, redo}, envy,
       "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,1"},
      {"a refused paste is no step", envy, withEdgar, {act::DropTool("Ligeia", 0, 1), act::Paste("hello"), undo}, envy,
       withEdgar},
      {"steps back and forth", envy, marriage,
       {act::DropTool("Edgar", 0, 0), act::DropTool("Ligeia", 0, 1), undo, undo, redo}, envy, withEdgar},
      {"a new change forgets what was undone", envy, marriage,
       {act::DropTool("Edgar", 0, 0), undo, act::DropTool("Ligeia", 0, 1), redo}, envy, withLigeia},
      {"a drop that changes nothing is no step", envy, withEdgar,
       {act::Move("actor0.Edgar", 0, 0), act::DropTool("Ligeia", 0, 1), undo, undo}, envy, withEdgar},
      {"nothing before the page opened", envy, withEdgar, {undo, undo}, envy, withEdgar},
      {"nothing undone, nothing to redo", envy, withEdgar, {redo}, envy, withEdgar},
      {"Ctrl+Z while dragging does nothing", envy, marriage, {act::kUndoWhileDragging}, envy, withEdgar},
      {"the drop after an ignored Ctrl+Z is undone as usual", envy, marriage, {act::kUndoWhileDragging, undo}, envy,
       marriage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress is emptied for each case, so that the stored arrangement compared at the end can
    // only come from the case itself.
    host.progress = {};
    Open(c.level, c.start);
    for (const Action& act : c.actions) act(*this);
    // Checked apart from the arrangement, since undoing a paste from another level has to change
    // the level as well.
    EXPECT_EQ(Level().spec.id, c.endLevel);
    EXPECT_EQ(Config(), c.expected);
    // Solved again in the frame of the key, and stored as the work in progress.
    EXPECT_FALSE(Level().mustRecomputeStory);
    // The same expected text is held against the arrangement, the solved story and the stored
    // progress, so an undo that restores one but leaves another behind is caught.
    EXPECT_EQ(StoryCharacters(), c.expected);
    EXPECT_EQ(Stored(), c.expected);
  }
}

TEST_F(UndoTest, TheStarFollowsButASolutionOnceFoundStaysFound) {
  Open(LevelID::Demo_FirstLove);
  Drag(Point("tool.Romeo"), AtAnchorX(0, 0));
  Drag(Point("tool.Romeo"), AtAnchorX(1, 0));
  Drag(Point("tool.Juliet"), AtAnchorX(1, 1));
  const std::string solved = "Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1";
  ASSERT_EQ(Config(), solved);
  ASSERT_TRUE(Level().resultNow.Has("main"));
  // Taken after the solving, so that a higher count below can come only from the undo.
  const int writes = host.writes;

  Undo();
  EXPECT_EQ(Config(), "Solitude,Marriage|Romeo,0,0|Romeo,1,0");
  EXPECT_FALSE(Level().resultNow.Has("main"));
  const GoalPanel& star = Level().mainGoalPanels.at(0);
  // The star falls back to the colour of a goal solved once, not to that of one never solved:
  // taking the last drop back ends the present solution but leaves the record of it, with its full
  // arrangement.
  EXPECT_EQ(star.star->sprite->color, services.vars.COLOR_GOAL_EVER_SOLVED);
  EXPECT_TRUE(host.progress.IsGoalSolved(LevelID::Demo_FirstLove, "main"));
  EXPECT_EQ(StoryConfig(*host.progress.GetSolution(LevelID::Demo_FirstLove, "main")).ToText(), solved);
  EXPECT_GT(host.writes, writes);

  Redo();
  EXPECT_EQ(Config(), solved);
  EXPECT_TRUE(Level().resultNow.Has("main"));
  // White leaves the sprite's own colours as they are; this is the star of a goal solved at this
  // moment. Redoing must also set off its shine again, as the drop did.
  EXPECT_EQ(Level().mainGoalPanels.at(0).star->sprite->color, (util::Color{1, 1, 1, 1}));
  const auto* shine = animation::GameAnimation::Find(*Level().mainGoalPanels.at(0).star);
  ASSERT_TRUE(shine);
  EXPECT_TRUE(shine->IsPlaying());
}

TEST_F(UndoTest, ARestoredChangePlaysFromItsFirstFrame) {
  Open(LevelID::Envy, "Marriage,Empty,Empty,Empty,Empty,Empty|Edgar,0,0");
  Drag(Point("tool.Study"), Point("frame3"));
  Step({}, false);
  // Undone, frame 3 is empty again at once; redone, the study fades in as when it was dropped.
  Undo();
  const FrameContainer& frame3 = Level().frames.at(3).root;
  // A ratio of 1 is a finished dissolve: the undo leaves nothing fading in frame 3.
  EXPECT_FLOAT_EQ(frame3.dissolve.ratio(), 1);
  Redo();
  EXPECT_LT(Level().frames.at(3).root.dissolve.ratio(), 1);
  // Frame 0 lies before the change and must not be played again; only the picture whose setting
  // came back starts to fade.
  EXPECT_FLOAT_EQ(Level().frames.at(0).root.dissolve.ratio(), 1);
}

TEST(UndoHistoryTest, AComparisonNamesTheFirstChangedFrameAndTheSettingsThatAppear) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    int firstFrame;
    // One entry for each frame, true where a setting appears that was not there before. A setting
    // taken out leaves false, since there is nothing to fade in, though its frame still counts as
    // the first changed one.
    std::vector<bool> faded;
  };
  const Case cases[] = {
      {"the same, listed otherwise", "Marriage,Study|Edgar,0,0|Ligeia,0,1", "Marriage,Study|Ligeia,0,1|Edgar,0,0", -1,
       {false, false}},
      {"a character in frame 1", "Marriage,Study|Edgar,0,0", "Marriage,Study|Edgar,0,0|Ligeia,1,0", 1, {false, false}},
      {"a setting placed in frame 1", "Marriage,Empty", "Marriage,Study", 1, {false, true}},
      {"a setting taken out of frame 0", "Marriage,Study", "Empty,Study", 0, {false, false}},
      {"two settings changed places", "Marriage,Study", "Study,Marriage", 0, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 2 is the number of frames in these arrangements, and so the length of the list of flags.
    // Characters are compared whatever their order, hence -1 for the case that only lists them
    // otherwise.
    const ArrangementDifference d =
        CompareArrangements(StoryConfig::FromText(c.before), StoryConfig::FromText(c.after), 2);
    EXPECT_EQ(d.firstFrame, c.firstFrame);
    EXPECT_EQ(d.settingChanged, c.faded);
  }
}

TEST(UndoHistoryTest, ALongSessionKeepsItsLatestSteps) {
  UndoHistory history;
  // Twenty more than fit, so that the oldest ones must be dropped.
  const std::size_t steps = UndoHistory::kMaxSteps + 20;
  for (std::size_t k = 0; k < steps; ++k)
    history.Record(LevelID::Envy, StoryConfig::FromText("Marriage|Edgar,0," + std::to_string(k)));
  // The anchor carries the step's number, which makes every arrangement different and lets the
  // oldest survivor be recognised below.
  EXPECT_EQ(history.Size(), UndoHistory::kMaxSteps);
  std::optional<ArrangementStep> oldest;
  while (const auto step = history.Undo()) oldest = step;
  ASSERT_TRUE(oldest);
  // The steps are numbered from 0, so the first twenty, 0 to 19, are gone and number 20 is the
  // oldest that the undoing reaches.
  EXPECT_EQ(oldest->config.placedChars.at(0).anchor, static_cast<int>(steps - UndoHistory::kMaxSteps));
  EXPECT_FALSE(history.CanUndo());
  // Going all the way back throws nothing away: the later steps are still there to be made again.
  EXPECT_TRUE(history.CanRedo());
}

}  // namespace
}  // namespace qh::levelpage
