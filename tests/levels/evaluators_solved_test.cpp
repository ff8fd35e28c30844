// Evaluators on stories the rules engine plays out from real arrangements of their levels. Each
// row holds an arrangement that reaches the goal and the same arrangement less one actor, which
// must not: a change to the rules or to an evaluator that breaks either shows up here.
#include <gtest/gtest.h>

#include <string>

#include "engine/solver.h"
#include "levels/achievements.h"
#include "levels/campaign.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

struct Row {
  LevelID level;
  const char* goal;
  const char* reaches;
  const char* misses;
};

// clang-format off
const Row kRows[] = {
    {LevelID::Vampires_1, "mina_jon_die_together",
     "LoveNight,LoveNight,LoveDay|Mina,0,0|Dracula,0,1|Jonathan,1,0|Mina,1,1|Jonathan,2,0|Mina,2,1",
     "LoveNight,LoveNight,LoveDay|Dracula,0,1|Jonathan,1,0|Mina,1,1|Jonathan,2,0|Mina,2,1"},
    {LevelID::Vampires_2, "vampirism_cured",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,VanHelsing|Mina,1,0|Dracula,3,0|Jonathan,3,1|Mina,4,0|Dracula,4,1|Jonathan,5,0",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,VanHelsing|Dracula,3,0|Jonathan,3,1|Mina,4,0|Dracula,4,1|Jonathan,5,0"},
    {LevelID::Vampires_2, "vanhelsing_laugh",
     "Empty,VanHelsing,Crypt,Empty,VanHelsing,Empty|Mina,1,0|Dracula,2,0|Mina,2,1|Dracula,4,0",
     "Empty,VanHelsing,Crypt,Empty,VanHelsing,Empty|Dracula,2,0|Mina,2,1|Dracula,4,0"},
    {LevelID::Demo_Video, "tragedy",
     "Empty,Empty,Empty,Graveyard,Empty,Empty|Romeo,3,1",
     "Empty,Empty,Empty,Graveyard,Empty,Empty"},
    {LevelID::Demo_Dracula_CureVampirism, "vampirism_cured",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,VanHelsing|Mina,1,0|Dracula,3,0|Jonathan,3,1|Mina,4,0|Dracula,4,1|Jonathan,5,0",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,VanHelsing|Dracula,3,0|Jonathan,3,1|Mina,4,0|Dracula,4,1|Jonathan,5,0"},
    {LevelID::Demo_Dracula_CureVampirism, "vanhelsing_cry",
     "Empty,Empty,LoveNight,VanHelsing,Crypt,VanHelsing|Mina,2,0|Dracula,2,1|Jonathan,3,0|Mina,4,0|Jonathan,4,1|Mina,5,0",
     "Empty,Empty,LoveNight,VanHelsing,Crypt,VanHelsing|Dracula,2,1|Jonathan,3,0|Mina,4,0|Jonathan,4,1|Mina,5,0"},
    {LevelID::Greed, "treasure_recovered",
     "Treasure,Empty,Graveyard,Treasure,Graveyard,Treasure|Tim,0,1|Tim,2,1|Queen,3,1|Queen,4,1|Tim,5,1",
     "Treasure,Empty,Graveyard,Treasure,Graveyard,Treasure|Tim,2,1|Queen,3,1|Queen,4,1|Tim,5,1"},
    {LevelID::Adam_Meets_Eve, "main",
     "Eden,Eden,Eden|AdamGen,0,1|EveGen,1,1|AdamGen,2,0|EveGen,2,1",
     "Eden,Eden,Eden|EveGen,1,1|AdamGen,2,0|EveGen,2,1"},
    {LevelID::Genesis, "adam_eve_punished",
     "Eden,GenesisTree,GenesisTree,Empty,Judgment,Judgment|AdamGen,0,0|EveGen,0,1|EveGen,1,0|AdamGen,2,0|EveGen,4,0|AdamGen,5,0",
     "Eden,GenesisTree,GenesisTree,Empty,Judgment,Judgment|EveGen,0,1|EveGen,1,0|AdamGen,2,0|EveGen,4,0|AdamGen,5,0"},
    {LevelID::Genesis, "empacho",
     "Eden,Empty,GenesisTree,Eden,GenesisTree,GenesisTree|EveGen,0,0|AdamGen,0,1|EveGen,2,0|EveGen,3,0|AdamGen,3,1|AdamGen,4,0|AdamGen,5,0",
     "Eden,Empty,GenesisTree,Eden,GenesisTree,GenesisTree|AdamGen,0,1|EveGen,2,0|EveGen,3,0|AdamGen,3,1|AdamGen,4,0|AdamGen,5,0"},
    {LevelID::Stolen_Treasure_Returned, "main",
     "Treasure,Empty,Graveyard,Empty,Empty,Treasure|Tim,0,1|Tim,2,1|Tim,5,1",
     "Treasure,Empty,Graveyard,Empty,Empty,Treasure|Tim,2,1|Tim,5,1"},
    {LevelID::Waiting_For_Godot, "adam_leaves",
     "Castle,Castle,Castle,Castle,Castle,Castle|Adam,0,0|Tim,0,1|Tim,1,0|Tim,2,1|Tim,3,0|Tim,4,0|Adam,4,1|Adam,5,0|Tim,5,1",
     "Castle,Castle,Castle,Castle,Castle,Castle|Tim,0,1|Tim,1,0|Tim,2,1|Tim,3,0|Tim,4,0|Adam,4,1|Adam,5,0|Tim,5,1"},
    {LevelID::Waiting_For_Godot, "main",
     "Castle,Castle,Castle,Castle,Castle,Castle|Adam,0,0|Tim,0,1|Tim,1,0|Tim,2,1|Tim,3,0|Tim,4,0|Adam,4,1|Adam,5,0|Tim,5,1",
     "Castle,Castle,Castle,Castle,Castle,Castle|Tim,0,1|Tim,1,0|Tim,2,1|Tim,3,0|Tim,4,0|Adam,4,1|Adam,5,0|Tim,5,1"},
};
// clang-format on

class SolvedEvaluators : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Campaign::LoadSpecs(); }
  static void TearDownTestSuite() { Campaign::Reset(); }

  static bool Reaches(const LevelSpec& level, const char* arrangement, const std::string& goal) {
    story::StoryConfig config = story::StoryConfig::FromText(arrangement);
    config.Sanitize(&level);
    return level.Evaluate(engine::Solver::Solve(config, level)).Has(goal);
  }
};

TEST_F(SolvedEvaluators, ArrangementsOfTheLevelReachTheirGoals) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(util::EnumName(row.level) + " " + row.goal);
    const LevelSpec* level = Campaign::Find(row.level);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Reaches(*level, row.reaches, row.goal)) << row.reaches;
    EXPECT_FALSE(Reaches(*level, row.misses, row.goal)) << row.misses;
  }
}

TEST_F(SolvedEvaluators, AdamAndEveReturnToDust) {
  const LevelSpec* genesis = Campaign::Find(LevelID::Genesis);
  ASSERT_NE(genesis, nullptr);
  auto earned = [&](const char* arrangement) {
    story::StoryConfig config = story::StoryConfig::FromText(arrangement);
    config.Sanitize(genesis);
    return Achievements::DustToDust(engine::Solver::Solve(config, *genesis));
  };
  EXPECT_TRUE(earned(
      "Eden,GenesisTree,GenesisTree,Judgment,Judgment,Eden|EveGen,0,0|AdamGen,0,1|EveGen,1,0|"
      "AdamGen,2,0|AdamGen,3,0|EveGen,4,0|AdamGen,5,0|EveGen,5,1"));
  EXPECT_FALSE(earned(
      "Eden,GenesisTree,GenesisTree,Judgment,Judgment,Eden|AdamGen,0,1|EveGen,1,0|"
      "AdamGen,2,0|AdamGen,3,0|EveGen,4,0|AdamGen,5,0|EveGen,5,1"));
}

}  // namespace
}  // namespace qh::levels
