/*
 * Puts Solver's rule queries to small hand-made stories and compares the answers with fixed
 * expectations: where an actor may be placed, what a setting is, and an actor's gender,
 * immortality, orientation, age and envy. The tests whose answer depends on time build a story
 * from a row of settings plus logged events, then ask about chosen frames. The others need no
 * story and run through every value of an enum, so a newly added value is held to the rule too.
 */
#include "engine/traits.h"

#include <gtest/gtest.h>

#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::StoryBuilder;

// The frame decides as much as the slot: with the arrest logged in frame 1, cage slot 2 accepts
// Romeo in frames 0 and 1 and refuses him in frame 2.
TEST(Placement, FollowsSlotCageFixedAndTreeRules) {
  // Frame 0: an empty Dungeon. Frame 1: the Dungeon after an arrest in frame 1 (cage closing).
  // Frame 2: the cage stays closed. Frame 3: GenesisTree. Frame 4: Murder with Tim fixed.
  const Story story = StoryBuilder({Setting::Dungeon, Setting::Dungeon, Setting::Dungeon,
                                    Setting::GenesisTree, Setting::Murder})
                          .Place(ActorId::Tim, 4, 0, /*fixed=*/true)
                          .Log({{1, ET::Arrests, ActorId::King, ActorId::Mary}})
                          .Build();
  struct Case {
    const char* name;
    int frame;
    // Its meaning depends on the frame's setting: in the Dungeon 0 is outside, 1 the lever and 2
    // the cage; in Murder 0 is the killer's slot and 1 the victim's. Out-of-range values must give
    // false.
    int anchor;
    ActorId id;
    bool placeable;
  } cases[] = {
      {"outside the cage", 0, 0, ActorId::Romeo, true},
      {"the lever holds only its prop", 0, 1, ActorId::Romeo, false},
      {"an open cage", 0, 2, ActorId::Romeo, true},
      {"a closing cage still takes its prisoner", 1, 2, ActorId::Romeo, true},
      {"a closed cage", 2, 2, ActorId::Romeo, false},
      {"the snake in the tree", 3, 1, ActorId::Snake, true},
      {"Adam in the tree", 3, 1, ActorId::AdamGen, false},
      {"the witness slot of the tree", 3, 0, ActorId::AdamGen, true},
      {"Tim already fixed: not at the victim's slot", 4, 1, ActorId::Tim, false},
      {"Tim already fixed: not at the killer's slot", 4, 0, ActorId::Tim, false},
      {"someone else at the victim's slot", 4, 1, ActorId::Romeo, true},
      {"an anchor past the setting's row", 0, 3, ActorId::Romeo, false},
      {"a negative anchor", 0, -1, ActorId::Romeo, false},
      {"a frame outside the story", 7, 0, ActorId::Romeo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Solver::IsPlaceable(story, c.frame, c.anchor, c.id), c.placeable);
  }
}

// Closing and opening differ: the cage still accepts someone in the frame of the kidnapping, but
// the release in frame 1 makes it usable only from frame 2.
TEST(Placement, CageReleaseMakesTheCageUnavailableUntilItIsOpen) {
  const Story story = StoryBuilder({Setting::Dungeon, Setting::Dungeon, Setting::Dungeon})
                          .Log({{0, ET::Kidnaps, ActorId::Tim, ActorId::Mary},
                                {1, ET::Frees, ActorId::Knight, ActorId::Mary}})
                          .Build();
  EXPECT_TRUE(Solver::IsPlaceable(story, 0, 2, ActorId::Romeo));   // closing
  EXPECT_FALSE(Solver::IsPlaceable(story, 1, 2, ActorId::Romeo));  // opening
  EXPECT_TRUE(Solver::IsPlaceable(story, 2, 2, ActorId::Romeo));   // open
}

TEST(Settings, OnlyStatesOfMindAreAbstract) {
  for (Setting s : util::EnumValues<Setting>()) {
    SCOPED_TRACE(util::EnumName(s));
    // Comparing the two truth values fails both when a state of mind stops being abstract and when
    // another setting becomes so.
    EXPECT_EQ(Solver::IsSettingAbstract(s), s == Setting::Amnesia || s == Setting::Remorse);
  }
}

TEST(Traits, GenderCoversEveryCharacterAndNoProp) {
  int female = 0, male = 0;
  for (ActorId id : util::EnumValues<ActorId>()) {
    SCOPED_TRACE(util::EnumName(id));
    const Gender g = Solver::GetGender(id);
    if (g == Gender::Female) ++female;
    if (g == Gender::Male) ++male;
    // Every character but the snake and the dragon has a gender; props never do.
    const bool beast = id == ActorId::Snake || id == ActorId::Dragon;
    EXPECT_EQ(g != Gender::Other, IsCharacter(id) && !beast);
  }
  // The loop can't notice a character given the wrong one of the two genders; the totals can, as
  // one such swap gives 13 and 24. Adding a character with a gender means raising one of them.
  EXPECT_EQ(female, 14);
  EXPECT_EQ(male, 23);
  EXPECT_EQ(Solver::GetGender(ActorId::Thief), Gender::Female);
  EXPECT_EQ(Solver::GetGender(ActorId::Casanova), Gender::Male);
  EXPECT_EQ(Solver::GetGender(ActorId::God), Gender::Other);
}

// An event counts in its own frame: Mina's cure, logged in frame 2, already holds when frame 2 is
// asked about. Dracula is immortal without any logged bite.
TEST(Traits, VampirismMakesImmortalAndAsexual) {
  const Story story = StoryBuilder({Setting::LoveNight, Setting::Castle, Setting::Castle})
                          .Log({{0, ET::InfectingVampirism, ActorId::Dracula, ActorId::Mina},
                                {2, ET::CuredFromVampirism, ActorId::Mina, ActorId::Mina}})
                          .Build();
  struct Case {
    const char* name;
    int frame;
    ActorId id;
    bool immortal;
  } cases[] = {
      {"Dracula from the start", 0, ActorId::Dracula, true},
      {"Mina bitten", 1, ActorId::Mina, true},
      {"Mina cured", 2, ActorId::Mina, false},
      {"Romeo never bitten", 1, ActorId::Romeo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Solver::IsImmortal(story, c.frame, c.id), c.immortal);
    EXPECT_EQ(Solver::GetSexualOrientation(story, c.frame, c.id),
              c.immortal ? SexualOrientation::Asexual : SexualOrientation::Bisexual);
  }
}

TEST(Traits, AgeCountsAgeingUpToTheFrameOnly) {
  // Romeo is both source and target of his event, so he can't show which of the two ages; Juliet
  // and Mary, being different actors, can.
  const Story story = StoryBuilder({Setting::Castle, Setting::Aging, Setting::Castle})
                          .Log({{1, ET::Character_Ages, ActorId::Romeo, ActorId::Romeo},
                                {1, ET::Character_Ages, ActorId::Juliet, ActorId::Mary}})
                          .Build();
  EXPECT_EQ(Solver::Age(story, 0, ActorId::Romeo), ActorAge::Young);
  EXPECT_EQ(Solver::Age(story, 1, ActorId::Romeo), ActorAge::Old);
  EXPECT_EQ(Solver::Age(story, 2, ActorId::Romeo), ActorAge::Old);
  // Only the source ages.
  EXPECT_EQ(Solver::Age(story, 2, ActorId::Juliet), ActorAge::Old);
  EXPECT_EQ(Solver::Age(story, 2, ActorId::Mary), ActorAge::Young);
}

TEST(Traits, OnlyTimIsEnvious) {
  for (ActorId id : util::EnumValues<ActorId>()) {
    SCOPED_TRACE(util::EnumName(id));
    EXPECT_EQ(Solver::IsEnvious(id), id == ActorId::Tim);
  }
}

}  // namespace
}  // namespace qh::engine
