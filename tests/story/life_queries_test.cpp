/*
 * Checks the queries about death, ghosts, sickness, vampirism, sleep, apples and availability
 * against answers written by hand. Two tests share the story built by Deaths(), with its miracle
 * and second death; the others build their own with WithLog or directly with StoryBuilder. The
 * settings matter as well as the log, since a crypt decides about sleep and a grave slot about
 * corpses, so the frame numbers in the rows must fit the list of settings. One table carries its
 * query as a function pointer and so puts many one-character conditions through the same loop.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "story/life_queries.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::EventRow;
using testing::StoryBuilder;
using A = ActorId;
using S = Setting;
using namespace Solver;

// Gives a row the callback that stores the cause in its Died event. Rows that leave it out, such
// as Dracula's death, belong to tests that do not ask for the cause.
std::function<void(Event&)> Cause(DeathCause cause) {
  return [cause](Event& e) { e.deathCause = cause; };
}

// Makes a story with one setting per frame and nobody placed in it, for queries that need just the
// log and the settings. Rows are added one by one in the given order, because the order of the log
// is part of what the queries depend on.
Story WithLog(std::vector<Setting> settings, const std::vector<EventRow>& rows) {
  StoryBuilder b(std::move(settings));
  for (const EventRow& row : rows) b.Log({row});
  return b.Build();
}

// Deaths, a ghost, a miracle and a second death. The last row is appended after later frames,
// as the rules do, and must still count from its own frame.
Story Deaths() {
  // The settings give frame 0 a castle, 1 and 2 graveyards, 3 the miracle and 4 a castle again;
  // Place takes the actor, the frame and the slot. Romeo dies at 2 and turns into a ghost there,
  // is cured at 3 and dies again at 4 with no new ghost event, so at 4 he is a corpse and not a
  // ghost.
  return StoryBuilder({S::Castle, S::Graveyard, S::Graveyard, S::Miracle, S::Castle})
      .Place(A::Juliet, 1, 1)  // inside the grave
      .Place(A::Juliet, 2, 0)  // next to it
      .Place(A::Romeo, 3, 0)
      .Log({{-1, ET::Died, A::King, A::King, Cause(DeathCause::Natural)},
            {1, ET::Died, A::Juliet, A::Juliet, Cause(DeathCause::Poisoning)},
            {2, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Stabbed)},
            {2, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
            {3, ET::Received_Miracle_Cure, A::Romeo, A::Romeo},
            {4, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::SmittenByGod)},
            {0, ET::Died, A::Merchant, A::Merchant, Cause(DeathCause::TurnedToAsh)}})
      .Build();
}

// One of the dead counts as a corpse unless he is a ghost or lies in the grave slot. Juliet is in
// slot 1 at frame 1 and is none; in slot 0 at frame 2 she is one. Being placed is not required:
// the King and the Merchant stand nowhere in this story and are corpses at frame 0 all the same.
TEST(LifeQueries, DeathGhostAndCorpseFollowTheLog) {
  const Story s = Deaths();
  struct Case {
    const char* name;
    int frame;
    A id;
    DeathCause cause;
    // Among these cases horribly is true for SmittenByGod and TurnedToAsh, and false for Natural,
    // Poisoning and Stabbed.
    bool ghost, corpse, horribly;
  };
  const Case cases[] = {
      {"toolbox death counts from the first frame", 0, A::King, DeathCause::Natural, false, true,
       false},
      {"alive before the frame of his death", 1, A::Romeo, DeathCause::None, false, false, false},
      {"dead in the frame of his death", 2, A::Romeo, DeathCause::Stabbed, true, false, false},
      {"the miracle revives and ends the ghost", 3, A::Romeo, DeathCause::None, false, false,
       false},
      {"dying again reports the second cause", 4, A::Romeo, DeathCause::SmittenByGod, false,
       true, true},
      {"the dead in the grave slot is no corpse", 1, A::Juliet, DeathCause::Poisoning, false,
       false, false},
      {"the dead next to the grave is a corpse", 2, A::Juliet, DeathCause::Poisoning, false,
       true, false},
      {"an event appended late counts at its frame", 0, A::Merchant, DeathCause::TurnedToAsh,
       false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A cause of None marks the living, so the one column settles both IsDead and IsAlive. Romeo
    // goes from Stabbed at frame 2 to None at 3 and to SmittenByGod at 4.
    const bool dead = c.cause != DeathCause::None;
    EXPECT_EQ(GetDeathCause(s, c.frame, c.id), c.cause);
    EXPECT_EQ(IsDead(s, c.frame, c.id), dead);
    EXPECT_EQ(IsAlive(s, c.frame, c.id), !dead);
    EXPECT_EQ(IsSuicidal(s, c.frame, c.id), !dead);
    EXPECT_EQ(IsGhost(s, c.frame, c.id), c.ghost);
    EXPECT_EQ(IsCorpse(s, c.frame, c.id), c.corpse);
    EXPECT_EQ(DiedHorribly(s, c.frame, c.id), c.horribly);
  }
  // A::None stands for no character and is neither alive nor dead, so without a real id one answer
  // must not be taken as the opposite of the other.
  EXPECT_FALSE(IsAlive(s, 4, A::None));
  EXPECT_FALSE(IsDead(s, 4, A::None));
}

// Checks which deaths are listed and in what order. At frame 2 the Merchant comes last although he
// died at 0, because his row was appended last. At 4 the stabbing is gone through the miracle at
// 3, and Romeo's second death stands before the Merchant, as it does in the log.
TEST(LifeQueries, DiedListsTheDeathsInForceInLogOrder) {
  const Story s = Deaths();
  // The cause is needed beside the name: Romeo is listed at frame 2 and at 4, and the cause alone
  // tells which of his two deaths is meant.
  auto sources = [](const EventList& events) {
    std::vector<std::pair<A, DeathCause>> out;
    for (const Event* e : events) out.emplace_back(e->source, e->deathCause);
    return out;
  };
  using P = std::pair<A, DeathCause>;
  EXPECT_EQ(sources(Died(s, -1)), (std::vector<P>{{A::King, DeathCause::Natural}}));
  EXPECT_EQ(sources(Died(s, 2)),
            (std::vector<P>{{A::King, DeathCause::Natural},
                            {A::Juliet, DeathCause::Poisoning},
                            {A::Romeo, DeathCause::Stabbed},
                            {A::Merchant, DeathCause::TurnedToAsh}}));
  EXPECT_EQ(sources(Died(s, 4)),
            (std::vector<P>{{A::King, DeathCause::Natural},
                            {A::Juliet, DeathCause::Poisoning},
                            {A::Romeo, DeathCause::SmittenByGod},
                            {A::Merchant, DeathCause::TurnedToAsh}}));
  EXPECT_TRUE(ReceivedMiracleCure(s, 2).empty());
  // The cure of frame 3 is still listed at 4, although Romeo is dead again by then. ASSERT ends
  // the test if the list has the wrong size, before an element is read.
  ASSERT_EQ(ReceivedMiracleCure(s, 3).size(), 1u);
  EXPECT_EQ(ReceivedMiracleCure(s, 4)[0]->source, A::Romeo);
}

// Not having died is not enough for Dracula to count as alive. At frame 0 he has no death in the
// log and the answer is still false; the curse at 1 makes it true, his death at 2 false, and the
// cure at 3 true again.
TEST(LifeQueries, DraculaLivesFromHisCurseUntilHisDeath) {
  const Story s = WithLog({S::Castle, S::Castle, S::Castle, S::Castle},
                          {{1, ET::DraculaPlacesCurseUponTheLand, A::Dracula, A::Dracula},
                           {2, ET::Died, A::Dracula, A::Dracula},
                           {3, ET::Received_Miracle_Cure, A::Dracula, A::Dracula}});
  const bool want[] = {false, true, false, true};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(IsDraculaAlive(s, f), want[f]);
  }
}

using Query = bool (*)(const Story&, int, ActorId);

// A row carries the query itself, so conditions of the same signature can share one table. A query
// that returns something other than bool, such as GetApplesEaten, needs a test of its own.
struct ConditionCase {
  const char* name;
  Query query;
  std::vector<EventRow> log;
  int frame;
  A id;
  bool want;
};

// Frames: a crypt, a castle, a crypt again.
TEST(LifeQueries, ConditionsSwitchOnAndOff) {
  // Many rows show a state beginning or ending, so keep the partner rows in step when a rule
  // changes. Some states end through another person's event: Romeo's miracle cures Dracula and
  // Mina, and the King freeing Quasi ends his jail sickness. Loneliness at frame 1 is over at 2,
  // while depression from 0 is still there. Some hold with an empty log: Dracula is a vampire, the
  // Knight a knight, EveGen tempted. The roles differ too: InfectingVampirism changes its target,
  // TemptedBy its source.
  const ConditionCase cases[] = {
      {"drunk from the frame he drinks", IsDrunk, {{0, ET::GotDrunk, A::Romeo, A::Romeo}}, 0,
       A::Romeo, true},
      {"somebody else's drink", IsDrunk, {{0, ET::GotDrunk, A::Juliet, A::Juliet}}, 0, A::Romeo,
       false},
      {"sobers", IsDrunk,
       {{0, ET::GotDrunk, A::Romeo, A::Romeo}, {1, ET::Sobers, A::Romeo, A::Romeo}}, 1, A::Romeo,
       false},
      {"amnesia sobers", IsDrunk,
       {{0, ET::GotDrunk, A::Romeo, A::Romeo}, {1, ET::Suffers_Amnesia, A::Romeo, A::Romeo}}, 1,
       A::Romeo, false},
      {"remorse sobers", IsDrunk,
       {{0, ET::GotDrunk, A::Romeo, A::Romeo}, {1, ET::Remorseful_About, A::Romeo, A::Juliet}},
       1, A::Romeo, false},
      {"drinking again after sobering", IsDrunk,
       {{0, ET::GotDrunk, A::Romeo, A::Romeo},
        {1, ET::Sobers, A::Romeo, A::Romeo},
        {2, ET::GotDrunk, A::Romeo, A::Romeo}},
       2, A::Romeo, true},
      {"sick until cured", IsSick,
       {{0, ET::BecomesIndigested, A::Adam, A::Adam},
        {2, ET::Received_Miracle_Cure, A::Adam, A::Adam}},
       1, A::Adam, true},
      {"cured of sickness", IsSick,
       {{0, ET::BecomesIndigested, A::Adam, A::Adam},
        {2, ET::Received_Miracle_Cure, A::Adam, A::Adam}},
       2, A::Adam, false},
      {"death ends sickness", IsSick,
       {{0, ET::BecomesIndigested, A::Adam, A::Adam}, {1, ET::Died, A::Adam, A::Adam}}, 1,
       A::Adam, false},
      {"sick in jail", IsSickFromJail, {{0, ET::Getting_Sick_In_Jail, A::Quasi, A::Quasi}}, 2,
       A::Quasi, true},
      {"freed from jail by somebody else", IsSickFromJail,
       {{0, ET::Getting_Sick_In_Jail, A::Quasi, A::Quasi}, {1, ET::Frees, A::King, A::Quasi}}, 1,
       A::Quasi, false},
      {"Dracula is born a vampire", IsVampire, {}, 0, A::Dracula, true},
      {"nobody else is", IsVampire, {}, 0, A::Mina, false},
      {"bitten", IsVampire, {{0, ET::InfectingVampirism, A::Dracula, A::Mina}}, 0, A::Mina, true},
      {"biting does not make the biter", IsVampire,
       {{0, ET::InfectingVampirism, A::Mina, A::Jonathan}}, 0, A::Mina, false},
      {"anyone's miracle cures Dracula", IsVampire,
       {{1, ET::Received_Miracle_Cure, A::Romeo, A::Romeo}}, 1, A::Dracula, false},
      {"anyone's miracle cures the bitten", IsVampire,
       {{0, ET::InfectingVampirism, A::Dracula, A::Mina},
        {1, ET::Received_Miracle_Cure, A::Romeo, A::Romeo}},
       1, A::Mina, false},
      {"cured of vampirism", IsVampire,
       {{0, ET::InfectingVampirism, A::Dracula, A::Mina},
        {1, ET::CuredFromVampirism, A::Mina, A::Mina}},
       2, A::Mina, false},
      {"bitten again after a cure", IsVampire,
       {{0, ET::CuredFromVampirism, A::Dracula, A::Dracula},
        {1, ET::InfectingVampirism, A::Mina, A::Dracula}},
       1, A::Dracula, true},
      {"given a stake", HasStake, {{1, ET::GivesStakeTo, A::VanHelsing, A::Jonathan}}, 2,
       A::Jonathan, true},
      {"giving a stake away", HasStake, {{1, ET::GivesStakeTo, A::VanHelsing, A::Jonathan}}, 2,
       A::VanHelsing, false},
      {"werewolf", IsWerewolf, {{0, ET::TurnsIntoMonster, A::Lucas, A::Lucas}}, 1, A::Lucas,
       true},
      {"human again", IsWerewolf,
       {{0, ET::TurnsIntoMonster, A::Lucas, A::Lucas}, {1, ET::TurnsIntoHuman, A::Lucas, A::Lucas}},
       1, A::Lucas, false},
      {"the Knight is always one", IsKnight, {}, 0, A::Knight, true},
      {"knighted", IsKnight, {{1, ET::TurnIntoKnight, A::King, A::Romeo}}, 1, A::Romeo, true},
      {"not yet knighted", IsKnight, {{1, ET::TurnIntoKnight, A::King, A::Romeo}}, 0, A::Romeo,
       false},
      {"lonely in that frame", IsFeelingLonely, {{1, ET::FeelingLonely, A::Tim, A::Tim}}, 1,
       A::Tim, true},
      {"lonely only in that frame", IsFeelingLonely, {{1, ET::FeelingLonely, A::Tim, A::Tim}}, 2,
       A::Tim, false},
      {"depression remembers loneliness", IsDepressed, {{0, ET::FeelingLonely, A::Tim, A::Tim}},
       2, A::Tim, true},
      {"love ends depression", IsDepressed,
       {{0, ET::FeelingLonely, A::Tim, A::Tim}, {1, ET::FallsInLoveWith, A::Tim, A::Mary}}, 2,
       A::Tim, false},
      {"the Queen resents", IsResentful, {}, 0, A::Queen, true},
      {"Romeo does not", IsResentful, {}, 0, A::Romeo, false},
      {"smitten", HasBeenSmitten, {{1, ET::SmittenByGod, A::God, A::AdamGen}}, 1, A::AdamGen,
       true},
      {"God is not smitten", HasBeenSmitten, {{1, ET::SmittenByGod, A::God, A::AdamGen}}, 1,
       A::God, false},
      {"EveGen starts tempted", HasBeenTempted, {}, 0, A::EveGen, true},
      {"tempted", HasBeenTempted, {{1, ET::TemptedBy, A::AdamGen, A::Snake}}, 1, A::AdamGen,
       true},
      {"tempting is not being tempted", HasBeenTempted, {{1, ET::Tempts, A::AdamGen, A::Eve}}, 1,
       A::AdamGen, false},
      {"ate the apple", HasEatenForbiddenApple, {{0, ET::Takes_Apple_From, A::Adam, A::Snake}},
       0, A::Adam, true},
      {"indigestion remembered", HasEverGotIndigestedWithApples,
       {{0, ET::BecomesIndigested, A::Adam, A::Adam}, {1, ET::Died, A::Adam, A::Adam}}, 2,
       A::Adam, true},
      {"amnesia forgets indigestion", HasEverGotIndigestedWithApples,
       {{0, ET::BecomesIndigested, A::Adam, A::Adam},
        {1, ET::Suffers_Amnesia, A::Adam, A::Adam}},
       1, A::Adam, false},
      {"asleep in the crypt", IsAsleep, {{0, ET::VampireSleeps, A::Dracula, A::Dracula}}, 0,
       A::Dracula, true},
      {"awake outside a crypt", IsAsleep, {{0, ET::VampireSleeps, A::Dracula, A::Dracula}}, 1,
       A::Dracula, false},
      {"asleep in a later crypt", IsAsleep, {{0, ET::VampireSleeps, A::Dracula, A::Dracula}}, 2,
       A::Dracula, true},
      {"not asleep before sleeping", IsAsleep, {{2, ET::VampireSleeps, A::Dracula, A::Dracula}},
       0, A::Dracula, false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are the same for all rows: frames 0 and 2 are crypts, frame 1 is not. The sleep
    // rows rest on this, since one VampireSleeps at frame 0 gives asleep at 0, awake at 1 and
    // asleep again at 2.
    const Story s = WithLog({S::Crypt, S::Castle, S::Crypt}, c.log);
    // Nobody is placed in these stories, so the answers must come from the log and the settings
    // alone.
    EXPECT_EQ(c.query(s, c.frame, c.id), c.want);
  }
}

// The snake lags behind the apple and the count does not. Adam takes the apple at frame 1, where
// the snake is still in the tree and one apple is already counted. The count goes by the eater,
// whoever the giver was: the apples from the snake and from Eve make two for Adam, while Eve, who
// gave one, has none.
TEST(LifeQueries, TheSnakeLeavesTheTreeTheFrameAfterTheApple) {
  const Story s = WithLog({S::GenesisTree, S::GenesisTree, S::Castle},
                          {{1, ET::Takes_Apple_From, A::Adam, A::Snake},
                           {2, ET::Takes_Apple_From, A::Adam, A::Eve}});
  const bool inTree[] = {true, true, false};
  const int eaten[] = {0, 1, 2};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(IsSnakeInTree(s, f), inTree[f]);
    EXPECT_EQ(GetApplesEaten(s, f, A::Adam), eaten[f]);
    EXPECT_EQ(GetApplesEaten(s, f, A::Eve), 0);
  }
  // An apple the toolbox already took leaves the tree empty from the start.
  const Story preset = WithLog({S::GenesisTree}, {{-1, ET::Takes_Apple_From, A::Adam, A::Snake}});
  // The extra frame in the tree belongs to the frame of the taking. Here that is -1, so it is over
  // by frame 0.
  EXPECT_FALSE(IsSnakeInTree(preset, 0));
}

// Distraction comes from an event in the asked frame, which is over by the next, or from a state
// that lasts. BeHatin by Romeo at frame 0 gives true then false, GotDrunk at 0 gives true twice.
// The type and the role decide: Hates alone does not distract, the bitten one is distracted as
// well as the biter, and the target of BeHatin is not.
TEST(LifeQueries, DistractionAndAvailability) {
  struct Case {
    const char* name;
    std::vector<EventRow> log;
    // The second value tells a distraction of one frame from a lasting one.
    bool distractedAt0, distractedAt1;
  };
  // The last row has no event in either asked frame: sleep from -1 distracts in the crypt at 0 and
  // no longer in the castle at 1.
  const Case cases[] = {
      {"nothing happens", {}, false, false},
      {"hating", {{0, ET::BeHatin, A::Romeo, A::Tim}}, true, false},
      {"sick in jail", {{0, ET::Getting_Sick_In_Jail, A::Romeo, A::Romeo}}, true, false},
      {"reporting", {{0, ET::Reports_Crime_To, A::Romeo, A::King}}, true, false},
      {"frightening in the dragon suit", {{0, ET::DragonSuitFrights, A::Romeo, A::Juliet}}, true,
       false},
      {"biting", {{0, ET::InfectingVampirism, A::Romeo, A::Juliet}}, true, false},
      {"being bitten", {{0, ET::InfectingVampirism, A::Dracula, A::Romeo}}, true, false},
      {"being cured", {{0, ET::CuredFromVampirism, A::Romeo, A::Romeo}}, true, false},
      {"dying", {{0, ET::Died, A::Romeo, A::Romeo}}, true, false},
      {"turning into a monster", {{0, ET::TurnsIntoMonster, A::Romeo, A::Romeo}}, true, false},
      {"turning back", {{0, ET::TurnsIntoHuman, A::Romeo, A::Romeo}}, true, false},
      {"hating without the outburst", {{0, ET::Hates, A::Romeo, A::Tim}}, false, false},
      {"somebody else bitten", {{0, ET::InfectingVampirism, A::Dracula, A::Juliet}}, false,
       false},
      {"being hated", {{0, ET::BeHatin, A::Tim, A::Romeo}}, false, false},
      {"drunk stays drunk", {{0, ET::GotDrunk, A::Romeo, A::Romeo}}, true, true},
      {"sick stays sick", {{0, ET::BecomesIndigested, A::Romeo, A::Romeo}}, true, true},
      {"sobered up", {{0, ET::GotDrunk, A::Romeo, A::Romeo}, {1, ET::Sobers, A::Romeo, A::Romeo}},
       true, false},
      {"cured of sickness",
       {{0, ET::BecomesIndigested, A::Romeo, A::Romeo},
        {1, ET::Received_Miracle_Cure, A::Romeo, A::Romeo}},
       true, false},
      {"asleep in the crypt only", {{-1, ET::VampireSleeps, A::Romeo, A::Romeo}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b({S::Crypt, S::Castle});
    // Romeo must stand in the frame, or he would be unavailable whatever the log says and the
    // availability check below would prove nothing. This is why WithLog is not used here.
    b.Place(A::Romeo, 0, 0).Place(A::Romeo, 1, 0);
    for (const EventRow& row : c.log) b.Log({row});
    const Story s = b.Build();
    EXPECT_EQ(IsDistracted(s, 0, A::Romeo), c.distractedAt0);
    EXPECT_EQ(IsDistracted(s, 1, A::Romeo), c.distractedAt1);
    // With Romeo in place, distraction alone decides. In the row where he dies it is the event of
    // dying that makes him unavailable, not the fact of being dead, as the next story shows.
    EXPECT_EQ(IsAvailable(s, 0, A::Romeo), !c.distractedAt0);
  }

  // Covers the other grounds for being unavailable, with no distracting event in the frames asked
  // about. The Queen is given slot -1, which counts as standing nowhere, and Romeo is placed in
  // frame 1 and so is missing from frame 0.
  const Story s = StoryBuilder({S::Throne, S::Castle})
                      .Place(A::Throne, 0, 0, true)
                      .Place(A::King, 0, 0)
                      .Place(A::Queen, 0, -1)
                      .Place(A::Romeo, 1, 0)
                      .Log({{-1, ET::Died, A::Romeo, A::Romeo, Cause(DeathCause::Natural)}})
                      .Build();
  EXPECT_TRUE(IsAvailable(s, 0, A::King));
  EXPECT_FALSE(IsAvailable(s, 0, A::Throne));  // a prop
  EXPECT_FALSE(IsAvailable(s, 0, A::Queen));   // stands nowhere
  EXPECT_FALSE(IsAvailable(s, 0, A::Romeo));   // not in the frame
  EXPECT_TRUE(IsAvailable(s, 1, A::Romeo));
  // IsAvailable does not ask whether he lives: Romeo has been dead since before the first frame
  // and is still available at 1. Code that needs a living character has to ask
  // IsAvailableAndAlive.
  EXPECT_FALSE(IsAvailableAndAlive(s, 1, A::Romeo));
  EXPECT_TRUE(IsAvailableAndAlive(s, 0, A::King));
}

}  // namespace
}  // namespace qh::story
