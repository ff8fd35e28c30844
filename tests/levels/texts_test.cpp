/*
 * Checks the wording that Texts hands out in Chinese and English, and the goal lookup of
 * Campaign::GetChineseTranslation. Two kinds of test work together: tables of cases pin exact
 * wording, and walks over the enums or the loaded campaign find records that have no wording. The
 * campaign is shared static data, so a walk over it calls LoadSpecs first and Reset at its end. A
 * video flag selects the alternative wording used for recordings, and a language argument selects
 * the book.
 */
#include "levels/texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>

#include "levels/campaign.h"
#include "support/story_builder.h"
#include "support/text_checks.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

using qh::testing::IsAscii;
using qh::testing::StoryBuilder;
using story::Relation;
using story::Setting;

TEST(Texts, EveryToolboxOfTheCampaignHasItsLabelsAndNames) {
  // Data() is read only after this load; the toolboxes and their tools come from the loaded specs.
  Campaign::LoadSpecs();
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    for (const ToolSpec& t : spec->toolbox) {
      // A tool stands for either a setting or an actor, and IsSetting() tells which of its two
      // fields to read.
      if (t.IsSetting()) {
        const auto label = Texts::SettingLabel(t.setting);
        // This is an ASSERT because the next line dereferences the optional, which is undefined
        // when it holds no value.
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
  // Empty is the one setting without a label, and it reports that as an absent value rather than
  // an empty string. The loop below therefore steps over it.
  EXPECT_FALSE(Texts::SettingLabel(Setting::Empty).has_value());
  for (Setting s : util::EnumValues<Setting>()) {
    if (s == Setting::Empty) continue;
    SCOPED_TRACE(util::EnumName(s));
    EXPECT_TRUE(Texts::SettingLabel(s).has_value());
  }
  // The second wording is what the call gives with its video flag set. Graveyard reads 墓地 normally
  // and 死亡 on video, while Murder reads 谋杀 in both, so a setting without special video wording
  // keeps its normal one.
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
    // Comparing an optional with a string is false when the optional is empty, so a missing label
    // shows up as a failed expectation here and needs no separate check.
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
    // The fallback to the lower-case member name holds with the video flag as well: King gives
    // "king" both times. Tim is the case here whose two names differ.
    EXPECT_EQ(Texts::DefaultCharacterName(c.id), c.normal);
    EXPECT_EQ(Texts::DefaultCharacterName(c.id, true), c.video);
  }
  // A dossier is a plain string, so a character without one yields "" and not an absent value as a
  // missing setting label does.
  EXPECT_EQ(Texts::CharacterDossier(ActorId::Prince), "生性风流但占有欲极强");
  EXPECT_EQ(Texts::CharacterDossier(ActorId::Tim), "");
}

TEST(Texts, FamilyBalloonsFollowTheRelationAndTheSpeakersGender) {
  // The relation is the one the speaker has to the listener, and the flag is the speaker's gender:
  // Child with male gives 儿子, Child without it gives 女儿.
  struct Case {
    Relation relation;
    bool male;
    std::string text;
  };
  // Relations without a word of their own, such as None, GGParent and Ascendant_Except_Parents,
  // fall back to the general 亲戚 instead of failing or leaving the balloon blank.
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
  // An event from the King to Tim carrying Parent means that the King is Tim's parent. Tim
  // speaking to the King must therefore turn it round and call himself the son.
  auto parent = [](story::Event& e) { e.familyRelation = Relation::Parent; };
  // The King declares Tim and then Juliet his children; Tim is shocked by the King in frame 1.
  const story::Story s =
      StoryBuilder({Setting::Family, Setting::Family})
          .Log({{0, ET::Declare_Relatives, ActorId::King, ActorId::Tim, parent},
                {0, ET::Declare_Relatives, ActorId::King, ActorId::Juliet, parent},
                {1, ET::Shocked_By, ActorId::Tim, ActorId::King},
                {0, ET::Shocked_By, ActorId::Tim, ActorId::Juliet}})
          .Build();
  // The frame decides whether a shock is heard in the balloon. Kinship declared in frame 0 still
  // holds in frame 1, where Juliet is still Tim's sister.
  struct Case {
    int frame;
    ActorId source;
    ActorId target;
    std::string text;
  };
  // The exclamation mark needs a Shocked_By event in the asked frame: Tim speaking to the King has
  // none in frame 0 and one in frame 1. Juliet and Tim are siblings although no event links them
  // that way; it follows from their common parent. Romeo has no declared kin and gets the general
  // word. When either side is None, the bracketed placeholder appears, whatever the story holds.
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

// A text that is not found comes back unchanged, so a caller can pass any string and still have
// something to show.
TEST(Texts, GoalTranslationsAreExactLookups) {
  struct Case {
    std::string english;
    std::string stored;
  };
  // The near misses show what exact means: a change of case, one trailing space or a missing space
  // after the dots is enough to miss, and the input is then returned as it came.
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

// --- The English book ---------------------------------------------------------------------------

TEST(EnglishTexts, EverySettingAndCharacterHasItsOwnEnglishWord) {
  // The Chinese overloads are the default: a caller that names no language keeps reading Chinese.
  for (Setting s : util::EnumValues<Setting>()) {
    SCOPED_TRACE(util::EnumName(s));
    // The language stands before the video flag in the argument list, while the older form takes
    // the flag right after the setting. Both spellings must agree for the normal and the video
    // wording.
    EXPECT_EQ(Texts::SettingLabel(s, Language::zh), Texts::SettingLabel(s));
    EXPECT_EQ(Texts::SettingLabel(s, Language::zh, true), Texts::SettingLabel(s, true));
    const auto english = Texts::SettingLabel(s, Language::en);
    // Empty has no label in English either. The continue keeps it away from the dereferences
    // below.
    if (s == Setting::Empty) {
      EXPECT_FALSE(english.has_value());
      continue;
    }
    ASSERT_TRUE(english.has_value());
    EXPECT_FALSE(english->empty());
    // A label that fell back to Chinese would contain bytes outside ASCII, so this check catches a
    // forgotten translation.
    EXPECT_TRUE(IsAscii(*english)) << *english;
  }
  // The set drops repeats, so its size counts distinct names. A character added under a new name
  // raises the expected total at the end of the test; one added under a name already in use leaves
  // it unchanged.
  std::set<std::string> names;
  for (ActorId id : util::EnumValues<ActorId>()) {
    SCOPED_TRACE(util::EnumName(id));
    // The comparison of the two Chinese forms covers the whole enum, props included, because it
    // stands before the filter for characters.
    EXPECT_EQ(Texts::DefaultCharacterName(id, Language::zh), Texts::DefaultCharacterName(id));
    EXPECT_EQ(Texts::DefaultCharacterName(id, Language::zh, true), Texts::DefaultCharacterName(id, true));
    // Props are left out because they keep the lower-case member name in English too, as Grave
    // does with "grave", and would fail the capital check.
    if (!story::Solver::IsCharacter(id)) continue;
    const std::string english = Texts::DefaultCharacterName(id, Language::en);
    EXPECT_TRUE(IsAscii(english)) << english;
    // A written name, not the member-name fallback: it starts with a capital.
    ASSERT_FALSE(english.empty());
    // isupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(english[0]))) << english;
    names.insert(english);
  }
  // The two pairs of Adam and Eve are the only characters who share a name.
  EXPECT_EQ(names.size(), 37u);
}

TEST(EnglishTexts, NamesLabelsAndDossiers) {
  // The result is held as an optional so that labels, which may be absent, and names and dossiers,
  // which are plain strings, fit into one table. The lookups run while the table is built, so the
  // name is what identifies a failing row.
  struct Case {
    const char* name;
    std::optional<std::string> got;
    std::string want;
  };
  const Case cases[] = {
      {"graveyard", Texts::SettingLabel(Setting::Graveyard, Language::en), "Graveyard"},
      {"graveyard on video", Texts::SettingLabel(Setting::Graveyard, Language::en, true), "Death"},
      {"marriage on video", Texts::SettingLabel(Setting::Marriage, Language::en, true), "Love"},
      {"mirror room on video", Texts::SettingLabel(Setting::Mirror_Room, Language::en, true), "Hall of Mirrors"},
      {"lie", Texts::SettingLabel(Setting::Lie_Slander, Language::en), "Lie (Slander)"},
      {"the baron", Texts::DefaultCharacterName(ActorId::Tim, Language::en), "Baron"},
      {"the baron on video", Texts::DefaultCharacterName(ActorId::Tim, Language::en, true), "Villain"},
      {"the maid", Texts::DefaultCharacterName(ActorId::Maid, Language::en), "Maria"},
      // The Chinese book never named the King; the English one does.
      {"the king", Texts::DefaultCharacterName(ActorId::King, Language::en), "King"},
      {"the king in Chinese", Texts::DefaultCharacterName(ActorId::King, Language::zh), "king"},
      {"a prop", Texts::DefaultCharacterName(ActorId::Grave, Language::en), "grave"},
      {"the squire's dossier", Texts::CharacterDossier(ActorId::Prince, Language::en),
       "A flirt by nature, yet fiercely possessive"},
      {"nobody else's", Texts::CharacterDossier(ActorId::Tim, Language::en), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(EnglishTexts, FamilyBalloons) {
  struct Case {
    Relation relation;
    bool male;
    std::string text;
  };
  // The gender comes from the flag and not from the relation's own name: Niece with male set gives
  // "nephew". GGChild has no word of its own and becomes "kin".
  const Case cases[] = {
      {Relation::Child, false, "I am your <b>daughter</b>"},
      {Relation::Niece, true, "I am your <b>nephew</b>"},
      {Relation::GParent, false, "I am your <b>grandmother</b>"},
      {Relation::GGChild, true, "I am your <b>kin</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(util::EnumName(c.relation) + (c.male ? " male" : " female"));
    EXPECT_EQ(Texts::FamilyBalloonText(c.relation, c.male, Language::en), c.text);
  }
  // The King is declared Juliet's parent and she is shocked by him in the same frame. Her balloon
  // gets the exclamation mark; his, in the opposite direction, does not.
  auto parent = [](story::Event& e) { e.familyRelation = Relation::Parent; };
  const story::Story s = StoryBuilder({Setting::Family})
                             .Log({{0, story::ET::Declare_Relatives, ActorId::King, ActorId::Juliet, parent},
                                   {0, story::ET::Shocked_By, ActorId::Juliet, ActorId::King}})
                             .Build();
  EXPECT_EQ(Texts::FamilyBalloon(s, 0, ActorId::Juliet, ActorId::King, Language::en), "I am your <b>daughter</b>!");
  EXPECT_EQ(Texts::FamilyBalloon(s, 0, ActorId::King, ActorId::Juliet, Language::en), "I am your <b>father</b>");
  // The placeholder for a missing speaker is translated as well, and it has neither bold marks nor
  // a gendered word.
  EXPECT_EQ(Texts::FamilyBalloon(s, 0, ActorId::None, ActorId::King, Language::en), "I am your (parent)");
}

TEST(EnglishTexts, TheCampaignReadsInEnglishWhereItWasWrittenSo) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "video-recording book" : "book");
    // The second pass loads the video-recording book over the normal one without a Reset between
    // them, so the walk over the goals after this loop reads the video-recording book.
    Campaign::LoadSpecs(video);
    for (const Chapter& chapter : Campaign::Data().chapters) {
      SCOPED_TRACE(chapter.chapterTitle);
      // The addresses are compared, not the texts: the Chinese title must be the record's own
      // string, returned by reference and not copied. Such a reference lasts no longer than the
      // loaded record.
      EXPECT_EQ(&Texts::ChapterTitle(chapter, Language::zh), &chapter.chapterTitle);
      EXPECT_EQ(&Texts::ChapterHeader(chapter, Language::zh), &chapter.headerTitle);
      const std::string& title = Texts::ChapterTitle(chapter, Language::en);
      const std::string& header = Texts::ChapterHeader(chapter, Language::en);
      EXPECT_TRUE(IsAscii(title) && IsAscii(header)) << title << " / " << header;
      // The special chapters are known by their titles; those stay what they are.
      if (!chapter.illustrationId) {
        EXPECT_EQ(title, chapter.chapterTitle);
      }
      for (const ChapterLevelEntry& entry : chapter.levels) {
        EXPECT_EQ(Texts::LevelTitle(entry, Language::zh), entry.title);
        const std::string& english = Texts::LevelTitle(entry, Language::en);
        // Emptiness is tested apart from the ASCII check, as an empty title has no Chinese
        // character in it to give it away.
        EXPECT_FALSE(english.empty());
        EXPECT_TRUE(IsAscii(english)) << entry.title << ": " << english;
      }
    }
  }
  for (const auto& spec : Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(spec->id));
    for (const LevelGoalSpec& goal : spec->goals) {
      EXPECT_EQ(Texts::GoalDescription(goal, Language::zh), goal.description);
      // The English is the catalogue's own text: the one the Chinese was translated from.
      const std::string& english = Texts::GoalDescription(goal, Language::en);
      EXPECT_TRUE(IsAscii(english)) << english;
      // This ties the two books together: looking up the English must lead back to the Chinese
      // description. A changed English text would miss the table and come back as itself, which
      // differs from a Chinese description.
      EXPECT_EQ(Campaign::GetChineseTranslation(english), goal.description) << english;
    }
    // Secrets have a single text that serves both languages, so they get no ASCII check and no
    // lookup.
    for (const LevelGoalSpec& secret : spec->secrets) {
      EXPECT_EQ(Texts::GoalDescription(secret, Language::en), secret.description);
      EXPECT_EQ(Texts::GoalDescription(secret, Language::zh), secret.description);
    }
  }
  Campaign::Reset();
}

TEST(EnglishTexts, ARecordWithoutEnglishShowsItsChineseText) {
  // Test campaigns and older builders fill only the Chinese; the English book must not go blank.
  const LevelGoalSpec goal{"g", "心碎"};
  // The braces fill the leading fields and stop before any English text, which is how a record
  // made without a translation looks to Texts.
  const ChapterLevelEntry entry{LevelID::Envy, "嫉妒", false};
  const Chapter chapter{"第一章", "爱与失去", std::nullopt, {}, false, false};
  EXPECT_EQ(Texts::GoalDescription(goal, Language::en), "心碎");
  EXPECT_EQ(Texts::LevelTitle(entry, Language::en), "嫉妒");
  EXPECT_EQ(Texts::ChapterTitle(chapter, Language::en), "第一章");
  EXPECT_EQ(Texts::ChapterHeader(chapter, Language::en), "爱与失去");
}

}  // namespace
}  // namespace qh::levels
