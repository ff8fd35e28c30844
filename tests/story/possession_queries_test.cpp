/*
 * Checks the queries that tell from the event log who sits in the cage, who wears a crown, who
 * owns the treasure and for whom the wine is poisoned. Each test builds one story whose events
 * fall on successive frames and then asks about those frames in turn, so a row shows the state
 * left by everything logged up to its frame. Some answers also depend on whether the change
 * happened in the asked frame itself or earlier, as with a closing or closed cage and an unlocked
 * or locked chest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "story/possession_queries.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::StoryBuilder;
using A = ActorId;
using S = Setting;
using namespace Solver;

// All frames get the same setting, so differences between the answers come from the log. With n
// frames the last one to ask about is n - 1.
std::vector<S> Frames(int n) { return std::vector<S>(static_cast<std::size_t>(n), S::Dungeon); }

// A new capture replaces the prisoner without a release in between, and the captor and the kind of
// capture change along with the prisoner.
TEST(PossessionQueries, TheCageHoldsOnePrisonerAtATime) {
  const Story s = StoryBuilder(Frames(7))
                      .Log({{1, ET::Arrests, A::King, A::Quasi},
                            {2, ET::Died, A::King, A::King},  // the captor, not the prisoner
                            {3, ET::Kidnaps, A::Tim, A::Princess},
                            {4, ET::Frees, A::Knight, A::Quasi},  // empties it whoever is named
                            {5, ET::Arrests, A::Executioner, A::Romeo},
                            {6, ET::Died, A::Romeo, A::Romeo}})
                      .Build();
  struct Case {
    int frame;
    CageState state;
    A captor, prisoner;
    bool kidnapped;
  };
  // The state tells the frame of the change from those after it: the arrest at 1 gives Closing,
  // and frame 2, with no cage event, gives Closed. Being freed at 4 gives Opening, but a
  // prisoner's death at 6 goes straight to Open.
  const Case cases[] = {
      {0, CageState::Open, A::None, A::None, false},
      {1, CageState::Closing, A::King, A::Quasi, false},
      {2, CageState::Closed, A::King, A::Quasi, false},
      {3, CageState::Closing, A::Tim, A::Princess, true},  // replaces the first prisoner
      {4, CageState::Opening, A::None, A::None, false},
      {5, CageState::Closing, A::Executioner, A::Romeo, false},
      {6, CageState::Open, A::None, A::None, false},  // the prisoner died inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // A prisoner of None marks an empty cage, and this one flag decides whether an event and a
    // captor are expected.
    const bool full = c.prisoner != A::None;
    EXPECT_EQ(GetCageState(s, c.frame), c.state);
    EXPECT_EQ(CagedCharacter(s, c.frame), c.prisoner);
    EXPECT_EQ(ArrestedCharacter(s, c.frame), c.prisoner);
    EXPECT_TRUE(IsCaged(s, c.frame, c.prisoner));  // None while empty
    EXPECT_EQ(CagedCharacterEvent(s, c.frame) != nullptr, full);
    // In the empty rows both ids are None, and the answer must still be no, although IsCaged says
    // yes to None.
    EXPECT_EQ(IsCapturerOf(s, c.frame, c.captor, c.prisoner), full);
    EXPECT_FALSE(IsCapturerOf(s, c.frame, c.prisoner, c.captor));
    EXPECT_EQ(KidnappedCharacter(s, c.frame), c.kidnapped ? c.prisoner : A::None);
    EXPECT_EQ(KidnappedCharacterEvent(s, c.frame) != nullptr, c.kidnapped);
    // A kidnapper also counts as a capturer, but not the other way round: the King's arrest of
    // Quasi at frame 1 must give no kidnapping.
    EXPECT_EQ(IsKidnapperOf(s, c.frame, c.captor, c.prisoner), c.kidnapped);
  }
}

// Several characters can be crowned at once. The crown counts as available when no crowned
// character is outside the cage, so caging can free it without anyone losing a crown.
TEST(PossessionQueries, CrownsComeAndGo) {
  const Story s = StoryBuilder(Frames(7))
                      .Log({{-1, ET::Takes_Crown_From, A::King, A::Crown_Stand},
                            {1, ET::Takes_Crown_From, A::Queen, A::Crown_Stand},
                            {2, ET::Loses_Crown, A::King, A::King},
                            {3, ET::Arrests, A::Knight, A::Queen},
                            {4, ET::Takes_Crown_From, A::Romeo, A::Crown_Stand},
                            {5, ET::Died, A::Queen, A::Queen},
                            {6, ET::Sit_On_Throne, A::Romeo, A::Throne}})
                      .Build();
  struct Case {
    int frame;
    std::vector<A> crowned;
    bool available;
  };
  const Case cases[] = {
      {0, {A::King}, false},
      {1, {A::King, A::Queen}, false},
      {2, {A::Queen}, false},
      {3, {A::Queen}, true},  // the only crowned one sits in the cage
      // Romeo comes after the Queen although the King's place in the list was freed first.
      {4, {A::Queen, A::Romeo}, false},
      {5, {A::Romeo}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(CrownedCharacters(s, c.frame).ToVector(), c.crowned);
    // The sizes agree because nobody in this log is crowned again while still wearing a crown; the
    // last story of this test shows them parting.
    EXPECT_EQ(CrownedEvents(s, c.frame).size(), c.crowned.size());
    EXPECT_EQ(IsCrownAvailable(s, c.frame), c.available);
    for (A id : {A::King, A::Queen, A::Romeo}) {
      const bool want = std::find(c.crowned.begin(), c.crowned.end(), id) != c.crowned.end();
      EXPECT_EQ(IsCrowned(s, c.frame, id), want) << util::EnumName(id);
    }
  }
  EXPECT_TRUE(IsThroneOccupied(s, 6));
  // Sitting down at frame 6 must not be seen a frame early.
  EXPECT_FALSE(IsThroneOccupied(s, 5));

  const Story nobody = StoryBuilder(Frames(1)).Build();
  // With no crowned character at all, the crown is free to take.
  EXPECT_TRUE(IsCrownAvailable(nobody, 0));

  // Crowned twice is still one crowned character.
  const Story twice = StoryBuilder(Frames(2))
                          .Log({{0, ET::Takes_Crown_From, A::King, A::Crown_Stand},
                                {0, ET::Takes_Crown_From, A::King, A::Crown_Stand},
                                {1, ET::Kidnaps, A::Tim, A::King}})
                          .Build();
  EXPECT_EQ(CrownedEvents(twice, 0).size(), 2u);
  EXPECT_FALSE(IsCrownAvailable(twice, 0));
  // One caged King makes the crown available in spite of his two crown events. Setting the number
  // of events against the number of prisoners would leave one over and wrongly say no.
  EXPECT_TRUE(IsCrownAvailable(twice, 1));
}

// Ownership moves with Got_Treasure_From. The theft at 1 only records thief and victim, and the
// Merchant remains the owner until the Thief gets the chest at 2.
TEST(PossessionQueries, TheTreasureChangesHandsAndIsLockedAfterwards) {
  const Story s = StoryBuilder(Frames(6))
                      .Log({{0, ET::Got_Treasure_From, A::Merchant, A::Treasure_Chest},
                            {1, ET::Steals_Treasure_From, A::Thief, A::Merchant},
                            {2, ET::Got_Treasure_From, A::Thief, A::Merchant},
                            {3, ET::Got_Treasure_From, A::Merchant, A::Thief},
                            {4, ET::Died, A::Merchant, A::Merchant},
                            {5, ET::Loses_Treasure_Claim, A::Merchant, A::Merchant}})
                      .Build();
  struct Case {
    const char* name;
    int frame;
    TreasureState want;  // owner, previous, legitimate, stolen by, stolen from, locked
  };
  // The legitimate owner is tracked apart from the current one. At frame 2 the Thief owns the
  // chest while the Merchant stays legitimate, and once it returns to the Merchant at 3 both theft
  // fields go back to None.
  const Case cases[] = {
      {"unlocked in the frame it is taken", 0,
       {A::Merchant, A::None, A::Merchant, A::None, A::None, false}},
      {"locked later while the owner lives", 1,
       {A::Merchant, A::None, A::Merchant, A::Thief, A::Merchant, true}},
      {"the thief is no legitimate owner", 2,
       {A::Thief, A::Merchant, A::Merchant, A::Thief, A::Merchant, false}},
      {"back with its legitimate owner the theft is undone", 3,
       {A::Merchant, A::Thief, A::Merchant, A::None, A::None, false}},
      {"a dead owner leaves the chest as it was", 4,
       {A::Merchant, A::Thief, A::Merchant, A::None, A::None, true}},
      {"the lost claim leaves no owner", 5,
       {A::None, A::Merchant, A::Merchant, A::None, A::None, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TreasureState got = GetTreasureState(s, c.frame);
    // The fields are compared one by one so that a failure names the one that differs.
    EXPECT_EQ(got.owner, c.want.owner);
    EXPECT_EQ(got.previousOwner, c.want.previousOwner);
    EXPECT_EQ(got.lastLegitimateOwner, c.want.lastLegitimateOwner);
    EXPECT_EQ(got.lastStolenBy, c.want.lastStolenBy);
    EXPECT_EQ(got.lastStolenFrom, c.want.lastStolenFrom);
    EXPECT_EQ(got.isChestLocked, c.want.isChestLocked);
    // Being rich means being the current owner, so at frame 5, with no owner, neither of them is.
    for (A id : {A::Merchant, A::Thief})
      EXPECT_EQ(IsRich(s, c.frame, id), id == c.want.owner) << util::EnumName(id);
  }

  // Treasure held since frame -1 was not taken in frame 0, so the chest is already locked there,
  // unlike in the first row above.
  const Story inherited =
      StoryBuilder(Frames(1)).Log({{-1, ET::Got_Treasure_From, A::King, A::Treasure_Chest}}).Build();
  EXPECT_EQ(GetTreasureState(inherited, 0),
            (TreasureState{A::King, A::None, A::King, A::None, A::None, true}));
}

// A poisoning stays in force until another replaces both the server and the intended victim.
TEST(PossessionQueries, TheLastPoisoningOfTheWineCounts) {
  const Story s = StoryBuilder(Frames(4))
                      .Log({{1, ET::PoisonsWineFor, A::Iago, A::Othello},
                            {3, ET::PoisonsWineFor, A::Maid, A::King}})
                      .Build();
  // The index is the frame. Frame 2 has no event and repeats the state of frame 1; the array must
  // keep one entry for each frame of the loop below.
  const CellarWineState want[] = {
      {A::None, A::None}, {A::Iago, A::Othello}, {A::Iago, A::Othello}, {A::Maid, A::King}};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    const CellarWineState got = WineState(s, f);
    EXPECT_EQ(got.servedBy, want[f].servedBy);
    EXPECT_EQ(got.poisonedFor, want[f].poisonedFor);
  }
}

}  // namespace
}  // namespace qh::story
