// The tragedies of the second chapter, played on their own levels: the love rules bring the
// heartbreaks and the rejections, the graves, knives, wine and poison bring the deaths, and the
// level's goals must light up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "support/event_rows.h"
#include "support/event_table.h"

namespace qh::engine {
namespace {

using testing::Died;
using testing::ExpectedEvent;
using testing::LogMismatch;

using A = ActorId;

// A whole story with what it must lead to. The arrangement lists the scenes first, then one
// actor,frame,place entry per placement: "Tim,2,0" puts Tim in the first place of frame 2. Frames
// count from 0, as do those of the expected events.
struct LevelStory {
  const char* name;
  LevelID level;
  const char* arrangement;
  // These are the turning points, not a full transcript: the wedding in frame 0 of "the baron II"
  // is left out, while Tim's own in frame 4 is listed.
  std::vector<ExpectedEvent> expected;
  // Must match in full and in order, so a goal lit by surprise fails the case too. One person's
  // two suicides are enough for "double_suicide": Edgar dies in frames 2 and 4 of the second
  // story, which lights "leave_me_dead" as well.
  std::vector<std::string> goals;
};

class DeathLevels : public ::testing::Test {
 protected:
  // The specs have to be loaded before a test looks up its level with Find.
  void SetUp() override { levels::Campaign::LoadSpecs(); }
};

TEST_F(DeathLevels, TheTragediesReachTheirGoals) {
  // Events can concern people who are not placed in the scene. In "the baron II" Tim prepares the
  // wine in frame 2, but the murder is logged in frame 3, when Edgar drinks it alone in the study;
  // Eleonora, also absent, believes him dead in that same frame.
  const LevelStory cases[] = {
      {"tragic lovers: each takes poison for the other, the second after a miracle and a burial",
       LevelID::Demo_Death,
       "Marriage,Graveyard,Poison,Miracle,Graveyard,Poison|Edgar,0,0|Eleonora,0,1|Eleonora,1,1|"
       "Edgar,2,0|Eleonora,3,0|Eleonora,4,0|Edgar,4,1|Eleonora,5,0",
       {Died(1, A::Eleonora, DeathCause::Natural), {2, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora},
        Died(2, A::Edgar, DeathCause::Suicide), {3, ET::Received_Miracle_Cure, A::Eleonora, A::Eleonora},
        {4, ET::PlacedIntoGrave, A::Edgar, A::Edgar}, {4, ET::Believes_Died, A::Eleonora, A::Edgar},
        {4, ET::Heartbroken_By, A::Eleonora, A::Edgar},
        {5, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Edgar}, Died(5, A::Eleonora, DeathCause::Suicide)},
       {"double_suicide"}},
      {"leave me dead: one who is revived poisons himself again",
       LevelID::Demo_Death,
       "Marriage,Graveyard,Poison,Miracle,Poison,Empty|Edgar,0,0|Eleonora,0,1|Eleonora,1,1|Edgar,2,0|"
       "Edgar,3,0|Edgar,4,0",
       {Died(2, A::Edgar, DeathCause::Suicide), {3, ET::Received_Miracle_Cure, A::Edgar, A::Edgar},
        {4, ET::DrinksPoisonFromShelfFor, A::Edgar, A::Eleonora}, Died(4, A::Edgar, DeathCause::Suicide)},
       {"double_suicide", "leave_me_dead"}},
      {"the baron I: angry at her refusal, Tim stabs the bride at her grave out of jealousy",
       LevelID::Demo_Heartbreaks_Murder,
       "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Tim,1,0|Eleonora,1,1|Tim,2,0|Eleonora,2,1",
       {{1, ET::Rejects_Marriage, A::Eleonora, A::Tim}, {2, ET::PlacedIntoGrave, A::Eleonora, A::Eleonora},
        {2, ET::Murders, A::Tim, A::Eleonora,
         {QH_EVENT_FIELD(murder_Reason, MurderReason::Jealousy)}},
        Died(2, A::Eleonora, DeathCause::Stabbed), {2, ET::Stops_Loving, A::Tim, A::Eleonora},
        {2, ET::Heartbroken_By, A::Edgar, A::Eleonora}},
       {"murder"}},
      {"the baron II: Tim poisons the husband's wine and marries the widow",
       LevelID::Demo_Poison_Murder,
       "Marriage,Marriage,Poison,Study,Marriage,Empty|Edgar,0,0|Eleonora,0,1|Tim,1,0|Eleonora,1,1|"
       "Tim,2,0|Edgar,3,0|Tim,4,0|Eleonora,4,1",
       {{1, ET::Hates, A::Tim, A::Edgar}, {2, ET::PoisonsWineFor, A::Tim, A::Edgar},
        {3, ET::DrinksWine, A::Edgar, A::Edgar}, Died(3, A::Edgar, DeathCause::Poisoning),
        {3, ET::Murders, A::Tim, A::Edgar, {QH_EVENT_FIELD(murders_byAccident, false)}},
        {3, ET::Believes_Died, A::Eleonora, A::Edgar}, {4, ET::Marries, A::Tim, A::Eleonora}},
       {"baron_steals_spouse"}},
  };
  for (const LevelStory& c : cases) {
    SCOPED_TRACE(c.name);
    const levels::LevelSpec* level = levels::Campaign::Find(c.level);
    // Stops the whole test, since the level is dereferenced right below; the later checks only
    // record a failure and let the next story run.
    ASSERT_NE(level, nullptr);
    const Story story = Solver::Solve(StoryConfig::FromText(c.arrangement), *level);
    // The mismatch comes back as text, so a failure prints it along with the name of the story.
    EXPECT_EQ(LogMismatch(story, c.expected), "");
    std::vector<std::string> reached;
    for (const std::string& goal : level->Evaluate(story).goals) reached.push_back(goal);
    EXPECT_EQ(reached, c.goals);
  }
}

TEST_F(DeathLevels, TheGhostOfTheMurderedFrightensHisMurderer) {
  // Rejected at the altar, Tim kills the groom in his grave; the groom's ghost, who hates his
  // killer, frightens him at the next wedding.
  const levels::LevelSpec* level = levels::Campaign::Find(LevelID::Demo_RomeoJuliet_Murder);
  ASSERT_NE(level, nullptr);
  // Romeo is placed again in frame 3 after his death in frame 2, with no miracle between, and that
  // is what brings him to the wedding as a ghost. Tim must stand there too, or there would be
  // nobody to frighten.
  const Story story = Solver::Solve(
      StoryConfig::FromText("Marriage,Marriage,Graveyard,Marriage,Empty,Empty|Romeo,0,0|Juliet,0,1|"
                            "Tim,1,0|Juliet,1,1|Tim,2,0|Romeo,2,1|Romeo,3,0|Tim,3,1"),
      *level);
  // The direction turns with each step: Tim murders Romeo, Romeo hates Tim, Tim sees the ghost,
  // and the ghost frights Tim. Only the log is checked here, not the level's goals.
  EXPECT_EQ(LogMismatch(story, {{2, ET::Murders, A::Tim, A::Romeo,
                                 {QH_EVENT_FIELD(murder_Reason, MurderReason::Jealousy)}},
                                {2, ET::Hates, A::Romeo, A::Tim}, {3, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
                                {3, ET::Sees_Ghost_Of, A::Tim, A::Romeo}, {3, ET::GhostFrights, A::Romeo, A::Tim}}),
            "");
}

}  // namespace
}  // namespace qh::engine
