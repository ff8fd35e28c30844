/*
 * Follows the ownership of a treasure chest through the event log: who takes it, who is believed
 * to hold it, who envies the owner, and how a claim is stolen, returned or lost. Table cases solve
 * stories written as text, so events of earlier frames shape later ones. Where a cause has to be
 * set exactly, a test writes the log by hand with StoryBuilder and plays one frame on top of it
 * through FramePlayer. Solver::GetTreasureState then gives the owner as of that frame, which can
 * differ from what the characters believe.
 */
#include "engine/rules_treasure.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/solver.h"
#include "story/queries.h"
#include "support/event_rows.h"
#include "support/event_table.h"
#include "support/frame_player.h"
#include "support/story_builder.h"
#include "support/story_cases.h"

namespace qh::engine {
namespace {

using testing::CheckStories;
using testing::Died;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Self;
using testing::ShockedBy;
using testing::StoryBuilder;

using A = ActorId;

// The believer is the source and the holder the target. Both may be the same person: Believes(0,
// A::Merchant, A::Merchant) is the owner learning that the chest is his.
ExpectedEvent Believes(int frame, ActorId believer, ActorId holder) {
  return {frame, ET::Believes_Has_Treasure, believer, holder};
}

// The order counts, because the first case expects the beliefs in cast order: Merchant, Thief,
// Romeo. With the Merchant present the chest has an owner from the start, so no event is needed to
// give it to him.
const std::vector<ActorId> kMerchantCast = {A::Merchant, A::Thief, A::Romeo};
// The dragon guards the chest only in a game that offers its lair.
const std::vector<Setting> kLair = {Setting::DragonsLair};

// The story text lists the settings by frame before the first bar, then each placement as name,
// frame, anchor. A row then gives the events expected, the events forbidden, and pairs of frame
// and type that may not occur whoever is involved. That last list is what shows that a second
// visit in frame 1 announces nothing new. Without a merchant in the cast, Juliet's own
// Got_Treasure_From names A::None as the previous owner, and the beliefs follow it.
TEST(TreasureRules, TheOneAtTheChestLearnsWhoOwnsItOrTakesIt) {
  CheckStories({
      {"the merchant's chest: the whole cast learns he owns it, in toolbox order", kMerchantCast,
       "Treasure|Romeo,0,1",
       {Believes(0, A::Merchant, A::Merchant), Believes(0, A::Thief, A::Merchant), Believes(0, A::Romeo, A::Merchant)},
       {}, {{0, ET::Got_Treasure_From}, {0, ET::Envies}}},
      {"what is known is not announced again", kMerchantCast, "Treasure,Treasure|Romeo,0,1|Merchant,1,1",
       {Believes(0, A::Romeo, A::Merchant)}, {}, {{1, ET::Believes_Has_Treasure}}},
      {"an unowned chest goes to whoever stands there", {A::Romeo, A::Juliet}, "Treasure|Juliet,0,1",
       {{0, ET::Got_Treasure_From, A::Juliet, A::None}, Believes(0, A::Romeo, A::Juliet),
        Believes(0, A::Juliet, A::Juliet)}},
      {"an empty chest scene changes nothing", kMerchantCast, "Treasure", {}, {},
       {{0, ET::Got_Treasure_From}, {0, ET::Believes_Has_Treasure}}},
  });
}

TEST(TreasureRules, TheThiefStealsAndTheRobbedDiscoverIt) {
  // Frame 0 teaches everyone that the Merchant owns the chest and frame 1 empties it unnoticed.
  // This text and the next differ in who opens it in frame 2, the owner or an onlooker.
  const std::string robbed = "Treasure,Treasure,Treasure|Romeo,0,1|Thief,1,1|Merchant,2,1";
  const std::string witness = "Treasure,Treasure,Treasure|Romeo,0,1|Thief,1,1|Romeo,2,1";
  // Discovery in frame 2 undoes the beliefs of frame 0 one holder at a time, and the finder's
  // reaction is listed again after each loss. With the Merchant there, his own lost belief is
  // followed by his suspicion and angry shock, then Romeo's lost belief by the same two rows. With
  // Romeo there, the shock is Horrified and no one may log BelievesSomeoneStoleMyTreasure. The
  // Thief knows the truth, so a lost belief of his is forbidden in the first of these cases.
  CheckStories({
      {"the thief steals quietly", kMerchantCast, "Treasure|Thief,0,1",
       {{0, ET::Steals_Treasure_From, A::Thief, A::Merchant},
        {0, ET::Got_Treasure_From, A::Thief, A::Merchant},
        {0, ET::Believes_Crimed, A::Thief, A::Thief,
         {QH_EVENT_FIELD(believesCrimed.crime, Crime::Theft), QH_EVENT_FIELD(believesCrimed.victim, A::Merchant),
          QH_EVENT_FIELD(believesCrimed.criminal, A::Thief), QH_EVENT_FIELD(believesCrimed.reportedBy, A::Thief)}}},
       {}, {{0, ET::Believes_Has_Treasure}}},
      {"the merchant finds his chest gone: every belief but the thief's is lost", kMerchantCast, robbed,
       {{2, ET::Believes_Lost_Treasure, A::Merchant, A::Merchant}, Self(2, ET::BelievesSomeoneStoleMyTreasure, A::Merchant),
        ShockedBy(2, A::Merchant, A::Thief, Shock::Angry, A::Treasure_Chest), {2, ET::Believes_Lost_Treasure, A::Romeo, A::Merchant},
        Self(2, ET::BelievesSomeoneStoleMyTreasure, A::Merchant), ShockedBy(2, A::Merchant, A::Thief, Shock::Angry, A::Treasure_Chest)},
       {{2, ET::Believes_Lost_Treasure, A::Thief, A::Merchant}, {2, ET::Believes_Lost_Treasure, A::Thief, A::Thief}},
       {{2, ET::Believes_Has_Treasure}, {2, ET::Got_Treasure_From}}},
      {"anyone else at the empty chest is horrified", kMerchantCast, witness,
       {{2, ET::Believes_Lost_Treasure, A::Merchant, A::Merchant}, ShockedBy(2, A::Romeo, A::Thief, Shock::Horrified, A::Treasure_Chest),
        {2, ET::Believes_Lost_Treasure, A::Romeo, A::Merchant}, ShockedBy(2, A::Romeo, A::Thief, Shock::Horrified, A::Treasure_Chest)},
       {}, {{2, ET::BelievesSomeoneStoleMyTreasure}}},
      {"the thief at the chest he holds does nothing without remorse", kMerchantCast,
       "Treasure,Treasure|Thief,0,1|Thief,1,1", {}, {},
       {{1, ET::Got_Treasure_From}, {1, ET::Returns_Treasure_To}, {1, ET::Steals_Treasure_From}}},
  });
}

// The thief's remorse is written by another group's rule; here it is logged, and the thief
// standing at the chest she holds gives it back.
TEST(TreasureRules, ARemorsefulThiefReturnsTheTreasure) {
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 2).Actors({A::Merchant, A::Thief, A::Romeo}).spec;
  struct Case {
    const char* name;
    bool remorseful;
  } cases[] = {{"remorseful", true}, {"unrepentant", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b({Setting::Treasure, Setting::Treasure});
    // The Merchant's ownership has to be logged at -1, ahead of the theft that takes it from him.
    // The three rows of frame 0 repeat what the quiet theft case above expects a real theft to
    // log, so the played frame starts from a believable past.
    b.Place(A::Thief, 1, 1).Log({{-1, ET::Got_Treasure_From, A::Merchant, A::None},
                                 {0, ET::Steals_Treasure_From, A::Thief, A::Merchant},
                                 {0, ET::Got_Treasure_From, A::Thief, A::Merchant},
                                 {0, ET::Believes_Crimed, A::Thief, A::Thief, [](Event& e) {
                                    // The order is crime, victim, criminal, reporter. The Thief
                                    // fills the last two places because she knows of the theft
                                    // from having done it.
                                    e.believesCrimed = {Crime::Theft, A::Merchant, A::Thief, A::Thief};
                                  }}});
    // The single difference between the two cases, and it has to be logged before Build hands the
    // story to the player.
    if (c.remorseful) b.Log({{0, ET::Remorseful_About, A::Thief, A::Merchant}});
    FramePlayer p(b.Build(), level);
    p.Play(1);
    if (c.remorseful) {
      EXPECT_EQ(LogMismatch(p.story, {{1, ET::Got_Treasure_From, A::Merchant, A::Thief},
                                      {1, ET::Returns_Treasure_To, A::Thief, A::Merchant},
                                      {1, ET::Believes_Returned_Treasure_To, A::Thief, A::Merchant}}),
                "");
      // The state is read separately from the log since the return must also change the owner.
      // Frame 1 includes the return itself, so the Merchant holds the chest again.
      const TreasureState ts = Solver::GetTreasureState(p.story, 1);
      EXPECT_EQ(ts.owner, A::Merchant);
      EXPECT_EQ(ts.lastStolenBy, A::None) << "the theft is undone";
    } else {
      // No source or target is given, so a return by anyone to anyone would fail the check. The
      // chest must still be the Thief's.
      EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::Returns_Treasure_To));
      EXPECT_EQ(Solver::GetTreasureState(p.story, 1).owner, A::Thief);
    }
  }
}

// Whoever finds a chest that its thief lost keeps quiet about it; the thief's loss is logged.
TEST(TreasureRules, AStolenChestFoundUnownedStaysASecret) {
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 2).Actors({A::Merchant, A::Thief, A::Romeo}).spec;
  // Two things happen in frame 0: the theft moves the chest from the Merchant to the Thief, and
  // her lost claim then leaves it without an owner. Romeo therefore comes in frame 1 to a chest
  // that is free but has been stolen.
  FramePlayer p(StoryBuilder({Setting::Treasure, Setting::Treasure})
                    .Place(A::Romeo, 1, 1)
                    .Log({{-1, ET::Got_Treasure_From, A::Merchant, A::None},
                          {0, ET::Steals_Treasure_From, A::Thief, A::Merchant},
                          {0, ET::Got_Treasure_From, A::Thief, A::Merchant},
                          {0, ET::Loses_Treasure_Claim, A::Thief, A::Thief}})
                    .Build(),
                level);
  p.Play(1);
  // The previous owner named here is the Merchant, who was robbed, and not the Thief, although she
  // held the chest last.
  EXPECT_EQ(LogMismatch(p.story, {{1, ET::Got_Treasure_From, A::Romeo, A::Merchant}}), "");
  // The missing belief is what sets this apart from an ordinary unowned chest, where the cast
  // learns of the new owner at once.
  EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::Believes_Has_Treasure));
  EXPECT_EQ(Solver::GetTreasureState(p.story, 1).owner, A::Romeo);
}

// Tim already envious hears of a new owner: no second envy. The old owner's loss is logged.
TEST(TreasureRules, EnvyOfABelievedOwnerIsNotRepeated) {
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 2).Actors({A::Merchant, A::Tim, A::Romeo}).spec;
  // The history gives Tim both the belief and the envy in frame 0, then drops the Merchant's claim
  // so that Romeo can take the chest in frame 1. Tim's envy has himself as target, the form used
  // when he hears of an owner from elsewhere.
  FramePlayer p(StoryBuilder({Setting::Treasure, Setting::Treasure})
                    .Place(A::Romeo, 1, 1)
                    .Log({{-1, ET::Got_Treasure_From, A::Merchant, A::None},
                          {0, ET::Believes_Has_Treasure, A::Tim, A::Merchant},
                          {0, ET::Envies, A::Tim, A::Tim, [](Event& e) { e.envyReason = EnvyReason::Has_Treasure; }},
                          {0, ET::Loses_Treasure_Claim, A::Merchant, A::Merchant}})
                    .Build(),
                level);
  p.Play(1);
  // Tim does learn of the new owner, so the absence of envy on the next line is not due to missing
  // news.
  EXPECT_EQ(LogMismatch(p.story, {{1, ET::Got_Treasure_From, A::Romeo, A::Merchant}, Believes(1, A::Tim, A::Romeo)}), "");
  EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::Envies));
}

TEST(TreasureRules, TimEnviesTheOwner) {
  const std::vector<ActorId> cast = {A::Merchant, A::Tim, A::Romeo};
  // Two forms of envy are told apart. Standing at the chest, Tim envies its owner and looks at
  // A::Treasure_Chest; on learning who holds it, he logs an envy with himself as target and
  // A::None as the gaze. The first case expects both in frame 0, with the three beliefs between
  // them. In the second he is not at the chest, gets the second form in frame 0, and Romeo's
  // return in frame 1 must not stir it again.
  CheckStories({
      {"Tim at the chest envies the owner, then everyone learns who owns it", cast, "Treasure|Tim,0,1",
       {{0, ET::Envies, A::Tim, A::Merchant,
         {QH_EVENT_FIELD(envyReason, EnvyReason::Has_Treasure), QH_EVENT_FIELD(lookingAt, A::Treasure_Chest)}},
        Believes(0, A::Merchant, A::Merchant), Believes(0, A::Tim, A::Merchant), Believes(0, A::Romeo, A::Merchant),
        {0, ET::Envies, A::Tim, A::Tim,
         {QH_EVENT_FIELD(envyReason, EnvyReason::Has_Treasure), QH_EVENT_FIELD(lookingAt, A::None)}}}},
      {"Tim who hears of the owner elsewhere envies too, once", cast, "Treasure,Treasure|Romeo,0,1|Romeo,1,1",
       {Believes(0, A::Tim, A::Merchant), {0, ET::Envies, A::Tim, A::Tim}}, {},
       {{1, ET::Envies}}},
      {"nobody else is envious", kMerchantCast, "Treasure|Romeo,0,1", {}, {}, {{0, ET::Envies}}},
  });
}

TEST(TreasureRules, TimEnviesARelativeHeHearsHoldsTheChest) {
  // The target is the relative himself, yet the gaze is A::None because Tim is not at the chest.
  // That combination tells it from both forms of envy in the previous test.
  const ExpectedEvent envyOfFather = {1, ET::Envies, A::Tim, A::Romeo,
                                      {QH_EVENT_FIELD(envyReason, EnvyReason::Has_Treasure),
                                       QH_EVENT_FIELD(lookingAt, A::None)}};
  // The last story ties Tim and Romeo together through Juliet, who has a Family scene with each of
  // them in frames 0 and 1. She takes the chest in frame 2 and is in the Graveyard in frame 3.
  // Romeo takes it from her in frame 4, Tim envies him at once, and their meeting in frame 5 ends
  // in murder for EnviesTreasure. The second case leaves out the Family scene, and the envy aimed
  // at Romeo is then forbidden.
  CheckStories({
      {"news that his father holds the chest is enough", {A::Romeo, A::Tim},
       "Family,Treasure|Romeo,0,0|Tim,0,1|Romeo,1,1",
       {Believes(1, A::Tim, A::Romeo), {1, ET::Envies, A::Tim, A::Tim}, envyOfFather}},
      {"a stranger's chest only stirs his own greed", {A::Romeo, A::Tim}, "Treasure|Romeo,0,1",
       {Believes(0, A::Tim, A::Romeo), {0, ET::Envies, A::Tim, A::Tim}}, {{0, ET::Envies, A::Tim, A::Romeo}}},
      {"the brother who inherits is envied from afar and killed for it", {A::Juliet, A::Tim, A::Romeo},
       "Family,Family,Treasure,Graveyard,Treasure,Graveyard|Juliet,0,0|Tim,0,1|Juliet,1,0|Romeo,1,1|"
       "Juliet,2,1|Juliet,3,1|Romeo,4,1|Tim,5,0|Romeo,5,1",
       {{4, ET::Got_Treasure_From, A::Romeo, A::Juliet}, {4, ET::Envies, A::Tim, A::Romeo},
        {5, ET::Murders, A::Tim, A::Romeo, {QH_EVENT_FIELD(murder_Reason, MurderReason::EnviesTreasure)}}}},
  });
}

// Envy learnt at the chest is the motive of a later murder, and the dead owner's claim is lost.
TEST(TreasureRules, TimKillsTheOwnerHeEnvies) {
  // Frame 0 matters for the motive: the expected reason is EnviesTreasure, which rests on Tim
  // having seen the chest. The lost claim belongs to the frame of the death, not to a later one.
  CheckStories({
      {"envy, murder, lost claim", {A::Merchant, A::Tim}, "Treasure,Murder|Tim,0,1|Merchant,1,1",
       {{0, ET::Envies, A::Tim, A::Merchant},
        {1, ET::Murders, A::Tim, A::Merchant, {QH_EVENT_FIELD(murder_Reason, MurderReason::EnviesTreasure)}},
        {1, ET::Died, A::Merchant, A::Merchant}, Self(1, ET::Loses_Treasure_Claim, A::Merchant)}},
  });
}

TEST(TreasureRules, TheDragonGuardsItsHoard) {
  const std::vector<ActorId> cast = {A::Dragon, A::Knight, A::Romeo};
  // The first two cases have the same cast and story text. Passing kLair makes Romeo burn at the
  // chest; leaving it out makes him learn that the Dragon owns it. In the longer stories the
  // Knight's victory in frame 0 frees the hoard, so the visitor of frame 1 survives and takes it,
  // with the Dragon named as previous owner. The Knight may be that visitor too, and must not slay
  // the Dragon twice.
  CheckStories({
      {"a living dragon burns whoever comes to the chest", cast, "Treasure|Romeo,0,1",
       {Died(0, A::Romeo, DeathCause::Calcinated)}, {}, {{0, ET::Believes_Has_Treasure}}, false, kLair},
      {"without its lair in the game there is no dragon at the chest", cast, "Treasure|Romeo,0,1",
       {Believes(0, A::Romeo, A::Dragon)}, {}, {{0, ET::Died}}},
      {"in the lair the knight slays the dragon, which loses its hoard", cast, "DragonsLair|Knight,0,0",
       {Died(0, A::Dragon, DeathCause::Slaying), {0, ET::SlainDragon, A::Knight, A::Dragon},
        Self(0, ET::Loses_Treasure_Claim, A::Dragon)},
       {}, {}, false, kLair},
      {"anyone else is burnt", cast, "DragonsLair|Romeo,0,0",
       {Died(0, A::Romeo, DeathCause::Calcinated),
        {0, ET::Murders, A::Dragon, A::Romeo, {QH_EVENT_FIELD(murder_Reason, MurderReason::IMADragon)}}},
       {}, {{0, ET::SlainDragon}, {0, ET::Loses_Treasure_Claim}}, false, kLair},
      {"after the slaying a visitor takes the unowned hoard", cast, "DragonsLair,DragonsLair|Knight,0,0|Romeo,1,0",
       {Self(0, ET::Loses_Treasure_Claim, A::Dragon), {1, ET::Got_Treasure_From, A::Romeo, A::Dragon}},
       {}, {{1, ET::Died}, {1, ET::Murders}}, false, kLair},
      {"and the knight may come back for it", cast, "DragonsLair,DragonsLair|Knight,0,0|Knight,1,0",
       {{1, ET::Got_Treasure_From, A::Knight, A::Dragon}}, {}, {{1, ET::SlainDragon}}, false, kLair},
      {"an empty lair", cast, "DragonsLair", {}, {}, {{0, ET::Died}, {0, ET::Got_Treasure_From}}, false, kLair},
  });
}

// The first two cases make the Merchant the target of an arrest or a kidnapping. The other two are
// controls: he does the arresting, or Romeo is the one who dies, and the claim must stay.
TEST(TreasureRules, AnOwnerLockedUpLosesTheClaim) {
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 1).Actors({A::Merchant, A::Thief, A::Romeo}).spec;
  struct Case {
    const char* name;
    ET type;
    ActorId source, target;
    bool lost;
  } cases[] = {
      {"arrested", ET::Arrests, A::Romeo, A::Merchant, true},
      {"kidnapped", ET::Kidnaps, A::Thief, A::Merchant, true},
      {"someone else arrested", ET::Arrests, A::Merchant, A::Romeo, false},
      {"someone else died", ET::Died, A::Romeo, A::Romeo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nobody is placed in the scene, so the logged event is the sole cause. Ownership at -1 comes
    // first because a claim must exist before it can be lost.
    FramePlayer p(StoryBuilder({Setting::Castle})
                      .Log({{-1, ET::Got_Treasure_From, A::Merchant, A::None}, {0, c.type, c.source, c.target}})
                      .Build(),
                  level);
    p.Play(0);
    EXPECT_EQ(Solver::HasEvent(p.story, 0, ET::Loses_Treasure_Claim, A::Merchant, A::Merchant), c.lost);
    // Checks the result as well as the event: a lost claim leaves the chest with A::None, not with
    // the arrester or the kidnapper.
    EXPECT_EQ(Solver::GetTreasureState(p.story, 0).owner, c.lost ? A::None : A::Merchant);
  }
}

}  // namespace
}  // namespace qh::engine
