/*
 * Plays short arranged stories through the engine and compares the event log with what the vampire
 * and werewolf rules are expected to write. Most tests hand CheckStories a table whose rows hold a
 * cast, a story text, events that must appear, events that must not and, where needed, event types
 * barred from a frame and a trailer flag. A text lists the settings by frame, then actor, frame
 * and anchor for each placement, so a bite in frame 0 sets up what frame 1 tests. Some tests log
 * the past by hand instead and let FramePlayer play on from it.
 */
#include "engine/rules_vampires.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/expressions.h"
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
using testing::CheckStories;
using testing::Died;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Self;
using testing::ShowsExpression;
using testing::StoryBuilder;

using A = ActorId;

// Dracula bites Jonathan at night, Van Helsing arms Mina, and Mina stakes Dracula in his crypt:
// the first three frames of every story about the cure.
constexpr const char* kDraculaStaked = "LoveNight,VanHelsing,Crypt";
// The opening settings take frames 0 to 2, so the caller's first setting is frame 3: "Castle" with
// "|Jonathan,3,0" puts Jonathan on the left of the fourth frame. The comma is written here, so
// moreSettings must name at least one setting and not start with a comma, while morePlacements
// needs its own leading bar.
std::string AfterStaking(const char* moreSettings, const char* morePlacements) {
  return std::string(kDraculaStaked) + "," + moreSettings +
         "|Dracula,0,0|Jonathan,0,1|Mina,1,0|Mina,2,0|Dracula,2,1" + morePlacements;
}

TEST(VampireRules, DraculasDeathCuresHisVictims) {
  // With Dracula in the cast, his curse is logged at frame -1, before anything is played. Van
  // Helsing is not listed or placed, because his setting brings him on at anchor 1.
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  const std::string present = AfterStaking("Castle", "|Jonathan,3,0|Mina,3,1");
  // Mina is alone in frame 3, so Jonathan's cure may not be logged there although Dracula is
  // already dead. He appears in frame 4, which must carry both the cure and Mina's joy at it.
  const std::string absentFirst = AfterStaking("Castle,Castle", "|Mina,3,0|Jonathan,4,0|Mina,4,1");
  const std::string aliveStill = "LoveNight,Castle|Dracula,0,0|Jonathan,0,1|Jonathan,1,0|Mina,1,1";
  CheckStories({
      {"the stake", cast, present.c_str(),
       {{0, ET::InfectingVampirism, A::Dracula, A::Jonathan},
        {1, ET::GivesStakeTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(givesStakeTellToKill, A::Dracula)}},
        {2, ET::Murders, A::Mina, A::Dracula, {QH_EVENT_FIELD(murder_Reason, MurderReason::StakedVampire)}},
        Died(2, A::Dracula, DeathCause::Staked)},
       // Dead before his own turn in the crypt, so he does not lie down to sleep.
       {Self(2, ET::VampireSleeps, A::Dracula)}},
      {"a bitten one present after Dracula's death is cured, and whoever sees it is glad",
       cast, present.c_str(),
       {Self(3, ET::CuredFromVampirism, A::Jonathan), ShowsExpression(3, A::Mina, A::Jonathan, Expression::Happy_At)},
       {Self(3, ET::CuredFromVampirism, A::Dracula), Self(3, ET::CuredFromVampirism, A::Mina)}},
      {"the cure waits until the bitten one appears", cast, absentFirst.c_str(),
       {Self(4, ET::CuredFromVampirism, A::Jonathan), ShowsExpression(4, A::Mina, A::Jonathan, Expression::Happy_At)},
       {Self(3, ET::CuredFromVampirism, A::Jonathan), Self(5, ET::CuredFromVampirism, A::Jonathan)}},
      {"no cure while Dracula lives", cast, aliveStill.c_str(),
       {{0, ET::InfectingVampirism, A::Dracula, A::Jonathan}},
       {Self(1, ET::CuredFromVampirism, A::Jonathan), ShowsExpression(1, A::Mina, A::Jonathan, Expression::Happy_At)}},
  });
}

// Daylight makes a mortal happy, sends Dracula into hiding and turns a bitten one to ash. The
// third row places Mina again at a second Dawn after her death in frame 1, so a rule that ignored
// who is already dead would log another death in frame 2. In the affair she stands at anchor 2,
// right of Jonathan, as anchor 0 is the bush.
TEST(VampireRules, TheSunBurnsEveryVampireButDracula) {
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  CheckStories({
      {"a mortal enjoys the dawn", cast, "Dawn|Mina,0,0",
       {ShowsExpression(0, A::Mina, A::Mina, Expression::Happy_At_Myself)}, {AnyDeath(0, A::Mina)}},
      {"Dracula hides from the dawn", cast, "Dawn|Dracula,0,0",
       {Self(0, ET::VampireAvoidingSun, A::Dracula)},
       {AnyDeath(0, A::Dracula), ShowsExpression(0, A::Dracula, A::Dracula, Expression::Happy_At_Myself)}},
      {"a bitten one at dawn turns to ash, once", cast, "LoveNight,Dawn,Dawn|Dracula,0,0|Mina,0,1|Mina,1,0|Mina,2,0",
       {Died(1, A::Mina, DeathCause::TurnedToAsh)},
       {AnyDeath(2, A::Mina), ShowsExpression(1, A::Mina, A::Mina, Expression::Happy_At_Myself)}},
      {"a bitten one in a love scene by day turns to ash; Dracula hides", cast,
       "LoveNight,LoveDay|Dracula,0,0|Mina,0,1|Mina,1,0|Dracula,1,1",
       {Died(1, A::Mina, DeathCause::TurnedToAsh), Self(1, ET::VampireAvoidingSun, A::Dracula)},
       {AnyDeath(1, A::Dracula)}},
      {"in an affair the one on the right burns too", cast,
       "LoveNight,Affair|Dracula,0,0|Mina,0,1|Jonathan,1,1|Mina,1,2",
       {Died(1, A::Mina, DeathCause::TurnedToAsh)}, {AnyDeath(1, A::Jonathan)}},
      {"a night scene is safe", cast, "LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Mina,1,0",
       {{0, ET::InfectingVampirism, A::Dracula, A::Mina}}, {AnyDeath(1, A::Mina)}},
  });
}

TEST(VampireRules, TheBushOfAnAffairShadesAVampire) {
  const levels::LevelSpec level =
      LevelBuilder(LevelID::Editor_Level, 2).Actors({A::Dracula, A::Jonathan, A::Mina}).spec;
  const Story story = Solver::Solve(
      StoryConfig::FromText("LoveNight,Affair|Dracula,0,0|Mina,0,1|Mina,1,0|Jonathan,1,1"), level);
  // An assertion rather than an expectation, because the checks below say something about shade
  // only if anchor 0 really is the bush.
  ASSERT_EQ(Solver::GetAnchorForActor(story, 1, A::Mina), AnchorType::Inside_Bush);
  // She must still be a vampire here: a Mina who was never bitten would survive the day too, and
  // her being alive would prove nothing.
  EXPECT_TRUE(Solver::IsVampire(story, 1, A::Mina));
  EXPECT_FALSE(Solver::IsDead(story, 1, A::Mina));
}

// Ash is all the sun leaves of a vampire: nothing rises from it in later frames.
TEST(VampireRules, AVampireBurntByDaylightNeverRisesAsAGhost) {
  // Mina is placed again in frame 2 of each story, so that a ghost would have somewhere to show.
  // The werewolf row is the counterpart: Bernard turns in frame 0, kills her in frame 1, and her
  // ghost does rise in frame 2, so it is the cause of death that decides.
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  CheckStories({
      {"burnt in a love scene by day", cast, "LoveNight,LoveDay,Castle|Dracula,0,0|Mina,0,1|Mina,1,0|Mina,2,0|Jonathan,2,1",
       {Died(1, A::Mina, DeathCause::TurnedToAsh)}, {Self(2, ET::Turns_Into_Ghost, A::Mina)}},
      {"burnt at dawn", cast, "LoveNight,Dawn,Castle|Dracula,0,0|Mina,0,1|Mina,1,0|Mina,2,0",
       {Died(1, A::Mina, DeathCause::TurnedToAsh)}, {Self(2, ET::Turns_Into_Ghost, A::Mina)}},
      {"whereas one mauled by the werewolf rises", {A::Bernard, A::Mina},
       "LoveNight,LoveNight,Castle|Bernard,0,0|Mina,0,1|Bernard,1,0|Mina,1,1|Mina,2,0",
       {Died(1, A::Mina, DeathCause::MauledByMonster), Self(2, ET::Turns_Into_Ghost, A::Mina)}},
  });
}

// Turns run from left to right, which settles the last row: Dracula at anchor 0 lies down first
// and is then staked by Mina at 1. In the AfterStaking stories she stands at 0 and kills him
// before he can sleep. In the first row she has not been to Van Helsing, so she has no stake.
TEST(VampireRules, TheCryptPutsVampiresToSleepAndFrightensMortals) {
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  // Jonathan, bitten in frame 0, returns in frame 3. The cure has to take effect before the crypt
  // acts on him, or he would still count as a vampire and lie down. As a mortal he has nothing to
  // fear either, since Dracula is dead.
  const std::string curedInCrypt = AfterStaking("Crypt", "|Jonathan,3,0|Mina,3,1");
  CheckStories({
      {"a vampire sleeps, a mortal beside him without a stake does nothing", cast, "Crypt|Mina,0,0|Dracula,0,1",
       {Self(0, ET::VampireSleeps, A::Dracula)},
       {Self(0, ET::AfraidOfTheDark, A::Mina), {0, ET::Murders, A::Mina, A::Dracula}}},
      {"two mortals fear the dark, left first", cast, "Crypt|Mina,0,0|Jonathan,0,1",
       {Self(0, ET::AfraidOfTheDark, A::Mina), Self(0, ET::AfraidOfTheDark, A::Jonathan)}},
      {"a vampire cured on entering the crypt neither sleeps nor fears", cast, curedInCrypt.c_str(),
       {Self(3, ET::CuredFromVampirism, A::Jonathan)},
       {Self(3, ET::VampireSleeps, A::Jonathan), Self(3, ET::AfraidOfTheDark, A::Jonathan)}},
      {"on the left the vampire lies down first, and is staked asleep", cast,
       "VanHelsing,Crypt|Mina,0,0|Dracula,1,0|Mina,1,1",
       {Self(1, ET::VampireSleeps, A::Dracula), {1, ET::Murders, A::Mina, A::Dracula},
        Died(1, A::Dracula, DeathCause::Staked)}},
  });
}

TEST(VampireRules, LoveNightBitesAndFrightens) {
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  // Without Dracula in the cast no curse is logged, and that alone separates this calm night from
  // the one where the same two mortals are afraid.
  const std::vector<ActorId> noDracula = {A::Jonathan, A::Mina};
  const std::string afterDeath = AfterStaking("LoveNight", "|Jonathan,3,0|Mina,3,1");
  // Anchors decide the first two rows: Dracula at 0 bites before Mina's turn, so she is not
  // afraid, whereas Mina at 0 logs her fear before the bite. A bitten one does not bite back in
  // the same frame but may bite in the next, as Mina does to Jonathan. The closing true marks the
  // trailer, where fear is dropped and bites remain.
  CheckStories({
      {"the bite: three events in order, and the bitten one does not bite back", cast,
       "LoveNight|Dracula,0,0|Mina,0,1",
       {{0, ET::InfectingVampirism, A::Dracula, A::Mina}, {0, ET::BelievesIsVampire, A::Dracula, A::Mina},
        Self(0, ET::BelievesIsVampire, A::Mina)},
       {{0, ET::InfectingVampirism, A::Mina, A::Dracula}, Self(0, ET::AfraidOfTheDark, A::Mina)}},
      {"on the left a mortal is afraid before the bite", cast, "LoveNight|Mina,0,0|Dracula,0,1",
       {Self(0, ET::AfraidOfTheDark, A::Mina), {0, ET::InfectingVampirism, A::Dracula, A::Mina}}},
      {"a fresh vampire bites in turn", cast, "LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Mina,1,0|Jonathan,1,1",
       {{1, ET::InfectingVampirism, A::Mina, A::Jonathan}, {1, ET::BelievesIsVampire, A::Mina, A::Jonathan},
        Self(1, ET::BelievesIsVampire, A::Jonathan)}},
      {"mortals fear the dark while Dracula lives", cast, "LoveNight|Mina,0,0|Jonathan,0,1",
       {Self(0, ET::AfraidOfTheDark, A::Mina), Self(0, ET::AfraidOfTheDark, A::Jonathan)}},
      {"a vampire alone bites nobody", cast, "LoveNight|Dracula,0,0",
       {}, {}, {{0, ET::InfectingVampirism}}},
      {"no fear in a land without Dracula", noDracula, "LoveNight|Mina,0,0|Jonathan,0,1",
       {}, {Self(0, ET::AfraidOfTheDark, A::Mina), Self(0, ET::AfraidOfTheDark, A::Jonathan)}},
      {"no fear once Dracula is dead", cast, afterDeath.c_str(),
       {Self(3, ET::CuredFromVampirism, A::Jonathan)},
       {Self(3, ET::AfraidOfTheDark, A::Mina), Self(3, ET::AfraidOfTheDark, A::Jonathan)}},
      {"no fear in the trailer's nights", cast, "LoveNight|Mina,0,0|Jonathan,0,1",
       {}, {}, {{0, ET::AfraidOfTheDark}}, true},
      {"the trailer's vampires still bite", cast, "LoveNight|Dracula,0,0|Mina,0,1",
       {{0, ET::InfectingVampirism, A::Dracula, A::Mina}}, {}, {}, true},
  });
}

TEST(VampireRules, VanHelsingTreatsVampiresAndArmsTheirHunters) {
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  // The patient's state picks the reaction: garlic for a living vampire, sad for one of Dracula's
  // victims, laughter at Dracula dead, tears for ash, and a stake for a mortal while Dracula
  // lives. In the report row Mina sees Jonathan in frame 1 and Dracula in frame 2, so frame 3
  // holds two reports, the first answered with a stake meant for Dracula, the second with one that
  // names nobody.
  CheckStories({
      {"garlic for Dracula", cast, "VanHelsing|Dracula,0,0",
       {{0, ET::ShowGarlicTo, A::VanHelsing, A::Dracula, {QH_EVENT_FIELD(showGarlicSad, false)}}}},
      {"sad garlic for one of his victims", cast, "LoveNight,VanHelsing|Dracula,0,0|Mina,0,1|Mina,1,0",
       {{1, ET::ShowGarlicTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(showGarlicSad, true)}}},
       {{1, ET::GivesStakeTo, A::VanHelsing, A::Mina}}},
      {"he laughs at dead Dracula", cast, AfterStaking("VanHelsing", "|Dracula,3,0").c_str(),
       {{3, ET::LaughesAt, A::VanHelsing, A::Dracula}}, {{3, ET::ShowGarlicTo, A::VanHelsing, A::Dracula}}},
      {"he cries at a victim turned to ash", cast, "LoveNight,Dawn,VanHelsing|Dracula,0,0|Mina,0,1|Mina,1,0|Mina,2,0",
       {{2, ET::CriesAt, A::VanHelsing, A::Mina}}},
      {"the vampires she saw, she reports: a stake for each, none named for Dracula's", cast,
       "LoveNight,Castle,Castle,VanHelsing|Dracula,0,0|Jonathan,0,1|Mina,1,0|Jonathan,1,1|Mina,2,0|Dracula,2,1|Mina,3,0",
       {{1, ET::BelievesIsVampire, A::Mina, A::Jonathan}, {2, ET::BelievesIsVampire, A::Mina, A::Dracula},
        {3, ET::ReportingVampireTo, A::Mina, A::VanHelsing, {QH_EVENT_FIELD(reportingVampire, A::Jonathan)}},
        {3, ET::GivesStakeTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(givesStakeTellToKill, A::Dracula)}},
        {3, ET::ReportingVampireTo, A::Mina, A::VanHelsing, {QH_EVENT_FIELD(reportingVampire, A::Dracula)}},
        {3, ET::GivesStakeTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(givesStakeTellToKill, A::None)}}}},
      {"a patient who knows no vampire is sent after Dracula", cast, "VanHelsing|Mina,0,0",
       {{0, ET::GivesStakeTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(givesStakeTellToKill, A::Dracula)}}},
       {{0, ET::ReportingVampireTo, A::Mina, A::VanHelsing}}},
      {"no stakes once Dracula is dead", cast, AfterStaking("VanHelsing", "|Jonathan,3,0").c_str(),
       {Self(3, ET::CuredFromVampirism, A::Jonathan)}, {{3, ET::GivesStakeTo, A::VanHelsing, A::Jonathan}}},
      {"an empty consultation", cast, "VanHelsing", {}, {}, {{0, ET::GivesStakeTo}, {0, ET::ShowGarlicTo}}},
  });
}

// A patient who believes in two vampires, one of them Dracula, and a third who is dead. The
// beliefs come from what the patient saw, which other rules write; here they are logged.
TEST(VampireRules, EachReportedVampireEarnsOneStake) {
  const levels::LevelSpec level =
      LevelBuilder(LevelID::Editor_Level, 2).Actors({A::Dracula, A::Jonathan, A::Mina, A::Lucas}).spec;
  // Nobody is placed in frame 0; its past is given by the log alone. The curse goes to frame -1,
  // where a full solve would put it. Mina believes in three vampires, but Lucas is dead and she
  // knows it, which leaves Jonathan and Dracula to report.
  FramePlayer p(StoryBuilder({Setting::Castle, Setting::VanHelsing})
                    .Place(A::Mina, 1, 0)
                    .Log({{-1, ET::DraculaPlacesCurseUponTheLand, A::Dracula, A::Dracula},
                          {0, ET::InfectingVampirism, A::Dracula, A::Jonathan},
                          {0, ET::InfectingVampirism, A::Dracula, A::Lucas},
                          {0, ET::BelievesIsVampire, A::Mina, A::Jonathan},
                          {0, ET::BelievesIsVampire, A::Mina, A::Lucas},
                          {0, ET::BelievesIsVampire, A::Mina, A::Dracula},
                          {0, ET::Died, A::Lucas, A::Lucas},
                          {0, ET::Believes_Died, A::Mina, A::Lucas}})
                    .Build(),
                level);
  p.Play(1);
  EXPECT_EQ(LogMismatch(p.story,
                        {{1, ET::ReportingVampireTo, A::Mina, A::VanHelsing, {QH_EVENT_FIELD(reportingVampire, A::Jonathan)}},
                         {1, ET::GivesStakeTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(givesStakeTellToKill, A::Dracula)}},
                         {1, ET::ReportingVampireTo, A::Mina, A::VanHelsing, {QH_EVENT_FIELD(reportingVampire, A::Dracula)}},
                         {1, ET::GivesStakeTo, A::VanHelsing, A::Mina, {QH_EVENT_FIELD(givesStakeTellToKill, A::None)}}}),
            "");
  // The totals guard against extras that the list of expected events does not name, such as a
  // third report for Lucas or two stakes for one report.
  int reports = 0, stakes = 0;
  for (const Event* e : Solver::EventsAt(p.story, 1)) {
    reports += e->type == ET::ReportingVampireTo;
    stakes += e->type == ET::GivesStakeTo;
  }
  EXPECT_EQ(reports, 2) << "the vampire believed dead is not reported";
  EXPECT_EQ(stakes, 2);
}

// Bernard's shape carries over from frame to frame. His first LoveNight logs the change and his
// partner's fear, but no death; on the second he is already a monster, so the partner dies without
// either event. A LoveDay turns him back only if a night had turned him. The lone row bars Murders
// and Died for the whole frame, so he may not become his own victim.
TEST(VampireRules, BernardTurnsWithTheNight) {
  const std::vector<ActorId> cast = {A::Bernard, A::Mina, A::Jonathan};
  CheckStories({
      {"a first night turns him and frightens his partner", cast, "LoveNight|Mina,0,0|Bernard,0,1",
       {Self(0, ET::TurnsIntoMonster, A::Bernard), {0, ET::Fears, A::Mina, A::Bernard}},
       {AnyDeath(0, A::Mina)}},
      {"a second night kills the partner, who is past fear", cast,
       "LoveNight,LoveNight|Bernard,0,0|Mina,0,1|Bernard,1,0|Jonathan,1,1",
       {{1, ET::Murders, A::Bernard, A::Jonathan, {QH_EVENT_FIELD(murder_Reason, MurderReason::None)}},
        Died(1, A::Jonathan, DeathCause::MauledByMonster)},
       {Self(1, ET::TurnsIntoMonster, A::Bernard), {1, ET::Fears, A::Jonathan, A::Bernard}}},
      {"the day turns him back: nothing to fear", cast,
       "LoveNight,LoveDay|Bernard,0,0|Mina,0,1|Mina,1,0|Bernard,1,1",
       {Self(1, ET::TurnsIntoHuman, A::Bernard)}, {{1, ET::Fears, A::Mina, A::Bernard}}},
      {"a man by day stays a man", cast, "LoveDay|Bernard,0,0|Mina,0,1", {},
       {Self(0, ET::TurnsIntoMonster, A::Bernard), Self(0, ET::TurnsIntoHuman, A::Bernard),
        {0, ET::Fears, A::Mina, A::Bernard}}},
      {"a lone werewolf kills nobody", cast, "LoveNight,LoveNight|Bernard,0,0|Bernard,1,1",
       {Self(0, ET::TurnsIntoMonster, A::Bernard)}, {}, {{1, ET::Murders}, {1, ET::Died}}},
      {"the night of another setting changes nothing", cast, "Crypt|Bernard,0,0|Mina,0,1", {},
       {Self(0, ET::TurnsIntoMonster, A::Bernard)}},
  });
}

// Dracula bites Mina, then finds her again at night: the second night is his love scene.
constexpr const char* kMinaBitten = "LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Dracula,1,0|Mina,1,1";

// Love is logged once per bride, the affair again at a later meeting: the third row has the bite
// in frame 0, both events in 1 and the affair alone in 2. With two brides, Dracula bites Mina in 0
// and Jonathan in 1, and must still fall for Jonathan in 3 although he already loves Mina.
TEST(VampireRules, AtNightDraculaTakesTheVampiresHeMadeAsLovers) {
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  CheckStories({
      {"his love and his lover, one-sided; the bite itself is no union", cast, kMinaBitten,
       {{1, ET::FallsInLoveWith, A::Dracula, A::Mina}, {1, ET::HasLoveAffairWith, A::Dracula, A::Mina}},
       {{1, ET::FallsInLoveWith, A::Mina, A::Dracula}, {1, ET::HasLoveAffairWith, A::Mina, A::Dracula},
        {1, ET::InfectingVampirism, A::Dracula, A::Mina}},
       {{0, ET::FallsInLoveWith}, {0, ET::HasLoveAffairWith}}},
      {"from the right as well", cast, "LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Mina,1,0|Dracula,1,1",
       {{1, ET::FallsInLoveWith, A::Dracula, A::Mina}, {1, ET::HasLoveAffairWith, A::Dracula, A::Mina}}},
      {"a bride already loved is not fallen for twice", cast,
       "LoveNight,LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Dracula,1,0|Mina,1,1|Mina,2,0|Dracula,2,1",
       {{2, ET::HasLoveAffairWith, A::Dracula, A::Mina}}, {{2, ET::FallsInLoveWith, A::Dracula, A::Mina}}},
      {"each bride in turn", cast,
       "LoveNight,LoveNight,LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Dracula,1,0|Jonathan,1,1|"
       "Dracula,2,0|Mina,2,1|Dracula,3,0|Jonathan,3,1",
       {{2, ET::HasLoveAffairWith, A::Dracula, A::Mina}, {3, ET::FallsInLoveWith, A::Dracula, A::Jonathan},
        {3, ET::HasLoveAffairWith, A::Dracula, A::Jonathan}}},
      {"two of his brides together feel nothing for each other", cast,
       "LoveNight,LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Dracula,1,0|Jonathan,1,1|Mina,2,0|Jonathan,2,1",
       {}, {}, {{2, ET::FallsInLoveWith}, {2, ET::HasLoveAffairWith}}},
      {"ash is nobody's lover", cast, "LoveNight,Dawn,LoveNight|Mina,0,0|Dracula,0,1|Mina,1,0|Dracula,2,0|Mina,2,1",
       {Died(1, A::Mina, DeathCause::TurnedToAsh)}, {}, {{2, ET::FallsInLoveWith}, {2, ET::HasLoveAffairWith}}},
      {"the trailer's nights too", cast, kMinaBitten,
       {{1, ET::HasLoveAffairWith, A::Dracula, A::Mina}}, {}, {}, true},
  });
}

TEST(VampireRules, DraculaTakesNoBrideHeHates) {
  const levels::LevelSpec level =
      LevelBuilder(LevelID::Editor_Level, 2).Actors({A::Dracula, A::Mina}).spec;
  // Apart from the hatred this is the state in which a second night unites the pair: Mina is
  // bitten and both stand in a LoveNight. The Hates event is therefore what has to hold the union
  // back, and both of its halves are checked because they are logged separately.
  FramePlayer p(StoryBuilder({Setting::LoveNight, Setting::LoveNight})
                    .Place(A::Dracula, 1, 0)
                    .Place(A::Mina, 1, 1)
                    .Log({{-1, ET::DraculaPlacesCurseUponTheLand, A::Dracula, A::Dracula},
                          {0, ET::InfectingVampirism, A::Dracula, A::Mina},
                          {0, ET::Hates, A::Dracula, A::Mina}})
                    .Build(),
                level);
  p.Play(1);
  EXPECT_EQ(LogHasNo(p.story, {1, ET::HasLoveAffairWith, A::Dracula, A::Mina}), "");
  EXPECT_EQ(LogHasNo(p.story, {1, ET::FallsInLoveWith, A::Dracula, A::Mina}), "");
}

// Mina, his bride, burns beside him in the day; from then on his heart is broken.
std::string AfterMinaBurns(const char* moreSettings = "", const char* morePlacements = "") {
  // No comma is added here, unlike in AfterStaking, so the defaults give the plain story of bite,
  // affair and burning day. Settings passed in must bring their own leading comma, and they start
  // at frame 3.
  return std::string("LoveNight,LoveNight,LoveDay") + moreSettings +
         "|Dracula,0,0|Mina,0,1|Dracula,1,0|Mina,1,1|Dracula,2,0|Mina,2,1" + morePlacements;
}

TEST(VampireRules, AHeartbrokenDraculaNoLongerHidesFromTheSun) {
  const std::vector<ActorId> cast = {A::Dracula, A::Jonathan, A::Mina};
  const std::string dayAfter = AfterMinaBurns(",LoveDay", "|Dracula,3,0");
  const std::string dawnAfter = AfterMinaBurns(",Dawn", "|Dracula,3,0");
  // Dracula bites Jonathan in frame 3, takes him as his love in frame 4 and meets the day in frame
  // 5. Both nights are needed, because a bite is no union and would leave his heart broken.
  const std::string healed =
      AfterMinaBurns(",LoveNight,LoveNight,LoveDay",
                     "|Dracula,3,0|Jonathan,3,1|Dracula,4,0|Jonathan,4,1|Dracula,5,0");
  // The broken heart does not count in the frame that breaks it: in frame 2 Dracula hides and
  // lives while Mina burns. From frame 3 on it decides his fate, and he is placed there alone, so
  // nobody else is needed for his death.
  CheckStories({
      {"the sun that burns his love finds him still hiding", cast, AfterMinaBurns(),
       {Self(2, ET::VampireAvoidingSun, A::Dracula), Died(2, A::Mina, DeathCause::TurnedToAsh),
        {2, ET::Heartbroken_By, A::Dracula, A::Mina}},
       {AnyDeath(2, A::Dracula)}},
      {"the next day he turns to ash", cast, dayAfter,
       {Died(3, A::Dracula, DeathCause::TurnedToAsh)}, {Self(3, ET::VampireAvoidingSun, A::Dracula)}},
      {"and so at the next dawn", cast, dawnAfter,
       {Died(3, A::Dracula, DeathCause::TurnedToAsh)}, {Self(3, ET::VampireAvoidingSun, A::Dracula)}},
      {"a new bride heals him, and he hides again", cast, healed,
       {{4, ET::HasLoveAffairWith, A::Dracula, A::Jonathan}, Self(5, ET::VampireAvoidingSun, A::Dracula)},
       {AnyDeath(5, A::Dracula)}},
  });
}

TEST(VampireRules, DraculaHidingFromTheSunThatBurnsHisLoveLooksHeartbroken) {
  const Story story = testing::SolveArrangement({A::Dracula, A::Mina}, AfterMinaBurns());
  // Frame 2 logs both his hiding and his heartbreak, so the face has to combine the two instead of
  // showing the plain hiding one.
  EXPECT_EQ(Solver::GetExpression(story, 2, A::Dracula).type, Expression::Dracula_Avoiding_Sun_Heartbroken);
  EXPECT_EQ(Solver::GetExpression(story, 1, A::Dracula).type, Expression::Having_Love_Affair);
}

}  // namespace
}  // namespace qh::engine
