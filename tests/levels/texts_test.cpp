#include "levels/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "levels/campaign.h"
#include "support/story_builder.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

using qh::testing::StoryBuilder;
using story::Relation;
using story::Setting;

TEST(Texts, EveryToolboxOfTheCampaignHasItsLabelsAndNames) {
  Campaign::LoadSpecs();
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    for (const ToolSpec& t : spec->toolbox) {
      if (t.IsSetting()) {
        const auto label = Texts::SettingLabel(t.setting);
        ASSERT_TRUE(label.has_value()) << util::EnumName(t.setting);
        EXPECT_FALSE(label->empty());
      } else {
        EXPECT_FALSE(Texts::DefaultCharacterName(t.actorid).empty()) << util::EnumName(t.actorid);
      }
    }
  }
  Campaign::Reset();
}

TEST(Texts, SettingLabels) {
  EXPECT_FALSE(Texts::SettingLabel(Setting::Empty).has_value());
  for (Setting s : util::EnumValues<Setting>()) {
    if (s == Setting::Empty) continue;
    SCOPED_TRACE(util::EnumName(s));
    EXPECT_TRUE(Texts::SettingLabel(s).has_value());
  }
  struct Case {
    Setting setting;
    std::string normal;
    std::string video;
  };
  const Case cases[] = {
      {Setting::Graveyard, "墓地", "死亡"},
      {Setting::Marriage, "婚姻", "爱情"},
      {Setting::Lie_Death, "谎言(死亡)", "谎言(死亡)"},
      {Setting::Murder, "谋杀", "谋杀"},
      {Setting::Eden, "花园", "花园"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.setting));
    EXPECT_EQ(Texts::SettingLabel(c.setting), c.normal);
    EXPECT_EQ(Texts::SettingLabel(c.setting, true), c.video);
  }
}

TEST(Texts, CharacterNames) {
  struct Case {
    ActorId id;
    std::string normal;
    std::string video;
  };
  const Case cases[] = {
      {ActorId::Tim, "男爵", "反派"},
      {ActorId::Princess, "公爵夫人", "公爵夫人"},
      {ActorId::Casanova, "卡萨诺瓦", "卡萨诺瓦"},
      // Without a name of their own, characters show their member name in lower case.
      {ActorId::King, "king", "king"},
      {ActorId::Quasi, "quasi", "quasi"},
      {ActorId::Othello, "othello", "othello"},
      {ActorId::Thief, "thief", "thief"},
      {ActorId::VanHelsing, "范海辛", "范海辛"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.id));
    EXPECT_EQ(Texts::DefaultCharacterName(c.id), c.normal);
    EXPECT_EQ(Texts::DefaultCharacterName(c.id, true), c.video);
  }
  EXPECT_EQ(Texts::CharacterDossier(ActorId::Prince), "生性风流但占有欲极强");
  EXPECT_EQ(Texts::CharacterDossier(ActorId::Tim), "");
}

TEST(Texts, FamilyBalloonsFollowTheRelationAndTheSpeakersGender) {
  struct Case {
    Relation relation;
    bool male;
    std::string text;
  };
  const Case cases[] = {
      {Relation::Child, true, "我是你的<b>儿子</b>"},
      {Relation::Child, false, "我是你的<b>女儿</b>"},
      {Relation::Parent, false, "我是你的<b>母亲</b>"},
      {Relation::Uncle, false, "我是你的<b>阿姨</b>"},
      {Relation::Cousin, false, "我是你的<b>表亲</b>"},
      {Relation::GChild, true, "我是你的<b>孙子</b>"},
      {Relation::None, true, "我是你的<b>亲戚</b>"},
      {Relation::GGParent, false, "我是你的<b>亲戚</b>"},
      {Relation::Ascendant_Except_Parents, true, "我是你的<b>亲戚</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.relation) + (c.male ? " male" : " female"));
    EXPECT_EQ(Texts::FamilyBalloonText(c.relation, c.male), c.text);
  }
}

TEST(Texts, FamilyBalloonInAStory) {
  using story::ET;
  auto parent = [](story::Event& e) { e.familyRelation = Relation::Parent; };
  // The King declares Tim and then Juliet his children; Tim is shocked by the King in frame 1.
  const story::Story s =
      StoryBuilder({Setting::Family, Setting::Family})
          .Log({{0, ET::Declare_Relatives, ActorId::King, ActorId::Tim, parent},
                {0, ET::Declare_Relatives, ActorId::King, ActorId::Juliet, parent},
                {1, ET::Shocked_By, ActorId::Tim, ActorId::King},
                {0, ET::Shocked_By, ActorId::Tim, ActorId::Juliet}})
          .Build();
  struct Case {
    int frame;
    ActorId source;
    ActorId target;
    std::string text;
  };
  const Case cases[] = {
      {0, ActorId::Tim, ActorId::King, "我是你的<b>儿子</b>"},
      {1, ActorId::Tim, ActorId::King, "我是你的<b>儿子</b>!"},
      // The shock must be the speaker's, about the listener.
      {1, ActorId::King, ActorId::Tim, "我是你的<b>父亲</b>"},
      {1, ActorId::Juliet, ActorId::Tim, "我是你的<b>姐妹</b>"},
      {0, ActorId::Tim, ActorId::Juliet, "我是你的<b>兄弟</b>!"},
      {0, ActorId::Tim, ActorId::Romeo, "我是你的<b>亲戚</b>"},
      {0, ActorId::None, ActorId::King, "我是你的(父母)"},
      {0, ActorId::Tim, ActorId::None, "我是你的(父母)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.source) + " to " + util::EnumName(c.target));
    EXPECT_EQ(Texts::FamilyBalloon(s, c.frame, c.source, c.target), c.text);
  }
}

TEST(Texts, GoalTranslationsAreExactLookups) {
  struct Case {
    std::string english;
    std::string stored;
  };
  const Case cases[] = {
      {"Lonely Person finds Love", "孤独者寻得真爱"},
      {"... Oldest Brother", "...弑长兄"},
      {"Tim tests his wife's fidelity", "蒂姆测试妻子的忠贞"},
      {"Queen remarries the King after a breakup", "女王与国王分手后又复婚"},
      {"lonely person finds love", "lonely person finds love"},
      {"Lonely Person finds Love ", "Lonely Person finds Love "},
      {"...Oldest Brother", "...Oldest Brother"},
      {"Dragon King", "Dragon King"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Campaign::GetChineseTranslation(c.english), c.stored);
  }
}

}  // namespace
}  // namespace qh::levels
