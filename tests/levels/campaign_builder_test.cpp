/*
 * Drives the Campaign building calls by hand and checks the data they leave behind. A level is
 * described between Begin and End, and only afterwards looked up with Find, put into a chapter or
 * evaluated. All of it lands in one global campaign, so the fixture resets that before and after
 * each test.
 */
#include <gtest/gtest.h>

#include "levels/campaign.h"
#include "story/records.h"

namespace qh::levels {
namespace {

using story::Setting;

class CampaignBuilder : public ::testing::Test {
 protected:
  void SetUp() override { Campaign::Reset(); }
  void TearDown() override { Campaign::Reset(); }
};

// Reports one id more than the first test declares: "stranger" belongs to no goal or secret there,
// so it shows whether End's evaluator filters its results.
void NamesEverything(const LevelSpec&, const story::Story&, EvaluatorResult& r) {
  r.SetGoal("stranger");
  r.SetGoal("second");
  r.SetGoal("main");
  r.SetGoal("hidden");
}

TEST_F(CampaignBuilder, BuildsALevelInToolboxOrderWithFilteredGoals) {
  using namespace Campaign;
  Begin(LevelID::Envy, 3);
  AddSetting(Setting::Throne);
  AddActor(ActorId::Tim);
  AddSetting(Setting::Murder);
  AddGoal("second", "Story of Envy");
  AddSecret("hidden", "Secret text");
  // Adds a goal with the id "main" behind those already declared, which is why goals[1] is "main"
  // below.
  SetSingle("Main goal", NamesEverything);
  End();

  const LevelSpec* spec = Find(LevelID::Envy);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(Data().curlevel, nullptr);
  EXPECT_EQ(spec->startingSettings, std::vector<Setting>(3, Setting::Empty));
  EXPECT_FALSE(spec->fixedSettings.has_value());
  ASSERT_EQ(spec->toolbox.size(), 3u);
  EXPECT_TRUE(spec->toolbox[0].IsSetting());
  EXPECT_TRUE(spec->toolbox[1].IsActor());
  EXPECT_EQ(spec->goals.size(), 2u);
  EXPECT_EQ(spec->goals[0].id, "second");
  EXPECT_EQ(spec->goals[1].id, "main");
  EXPECT_EQ(spec->secrets[0].description, "Secret text");
  EXPECT_EQ(spec->goalsType, GoalsType::MultiTitle);
  const EvaluatorResult r = spec->Evaluate(story::Story{});
  // Secrets pass the filter as well as goals: "hidden" stays although it is not in spec->goals,
  // and only "stranger" is dropped.
  EXPECT_EQ(r.goals.ToVector(), (std::vector<std::string>{"second", "main", "hidden"}));
}

TEST_F(CampaignBuilder, FixedSettingsAndTheEditorLevel) {
  using namespace Campaign;
  Begin(LevelID::Mask_Tim_Takes_Queen, 4);
  SetFixedSetting(Setting::Empty);
  SetMulti(NamesEverything);
  End();
  const LevelSpec* mask = Find(LevelID::Mask_Tim_Takes_Queen);
  ASSERT_TRUE(mask->fixedSettings);
  // One call fixes all 4 frames. Empty counts as a real fixed value here, unlike in the first
  // test, where the frames start Empty but fixedSettings has no value.
  EXPECT_EQ(*mask->fixedSettings, std::vector<Setting>(4, Setting::Empty));
  EXPECT_EQ(mask->startingSettings, *mask->fixedSettings);

  Begin(LevelID::Editor_Level, 6);
  SetEvalEditor();
  End();
  const LevelSpec* editor = Find(LevelID::Editor_Level);
  EXPECT_EQ(editor->goalsType, GoalsType::None);
  ASSERT_EQ(editor->goals.size(), 1u);
  EXPECT_EQ(editor->goals[0].id, "nogoal");
  EXPECT_TRUE(editor->Evaluate(story::Story{}).goals.Empty());
  EXPECT_EQ(Data().levels.size(), 2u);
}

TEST_F(CampaignBuilder, ChaptersAndAchievements) {
  using namespace Campaign;
  Begin(LevelID::Demo_FirstLove, 2);
  SetMulti(NamesEverything);
  End();
  AddSpecialChapter("intro", true);
  BeginChapter("One", "Love", std::string("illustration_map"));
  AddLevel(LevelID::Demo_FirstLove, "First", TutorialType::FirstLevel);
  // A level must be built before a chapter can list it. The failed call leaves no entry behind, so
  // the chapter still has 1 level below.
  EXPECT_THROW(AddLevel(LevelID::Genesis, "Undefined", TutorialType::None), std::out_of_range);
  EndChapter();

  ASSERT_EQ(Data().chapters.size(), 2u);
  EXPECT_TRUE(Data().chapters[0].startingChapter);
  EXPECT_FALSE(Data().chapters[0].illustrationId.has_value());
  EXPECT_EQ(Data().chapters[1].levels.size(), 1u);
  EXPECT_EQ(Find(LevelID::Demo_FirstLove)->tutorial, TutorialType::FirstLevel);

  DeclareAchievement(Achievement::WERTHER, "no", [](const story::Story&) { return false; });
  DeclareAchievement(Achievement::DUST_TO_DUST, "yes", [](const story::Story&) { return true; });
  const auto reached = EvaluateGlobalAchievements(story::Story{});
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0]->id, Achievement::DUST_TO_DUST);
}

}  // namespace
}  // namespace qh::levels
