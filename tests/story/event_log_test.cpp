/*
 * Checks the basic lookups on a story: events by frame, type, source and target, and actors by
 * frame and slot. Most tests read one sample story, whose log starts with a fact at frame -1 and
 * whose records include a prop and an actor standing nowhere. Event queries return lists of
 * pointers into the story's log, which helpers then filter, so the story must outlive the lists.
 * The last tests cover a growing log and the characters a level's toolbox offers.
 */
#include <gtest/gtest.h>

#include "story/event_log.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::LevelBuilder;
using testing::StoryBuilder;
using A = ActorId;
using S = Setting;
using namespace Solver;

// The odd records are there on purpose: Memento has slot -1, and the Grave is a prop sharing slot
// 1 of frame 1 with Juliet. Changing a record or event here changes the counts and orders expected
// in several tests.
Story Sample() {
  return StoryBuilder({S::Marriage, S::Graveyard})
      .Place(A::Romeo, 0, 0)
      .Place(A::Juliet, 0, 1)
      .Place(A::Memento, 0, -1)
      .Place(A::Grave, 1, 1, true)
      .Place(A::Juliet, 1, 1)
      .Place(A::Romeo, 1, 0)
      .Log({{-1, ET::Marries, A::King, A::Queen},
            {0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
            {0, ET::Marries, A::Romeo, A::Juliet},
            {1, ET::Died, A::Juliet, A::Juliet},
            {1, ET::Heartbroken_By, A::Romeo, A::Juliet}})
      .Build();
}

// Reduces a list to its event types, so both content and log order can be compared in one step.
std::vector<ET> Types(const EventList& events) {
  std::vector<ET> out;
  for (const Event* e : events) out.push_back(e->type);
  return out;
}

TEST(EventLog, FrameQueriesAreInclusiveAndInLogOrder) {
  const Story s = Sample();
  EXPECT_EQ(Types(EventsAt(s, 0)), (std::vector<ET>{ET::FallsInLoveWith, ET::Marries}));
  EXPECT_EQ(Types(EventsAt(s, 0, ET::Marries)), (std::vector<ET>{ET::Marries}));
  EXPECT_EQ(EventsUntil(s, 0).size(), 3u);  // toolbox facts at -1 count
  EXPECT_EQ(EventsUntil(s, -1).size(), 1u);
  EXPECT_TRUE(EventsUntil(s, -2).empty());
  // Romeo is the source of three events: falling in love and marrying at frame 0, and being
  // heartbroken at frame 1.
  EXPECT_EQ(EventsUntil(s, 1, [](const Event& e) { return e.source == A::Romeo; }).size(), 3u);
  EXPECT_TRUE(HasEventUntil(s, 1, [](const Event& e) { return e.type == ET::Died; }));
  EXPECT_FALSE(HasEventUntil(s, 0, [](const Event& e) { return e.type == ET::Died; }));
  EXPECT_TRUE(HasEventThat(s, -1, [](const Event& e) { return e.source == A::King; }));
}

TEST(EventLog, HasEventTreatsNoneAsAWildcard) {
  const Story s = Sample();
  struct Case { int frame; ET type; A source; A target; bool want; };
  // None matches any source or target, but the frame must match exactly: the marriage at frame 0
  // is not found when asking at frame 1.
  const Case cases[] = {
      {0, ET::Marries, A::None, A::None, true},   {0, ET::Marries, A::Romeo, A::None, true},
      {0, ET::Marries, A::None, A::Juliet, true}, {0, ET::Marries, A::Juliet, A::None, false},
      {1, ET::Marries, A::None, A::None, false},  {1, ET::Died, A::Juliet, A::Juliet, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasEvent(s, c.frame, c.type, c.source, c.target), c.want);
}

TEST(EventLog, ActorLookUpsIgnoreActorsStandingNowhere) {
  const Story s = Sample();
  EXPECT_EQ(Find(s, 0, A::Memento), nullptr);
  EXPECT_FALSE(IsActive(s, 0, A::Memento));
  EXPECT_TRUE(UsedCharsInFrame(s, 0).Contains(A::Memento));
  EXPECT_TRUE(UsedCharsUntil(s, 1).Contains(A::Memento));
  EXPECT_FALSE(ActiveChars(s, 0).Contains(A::Memento));
  EXPECT_EQ(GetAnchorIndexForActor(s, 0, A::Juliet), 1);
  EXPECT_EQ(GetAnchorIndexForActor(s, 0, A::Memento), -1);
  EXPECT_EQ(GetAnchorForActor(s, 1, A::Romeo), AnchorType::Next_To_Grave);
  EXPECT_EQ(GetAnchorForActor(s, 1, A::King), AnchorType::Invalid);
  // The grave prop shares Juliet's slot but props never match FindChar.
  EXPECT_EQ(FindChar(s, 1, AnchorType::Inside_Grave), A::Juliet);
  EXPECT_EQ(FindChar(s, 0, AnchorType::Inside_Grave), A::None);
  // ActiveChars includes the Grave prop and ActiveCharsAt leaves it out. Both follow record order,
  // which puts Juliet before Romeo in frame 1.
  EXPECT_EQ(ActiveChars(s, 1).ToVector(), (std::vector<A>{A::Grave, A::Juliet, A::Romeo}));
  EXPECT_EQ(ActiveCharsAt(s.actors, 1).ToVector(), (std::vector<A>{A::Juliet, A::Romeo}));
  EXPECT_EQ(UsedChars(s).ToVector(), (std::vector<A>{A::Romeo, A::Juliet, A::Memento}));
}

TEST(EventLog, ListHelpers) {
  const Story s = Sample();
  using namespace ListOfEventExtensions;
  EventList all = EventsUntil(s, 1);
  // Five events have only two distinct targets, and the set lists them in order of first
  // appearance.
  EXPECT_EQ(extractTargets(all).ToVector(), (std::vector<A>{A::Queen, A::Juliet}));
  EXPECT_TRUE(hasSourceAndTarget(all, A::Romeo, A::Juliet));
  EXPECT_FALSE(hasSourceAndTarget(all, A::Juliet, A::Romeo));
  EXPECT_EQ(justHappened(all, 1).size(), 2u);
  // The removal helpers change the list itself. Four of the five events target Juliet, which
  // leaves the King's marriage for the next call to remove.
  RemoveEventsWithTarget(all, A::Juliet);
  EXPECT_EQ(Types(all), (std::vector<ET>{ET::Marries}));
  RemoveEventsWithSource(all, A::King);
  EXPECT_FALSE(has(all));
}

TEST(EventLog, ListsStayValidWhileTheLogGrows) {
  Story s = Sample();
  const EventList before = EventsAt(s, 0);
  Event later;
  later.frame = 2;
  later.type = ET::Time_Passed;
  // Enough growth to make a container that moves its elements reallocate, which would leave the
  // pointers in the earlier list dangling. The log's container must keep existing events in place
  // when appending.
  for (int i = 0; i < 10000; ++i) s.events.push_back(later);
  EXPECT_EQ(Types(before), (std::vector<ET>{ET::FallsInLoveWith, ET::Marries}));
}

TEST(EventLog, ToolboxCharsAddsVanHelsingForHisSetting) {
  auto level = LevelBuilder(LevelID::Vampires_1, 3).Settings({S::Crypt, S::VanHelsing})
                   .Actors({A::Dracula, A::VanHelsing, A::Mina}).spec;
  // Bones is added to the toolbox together with an Empty setting and must not appear among the
  // characters.
  level.toolbox.push_back({S::Empty, A::Bones});
  // Van Helsing is listed twice, once as an actor and once for his setting. The result is a plain
  // list and does not merge the two.
  EXPECT_EQ(ToolboxChars(level), (std::vector<A>{A::Dracula, A::VanHelsing, A::Mina, A::VanHelsing}));
  EXPECT_TRUE(ToolboxHasSetting(level, S::Crypt));
  EXPECT_FALSE(ToolboxHasSetting(level, S::Marriage));
}

}  // namespace
}  // namespace qh::story
