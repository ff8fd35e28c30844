/*
 * Checks what characters say to each other and what comes of it: lies, insults, pleas for
 * forgiveness, remorse, reports and confessions. Story cases are solved from an arrangement text,
 * so their causes arise from earlier frames. Frame cases log the causes by hand and play the last
 * frame, for states that are hard to reach by arranging scenes. Both kinds end in the same
 * comparison, where expected rows must appear in order among whatever else the log holds and
 * absent rows must not appear at all. Small helpers build the rows whose meaning lies in extra
 * event fields.
 */
#include "engine/rules_lies.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_steps.h"
#include "engine/solver.h"
#include "story/queries.h"
#include "support/event_rows.h"
#include "support/event_table.h"
#include "support/frame_player.h"
#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::Crimed;
using testing::EventRow;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::HateFor;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Reported;
using testing::Self;
using testing::StoryBuilder;

using A = ActorId;

// Builds the level a case is solved with. The cast is needed each time; settings are passed just
// for rules that look at what the toolbox offers, so by default it lists characters alone.
levels::LevelSpec Level(const std::vector<ActorId>& cast, const std::vector<Setting>& offered = {}) {
  levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 6).spec;
  // A toolbox entry has room for a setting and a character, and the unused half is filled with
  // None here and with Empty below.
  for (Setting s : offered) level.toolbox.push_back({s, ActorId::None});
  for (ActorId id : cast) level.toolbox.push_back({Setting::Empty, id});
  return level;
}

// One arrangement, the events it must write in that order, and events it must not write.
struct StoryCase {
  // Printed with a failure through the trace, so it should tell which behaviour broke.
  const char* name;
  std::vector<ActorId> cast;
  // Settings in frame order, then character, frame and anchor for each placement.
  // "Insult|Romeo,0,0|Juliet,0,1" is one frame with Romeo at anchor 0 and Juliet at 1.
  const char* arrangement;
  // May be empty when a case is just about what must not happen.
  std::vector<ExpectedEvent> expected;
  // Defaults to none, but has to be written out, if only as empty braces, when a case goes on to
  // name offered settings.
  std::vector<ExpectedEvent> absent = {};
  std::vector<Setting> offered = {};  // settings of the toolbox, where a rule asks for them
};

void CheckStories(const std::vector<StoryCase>& cases) {
  for (const StoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is solved from scratch with its own level, so no event carries over from one case
    // to the next.
    const Story story = Solver::Solve(StoryConfig::FromText(c.arrangement), Level(c.cast, c.offered));
    // The helpers return a text that is empty on success, so a failure prints the reason. The
    // expectation does not stop the loop, and the remaining cases still run.
    EXPECT_EQ(LogMismatch(story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(story, row), "");
  }
}

// One hand-built story whose causes (written by other rule groups) are logged, then one frame
// played through the whole table.
struct FrameCase {
  const char* name;
  // One setting per frame, and the last one is the frame that gets played. There must be at least
  // one, as the index of the played frame is the count minus one.
  std::vector<Setting> settings;
  std::vector<Actor> placed;  // records of the played frame
  // Each row carries its own frame number, normally 0, and may end with a function that fills in
  // further event fields, such as the cause of a death.
  std::vector<EventRow> causes;
  std::vector<ExpectedEvent> expected;
  std::vector<ExpectedEvent> absent = {};
};

// Unlike story cases, all cases of one call share a cast, so it must include everyone any of them
// places.
void CheckFrames(const std::vector<FrameCase>& cases, const std::vector<ActorId>& cast) {
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b(c.settings);
    // Placement comes before the log and the final build, and passes on whether the character is
    // fixed to the frame.
    for (const Actor& a : c.placed) b.Place(a.id, a.frame, a.anchor, a.fixedToFrame);
    FramePlayer p(b.Log(c.causes).Build(), Level(cast));
    // With two settings this plays frame 1. Frame 0 is not played, so it contributes its
    // placements and the logged causes but no events of its own.
    p.Play(static_cast<int>(c.settings.size()) - 1);
    // The story now holds the logged causes together with the new rows. Causes need not be listed
    // as expected, since other rows may stand between the expected ones.
    EXPECT_EQ(LogMismatch(p.story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(p.story, row), "");
  }
}

// Shorthand for a character the player would place, as opposed to one fixed to the frame.
Actor At(ActorId id, int frame, int anchor) { return Actor{id, frame, anchor, false}; }

// A row for a lie told by Iago. The row's own two characters are the teller and the listener, so
// the one lied about has to be checked through an extra field, together with whether the lie
// hurts. Passing false demands a harmless lie; it does not mean that either will do.
ExpectedEvent Lie(int frame, ET type, ActorId listener, ActorId about, bool hurtful) {
  return {frame, type, A::Iago, listener, {{"about " + util::EnumName(about) + (hurtful ? ", hurtful" : ", harmless"),
                                             [=](const Event& e) {
                                               // Runs later, when the log is compared, so the
                                               // subject and the flag are captured by value: the
                                               // parameters are gone by then.
                                               return e.liedAbout == about && e.hurtfulLie == hurtful;
                                             }}}};
}

// A pardon is tied to the kind of offence it covers, which the two names alone do not tell. The
// offence is compared in a field of the event and also written into the label, so that a mismatch
// can be read.
ExpectedEvent Forgiven(int frame, ActorId forgiver, ActorId forgiven, ET offence) {
  return {frame, ET::Forgives, forgiver, forgiven, {{"forgives " + util::EnumName(offence), [=](const Event& e) {
                                                       return e.forgivingOffenseType == offence;
                                                     }}}};
}

// Lie settings: Iago fixed at 0, the balloon at 1, the listener at 2.
TEST(LieRules, IagoIsBelievedAndHated) {
  // Iago is neither in these casts nor in the arrangements; the setting brings him. The listener
  // decides whether anything is said: with Juliet at 2 and an empty balloon both are at a loss,
  // while Romeo in the balloon with nobody at 2 leaves the frame silent. The lies count as
  // harmless because nothing has made Juliet love Romeo.
  CheckStories({
      {"a lie about a death is believed",
       {A::Romeo, A::Juliet},
       "Lie_Death|Romeo,0,1|Juliet,0,2",
       {Lie(0, ET::Lies_About_Death, A::Juliet, A::Romeo, false), {0, ET::Believes_Died, A::Juliet, A::Romeo}}},
      {"a slandered character is hated",
       {A::Romeo, A::Juliet},
       "Lie_Slander|Romeo,0,1|Juliet,0,2",
       {Lie(0, ET::Slanders, A::Juliet, A::Romeo, false),
        HateFor(0, HateReason::Someone_Spoke_Bad_About_Them, A::Juliet, A::Romeo)}},
      {"an empty balloon leaves both at a loss for words",
       {A::Juliet},
       "Lie_Death|Juliet,0,2",
       {Self(0, ET::I_Dont_Know_Man, A::Iago), Self(0, ET::I_Dont_Know_Man, A::Juliet)},
       {{0, ET::Lies_About_Death, A::Iago, A::None}}},
      {"in both lie settings",
       {A::Juliet},
       "Lie_Slander|Juliet,0,2",
       {Self(0, ET::I_Dont_Know_Man, A::Iago), Self(0, ET::I_Dont_Know_Man, A::Juliet)}},
      {"nobody to lie to, nothing said",
       {A::Romeo},
       "Lie_Death|Romeo,0,1",
       {},
       {{0, ET::Lies_About_Death, A::Iago, A::None}, {0, ET::I_Dont_Know_Man, A::None, A::None}}},
  });
}

TEST(LieRules, ALieHurtsWhoCaresAndDeathNewsIsNotRepeated) {
  // Logged by hand, since these settings have no scene in which she would fall in love. It is the
  // one difference between the harmless lies of the test above and the hurtful ones here.
  const EventRow loves{0, ET::FallsInLoveWith, A::Juliet, A::Romeo};
  // In the third case the belief stands in frame 0, so the lie is still told in frame 1 but writes
  // no second belief. It is harmless too, as that case logs no love.
  CheckFrames(
      {
          {"the lie hurts the one who loves him",
           {Setting::Castle, Setting::Lie_Death},
           {At(A::Romeo, 1, 1), At(A::Juliet, 1, 2)},
           {loves},
           {Lie(1, ET::Lies_About_Death, A::Juliet, A::Romeo, true), {1, ET::Believes_Died, A::Juliet, A::Romeo}}},
          {"a slander too",
           {Setting::Castle, Setting::Lie_Slander},
           {At(A::Romeo, 1, 1), At(A::Juliet, 1, 2)},
           {loves},
           {Lie(1, ET::Slanders, A::Juliet, A::Romeo, true),
            HateFor(1, HateReason::Someone_Spoke_Bad_About_Them, A::Juliet, A::Romeo)}},
          {"a death she already knows of is not believed twice",
           {Setting::Castle, Setting::Lie_Death},
           {At(A::Romeo, 1, 1), At(A::Juliet, 1, 2)},
           {{0, ET::Died, A::Romeo, A::Romeo, [](Event& e) { e.deathCause = DeathCause::Natural; }},
            {0, ET::Believes_Died, A::Juliet, A::Romeo}},
           {Lie(1, ET::Lies_About_Death, A::Juliet, A::Romeo, false)},
           {{1, ET::Believes_Died, A::Juliet, A::Romeo}}},
      },
      {A::Romeo, A::Juliet});
}

// An insult needs both anchors filled, 0 for the speaker and 1 for the target, and whoever stands
// there alone is at a loss for words. A fight has no such roles: hatred decides. The slander in
// frame 0 makes Juliet hate Romeo, so in frame 1 she insults him and he does not answer. With no
// hatred beforehand nobody speaks.
TEST(InsultRules, FightsAndInsults) {
  // The mask Tim puts on in frame 0 still works in frame 1, so the insult names the prince as its
  // target and must not name Tim. In the last story Juliet's glare is written before her insult,
  // and does not keep her from speaking.
  CheckStories({
      {"an insult is aimed at the face",
       {A::Romeo, A::Juliet},
       "Insult|Romeo,0,0|Juliet,0,1",
       {{0, ET::Insults, A::Romeo, A::Juliet}}},
      {"a masked target is insulted as the prince",
       {A::Romeo, A::Tim, A::Prince},
       "PrinceMask,Insult|Tim,0,0|Romeo,1,0|Tim,1,1",
       {{1, ET::Insults, A::Romeo, A::Prince}},
       {{1, ET::Insults, A::Romeo, A::Tim}}},
      {"alone, the insulter has nothing to say",
       {A::Romeo},
       "Insult|Romeo,0,0",
       {Self(0, ET::I_Dont_Know_Man, A::Romeo)}},
      {"nor has the one waiting to be insulted",
       {A::Juliet},
       "Insult|Juliet,0,1",
       {Self(0, ET::I_Dont_Know_Man, A::Juliet)}},
      {"a fighter insults only the one he hates",
       {A::Romeo, A::Juliet},
       "Lie_Slander,Fight|Romeo,0,1|Juliet,0,2|Juliet,1,0|Romeo,1,1",
       {{1, ET::Insults, A::Juliet, A::Romeo}},
       {{1, ET::Insults, A::Romeo, A::Juliet}}},
      {"a fight without hatred is no fight",
       {A::Romeo, A::Juliet},
       "Fight|Juliet,0,0|Romeo,0,1",
       {},
       {{0, ET::Insults, A::None, A::None}}},
      {"the insulted glares back and returns the insult",
       {A::Romeo, A::Juliet},
       "Insult,Insult|Romeo,0,0|Juliet,0,1|Juliet,1,0|Romeo,1,1",
       {{1, ET::BeHatin, A::Juliet, A::Romeo}, {1, ET::Insults, A::Juliet, A::Romeo}}},
  });
  // A distracted insulter holds his tongue.
  CheckFrames({{"too sick to insult",
                {Setting::Castle, Setting::Insult},
                {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
                {{0, ET::BecomesIndigested, A::Romeo, A::Romeo}},
                {},
                {{1, ET::Insults, A::Romeo, A::Juliet}, Self(1, ET::I_Dont_Know_Man, A::Romeo)}}},
              {A::Romeo, A::Juliet});
}

// Poison works in two ways, depending on what the one in the poison frame feels. Tim, alone there
// with his hatred, poisons wine for Romeo, who drinks it a frame later, and the death counts as
// Tim's deliberate murder. The heartbroken Juliet drinks from the shelf herself, and hers is a
// suicide.
TEST(LieRules, LiesEndInPoison) {
  // The first story also offers the study in the toolbox, which the wine rule asks for. In the
  // second, Romeo is not placed in frame 2, yet Juliet's death breaks his heart in that very
  // frame, which gives him a reason to drink in frame 3.
  CheckStories({
      {"slandered to Tim, Romeo drinks the wine Tim poisoned for him",
       {A::Iago, A::Tim, A::Romeo},
       "Lie_Slander,Poison,Study|Romeo,0,1|Tim,0,2|Tim,1,0|Romeo,2,0",
       {Lie(0, ET::Slanders, A::Tim, A::Romeo, false), HateFor(0, HateReason::Someone_Spoke_Bad_About_Them, A::Tim, A::Romeo),
        {1, ET::PoisonsWineFor, A::Tim, A::Romeo}, Self(2, ET::DrinksWine, A::Romeo),
        {2, ET::Died, A::Romeo, A::Romeo, {QH_EVENT_FIELD(deathCause, DeathCause::Poisoning)}},
        {2, ET::Murders, A::Tim, A::Romeo, {QH_EVENT_FIELD(murders_byAccident, false)}}},
       {},
       {Setting::Study}},
      // Believing the lie breaks Juliet's heart; her death breaks Romeo's.
      {"told Romeo died, Juliet takes poison for him, and then he for her",
       {A::Iago, A::Romeo, A::Juliet},
       "LoveDay,Lie_Death,Poison,Poison|Romeo,0,0|Juliet,0,1|Romeo,1,1|Juliet,1,2|Juliet,2,0|Romeo,3,0",
       {{0, ET::HasLoveAffairWith, A::Juliet, A::Romeo}, Lie(1, ET::Lies_About_Death, A::Juliet, A::Romeo, true),
        {1, ET::Believes_Died, A::Juliet, A::Romeo}, {1, ET::Heartbroken_By, A::Juliet, A::Romeo},
        {2, ET::DrinksPoisonFromShelfFor, A::Juliet, A::Romeo},
        {2, ET::Died, A::Juliet, A::Juliet, {QH_EVENT_FIELD(deathCause, DeathCause::Suicide)}},
        {2, ET::Heartbroken_By, A::Romeo, A::Juliet}, {3, ET::DrinksPoisonFromShelfFor, A::Romeo, A::Juliet},
        {3, ET::Died, A::Romeo, A::Romeo}}},
  });
}

// Forgiveness anchors: 0 confessing, 1 listening. Remorse and Amnesia: 0. The one insulted hates
// the insulter and shows it whenever she sees him, too busy to forgive; her amnesia clears her
// grudge but not his belief that he offended her.
TEST(ForgivenessRules, EachOffenceIsAskedForAndForgiven) {
  // Remorse decides whether a request is honest, but not whether it is granted. In the third story
  // Romeo insults Juliet in frames 0 and 2 and feels remorse in frame 4. In frame 5 his first
  // request is honest; the pardon that follows removes the remorse, so the second request, for the
  // same kind of offence, is dishonest and is forgiven as well. The pardon must come from the one
  // offended: with Mary listening he does not even ask.
  CheckStories({
      {"without remorse the request is dishonest, yet forgiven",
       {A::Romeo, A::Juliet},
       "Insult,Amnesia,Forgiveness|Romeo,0,0|Juliet,0,1|Juliet,1,0|Romeo,2,0|Juliet,2,1",
       {{2, ET::Asks_For_Forgiveness_Dishonest, A::Romeo, A::Juliet}, Forgiven(2, A::Juliet, A::Romeo, ET::Insults)}},
      {"remorse makes it honest",
       {A::Romeo, A::Juliet},
       "Insult,Amnesia,Remorse,Forgiveness|Romeo,0,0|Juliet,0,1|Juliet,1,0|Romeo,2,0|Romeo,3,0|Juliet,3,1",
       {{2, ET::Remorseful_About, A::Romeo, A::Juliet},
        {3, ET::Asks_For_Forgiveness_Honest, A::Romeo, A::Juliet},
        Forgiven(3, A::Juliet, A::Romeo, ET::Insults)}},
      {"two offences, two requests and two pardons in offence order; the first pardon eases the remorse",
       {A::Romeo, A::Juliet},
       "Insult,Amnesia,Insult,Amnesia,Remorse,Forgiveness|Romeo,0,0|Juliet,0,1|Juliet,1,0|Romeo,2,0|Juliet,2,1|"
       "Juliet,3,0|Romeo,4,0|Romeo,5,0|Juliet,5,1",
       {{5, ET::Asks_For_Forgiveness_Honest, A::Romeo, A::Juliet}, Forgiven(5, A::Juliet, A::Romeo, ET::Insults),
        {5, ET::Asks_For_Forgiveness_Dishonest, A::Romeo, A::Juliet}, Forgiven(5, A::Juliet, A::Romeo, ET::Insults)}},
      {"a listener who still hates him glares, and forgives him all the same",
       {A::Romeo, A::Juliet},
       "Insult,Forgiveness|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1",
       {{1, ET::BeHatin, A::Juliet, A::Romeo}, {1, ET::Asks_For_Forgiveness_Dishonest, A::Romeo, A::Juliet},
        Forgiven(1, A::Juliet, A::Romeo, ET::Insults)}},
      {"the wrong listener has nothing to forgive",
       {A::Romeo, A::Juliet, A::Mary},
       "Insult,Forgiveness|Romeo,0,0|Juliet,0,1|Romeo,1,0|Mary,1,1",
       {},
       {{1, ET::Forgives, A::None, A::None}, {1, ET::Asks_For_Forgiveness_Dishonest, A::None, A::None}}},
      {"nor has a dead one",
       {A::Romeo, A::Juliet},
       "Insult,Graveyard,Forgiveness|Romeo,0,0|Juliet,0,1|Juliet,1,1|Romeo,2,0|Juliet,2,1",
       {{1, ET::Died, A::Juliet, A::Juliet}},
       {{2, ET::Forgives, A::None, A::None}}},
  });
  // Forgiven, the offence no longer weighs on him.
  const Story story = Solver::Solve(StoryConfig::FromText("Insult,Amnesia,Forgiveness,Remorse|Romeo,0,0|Juliet,0,1|"
                                                          "Juliet,1,0|Romeo,2,0|Juliet,2,1|Romeo,3,0"),
                                    Level({A::Romeo, A::Juliet}));
  // Order matters here: remorse in frame 2, before any pardon, names Juliet in the second story
  // above. In frame 3, after the pardon, the same setting leaves Romeo at a loss for words, just
  // as if he had never insulted anyone.
  EXPECT_EQ(LogMismatch(story, {{2, ET::Forgives, A::Juliet, A::Romeo}, Self(3, ET::I_Dont_Know_Man, A::Romeo)}), "");
}

TEST(RemorseRules, RemorseForEveryBelievedOffence) {
  // Fills in who the affair was with and who was betrayed. The row it is used in has Romeo on both
  // sides, being his belief about himself, so neither woman would be known without these two
  // fields.
  const auto infidelity = [](Event& e) {
    e.believesInfidelity_Lover = A::Maid;
    e.believesInfidelity_Spouse = A::Juliet;
  };
  // In the second case the log has the maid insulted first, but Juliet stands at anchor 0 and the
  // maid at 1, so Juliet's rows come first. Her two insults give two rows; equal offences are not
  // merged. The victims are placed in frame 0 because remorse goes by who has appeared. The last
  // case writes neither remorse nor a loss for words: indigestion keeps Romeo from reacting at
  // all, which is different from having a clear conscience.
  CheckFrames(
      {
          {"a clear conscience",
           {Setting::Castle, Setting::Remorse},
           {At(A::Romeo, 1, 0)},
           {},
           {Self(1, ET::I_Dont_Know_Man, A::Romeo)},
           {{1, ET::Remorseful_About, A::Romeo, A::None}}},
          {"one event per offence, victims in order of appearance",
           {Setting::Castle, Setting::Remorse},
           {At(A::Juliet, 0, 0), At(A::Maid, 0, 1), At(A::Romeo, 1, 0)},
           {{0, ET::Insults, A::Romeo, A::Maid}, {0, ET::Insults, A::Romeo, A::Juliet},
            {0, ET::Insults, A::Romeo, A::Juliet}},
           {{1, ET::Remorseful_About, A::Romeo, A::Juliet}, {1, ET::Remorseful_About, A::Romeo, A::Juliet},
            {1, ET::Remorseful_About, A::Romeo, A::Maid}},
           {Self(1, ET::I_Dont_Know_Man, A::Romeo)}},
          {"cheating weighs nothing while she has not broken his heart",
           {Setting::Castle, Setting::Remorse},
           {At(A::Juliet, 0, 0), At(A::Romeo, 1, 0)},
           {{0, ET::BelievesCommittedInfidelity, A::Romeo, A::Romeo, infidelity}},
           {Self(1, ET::I_Dont_Know_Man, A::Romeo)},
           {{1, ET::Remorseful_About, A::Romeo, A::Juliet}}},
          {"and weighs once she has",
           {Setting::Castle, Setting::Remorse},
           {At(A::Juliet, 0, 0), At(A::Romeo, 1, 0)},
           {{0, ET::BelievesCommittedInfidelity, A::Romeo, A::Romeo, infidelity},
            {0, ET::Heartbroken_By, A::Romeo, A::Juliet}},
           {{1, ET::Remorseful_About, A::Romeo, A::Juliet}}},
          {"the distracted feel nothing",
           {Setting::Castle, Setting::Remorse},
           {At(A::Juliet, 0, 0), At(A::Romeo, 1, 0)},
           {{0, ET::Insults, A::Romeo, A::Juliet}, {0, ET::BecomesIndigested, A::Romeo, A::Romeo}},
           {},
           {{1, ET::Remorseful_About, A::Romeo, A::Juliet}, Self(1, ET::I_Dont_Know_Man, A::Romeo)}},
      },
      {A::Romeo, A::Juliet, A::Maid});
}

// The thief stands at the same anchor of the same setting in frames 1 and 3, and the remorse of
// frame 2 turns the second visit from a theft into a return. The merchant need not be there for
// either. Having made it good, the thief is forgiven when he confesses in frame 4, and the hatred
// a theft would earn is not written. The second story drops the remorse frame, and nothing is
// returned.
TEST(RemorseRules, ARemorsefulThiefReturnsTheTreasureAndIsForgiven) {
  // The merchant must have appeared for the thief to feel remorse about him.
  CheckStories({{"stolen, regretted, returned, confessed, forgiven",
                 {A::Merchant, A::Thief},
                 "Castle,Treasure,Remorse,Treasure,Confession|Merchant,0,0|Thief,0,1|Thief,1,1|Thief,2,0|Thief,3,1|"
                 "Thief,4,0|Merchant,4,1",
                 {{1, ET::Steals_Treasure_From, A::Thief, A::Merchant},
                  Crimed(1, Crime::Theft, A::Thief, A::Merchant, A::Thief, A::Thief),
                  {2, ET::Remorseful_About, A::Thief, A::Merchant},
                  {3, ET::Got_Treasure_From, A::Merchant, A::Thief}, {3, ET::Returns_Treasure_To, A::Thief, A::Merchant},
                  {3, ET::Believes_Returned_Treasure_To, A::Thief, A::Merchant},
                  Reported(4, Crime::Theft, A::Thief, A::Merchant, A::Merchant, A::Thief, A::Thief),
                  {4, ET::Forgives, A::Merchant, A::Thief}},
                 {HateFor(4, HateReason::Stole_My_Treasure, A::Merchant, A::Thief)}},
                {"without remorse he keeps it",
                 {A::Merchant, A::Thief},
                 "Castle,Treasure,Treasure|Merchant,0,0|Thief,0,1|Thief,1,1|Thief,2,1",
                 {{1, ET::Steals_Treasure_From, A::Thief, A::Merchant}},
                 {{2, ET::Returns_Treasure_To, A::Thief, A::Merchant}}}});
}

TEST(AmnesiaRules, TheAmnesiacForgetsWhatHeWasTold) {
  // Frame 0 makes Juliet believe in Romeo's death, frame 1 wipes her memory, and frame 2 repeats
  // the setting with nobody in it.
  const Story story = Solver::Solve(StoryConfig::FromText("Lie_Death,Amnesia,Amnesia|Romeo,0,1|Juliet,0,2|Juliet,1,0"),
                                    Level({A::Romeo, A::Juliet}));
  EXPECT_EQ(LogMismatch(story, {Self(1, ET::Suffers_Amnesia, A::Juliet)}), "");
  EXPECT_EQ(LogHasNo(story, {2, ET::Suffers_Amnesia, A::None, A::None}), "");  // an empty frame
  // Shows that the belief was there to be lost; without this check the next one would also pass if
  // the lie had never been believed.
  EXPECT_TRUE(Solver::BelievesIsDead(story, 0, A::Juliet, A::Romeo));
  // The question is asked as of a given frame. The belief written in frame 0 stays in the log, but
  // from the amnesia in frame 1 on it no longer counts for her.
  EXPECT_FALSE(Solver::BelievesIsDead(story, 1, A::Juliet, A::Romeo));
}

// Report anchors: 0 the reporter, 1 the receiver. Dungeon: 0 outside, 2 in the cage.
TEST(ReportRules, CrimesAreReportedToWhoeverDoesNotKnowYet) {
  // One cast serves all the stories below, including those that leave some of its members
  // unplaced.
  const std::vector<ActorId> cast = {A::Tim, A::Mary, A::Knight, A::King};
  // Frames 0 and 1: Tim kidnaps Mary, the knight frees her and learns who did it.
  CheckStories({
      {"the rescuer reports the kidnapper to the king, who is horrified",
       cast,
       "Dungeon,Dungeon,Report|Tim,0,0|Mary,0,2|Knight,1,0|Knight,2,0|King,2,1",
       {Reported(2, Crime::Kidnap, A::Knight, A::King, A::Mary, A::Tim, A::Mary),
        Crimed(2, Crime::Kidnap, A::King, A::Mary, A::Tim, A::Knight),
        {2, ET::Shocked_By, A::King, A::Tim,
         {QH_EVENT_FIELD(shocked_Type, Shock::Horrified), QH_EVENT_FIELD(lookingAt, ActorId::Knight)}}}},
      {"one does not report a criminal to himself",
       cast,
       "Dungeon,Dungeon,Report|Tim,0,0|Mary,0,2|Knight,1,0|Knight,2,0|Tim,2,1",
       {},
       {{2, ET::Reports_Crime_To, A::Knight, A::Tim}}},
      {"nor twice to the same ear",
       cast,
       "Dungeon,Dungeon,Report,Report|Tim,0,0|Mary,0,2|Knight,1,0|Knight,2,0|King,2,1|Knight,3,0|King,3,1",
       {Reported(2, Crime::Kidnap, A::Knight, A::King, A::Mary, A::Tim, A::Mary)},
       {{3, ET::Reports_Crime_To, A::Knight, A::King}}},
      {"giving oneself up takes remorse",
       cast,
       "Dungeon,Report|Tim,0,0|Mary,0,2|Tim,1,0|King,1,1",
       {},
       {{1, ET::Reports_Crime_To, A::Tim, A::King}}},
      {"with remorse the kidnapper gives himself up",
       cast,
       "Dungeon,Remorse,Report|Tim,0,0|Mary,0,2|Tim,1,0|Tim,2,0|King,2,1",
       {{1, ET::Remorseful_About, A::Tim, A::Mary},
        Reported(2, Crime::Kidnap, A::Tim, A::King, A::Mary, A::Tim, A::Tim),
        Crimed(2, Crime::Kidnap, A::King, A::Mary, A::Tim, A::Tim)}},
      {"a dead receiver hears nothing",
       cast,
       "Dungeon,Dungeon,Graveyard,Report|Tim,0,0|Mary,0,2|Knight,1,0|King,2,1|Knight,3,0|King,3,1",
       {{2, ET::Died, A::King, A::King}},
       {{3, ET::Reports_Crime_To, A::Knight, A::King}}},
  });
}

// Frights and lies are reported by the one who suffered them, so Mary is reporter and victim at
// once, and her name also ends the row, as she has it from nobody else. The lie is reported before
// the fright although the log has them the other way round, so the order of the reports does not
// follow the log.
TEST(ReportRules, LiesAndFrightsAreReportedByTheirVictim) {
  // The second case gives the report frame the culprit as its receiver, and the third a reporter
  // who is too sick to speak. Each removes one condition from the first case.
  CheckFrames(
      {
          {"a fright and a lie, each reported with the reporter as victim",
           {Setting::Castle, Setting::Report},
           {At(A::Mary, 1, 0), At(A::Knight, 1, 1)},
           {{0, ET::FrightenedBy, A::Mary, A::Tim}, {0, ET::Believes_Lied_By, A::Mary, A::Iago}},
           {Reported(1, Crime::Lie, A::Mary, A::Knight, A::Mary, A::Iago, A::Mary),
            Reported(1, Crime::Fright, A::Mary, A::Knight, A::Mary, A::Tim, A::Mary)}},
          {"not to the one who frightened her",
           {Setting::Castle, Setting::Report},
           {At(A::Mary, 1, 0), At(A::Tim, 1, 1)},
           {{0, ET::FrightenedBy, A::Mary, A::Tim}},
           {},
           {{1, ET::Reports_Crime_To, A::Mary, A::Tim}}},
          {"a distracted reporter says nothing",
           {Setting::Castle, Setting::Report},
           {At(A::Mary, 1, 0), At(A::Knight, 1, 1)},
           {{0, ET::FrightenedBy, A::Mary, A::Tim}, {0, ET::BecomesIndigested, A::Mary, A::Mary}},
           {},
           {{1, ET::Reports_Crime_To, A::Mary, A::Knight}}},
      },
      {A::Mary, A::Knight, A::Tim, A::Iago});
}

// The slander in frame 0 makes the king hate Tim, and that hatred is the offence he denounces in
// frame 1. It needs a report frame and a crown: the knight, slandered to in the same way, says
// nothing. An arrest in between settles the matter, so the king has nobody left to denounce in
// frame 2.
TEST(ReportRules, ACrownedCharacterDenouncesThoseWhoOffendedHim) {
  // The frame case at the end starts from a bare log, so the crown has to be logged as well. Tim
  // is hated but believed dead, and Mary is one the king is merely angry with, so she alone is
  // denounced. The absent row must name Tim as the criminal, because a report from king to knight
  // does exist, the one about Mary.
  const std::vector<ActorId> cast = {A::Tim, A::King, A::Knight};
  CheckStories({
      {"slandered to the king, Tim is denounced as his offender",
       cast,
       "Lie_Slander,Report|Tim,0,1|King,0,2|King,1,0|Knight,1,1",
       {Reported(1, Crime::OffendedKing, A::King, A::Knight, A::King, A::Tim, A::King)}},
      {"not once the king believes him arrested",
       cast,
       "Lie_Slander,Dungeon,Report|Tim,0,1|King,0,2|King,1,0|Tim,1,2|King,2,0|Knight,2,1",
       {{1, ET::Arrests, A::King, A::Tim}},
       {{2, ET::Reports_Crime_To, A::King, A::None}}},
      {"only in a report frame",
       cast,
       "Lie_Slander,Castle|Tim,0,1|King,0,2|King,1,0|Knight,1,1",
       {},
       {{1, ET::Reports_Crime_To, A::King, A::None}}},
      {"and only by the crowned",
       {A::Tim, A::Knight, A::Mary},
       "Lie_Slander,Report|Tim,0,1|Knight,0,2|Knight,1,0|Mary,1,1",
       {},
       {{1, ET::Reports_Crime_To, A::Knight, A::Mary}}},
  });
  // Whoever he believes dead is not denounced; the anger of the crowned counts like hatred.
  CheckFrames({{"the dead are past denouncing",
                {Setting::Castle, Setting::Report},
                {At(A::King, 1, 0), At(A::Knight, 1, 1)},
                {{0, ET::Takes_Crown_From, A::King, A::None},
                 {0, ET::Hates, A::King, A::Tim},
                 {0, ET::AngryAtRejection, A::King, A::Mary},
                 {0, ET::Believes_Died, A::King, A::Tim}},
                {Reported(1, Crime::OffendedKing, A::King, A::Knight, A::King, A::Mary, A::King)},
                {{1, ET::Reports_Crime_To, A::King, A::Knight,
                  {QH_EVENT_FIELD(reportsCrime.criminal, ActorId::Tim)}}}}},
              {A::King, A::Knight, A::Tim, A::Mary});
}

// Confession anchors: 0 confessing, 1 hearing.
TEST(ConfessionRules, ConfessedInfidelitiesAndCrimes) {
  // The thief's own knowledge of his theft, with the merchant as victim and himself as both
  // culprit and source. The expected belief of the merchant in frame 1 repeats these names in the
  // same order.
  const auto theft = [](Event& e) { e.believesCrimed = {Crime::Theft, A::Merchant, A::Thief, A::Thief}; };
  // Covers the frame cases; the two stories at the end bring their own cast, as a kidnapping needs
  // other characters.
  const std::vector<ActorId> cast = {A::Thief, A::Merchant, A::Romeo, A::Juliet, A::Maid};
  // Confession writes its own remorse first, with no remorse frame before it, then the report, the
  // hearer's new belief and finally the verdict. The first two cases differ in one logged row: if
  // the thief believes he returned the treasure the merchant forgives him, otherwise the merchant
  // hates him. An insult is left out altogether, without even the remorse.
  CheckFrames(
      {
          {"a theft confessed and not made good is hated",
           {Setting::Treasure, Setting::Confession},
           {At(A::Thief, 1, 0), At(A::Merchant, 1, 1)},
           {{0, ET::Believes_Crimed, A::Thief, A::Thief, theft}},
           {{1, ET::Remorseful_About, A::Thief, A::Merchant},
            Reported(1, Crime::Theft, A::Thief, A::Merchant, A::Merchant, A::Thief, A::Thief),
            Crimed(1, Crime::Theft, A::Merchant, A::Merchant, A::Thief, A::Thief),
            HateFor(1, HateReason::Stole_My_Treasure, A::Merchant, A::Thief)},
           {{1, ET::Forgives, A::Merchant, A::Thief}}},
          {"a theft made good is forgiven",
           {Setting::Treasure, Setting::Confession},
           {At(A::Thief, 1, 0), At(A::Merchant, 1, 1)},
           {{0, ET::Believes_Crimed, A::Thief, A::Thief, theft},
            {0, ET::Believes_Returned_Treasure_To, A::Thief, A::Merchant}},
           {Crimed(1, Crime::Theft, A::Merchant, A::Merchant, A::Thief, A::Thief),
            {1, ET::Forgives, A::Merchant, A::Thief}},
           {HateFor(1, HateReason::Stole_My_Treasure, A::Merchant, A::Thief)}},
          {"an infidelity confessed becomes the spouse's belief",
           {Setting::Castle, Setting::Confession},
           {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
           {{0, ET::BelievesCommittedInfidelity, A::Romeo, A::Romeo, [](Event& e) {
               // The confession itself names just the lover. The belief it gives Juliet must carry
               // both names again, so lover and spouse are each checked on her row.
               e.believesInfidelity_Lover = A::Maid;
               e.believesInfidelity_Spouse = A::Juliet;
             }}},
           {{1, ET::ConfessesOffense, A::Romeo, A::Juliet, {QH_EVENT_FIELD(confesses_infidelityWith, ActorId::Maid)}},
            {1, ET::BelievesCommittedInfidelity, A::Juliet, A::Romeo,
             {QH_EVENT_FIELD(believesInfidelity_Lover, ActorId::Maid),
              QH_EVENT_FIELD(believesInfidelity_Spouse, ActorId::Juliet)}}}},
          {"an insult is not confessed here",
           {Setting::Castle, Setting::Confession},
           {At(A::Romeo, 1, 0), At(A::Juliet, 1, 1)},
           {{0, ET::Insults, A::Romeo, A::Juliet}},
           {},
           {{1, ET::ConfessesOffense, A::Romeo, A::Juliet}, {1, ET::Remorseful_About, A::Romeo, A::Juliet}}},
      },
      cast);
  // Any crime confessed is filed as a theft, and only a theft is hated or forgiven.
  // (Her amnesia makes her forget to hate him, which would keep her too busy to listen. The
  // theft she now believes in makes her hate him again, but that is the reactions' doing.)
  CheckStories({{"a kidnapping confessed to its freed victim",
                 {A::Tim, A::Mary, A::Knight},
                 "Dungeon,Dungeon,Amnesia,Confession|Tim,0,0|Mary,0,2|Knight,1,0|Mary,2,0|Tim,3,0|Mary,3,1",
                 {{3, ET::Remorseful_About, A::Tim, A::Mary},
                  Reported(3, Crime::Kidnap, A::Tim, A::Mary, A::Mary, A::Tim, A::Tim),
                  Crimed(3, Crime::Theft, A::Mary, A::Mary, A::Tim, A::Tim)},
                 {{3, ET::Forgives, A::Mary, A::Tim}}},
                {"a dead hearer hears no confession",
                 {A::Tim, A::Mary, A::Knight},
                 "Dungeon,Dungeon,Graveyard,Confession|Tim,0,0|Mary,0,2|Knight,1,0|Mary,2,1|Tim,3,0|Mary,3,1",
                 {{2, ET::Died, A::Mary, A::Mary}},
                 {{3, ET::Remorseful_About, A::Tim, A::Mary}}}});
}

}  // namespace
}  // namespace qh::engine
