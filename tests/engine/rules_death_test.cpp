/*
 * Checks how characters die, are buried, rise as ghosts, lie as corpses, age, sicken and are
 * revived, and who learns of it. Most tests solve a whole arrangement from its text and compare
 * the log with expected and forbidden events; the others log a past death by hand and play a
 * single frame after it. The order of steps within a frame matters throughout: a death that comes
 * after the frame's news is not heard of in that frame, whereas a burial is.
 */
#include "engine/rules_death.h"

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

using testing::AnyDeath;
using testing::CastLevel;
using testing::CheckStories;
using testing::Died;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Self;
using testing::SolveArrangement;
using testing::StoryBuilder;

using A = ActorId;


// Anchor 1 is the grave and anchor 0 the place beside it. The cause depends on what came before:
// buried young, Juliet dies of Natural causes, while after an Aging scene the same burial counts
// as OldAge. If she is dead already, PlacedIntoGrave is still logged but no second death. The one
// being buried does not rise in that frame; a dead character at anchor 0, such as Juliet in the
// last row, does.
TEST(DeathRules, TheGraveBuriesAndKillsTheLiving) {
  CheckStories({
      {"a young one placed alive dies a natural death and stays in the grave",
       {A::Romeo, A::Juliet},
       "Graveyard|Romeo,0,0|Juliet,0,1",
       {Self(0, ET::PlacedIntoGrave, A::Juliet), Died(0, A::Juliet, DeathCause::Natural),
        {0, ET::Believes_Died, A::Romeo, A::Juliet}, Self(0, ET::Believes_Died, A::Juliet)},
       {Self(0, ET::Turns_Into_Ghost, A::Juliet), Self(0, ET::PlacedCorpse, A::Juliet)}},
      {"an old one dies of old age",
       {A::Juliet},
       "Aging,Graveyard|Juliet,0,0|Juliet,1,1",
       {Self(0, ET::Character_Ages, A::Juliet), Self(1, ET::PlacedIntoGrave, A::Juliet),
        Died(1, A::Juliet, DeathCause::OldAge)}},
      {"the dead are buried again without dying again or rising",
       {A::Juliet},
       "Graveyard,Graveyard|Juliet,0,1|Juliet,1,1",
       {Died(0, A::Juliet, DeathCause::Natural), Self(1, ET::PlacedIntoGrave, A::Juliet)},
       {AnyDeath(1, A::Juliet), Self(1, ET::Turns_Into_Ghost, A::Juliet)}},
      {"a burial hides the other dead of the scene",
       {A::Romeo, A::Juliet},
       "Graveyard,Graveyard|Juliet,0,1|Juliet,1,0|Romeo,1,1",
       {Self(1, ET::PlacedIntoGrave, A::Romeo), Self(1, ET::Turns_Into_Ghost, A::Juliet),
        Died(1, A::Romeo, DeathCause::Natural)},
       {Self(1, ET::PlacedCorpse, A::Juliet)}},
  });
}

// The refusal has to show in two places: Dracula does not take part in the frame, and the log
// holds neither a burial nor a death for him. AnyDeath leaves the cause open, so dying of
// something other than Natural would fail too.
TEST(DeathRules, AVampireCannotBeBuried) {
  const Story story = SolveArrangement(CastLevel({A::Dracula}), "Graveyard|Dracula,0,1");
  EXPECT_FALSE(Solver::IsActive(story, 0, A::Dracula));
  EXPECT_EQ(LogHasNo(story, Self(0, ET::PlacedIntoGrave, A::Dracula)), "");
  EXPECT_EQ(LogHasNo(story, AnyDeath(0, A::Dracula)), "");
}

// Rising happens once per death, at the first frame where the dead one is placed outside the
// grave. It can be the frame of death itself: Romeo's second Aging kills him and he is a ghost at
// once. Seeing and frightening run in opposite directions, as the living one is the source of
// Sees_Ghost_Of and the ghost the source of GhostFrights. Fright also needs the ghost's hate, so
// Romeo sees Juliet without being frightened, while Dracula gets both from VanHelsing.
TEST(DeathRules, TheDeadComeBackAsGhostsOrCorpses) {
  CheckStories({
      {"buried, then placed again: a ghost that the living see",
       {A::Romeo, A::Juliet},
       "Graveyard,Castle|Juliet,0,1|Juliet,1,0|Romeo,1,1",
       {Self(1, ET::Turns_Into_Ghost, A::Juliet), {1, ET::Sees_Ghost_Of, A::Romeo, A::Juliet}},
       {Self(1, ET::PlacedCorpse, A::Juliet), {1, ET::GhostFrights, A::Juliet, A::Romeo}}},
      {"a ghost stays a ghost: it rises once",
       {A::Juliet},
       "Graveyard,Castle,Castle|Juliet,0,1|Juliet,1,0|Juliet,2,0",
       {Self(1, ET::Turns_Into_Ghost, A::Juliet)},
       {Self(2, ET::Turns_Into_Ghost, A::Juliet), Self(2, ET::PlacedCorpse, A::Juliet)}},
      {"dead of old age in this very frame: rises at once",
       {A::Romeo},
       "Aging,Aging|Romeo,0,0|Romeo,1,0",
       {Died(1, A::Romeo, DeathCause::OldAge), Self(1, ET::Turns_Into_Ghost, A::Romeo)}},
      {"a ghost frightens the living one it hates",
       {A::Dracula, A::VanHelsing},
       "Graveyard,Castle|VanHelsing,0,1|VanHelsing,1,0|Dracula,1,1",
       {Self(1, ET::Turns_Into_Ghost, A::VanHelsing),
        {1, ET::Sees_Ghost_Of, A::Dracula, A::VanHelsing},
        {1, ET::GhostFrights, A::VanHelsing, A::Dracula}}},
  });
}

TEST(DeathRules, SomeBodiesNeverRise) {
  const struct {
    DeathCause cause;
    // True if the body comes back as a ghost in the next frame, false if it is laid out as a
    // corpse.
    bool rises;
  } cases[] = {
      {DeathCause::Natural, true},     {DeathCause::Poisoning, true},
      {DeathCause::Stabbed, true},     {DeathCause::TurnedToAsh, false},
      {DeathCause::Staked, false},     {DeathCause::Beheading, false},
      {DeathCause::SmittenByGod, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(util::EnumName(c.cause));
    // The death is logged by hand so that each cause can be tried without staging the scene that
    // brings it about. Juliet is placed again in frame 1 to give her the chance to rise, and Romeo
    // stands by as the witness.
    FramePlayer p(StoryBuilder({Setting::Castle, Setting::Castle})
                      .Place(A::Juliet, 1, 0)
                      .Place(A::Romeo, 1, 1)
                      .Log({{0, ET::Died, A::Juliet, A::Juliet,
                             [&](Event& e) { e.deathCause = c.cause; }}})
                      .Build(),
                  CastLevel({A::Romeo, A::Juliet}));
    p.Play(1);
    EXPECT_EQ(Solver::IsGhost(p.story, 1, A::Juliet), c.rises);
    // Whatever does not rise lies there, and the one who sees the body learns of the death.
    const std::vector<ExpectedEvent> corpse = {Self(1, ET::PlacedCorpse, A::Juliet),
                                               {1, ET::Believes_Died, A::Romeo, A::Juliet}};
    // An empty mismatch means that both corpse rows were found, which must be so exactly when the
    // body does not rise. For Beheading, rises is false and the mismatch has to be empty; for
    // Natural it must not be. Romeo learns of the death from a ghost as well, so PlacedCorpse is
    // the row that tells the two outcomes apart.
    EXPECT_EQ(LogMismatch(p.story, corpse).empty(), !c.rises) << testing::DescribeLog(p.story);
  }
}

TEST(DeathRules, AMiracleUndoesADeath) {
  // Frame 2 is the real proof: a buried Juliet placed in a Castle would normally rise there, and
  // after the miracle she is neither ghost nor corpse. Romeo, who had heard of her burial,
  // corrects his belief without fearing her.
  CheckStories({
      {"the dead receiver lives again, neither ghost nor corpse",
       {A::Romeo, A::Juliet},
       "Graveyard,Miracle,Castle|Juliet,0,1|Juliet,1,0|Juliet,2,0|Romeo,2,1",
       {Self(1, ET::Received_Miracle_Cure, A::Juliet),
        {2, ET::Believes_Is_Alive, A::Romeo, A::Juliet}},
       {Self(1, ET::Turns_Into_Ghost, A::Juliet), Self(1, ET::PlacedCorpse, A::Juliet),
        Self(2, ET::Turns_Into_Ghost, A::Juliet), Self(2, ET::PlacedCorpse, A::Juliet),
        {2, ET::Fears, A::Romeo, A::Juliet}}},
      {"the living ignore it",
       {A::Juliet},
       "Miracle|Juliet,0,0",
       {Self(0, ET::Ignoring_Miracle, A::Juliet)},
       {Self(0, ET::Received_Miracle_Cure, A::Juliet)}},
  });
  // Juliet is not placed in frame 2 here, so her being alive must follow from the log and not from
  // her presence in the scene.
  const Story story = SolveArrangement(CastLevel({A::Juliet}), "Graveyard,Miracle,Castle|Juliet,0,1|Juliet,1,0");
  EXPECT_TRUE(Solver::IsAlive(story, 2, A::Juliet));
}

// Aging, sickness and passing time work in two steps, a warning first and death the next time.
// They differ in what the second step logs: a second Aging scene writes the death and no further
// Character_Ages, while a second TimePasses writes the death and then Character_Ages as well.
// TimePasses has nobody placed in it, and reaches Romeo and Juliet because the Castle of frame 0
// used them.
TEST(DeathRules, AgingSicknessAndTime) {
  CheckStories({
      {"aging twice: old, then dead",
       {A::Romeo},
       "Aging,Aging|Romeo,0,0|Romeo,1,0",
       {Self(0, ET::Character_Ages, A::Romeo), Died(1, A::Romeo, DeathCause::OldAge)},
       {Self(1, ET::Character_Ages, A::Romeo)}},
      {"a vampire does not age",
       {A::Dracula},
       "Aging,Aging|Dracula,0,0|Dracula,1,0",
       {},
       {Self(0, ET::Character_Ages, A::Dracula), AnyDeath(1, A::Dracula)}},
      {"sickness: indigestion first, death the next time; the witness is spared",
       {A::Romeo, A::Juliet},
       "Sickness,Sickness|Romeo,0,1|Juliet,0,0|Romeo,1,1|Juliet,1,0",
       {Self(0, ET::BecomesIndigested, A::Romeo), Died(1, A::Romeo, DeathCause::Sickness)},
       {Self(0, ET::BecomesIndigested, A::Juliet), AnyDeath(1, A::Juliet),
        // Deaths after the news of the frame are not news in it.
        {1, ET::Believes_Died, A::Juliet, A::Romeo}, Self(1, ET::Believes_Died, A::Romeo)}},
      {"time ages the whole cast used so far, placed here or not; the old die first",
       {A::Romeo, A::Juliet},
       "Castle,TimePasses,TimePasses|Romeo,0,0|Juliet,0,1",
       {{1, ET::Time_Passed, A::None, A::None}, Self(1, ET::Character_Ages, A::Romeo),
        Self(1, ET::Character_Ages, A::Juliet), {2, ET::Time_Passed, A::None, A::None},
        Died(2, A::Romeo, DeathCause::OldAge), Self(2, ET::Character_Ages, A::Romeo),
        Died(2, A::Juliet, DeathCause::OldAge), Self(2, ET::Character_Ages, A::Juliet)},
       // Time passes after the news of the frame: these deaths are not news in it.
       {Self(2, ET::Believes_Died, A::Romeo), {2, ET::Believes_Died, A::Juliet, A::Romeo}}},
      {"time leaves the dead alone",
       {A::Romeo},
       "Graveyard,TimePasses|Romeo,0,1",
       {{1, ET::Time_Passed, A::None, A::None}},
       {Self(1, ET::Character_Ages, A::Romeo), AnyDeath(1, A::Romeo)}},
  });
}

TEST(DeathRules, TheWholeCastHearsOfADeathButNotTheDeadOrDistracted) {
  // Tim lies dead since frame 0 and Romeo is drunk: neither hears of Juliet's death; Ligeia,
  // who is not even in the frame, does.
  FramePlayer p(StoryBuilder({Setting::Castle, Setting::Graveyard})
                    .Place(A::Juliet, 1, 1)
                    .Place(A::Romeo, 1, 0)
                    .Log({{0, ET::Died, A::Tim, A::Tim, [](Event& e) { e.deathCause = DeathCause::Natural; }},
                          {0, ET::GotDrunk, A::Romeo, A::Romeo}})
                    .Build(),
                CastLevel({A::Tim, A::Romeo, A::Juliet, A::Ligeia}));
  p.Play(1);
  // Juliet is among those told of her own death. Romeo, by contrast, stands right beside the grave
  // and hears nothing, so being present is neither needed nor enough.
  EXPECT_EQ(LogMismatch(p.story, {Died(1, A::Juliet, DeathCause::Natural),
                                  Self(1, ET::Believes_Died, A::Juliet),
                                  {1, ET::Believes_Died, A::Ligeia, A::Juliet}}),
            "");
  EXPECT_EQ(LogHasNo(p.story, {1, ET::Believes_Died, A::Tim, A::Juliet}), "");
  EXPECT_EQ(LogHasNo(p.story, {1, ET::Believes_Died, A::Romeo, A::Juliet}), "");
}

TEST(DeathRules, AGhostSeenIsADeathLearnt) {
  // Juliet's death was never told to Romeo (logged by hand, not announced); meeting her ghost
  // tells him, and telling him once is enough.
  FramePlayer p(StoryBuilder({Setting::Castle, Setting::Castle})
                    .Place(A::Juliet, 1, 0)
                    .Place(A::Romeo, 1, 1)
                    .Log({{0, ET::Died, A::Juliet, A::Juliet, [](Event& e) { e.deathCause = DeathCause::Natural; }},
                          {0, ET::Turns_Into_Ghost, A::Juliet, A::Juliet}})
                    .Build(),
                CastLevel({A::Romeo, A::Juliet}));
  p.Play(1);
  EXPECT_EQ(LogMismatch(p.story, {{1, ET::Sees_Ghost_Of, A::Romeo, A::Juliet},
                                  {1, ET::Believes_Died, A::Romeo, A::Juliet}}),
            "");
  // LogMismatch shows that Romeo was told, not how often. The loop adds 1 for each matching event
  // in any frame, so a second telling, for instance one for the ghost and one for the death, would
  // give 2.
  int told = 0;
  for (const Event& e : p.story.events) told += e.type == ET::Believes_Died && e.source == A::Romeo;
  EXPECT_EQ(told, 1);
}

// The murder frame places only the Queen, yet Tim is expected as her killer, so the scene finds
// him by itself. By frame 2 he believes her dead, and meeting her alive brings the corrected
// belief, fear and horror together. Romeo in the miracle table also learns that a dead one lives,
// but he did not kill her and feels no fear.
TEST(DeathRules, AMurdererMeetingHisVictimAliveIsHorrified) {
  // Tim stabs the crowned Queen for her crown, a miracle revives her, and he meets her again.
  const Story story = SolveArrangement(CastLevel({A::Tim, A::Queen}),
                                "Murder,Miracle,Castle|Queen,0,1|Queen,1,0|Queen,2,0|Tim,2,1");
  ExpectedEvent horrified{2, ET::Shocked_By, A::Tim, A::Queen,
                          {QH_EVENT_FIELD(shocked_Type, Shock::Horrified),
                           QH_EVENT_FIELD(lookingAt, ActorId::Queen)}};
  EXPECT_EQ(LogMismatch(story, {{0, ET::Murders, A::Tim, A::Queen},
                                {0, ET::Believes_Died, A::Tim, A::Queen},
                                Self(1, ET::Received_Miracle_Cure, A::Queen),
                                {2, ET::Believes_Is_Alive, A::Tim, A::Queen},
                                {2, ET::Fears, A::Tim, A::Queen}, horrified}),
            "");
  // In the murder frame the victim lies dead before him: nothing to be horrified about.
  EXPECT_EQ(LogHasNo(story, {0, ET::Shocked_By, A::Tim, A::Queen}), "");
}

// Repeats one arrangement that mixes burial, murder, miracle, passing time and sickness, so that a
// rule depending on anything but its input, such as state left over from the first run, would show
// up as a difference.
TEST(DeathRules, SolvingTwiceGivesTheSameLog) {
  const levels::LevelSpec level = CastLevel({A::Tim, A::Queen, A::Romeo, A::Juliet});
  const char* text = "Graveyard,Murder,Miracle,Castle,TimePasses,Sickness|Juliet,0,1|Romeo,0,0|"
                     "Queen,1,1|Queen,2,0|Queen,3,0|Tim,3,1|Juliet,3,0|Romeo,5,1";
  const Story a = SolveArrangement(level, text);
  const Story b = SolveArrangement(level, text);
  EXPECT_EQ(testing::DescribeLog(a), testing::DescribeLog(b));
  // Two empty logs would also be equal, so the comparison means something only if events were
  // written.
  EXPECT_FALSE(a.events.empty());
}

}  // namespace
}  // namespace qh::engine
