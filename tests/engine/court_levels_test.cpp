// Levels of the book whose goals hang on the crown, the cage, the gallows, lies and remorse:
// one arrangement per goal, solved against the level as the level page would, must reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "support/event_table.h"
#include "util/enum.h"

namespace qh::engine {
namespace {

namespace Campaign = levels::Campaign;

struct Solution {
  LevelID level;
  const char* goal;
  const char* arrangement;
};

class CourtLevels : public ::testing::Test {
 protected:
  void SetUp() override { Campaign::LoadSpecs(); }
  void TearDown() override { Campaign::Reset(); }
};

TEST_F(CourtLevels, EachGoalHasAStoryThatReachesIt) {
  const Solution solutions[] = {
      // Kidnapped by Tim, freed by the knight, the Queen has Tim beheaded.
      {LevelID::CrownExecutions, "queen_executes_baron",
       "Dungeon,Dungeon,Gallows,Empty,Empty,Empty|Tim,0,0|Queen,0,2|Knight,1,0|Queen,2,0"},
      // The knight takes the caged Queen's crown and frees her; she hates him for it, has Tim
      // lock him up, takes the crown back from the cage and beheads him.
      {LevelID::CrownExecutions, "queen_executes_knight",
       "Dungeon,Throne,Dungeon,Dungeon,Throne,Gallows|Tim,0,0|Queen,0,2|Knight,1,0|Knight,2,0|Tim,3,0|"
       "Knight,3,2|Queen,4,0|Queen,5,0"},
      // Tim takes the crown of the Queen he caged and beheads her, then the last of the cast.
      {LevelID::CrownExecutions, "baron_executes_queen_knight",
       "Dungeon,Throne,Gallows,Gallows,Empty,Empty|Tim,0,0|Queen,0,2|Tim,1,0|Tim,2,0|Tim,3,0"},
      {LevelID::Confession, "thief_jailed", "Dungeon,Empty,Empty,Empty,Empty,Empty|Queen,0,0|Thief,0,2"},
      {LevelID::Demo_Rescue, "queen_rescued",
       "Dungeon,Dungeon,Marriage|Tim,0,0|Queen,0,2|Knight,1,0|Queen,2,0|Knight,2,1"},
      // Adam's treasure passes to Tim while Adam is caged; freed, Adam has Eve arrest Tim and
      // takes it back.
      {LevelID::Stolen_Treasure_Returned, "main",
       "Treasure,Dungeon,Treasure,Dungeon,Dungeon,Treasure|Adam,0,1|Tim,1,0|Adam,1,2|Tim,2,1|Eve,3,0|Eve,4,0|"
       "Tim,4,2|Adam,5,1"},
      {LevelID::Stolen_Treasure_Returned, "hero",
       "Treasure,Dungeon,Treasure,Dungeon,Dungeon,Treasure|Adam,0,1|Tim,1,0|Adam,1,2|Tim,2,1|Eve,3,0|Eve,4,0|"
       "Tim,4,2|Adam,5,1"},
      // Told that Adam died, Maria gives up their affair for one with Iago.
      {LevelID::Lie_Iago_Steals_Maria, "main",
       "Affair,Lie_Death,Affair,Empty,Empty,Empty|Adam,0,1|Maid,0,2|Adam,1,1|Maid,1,2|Iago,2,1|Maid,2,2"},
      // Told that Maria died, Adam takes up with Eve before her eyes; heartbroken, she takes Iago.
      {LevelID::Lie_Iago_Steals_Maria, "lies_to_adam",
       "Affair,Lie_Death,Affair,Affair,Empty,Empty|Adam,0,1|Maid,0,2|Maid,1,1|Adam,1,2|Maid,2,0|Adam,2,1|"
       "Eve,2,2|Iago,3,1|Maid,3,2"},
  };
  for (const Solution& s : solutions) {
    SCOPED_TRACE(util::EnumName(s.level) + " " + s.goal);
    const levels::LevelSpec* spec = Campaign::Find(s.level);
    ASSERT_NE(spec, nullptr);
    StoryConfig config = StoryConfig::FromText(s.arrangement);
    const StoryConfig asWritten = config;
    config.Sanitize(spec);
    // The arrangement only uses what the level offers, so the level page would keep it as is.
    EXPECT_EQ(config.settings, asWritten.settings);
    EXPECT_EQ(config.placedChars.size(), asWritten.placedChars.size());
    const Story story = Solver::Solve(config, *spec);
    EXPECT_TRUE(spec->Evaluate(story).Has(s.goal)) << testing::DescribeLog(story);
  }
}

}  // namespace
}  // namespace qh::engine
