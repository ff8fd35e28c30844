/*
 * Checks the real campaign that LoadSpecs builds: its levels, chapters, toolboxes, goals, texts
 * and achievements. The fixture loads the normal book before each test and resets it afterwards,
 * and tests that need another variant call LoadSpecs again on top. Some tests pin exact values for
 * chosen levels, while others walk the whole list and check rules that each level must keep,
 * naming the level in a trace so that a failure can be placed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "levels/campaign.h"
#include "story/records.h"
#include "story/vocabulary.h"
#include "support/text_checks.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

using story::Setting;

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { Campaign::LoadSpecs(); }
  void TearDown() override { Campaign::Reset(); }

  // Returns a reference, so it can't use ASSERT, which needs a void function. An unknown id is
  // recorded as a failure and answered with an empty static spec, which outlives the call and lets
  // the test go on without a null pointer.
  static const LevelSpec& Level(LevelID id) {
    const LevelSpec* spec = Campaign::Find(id);
    EXPECT_NE(spec, nullptr) << util::EnumName(id);
    static const LevelSpec none;
    return spec ? *spec : none;
  }
};

using qh::testing::IsAscii;

TEST_F(Catalogue, DefinesSeventyTwoLevelsInDefinitionOrder) {
  const CampaignData& data = Campaign::Data();
  ASSERT_EQ(data.levels.size(), 72u);
  // The list and the lookup table must agree in size; an id defined twice would make them differ.
  EXPECT_EQ(data.levelSpecs.size(), 72u);
  EXPECT_EQ(data.levels.front()->id, LevelID::Editor_Level);
  EXPECT_EQ(data.levels[1]->id, LevelID::Envy);
  EXPECT_EQ(data.levels[27]->id, LevelID::Demo_FirstLove);
  EXPECT_EQ(data.levels.back()->id, LevelID::Forgiveness);
  EXPECT_EQ(Campaign::Find(LevelID::Genesis_Creation), nullptr);
  EXPECT_EQ(Campaign::Find(LevelID::Invalid), nullptr);
  // Every other id of the vocabulary has exactly one level.
  std::set<LevelID> ids;
  for (const auto& spec : data.levels) ids.insert(spec->id);
  EXPECT_EQ(ids.size(), 72u);
  // Closes the count: 74 ids less Genesis_Creation and Invalid, which have no level, leaves the 72
  // distinct ids found above.
  EXPECT_EQ(util::EnumCount<LevelID>(), 74);
}

TEST_F(Catalogue, LoadingTwiceBuildsTheSameCampaign) {
  // Flattens the campaign into text lines, in order, so that two loads can be compared with one
  // equality check. It fetches Data() on each call and keeps only copied strings, so `first` stays
  // valid when the second load rebuilds the specs.
  auto summary = [] {
    std::vector<std::string> lines;
    const CampaignData& data = Campaign::Data();
    for (const auto& spec : data.levels) {
      std::string line = util::EnumName(spec->id) + " " + std::to_string(spec->frames) + " " +
                         std::to_string(spec->toolbox.size());
      for (const auto& g : spec->goals) line.append(" ").append(g.id);
      for (const auto& g : spec->secrets) line.append(" secret:").append(g.id);
      line.append(" ").append(util::EnumName(spec->tutorial));
      lines.push_back(line);
    }
    for (const Chapter& c : data.chapters)
      lines.push_back(c.chapterTitle + " " + std::to_string(c.levels.size()));
    for (const SecretSpec& s : data.globalSecrets) lines.push_back(util::EnumName(s.id));
    return lines;
  };
  const auto first = summary();
  // The fixture has already loaded once. This load must replace that content, not add to it:
  // appending would give 6 achievements instead of 3 and twice the levels.
  Campaign::LoadSpecs();
  EXPECT_EQ(summary(), first);
  EXPECT_EQ(Campaign::Data().globalSecrets.size(), 3u);
  EXPECT_EQ(Campaign::Data().curlevel, nullptr);
}

struct ChapterCase {
  std::string title;
  std::string header;
  std::optional<std::string> illustration;
  std::vector<LevelID> levels;
  bool starting;
};

void ExpectChapters(const std::vector<ChapterCase>& expected) {
  const auto& chapters = Campaign::Data().chapters;
  // Stops before the loop indexes chapters by the expected count. ASSERT leaves only this helper,
  // not the test that called it.
  ASSERT_EQ(chapters.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(chapters[i].chapterTitle, expected[i].title);
    EXPECT_EQ(chapters[i].headerTitle, expected[i].header);
    EXPECT_EQ(chapters[i].illustrationId, expected[i].illustration);
    EXPECT_EQ(chapters[i].startingChapter, expected[i].starting);
    EXPECT_FALSE(chapters[i].excludeFromTesting);
    std::vector<LevelID> ids;
    for (const ChapterLevelEntry& e : chapters[i].levels) {
      ids.push_back(e.id);
      EXPECT_FALSE(e.locked);
      EXPECT_NE(Campaign::Find(e.id), nullptr) << util::EnumName(e.id);
    }
    EXPECT_EQ(ids, expected[i].levels);
  }
}

TEST_F(Catalogue, NormalBookHasSixChapters) {
  using L = LevelID;
  ExpectChapters({
      {"intro", "intro", std::nullopt, {}, true},
      {"第一章",
       "爱与失去",
       "illustration_map",
       {L::Demo_FirstLove, L::Demo_Heartbreaks_TwoDeaths, L::Demo_Rejected,
        L::Demo_Heartbreaks_HeartbreakHealed},
       false},
      {"第二章",
       "哥特悲剧",
       "illustration_arrive",
       {L::Demo_EveryoneHeartbreaks, L::Demo_RomeoJuliet_Poison, L::Demo_Death,
        L::Demo_Heartbreaks_Murder, L::Demo_Poison_Murder},
       false},
      {"第三章",
       "怪物",
       "illustration_stairs",
       {L::Genesis, L::Demo_Dracula_Heartbreak, L::Demo_Dracula_CureVampirism, L::Demo_Suitors},
       false},
      {"outro", "outro", std::nullopt, {}, false},
      {"ending", "ending", std::nullopt, {}, false},
  });
  // The intro takes index 0, so chapters[3] is the third numbered chapter.
  EXPECT_EQ(Campaign::Data().chapters[3].levels[1].title, "吸血鬼一世");
}

TEST_F(Catalogue, VideoRecordingBookRetellsTheThirdChapter) {
  Campaign::LoadSpecs(true);
  const auto& chapters = Campaign::Data().chapters;
  ASSERT_EQ(chapters.size(), 6u);
  const Chapter& third = chapters[3];
  EXPECT_EQ(third.chapterTitle, "演示第九章");
  EXPECT_EQ(third.headerTitle, "禁忌之恋");
  EXPECT_EQ(third.illustrationId, "illustration_arrive");
  std::vector<std::pair<LevelID, std::string>> entries;
  for (const auto& e : third.levels) entries.push_back({e.id, e.title});
  // The same four levels as in the normal book, under other titles and with
  // Demo_Dracula_CureVampirism and Demo_Dracula_Heartbreak swapped. The first two numbered
  // chapters keep their sizes of 4 and 5.
  EXPECT_EQ(entries, (std::vector<std::pair<LevelID, std::string>>{
                         {LevelID::Genesis, "罗密欧与朱丽叶"},
                         {LevelID::Demo_Dracula_CureVampirism, "不忠"},
                         {LevelID::Demo_Dracula_Heartbreak, "维特"},
                         {LevelID::Demo_Suitors, "俄狄浦斯"}}));
  EXPECT_EQ(chapters[1].levels.size(), 4u);
  EXPECT_EQ(chapters[2].levels.size(), 5u);
}

TEST_F(Catalogue, TutorialsBelongToTheirChapterLevelsOnly) {
  std::map<LevelID, TutorialType> expected = {
      {LevelID::Demo_FirstLove, TutorialType::FirstLevel},
      {LevelID::Demo_Heartbreaks_TwoDeaths, TutorialType::DragSettings},
      {LevelID::Demo_EveryoneHeartbreaks, TutorialType::ManySolutions},
      {LevelID::Demo_Heartbreaks_Murder, TutorialType::TimMurderer},
      {LevelID::Demo_Poison_Murder, TutorialType::FewerFrames},
  };
  // Walks all levels, not just the five listed, so a tutorial attached to any other level fails
  // here too.
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    auto it = expected.find(spec->id);
    EXPECT_EQ(spec->tutorial, it == expected.end() ? TutorialType::None : it->second);
  }
}

TEST_F(Catalogue, FixedAndStartingSettings) {
  struct Case {
    LevelID id;
    std::vector<Setting> starting;
    bool fixed;
  };
  // Starting and fixed settings are separate: Tragedy2 starts with three Marriages that are not
  // fixed, whereas Lust starts with six Affairs that are.
  const Case cases[] = {
      {LevelID::Demo_FirstLove, {Setting::Solitude, Setting::Marriage}, true},
      {LevelID::Mask_Tim_Takes_Queen, {Setting::Empty, Setting::Empty, Setting::Empty}, true},
      {LevelID::Lust, std::vector<Setting>(6, Setting::Affair), true},
      {LevelID::Waiting_For_Godot, std::vector<Setting>(6, Setting::Castle), true},
      {LevelID::Tragedy2, std::vector<Setting>(3, Setting::Marriage), false},
      {LevelID::Envy, std::vector<Setting>(6, Setting::Empty), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.id));
    const LevelSpec& spec = Level(c.id);
    EXPECT_EQ(spec.startingSettings, c.starting);
    ASSERT_EQ(spec.fixedSettings.has_value(), c.fixed);
    if (c.fixed) {
      EXPECT_EQ(*spec.fixedSettings, c.starting);
    }
  }
}

TEST_F(Catalogue, DemoFirstLoveOnlyLetsThePlayerPlaceTheLovers) {
  const LevelSpec& spec = Level(LevelID::Demo_FirstLove);
  EXPECT_EQ(spec.frames, 2);
  ASSERT_EQ(spec.toolbox.size(), 2u);
  EXPECT_EQ(spec.toolbox[0], (ToolSpec{Setting::Empty, ActorId::Romeo}));
  EXPECT_EQ(spec.toolbox[1], (ToolSpec{Setting::Empty, ActorId::Juliet}));
  story::StoryConfig config;
  config.settings = {Setting::Marriage, Setting::Graveyard};
  // Fixed settings win over whatever the configuration holds: Marriage, Graveyard becomes
  // Solitude, Marriage. The toolbox offers only the two lovers, matching that.
  config.Sanitize(&spec);
  EXPECT_EQ(config.settings, (std::vector<Setting>{Setting::Solitude, Setting::Marriage}));
}

TEST_F(Catalogue, MaskLevelKeepsEveryFrameEmptyDespiteItsSettings) {
  const LevelSpec& spec = Level(LevelID::Mask_Tim_Takes_Queen);
  int settings = 0;
  // IsSetting adds 1 for each setting tool. The toolbox does offer 3 settings, yet the fixed Empty
  // frames override any that a configuration contains.
  for (const ToolSpec& t : spec.toolbox) settings += t.IsSetting();
  EXPECT_EQ(settings, 3);
  story::StoryConfig config;
  config.settings = {Setting::Marriage, Setting::Mirror_Room, Setting::Insult};
  config.Sanitize(&spec);
  EXPECT_EQ(config.settings, std::vector<Setting>(3, Setting::Empty));
}

TEST_F(Catalogue, ToolboxesListSettingsThenCharactersInOrder) {
  const LevelSpec& spec = Level(LevelID::Lie_Othello);
  // A tool fills one of its two fields and leaves the other at Empty or None.
  std::vector<ToolSpec> expected = {
      {Setting::Lie_Slander, ActorId::None}, {Setting::Marriage, ActorId::None},
      {Setting::Graveyard, ActorId::None},   {Setting::Remorse, ActorId::None},
      {Setting::Poison, ActorId::None},      {Setting::Empty, ActorId::Othello},
      {Setting::Empty, ActorId::Maid},       {Setting::Empty, ActorId::Iago}};
  EXPECT_EQ(spec.toolbox, expected);
  EXPECT_EQ(Level(LevelID::Editor_Level).toolbox.size(), 24u + 14u);
}

TEST_F(Catalogue, EveryToolboxEntryIsOneValidSettingOrCharacter) {
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    EXPECT_FALSE(spec->toolbox.empty());
    for (const ToolSpec& t : spec->toolbox) {
      EXPECT_TRUE(t.IsValid());
      // Comparing the two answers for inequality demands exactly one of them, so a tool that is
      // both an actor and a setting fails, and so does one that is neither.
      EXPECT_NE(t.IsActor(), t.IsSetting());
      EXPECT_TRUE(util::IsDefined(t.setting) && util::IsDefined(t.actorid));
      if (t.IsActor()) {
        EXPECT_TRUE(story::IsCharacter(t.actorid)) << util::EnumName(t.actorid);
      }
    }
  }
}

TEST_F(Catalogue, GoalIdsAreUniqueWithinEachLevel) {
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    EXPECT_FALSE(spec->goals.empty());
    // Goals and secrets share this set because an evaluator reports plain ids, and a secret with a
    // goal's id could not be told apart from it. insert returns false in `second` for an id
    // already present.
    std::set<std::string> ids;
    for (const auto& g : spec->goals) EXPECT_TRUE(ids.insert(g.id).second) << g.id;
    for (const auto& g : spec->secrets) EXPECT_TRUE(ids.insert(g.id).second) << g.id;
  }
}

TEST_F(Catalogue, GoalsAreStoredTranslatedAndSecretsAsWritten) {
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    // ASCII serves as the test for translation: the stored goals are Chinese, so a description
    // that is pure ASCII was left untranslated. Secrets are expected to be the reverse.
    for (const auto& g : spec->goals) EXPECT_FALSE(IsAscii(g.description)) << g.id;
    for (const auto& g : spec->secrets) EXPECT_TRUE(IsAscii(g.description)) << g.id;
  }
  // Both of these secrets read like goals that the table translates.
  EXPECT_EQ(Level(LevelID::Demo_Heartbreaks_HeartbreakHealed).secrets[0].description,
            "Double Heartbreak");
  EXPECT_EQ(Level(LevelID::Demo_ThreeHeartbreaks).secrets[0].description, "Everyone Heartbreaks");
  EXPECT_EQ(Level(LevelID::Demo_FirstLove).goals[0].description, "孤独者寻得真爱");
}

TEST_F(Catalogue, SingleGoalLevelsAddMainLast) {
  const LevelSpec& husband = Level(LevelID::Husband_Tests_Wife);
  std::vector<std::string> ids;
  for (const auto& g : husband.goals) ids.push_back(g.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"succeeds", "fails", "main"}));
  EXPECT_EQ(husband.goals.back().description, "蒂姆测试妻子的忠贞");
}

TEST_F(Catalogue, EveryLevelButTheEditorHasAFilteredEvaluator) {
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    EXPECT_TRUE(static_cast<bool>(spec->evaluator));
    EXPECT_EQ(spec->goalsType,
              spec->id == LevelID::Editor_Level ? GoalsType::None : GoalsType::MultiTitle);
    // An empty story must reach nothing on any level, the editor included. This also catches
    // evaluators that assume at least one event or frame.
    EXPECT_TRUE(spec->Evaluate(story::Story{}).goals.Empty());
  }
  const LevelSpec& editor = Level(LevelID::Editor_Level);
  ASSERT_EQ(editor.goals.size(), 1u);
  EXPECT_EQ(editor.goals[0].id, "nogoal");
  EXPECT_EQ(editor.goals[0].description, "编辑");
}

TEST_F(Catalogue, DeclaresTheThreeAchievementsInOrder) {
  const auto& secrets = Campaign::Data().globalSecrets;
  ASSERT_EQ(secrets.size(), 3u);
  EXPECT_EQ(secrets[0].id, Achievement::ROMEO_AND_JULIET);
  EXPECT_EQ(secrets[1].id, Achievement::WERTHER);
  EXPECT_EQ(secrets[2].id, Achievement::DUST_TO_DUST);
  EXPECT_EQ(secrets[0].description, "\"Romeo & Juliet\"\n by William Shakespeare");
  EXPECT_EQ(secrets[1].description,
            "\"The Sorrows of Young Werther\"\n by Johann Wolfgang von Goethe");
  // Loads again with two author names. The achievement at index 1 takes the second name, while the
  // title around it stays the same.
  Campaign::LoadSpecs(false, {"Someone", "Somebody Else"});
  EXPECT_EQ(Campaign::Data().globalSecrets[1].description,
            "\"The Sorrows of Young Werther\"\n by Somebody Else");
}

}  // namespace
}  // namespace qh::levels
