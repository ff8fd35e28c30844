// Levels of the campaign played through the whole rule table: for each, an arrangement of its
// own settings and cast that reaches the goals named. A rule that drifts from the game breaks
// the level it makes solvable, often far from the rule itself, so each row names the rules it
// leans on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "util/enum.h"

namespace qh::engine {
namespace {

struct LevelCase {
  const char* name;
  LevelID level;
  const char* arrangement;
  std::set<std::string> reached;
};

class LevelsSolvedByTheRules : public ::testing::Test {
 protected:
  void SetUp() override { levels::Campaign::LoadSpecs(); }
  void TearDown() override { levels::Campaign::Reset(); }

  static void Check(const std::vector<LevelCase>& cases) {
    for (const LevelCase& c : cases) {
      SCOPED_TRACE(c.name);
      const levels::LevelSpec* level = levels::Campaign::Find(c.level);
      ASSERT_NE(level, nullptr) << util::EnumName(c.level);
      const StoryConfig config = StoryConfig::FromText(c.arrangement);
      // Only what the level offers: its settings in its frames, its cast in its slots.
      ASSERT_LE(config.settings.size(), static_cast<std::size_t>(level->frames));
      const Story story = Solver::Solve(config, *level);
      std::set<std::string> reached;
      for (const std::string& goal : level->Evaluate(story).goals) reached.insert(goal);
      EXPECT_EQ(reached, c.reached);
    }
  }
};

TEST_F(LevelsSolvedByTheRules, VampiresAndTheWerewolf) {
  Check({
      {"Mina bitten by Dracula bites Jonathan; the day burns both", LevelID::Vampires_1,
       "LoveNight,LoveNight,LoveDay|Dracula,0,0|Mina,0,1|Mina,1,0|Jonathan,1,1|Mina,2,0|Jonathan,2,1",
       {"mina_jon_die_together"}},
      {"Van Helsing arms Mina, she stakes Dracula, Jonathan is cured and the professor laughs",
       LevelID::Vampires_2,
       "LoveNight,VanHelsing,Crypt,LoveNight,VanHelsing|Dracula,0,0|Jonathan,0,1|Mina,1,0|Mina,2,0|"
       "Dracula,2,1|Jonathan,3,0|Mina,3,1|Dracula,4,0",
       {"vampirism_cured", "vanhelsing_laugh"}},
      {"Eve, who fears the wolf, rejects Bernard; the second night he kills her, then drinks",
       LevelID::Werewolf,
       "LoveNight,LoveDay,LoveDay,LoveNight,LoveNight,Poison|Bernard,0,0|Eve,0,1|Bernard,1,0|Eve,1,1|"
       "Bernard,2,0|Eve,2,1|Bernard,3,0|Eve,3,1|Bernard,4,0|Eve,4,1|Bernard,5,0",
       {"suicide"}},
  });
}

TEST_F(LevelsSolvedByTheRules, EdenAndTheApple) {
  Check({
      {"apart they are lonely, together they love", LevelID::Adam_Meets_Eve,
       "Eden,Eden,Eden|AdamGen,0,0|EveGen,1,0|AdamGen,2,0|EveGen,2,1", {"main"}},
      {"the snake tempts Eve, Eve tempts Adam, God smites both", LevelID::Genesis,
       "Eden,GenesisTree,Eden,Judgment,Judgment|AdamGen,0,0|EveGen,0,1|EveGen,1,0|AdamGen,2,0|EveGen,2,1|"
       "AdamGen,3,0|EveGen,4,0",
       {"adam_eve_punished"}},
      {"three apples for Adam", LevelID::Genesis,
       "Eden,GenesisTree,GenesisTree,GenesisTree,GenesisTree|AdamGen,0,0|EveGen,0,1|EveGen,1,0|"
       "AdamGen,2,0|AdamGen,3,0|AdamGen,4,0",
       {"empacho"}},
  });
}

TEST_F(LevelsSolvedByTheRules, TheTreasureAndTheDragon) {
  Check({
      {"Tim's chest goes to the Queen at his death, and back to his ghost at hers", LevelID::Greed,
       "Treasure,Graveyard,Treasure,Graveyard,Treasure|Tim,0,1|Tim,1,1|Queen,2,1|Queen,3,1|Tim,4,1",
       {"treasure_recovered"}},
      {"the knight slays the dragon, Tim takes the hoard and the Queen marries the rich man",
       LevelID::Dragon, "DragonsLair,Treasure,Marriage|Knight,0,0|Tim,1,1|Queen,2,0|Tim,2,1",
       {"queen_marries_baron"}},
      {"without the knight the dragon guards its chest", LevelID::Dragon,
       "Treasure,Marriage|Tim,0,1|Queen,1,0|Tim,1,1", {}},
  });
}

}  // namespace
}  // namespace qh::engine
