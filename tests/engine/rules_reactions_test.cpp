/*
 * Plays short scenes and compares the emotional events they log: fright, grief and hatred from
 * what a character sees, grudges from what happened in the frame, and feelings that surface when
 * someone is alone. Most tests are tables whose rows give a cast, one setting per frame, the
 * placed actors, events already in the log, the frame to play, the events expected and the events
 * forbidden. History logged at frame -1 supplies a love or a hatred without a scene that creates
 * it. Two tests instead solve whole stories from text, so there the reactions have to arise from
 * the scenes.
 */
#include "engine/rules_reactions.h"

#include <gtest/gtest.h>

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

using testing::CastLevel;
using testing::CheckPlayed;
using testing::EventRow;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::HateFor;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::PlayedCase;
using testing::ShockedBy;
using testing::StoryBuilder;

using A = ActorId;

// Extends the plain comparison of frame, type, source and target with a check on the gaze, storing
// a readable label beside the predicate. Target and gaze can differ: in the dragon suit case Mary
// is frightened by A::Dragon while looking at A::Tim. The lambda copies lookingAt because the
// predicate is kept in the returned row and runs after this function has ended.
ExpectedEvent Looking(int frame, ET type, ActorId source, ActorId target, ActorId lookingAt) {
  ExpectedEvent row{frame, type, source, target};
  row.checks.push_back({"lookingAt == " + util::EnumName(lookingAt),
                        [lookingAt](const Event& e) { return e.lookingAt == lookingAt; }});
  return row;
}

// These two serve as the optional last member of an EventRow, which fills in what the four leading
// values cannot carry. In the rows below the natural death is followed by a ghost, while the
// beheading leaves a corpse.
void Natural(Event& e) { e.deathCause = DeathCause::Natural; }
void Beheaded(Event& e) { e.deathCause = DeathCause::Beheading; }

// Frame comes before anchor and both are plain ints, so a swapped pair still compiles.
// At(A::Romeo, 1, 0) puts Romeo at anchor 0 of frame 1.
Actor At(ActorId id, int frame, int anchor) { return Actor{id, frame, anchor, false}; }

// The position in the vector is the frame number, so this one offers frame 0 alone.
const std::vector<Setting> kCastle = {Setting::Castle};
// The second scene lets a case log a death in frame 0 and play frame 1, where the body or the
// ghost is met after the event.
const std::vector<Setting> kTwoCastles = {Setting::Castle, Setting::Castle};

// ---- What each character sees ----------------------------------------------------------------

TEST(SightReactions, HatredFrightAndGrief) {
  // The heartbreak case picks these rows out by index to put a love row in front of them, so
  // adding or reordering entries here affects that case as well.
  const std::vector<EventRow> julietGhost = {{0, ET::Died, A::Juliet, A::Juliet, Natural},
                                             {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet}};
  // Tim is the killer on record, which lets the same two rows serve both corpse cases: with Romeo
  // beside the body a fright is expected, with Tim beside it the fright is forbidden.
  const std::vector<EventRow> julietKilled = {{0, ET::Murders, A::Tim, A::Juliet},
                                              {0, ET::Died, A::Juliet, A::Juliet, Beheaded}};
  // Several neighbouring cases change one condition at a time. Romeo meets Juliet's ghost in frame
  // 1 and is shocked as Frightened; a love logged at -1 turns that shock into Heartbreak, and a
  // graveyard as the second setting removes the fright. The Queen's pair works alike: the King's
  // crown alone makes her hate him, while a crown of her own logged at -1 prevents it. A change to
  // one of these rules should be checked against both sides of its contrast.
  CheckPlayed({
      {"Tim's glare frightens the one he hates, and the fright shocks her",
       {A::Tim, A::Mary}, kCastle, {At(A::Tim, 0, 0), At(A::Mary, 0, 1)},
       {{-1, ET::Hates, A::Tim, A::Mary}}, 0,
       {Looking(0, ET::BeHatin, A::Tim, A::Mary, A::Mary),
        Looking(0, ET::FrightenedBy, A::Mary, A::Tim, A::Tim),
        ShockedBy(0, A::Mary, A::Tim, story::Shock::Frightened, A::Tim)}},
      {"a hatred returned is not shown",
       {A::Tim, A::Mary}, kCastle, {At(A::Tim, 0, 0), At(A::Mary, 0, 1)},
       {{-1, ET::Hates, A::Tim, A::Mary}, {-1, ET::Hates, A::Mary, A::Tim}}, 0,
       {},
       {{0, ET::BeHatin, A::Tim, A::Mary}, {0, ET::BeHatin, A::Mary, A::Tim}}},
      {"a ghost standing about frightens the living",
       {A::Romeo, A::Juliet}, kTwoCastles, {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)}, julietGhost, 1,
       {Looking(1, ET::FrightenedBy, A::Romeo, A::Juliet, A::Juliet),
        ShockedBy(1, A::Romeo, A::Juliet, story::Shock::Frightened, A::Juliet)}},
      {"the ghost of a loved one is a heartbreak",
       {A::Romeo, A::Juliet}, kTwoCastles, {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       {{-1, ET::FallsInLoveWith, A::Romeo, A::Juliet}, julietGhost[0], julietGhost[1]}, 1,
       {ShockedBy(1, A::Romeo, A::Juliet, story::Shock::Heartbreak, A::Juliet)}},
      {"a ghost lying in its grave frightens nobody",
       {A::Romeo, A::Juliet}, {Setting::Castle, Setting::Graveyard},
       {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)}, julietGhost, 1,
       {},
       {{1, ET::FrightenedBy, A::Romeo, A::Juliet}}},
      {"an onlooker is frightened by a corpse",
       {A::Tim, A::Romeo, A::Juliet}, kTwoCastles, {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       julietKilled, 1,
       {Looking(1, ET::FrightenedBy, A::Romeo, A::Juliet, A::Juliet)}},
      {"the killer is not frightened by his victim's corpse",
       {A::Tim, A::Romeo, A::Juliet}, kTwoCastles, {At(A::Tim, 1, 0), At(A::Juliet, 1, 1)},
       julietKilled, 1,
       {},
       {{1, ET::FrightenedBy, A::Tim, A::Juliet}}},
      {"grief for the dead who broke his heart",
       {A::Romeo, A::Juliet}, kTwoCastles, {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
       {{-1, ET::Heartbroken_By, A::Romeo, A::Juliet}, {0, ET::Died, A::Juliet, A::Juliet, Beheaded}}, 1,
       {{1, ET::FeelingHeartbroken, A::Romeo, A::Juliet}}},
      {"joy at one cured of vampirism",
       {A::Romeo, A::Mina}, kCastle, {At(A::Romeo, 0, 0), At(A::Mina, 0, 1)},
       {{-1, ET::InfectingVampirism, A::Dracula, A::Mina}, {0, ET::CuredFromVampirism, A::Mina, A::Mina}}, 0,
       {{0, ET::FeelingHappy, A::Romeo, A::Mina}}},
      {"Dracula grieves a dead vampire, and fears no corpse",
       {A::Dracula, A::Mina}, kTwoCastles, {At(A::Dracula, 1, 0), At(A::Mina, 1, 1)},
       {{-1, ET::InfectingVampirism, A::Dracula, A::Mina},
        {0, ET::Died, A::Mina, A::Mina, [](Event& e) { e.deathCause = DeathCause::Staked; }}},
       1,
       {{1, ET::FeelingSad, A::Dracula, A::Mina}},
       {{1, ET::FrightenedBy, A::Dracula, A::Mina}}},
      {"the dragon suit frightens, and the onlooker sees a dragon",
       {A::Tim, A::Mary}, kCastle, {At(A::Tim, 0, 0), At(A::Mary, 0, 1)},
       {{-1, ET::Put_On_Disguise, A::Tim, A::Tim}}, 0,
       {{0, ET::DragonSuitFrights, A::Tim, A::Mary},
        Looking(0, ET::FrightenedBy, A::Mary, A::Dragon, A::Tim)}},
      {"the uncrowned Queen hates whoever wears a crown",
       {A::Queen, A::King}, kCastle, {At(A::Queen, 0, 0), At(A::King, 0, 1)},
       {{-1, ET::Takes_Crown_From, A::King, A::None}}, 0,
       {HateFor(0, HateReason::You_Got_My_Crown, A::Queen, A::King)}},
      {"a crowned Queen does not",
       {A::Queen, A::King}, kCastle, {At(A::Queen, 0, 0), At(A::King, 0, 1)},
       {{-1, ET::Takes_Crown_From, A::King, A::None}, {-1, ET::Takes_Crown_From, A::Queen, A::None}}, 0,
       {},
       {{0, ET::Hates, A::Queen, A::King}}},
  });
}

// Both stories share one level, so the outcome differs through the scenes and not through the
// cast. At the wedding each refuses the other for a different reason: Dracula is Unimpressed,
// Romeo answers FearYou, hence two separate rejection rows.
TEST(SightReactions, AVampireAtTheWeddingIsFearedAndRefused) {
  levels::LevelSpec level = CastLevel({A::Romeo, A::Dracula});
  const Story story = Solver::Solve(StoryConfig::FromText("Marriage|Romeo,0,0|Dracula,0,1"), level);
  // Kept in a variable because it is expected at the wedding and forbidden in the castles. It is
  // tied to frame 0, the first meeting in either story.
  ExpectedEvent hissing{0, ET::ShowExpression, A::Dracula, A::Romeo,
                        {QH_EVENT_FIELD(showExpression, Expression::Vampire_Hissing)}};
  // LogMismatch returns text, and an empty result means agreement, so comparing it with "" puts
  // the explanation into the failure output.
  EXPECT_EQ(LogMismatch(story, {Looking(0, ET::FrightenedBy, A::Romeo, A::Dracula, A::Dracula),
                                {0, ET::BelievesIsVampire, A::Romeo, A::Dracula},
                                hissing,
                                ShockedBy(0, A::Romeo, A::Dracula, story::Shock::Frightened, A::Dracula),
                                {0, ET::Rejects_Marriage, A::Dracula, A::Romeo,
                                 {QH_EVENT_FIELD(rejectionReason, Compatibility::Unimpressed)}},
                                {0, ET::Rejects_Marriage, A::Romeo, A::Dracula,
                                 {QH_EVENT_FIELD(rejectionReason, Compatibility::FearYou)}}}),
            "");

  // Elsewhere the vampire frightens without hissing, and a known vampire is not learnt twice.
  const Story castles =
      Solver::Solve(StoryConfig::FromText("Castle,Castle|Romeo,0,0|Dracula,0,1|Romeo,1,0|Dracula,1,1"), level);
  EXPECT_EQ(LogMismatch(castles, {Looking(1, ET::FrightenedBy, A::Romeo, A::Dracula, A::Dracula)}), "");
  // The two already met in frame 0, so by frame 1 the belief is old knowledge. The fright asserted
  // just above is still expected in frame 1, which separates a reaction to a sight from something
  // learnt once.
  EXPECT_EQ(LogHasNo(castles, {1, ET::BelievesIsVampire, A::Romeo, A::Dracula}), "");
  EXPECT_EQ(LogHasNo(castles, hissing), "");
}

TEST(SightReactions, WorryForTheSickOneCaredAbout) {
  const std::vector<EventRow> sick = {{0, ET::BecomesIndigested, A::Juliet, A::Juliet}};
  std::vector<EventRow> loved = sick;
  // The love goes to the front so that the log stays in frame order, -1 before 0. It is added to a
  // copy, which leaves the original rows without any love for the stranger case.
  loved.insert(loved.begin(), {-1, ET::FallsInLoveWith, A::Romeo, A::Juliet});
  const std::vector<Actor> pair = {At(A::Romeo, 0, 0), At(A::Juliet, 0, 1)};
  // The actors, the scene and the illness are the same in both cases: the love row alone decides
  // whether Romeo worries.
  CheckPlayed({
      {"worried for her", {A::Romeo, A::Juliet}, kCastle, pair, loved, 0,
       {Looking(0, ET::FeelingWorried, A::Romeo, A::Juliet, A::Juliet)}},
      {"indifferent to a stranger", {A::Romeo, A::Juliet}, kCastle, pair, sick, 0,
       {},
       {{0, ET::FeelingWorried, A::Romeo, A::Juliet}}},
  });
}

// ---- Hatred and anger from the frame's events ----------------------------------------------

TEST(EventGrudges, EachEventAndWhoHoldsIt) {
  // Builds a belief row whose target is the criminal, although the victim is passed first:
  // crime(A::Romeo, Crime::Murder, A::Juliet, A::Tim) has Romeo as source, Tim as target and
  // Juliet inside believesCrimed. Nobody is named as the reporter. The inner lambda captures by
  // copy since the row outlives these parameters.
  auto crime = [](ActorId believer, Crime kind, ActorId victim, ActorId criminal) {
    return EventRow{0, ET::Believes_Crimed, believer, criminal,
                    [=](Event& e) { e.believesCrimed = {kind, victim, criminal, A::None}; }};
  };
  // Being in the cast is enough to resent something done to oneself: Juliet, Romeo and Mary come
  // to hate Tim in cases that do not place them on stage.
  const std::vector<ActorId> cast = {A::Tim, A::Romeo, A::Juliet, A::Maid, A::Mary, A::Knight};
  const std::vector<Actor> romeoAndJuliet = {At(A::Romeo, 0, 0), At(A::Juliet, 0, 1)};
  // The cause is logged by hand in frame 0 and that same frame is played, so the reaction must
  // come within the frame. Some cases have a near miss beside them. Juliet married Romeo at -1 and
  // believes the treasure lost: without a love row she is angry, with one she is not. In the theft
  // case Juliet's Forgives row cancels her hatred of the Maid, while Romeo's hatred of Tim stands.
  // In the execution case Tim, who has no love for Romeo, is the control.
  CheckPlayed({
      {"a murder: the victim and the killer's friend come to hate the killer", cast, kCastle,
       {At(A::Tim, 0, 0), At(A::Maid, 0, 1)},
       {{-1, ET::FallsInLoveWith, A::Maid, A::Tim},
        {0, ET::Murders, A::Tim, A::Juliet},
        {0, ET::Died, A::Juliet, A::Juliet, Natural}},
       0,
       {HateFor(0, HateReason::Killed_Me, A::Juliet, A::Tim),
        HateFor(0, HateReason::Killed_Someone_I_Care_About, A::Maid, A::Tim)}},
      {"the arrested hate the arrester", cast, kCastle, {At(A::Tim, 0, 0)},
       {{0, ET::Arrests, A::Tim, A::Romeo}}, 0,
       {HateFor(0, HateReason::Arrested_Me, A::Romeo, A::Tim)}},
      {"but the Knight bears no grudge", cast, kCastle, {At(A::Tim, 0, 0)},
       {{0, ET::Arrests, A::Tim, A::Knight}}, 0,
       {},
       {{0, ET::Hates, A::Knight, A::Tim}}},
      {"the kidnapped and the insulted", cast, kCastle, {At(A::Tim, 0, 0)},
       {{0, ET::Kidnaps, A::Tim, A::Mary}, {0, ET::Insults, A::Tim, A::Romeo}}, 0,
       {HateFor(0, HateReason::Kidnapped_Me, A::Mary, A::Tim), HateFor(0, HateReason::Insulted_Me, A::Romeo, A::Tim)}},
      {"a believed infidelity angers the lover", cast, kCastle, romeoAndJuliet,
       {{-1, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {0, ET::BelievesCommittedInfidelity, A::Romeo, A::Juliet}},
       0,
       {{0, ET::AngryAtInfidelity, A::Romeo, A::Juliet}}},
      {"a lost treasure angers a spouse who married for it", cast, kCastle, romeoAndJuliet,
       {{-1, ET::Marries, A::Juliet, A::Romeo}, {0, ET::Believes_Lost_Treasure, A::Juliet, A::Romeo}}, 0,
       {Looking(0, ET::AngryAtForLosingTreasure, A::Juliet, A::Romeo, A::Treasure_Chest)}},
      {"but not one who married for love", cast, kCastle, romeoAndJuliet,
       {{-1, ET::FallsInLoveWith, A::Juliet, A::Romeo},
        {-1, ET::Marries, A::Juliet, A::Romeo},
        {0, ET::Believes_Lost_Treasure, A::Juliet, A::Romeo}},
       0,
       {},
       {{0, ET::AngryAtForLosingTreasure, A::Juliet, A::Romeo}}},
      {"a believed murder of a loved one", cast, kCastle, romeoAndJuliet,
       {{-1, ET::FallsInLoveWith, A::Romeo, A::Juliet}, crime(A::Romeo, Crime::Murder, A::Juliet, A::Tim)}, 0,
       {HateFor(0, HateReason::Killed_Someone_I_Care_About, A::Romeo, A::Tim)}},
      {"a theft, unless forgiven in the same frame", cast, kCastle, romeoAndJuliet,
       {crime(A::Romeo, Crime::Theft, A::Romeo, A::Tim), crime(A::Juliet, Crime::Theft, A::Juliet, A::Maid),
        {0, ET::Forgives, A::Juliet, A::Maid}},
       0,
       {HateFor(0, HateReason::Stole_My_Treasure, A::Romeo, A::Tim)},
       {{0, ET::Hates, A::Juliet, A::Maid}}},
      {"an execution: the executed and whoever cares for him", cast, kCastle, {At(A::Juliet, 0, 0)},
       {{-1, ET::FallsInLoveWith, A::Juliet, A::Romeo}, {0, ET::Executes, A::Executioner, A::Romeo}}, 0,
       {HateFor(0, HateReason::Killed_Me, A::Romeo, A::Executioner),
        HateFor(0, HateReason::Killed_Someone_I_Care_About, A::Juliet, A::Executioner)},
       {{0, ET::Hates, A::Tim, A::Executioner}}},
      {"the resentful hate whoever broke the heart of one they care for", cast, kCastle,
       {At(A::Tim, 0, 0), At(A::Juliet, 0, 1)},
       {{-1, ET::FallsInLoveWith, A::Tim, A::Juliet}, {0, ET::Heartbroken_By, A::Juliet, A::Romeo}}, 0,
       {HateFor(0, HateReason::Heartbroke_Someone_I_Care_About, A::Tim, A::Romeo)}},
      {"others do not", cast, kCastle, {At(A::Maid, 0, 0), At(A::Juliet, 0, 1)},
       {{-1, ET::FallsInLoveWith, A::Maid, A::Juliet}, {0, ET::Heartbroken_By, A::Juliet, A::Romeo}}, 0,
       {},
       {{0, ET::Hates, A::Maid, A::Romeo}}},
  });
}

// Frame 0 puts Romeo in a Marriage scene with one partner, and frame 1 has the third character
// approach him. Swapping Tim and Juliet between those places is the whole difference between the
// two stories, so the outcome depends on who is refused.
TEST(EventGrudges, RejectionAngersTheResentfulWhoDeclared) {
  const levels::LevelSpec level = CastLevel({A::Romeo, A::Juliet, A::Tim});
  // Refused by a husband faithful to his wife: angry, but no rival to hate.
  const Story affair =
      Solver::Solve(StoryConfig::FromText("Marriage,Affair|Romeo,0,0|Juliet,0,1|Tim,1,1|Romeo,1,2"), level);
  // The anger runs from Tim to Romeo, the reverse of the refusal, which has Romeo as its source.
  EXPECT_EQ(LogMismatch(affair, {{1, ET::DeclaresLove, A::Tim, A::Romeo},
                                 {1, ET::Rejects_Love, A::Romeo, A::Tim,
                                  {QH_EVENT_FIELD(rejectionReason, Compatibility::Faithful)}},
                                 {1, ET::AngryAtRejection, A::Tim, A::Romeo}}),
            "");
  // A check for one named pair would miss a hatred aimed at somebody else, Juliet for instance, so
  // the loop rejects a Hates event between any two characters in frame 1.
  for (const Event& e : affair.events)
    EXPECT_FALSE(e.frame == 1 && e.type == ET::Hates) << testing::Describe(e);

  // Refused by a bride who cannot love: Juliet is not resentful, so no anger.
  const Story calm =
      Solver::Solve(StoryConfig::FromText("Marriage,Affair|Romeo,0,0|Tim,0,1|Juliet,1,1|Romeo,1,2"), level);
  // The refusal is asserted first. Without it, the missing anger on the next line could simply
  // mean that Juliet was not rejected at all.
  EXPECT_EQ(LogMismatch(calm, {{1, ET::Rejects_Love, A::Romeo, A::Juliet}}), "");
  EXPECT_EQ(LogHasNo(calm, {1, ET::AngryAtRejection, A::Juliet, A::Romeo}), "");
}

// ---- Love ended, and those left alone ------------------------------------------------------

TEST(LateFeelings, HatredEndsALoveLoggedAfterIt) {
  // The Hates row stands before the FallsInLoveWith row, so a rule that ended just the loves
  // already present when the hatred was logged would fail here. The second case keeps that order
  // but turns the hatred on Tim: the love for Juliet has to survive, and no Stops_Loving may
  // appear for Tim, whom Romeo did not love.
  CheckPlayed({
      {"love and hate in one frame: the hate wins", {A::Romeo, A::Juliet}, kCastle, {At(A::Romeo, 0, 0)},
       {{0, ET::Hates, A::Romeo, A::Juliet}, {0, ET::FallsInLoveWith, A::Romeo, A::Juliet}}, 0,
       {{0, ET::Stops_Loving, A::Romeo, A::Juliet}}},
      {"a hatred of someone else leaves the love", {A::Romeo, A::Juliet, A::Tim}, kCastle, {At(A::Romeo, 0, 0)},
       {{0, ET::Hates, A::Romeo, A::Tim}, {0, ET::FallsInLoveWith, A::Romeo, A::Juliet}}, 0,
       {},
       {{0, ET::Stops_Loving, A::Romeo, A::Juliet}, {0, ET::Stops_Loving, A::Romeo, A::Tim}}},
  });
}

TEST(LateFeelings, AloneWithAngerOrABrokenHeart) {
  const std::vector<EventRow> angry = {{0, ET::AngryAtRejection, A::Tim, A::Juliet}};
  // A copy, so that the cases using the anger by itself are not given the heartbreak too.
  std::vector<EventRow> angryAndHeartbroken = angry;
  angryAndHeartbroken.push_back({0, ET::Heartbroken_By, A::Tim, A::Juliet});
  const std::vector<ActorId> cast = {A::Tim, A::Romeo, A::Juliet, A::Edgar};
  // The feelings are logged in frame 0 and surface in frame 1, where Romeo's presence at anchor 1
  // is enough to silence Tim. FeelingAngry names Tim as both source and target, while
  // FeelingHeartbroken names the one responsible, so Romeo, hurt by Juliet and by Edgar, gets two
  // rows. When both feelings are present, as in the second case, the anger takes the scene and the
  // heartbreak must stay out of the log.
  CheckPlayed({
      {"alone and angry", cast, kTwoCastles, {At(A::Tim, 1, 0)}, angry, 1,
       {{1, ET::FeelingAngry, A::Tim, A::Tim}}},
      {"anger comes before heartbreak", cast, kTwoCastles, {At(A::Tim, 1, 0)}, angryAndHeartbroken, 1,
       {{1, ET::FeelingAngry, A::Tim, A::Tim}},
       {{1, ET::FeelingHeartbroken, A::Tim, A::Juliet}}},
      {"company keeps anger quiet", cast, kTwoCastles, {At(A::Tim, 1, 0), At(A::Romeo, 1, 1)}, angry, 1,
       {},
       {{1, ET::FeelingAngry, A::Tim, A::Tim}}},
      {"alone with every heartbreak", cast, kTwoCastles, {At(A::Romeo, 1, 0)},
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {0, ET::Heartbroken_By, A::Romeo, A::Edgar}}, 1,
       {{1, ET::FeelingHeartbroken, A::Romeo, A::Juliet}, {1, ET::FeelingHeartbroken, A::Romeo, A::Edgar}}},
  });
}

}  // namespace
}  // namespace qh::engine
