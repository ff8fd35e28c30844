/*
 * Holds the enumerations to their text and numbers, and the vocabulary tables to their contents.
 * The round trip walks the members of each listed enumeration through EnumName and ParseEnum,
 * while literal counts, values and names catch changes that a round trip would accept. Rejected
 * text has its own table, since ParseEnum reports failure only through the fallback its caller
 * passes. The Vocabulary tests then fix which actors count as characters and which anchor sits at
 * which index of a setting.
 */
#include <gtest/gtest.h>

#include "story/vocabulary.h"
#include "util/enum.h"

namespace qh {
namespace {

using namespace story;
using util::EnumCount;
using util::EnumName;
using util::ParseEnum;

// The fallback is -1 cast to E, not a real member: with Setting::Empty as fallback, Empty would
// pass even if its text were not recognised.
template <class E>
void ExpectRoundTrip() {
  for (E e : util::EnumValues<E>()) {
    const std::string name = EnumName(e);
    // ASSERT returns from this helper only, so a nameless member ends the walk of its own
    // enumeration and the test goes on to the next.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(ParseEnum(name, static_cast<E>(-1)), e) << name;
    EXPECT_EQ(ParseEnum(std::to_string(static_cast<int>(e)), static_cast<E>(-1)), e) << name;
  }
}

// A new enumeration is not picked up by itself; it has to be added to this list.
TEST(Enum, EveryMemberOfEveryEnumerationSurvivesItsText) {
  ExpectRoundTrip<ActorId>(); ExpectRoundTrip<Setting>(); ExpectRoundTrip<AnchorType>();
  ExpectRoundTrip<ET>(); ExpectRoundTrip<Expression>(); ExpectRoundTrip<BalloonType>();
  ExpectRoundTrip<DeathCause>(); ExpectRoundTrip<HateReason>(); ExpectRoundTrip<HeartbreakReason>();
  ExpectRoundTrip<MurderReason>(); ExpectRoundTrip<EnvyReason>(); ExpectRoundTrip<Relation>();
  ExpectRoundTrip<Compatibility>(); ExpectRoundTrip<Crime>(); ExpectRoundTrip<Shock>();
  ExpectRoundTrip<Gender>(); ExpectRoundTrip<SexualOrientation>(); ExpectRoundTrip<ActorAge>();
  ExpectRoundTrip<CageState>(); ExpectRoundTrip<PupilState>(); ExpectRoundTrip<LevelID>();
  ExpectRoundTrip<TutorialType>(); ExpectRoundTrip<GoalsType>(); ExpectRoundTrip<Achievement>();
  ExpectRoundTrip<InputEventType>();
}

// A count notices a member added or removed but not two that trade places, which is what the
// pinned values are for. Appending a member changes its count alone, and that number must then be
// updated here.
TEST(Enum, SizesAndPinnedValues) {
  // Stored data holds values; a member inserted anywhere but at the end would shift these.
  EXPECT_EQ(EnumCount<ActorId>(), 66);
  EXPECT_EQ(EnumCount<Setting>(), 40);
  EXPECT_EQ(EnumCount<AnchorType>(), 75);
  EXPECT_EQ(EnumCount<ET>(), 123);
  EXPECT_EQ(EnumCount<Expression>(), 186);
  EXPECT_EQ(EnumCount<BalloonType>(), 32);
  EXPECT_EQ(EnumCount<DeathCause>(), 20);
  EXPECT_EQ(EnumCount<HateReason>(), 21);
  EXPECT_EQ(EnumCount<LevelID>(), 74);
  EXPECT_EQ(EnumCount<InputEventType>(), 10);
  EXPECT_EQ(static_cast<int>(ActorId::Princess), 17);
  EXPECT_EQ(static_cast<int>(ET::Died), 112);
  EXPECT_EQ(static_cast<int>(Expression::Skeleton), 66);
  // The round trip accepts any spelling both directions agree on, so these names are compared with
  // literals, underscores included.
  EXPECT_EQ(EnumName(ET::LaughesAt), "LaughesAt");
  EXPECT_EQ(EnumName(Expression::Sittin_On_Study_Chair_Happy), "Sittin_On_Study_Chair_Happy");
  EXPECT_EQ(EnumName(ET::BeboteandoPara), "BeboteandoPara");
}

TEST(Enum, TextThatNamesNoMemberGivesTheFallback) {
  struct Case { const char* text; Setting want; };
  // Names must match whole and in case, with no trimming. Numbers may carry a plus sign but must
  // name a member: Setting has 40, so 39 is the last valid value and "40" already falls back.
  // Twenty nines exceed 64 bits and must fall back too, not wrap round to some member.
  const Case cases[] = {
      {"Castle", Setting::Castle}, {"castle", Setting::Empty}, {"CASTLE", Setting::Empty},
      {"Castl", Setting::Empty}, {"", Setting::Empty}, {" Castle", Setting::Empty},
      {"5", Setting::Castle}, {"+5", Setting::Castle}, {"40", Setting::Empty}, {"-1", Setting::Empty},
      {"5x", Setting::Empty}, {"99999999999999999999", Setting::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseEnum(c.text, Setting::Empty), c.want);
  }
  EXPECT_EQ(ParseEnum("Ghost", ActorId::None), ActorId::None);
}

// IsCharacter adds 0 or 1 per id, giving 39 of the 66. The total would not change if a prop and a
// character swapped roles, hence the samples from both sides.
TEST(Vocabulary, CharactersAreExactlyTheThirtyNine) {
  int characters = 0;
  for (ActorId id : util::EnumValues<ActorId>()) characters += IsCharacter(id);
  EXPECT_EQ(characters, 39);
  for (ActorId prop : {ActorId::None, ActorId::God, ActorId::TreeOfLife, ActorId::Bones, ActorId::Guillotine,
                       ActorId::CellarTable, ActorId::StudyChair, ActorId::MaskHolder})
    EXPECT_FALSE(IsCharacter(prop)) << EnumName(prop);
  for (ActorId c : {ActorId::Snake, ActorId::Dragon, ActorId::Princess, ActorId::EveGen, ActorId::Edgar,
                    ActorId::Eleonora, ActorId::Mina, ActorId::Casanova})
    EXPECT_TRUE(IsCharacter(c)) << EnumName(c);
}

// StoryBuilder::Place takes an anchor as a bare index, so reordering a setting's anchors would
// move actors without any error.
TEST(Vocabulary, AnchorTableOrderIsBinding) {
  struct Case { Setting setting; int index; AnchorType type; };
  // The Invalid rows cover an index past the end, a negative one and a setting with no anchors.
  const Case cases[] = {
      {Setting::Treasure, 0, AnchorType::DragonPlaceholder},
      {Setting::Treasure, 2, AnchorType::Treasure_Placeholder},
      {Setting::Gallows, 0, AnchorType::Sitting_On_Throne},
      {Setting::Crypt, 0, AnchorType::CryptLeft},
      {Setting::GenesisTree, 1, AnchorType::TreeOfLifePlaceholder},
      {Setting::Sickness, 1, AnchorType::Sick},
      {Setting::Knighthood, 0, AnchorType::Knighthood},
      {Setting::Murder, 0, AnchorType::MurderKiller},
      {Setting::Throne, 2, AnchorType::Invalid},
      {Setting::Castle, -1, AnchorType::Invalid},
      {Setting::Empty, 0, AnchorType::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.setting) + "#" + std::to_string(c.index));
    EXPECT_EQ(Solver::GetAnchorType(c.setting, c.index), c.type);
  }
  // The reverse lookup answers -1 when the setting lacks the type, and GetAnchorType turns -1 back
  // into Invalid.
  EXPECT_EQ(Solver::FindAnchorIndex(Setting::Gallows, AnchorType::Sitting_On_Throne), 0);
  EXPECT_EQ(Solver::FindAnchorIndex(Setting::Castle, AnchorType::Inside_Grave), -1);
  EXPECT_EQ(Solver::GetAnchorQuantity(Setting::Empty), 0);
  EXPECT_EQ(Solver::GetAnchorQuantity(Setting::Affair), 3);
  // Whether characters fit is decided per anchor, not per setting: in Dungeon, index 2 takes them
  // while 1 and 3 do not.
  EXPECT_FALSE(Solver::CanAnchorTypeHoldCharacters(Setting::Dungeon, 1));
  EXPECT_TRUE(Solver::CanAnchorTypeHoldCharacters(Setting::Dungeon, 2));
  EXPECT_FALSE(Solver::CanAnchorTypeHoldCharacters(Setting::Dungeon, 3));
  EXPECT_TRUE(Solver::CanAnchorTypeHoldCharacters(Setting::GenesisTree, 1));
  // Anchor types that belong to no setting never appear in the table.
  for (Setting s : util::EnumValues<Setting>())
    for (AnchorType a : Solver::SettingAnchors(s))
      for (AnchorType orphan : {AnchorType::Invalid, AnchorType::Inside_Picture, AnchorType::Seducer,
                                AnchorType::DragonTreasure, AnchorType::GodJudgmentRight})
        EXPECT_NE(a, orphan);
}

}  // namespace
}  // namespace qh
