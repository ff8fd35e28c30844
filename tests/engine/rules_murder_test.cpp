/*
 * Checks which events a murder or a poisoning leaves in a story's log, and which it must not
 * leave. SolveText and testing::CheckStories start from a written arrangement, whereas
 * CheckMotives and CheckPoisonCases log the causes by hand in a castle at frame 0 and let a
 * FramePlayer play what follows. Helpers such as Murder and BelievesMurder build the expected
 * rows, which LogMismatch looks for in the finished log, while LogHasNo makes sure that forbidden
 * rows are missing. Both return text that is empty on success, so a failed comparison prints its
 * own explanation.
 */
#include "engine/rules_murder.h"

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

using testing::Died;
using testing::EventRow;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Self;
using testing::ShowsExpression;
using testing::StoryBuilder;

using A = ActorId;

// The settings may be left out because the arrangement or the StoryBuilder names the frames by
// itself. They matter only where a rule asks what the level has to offer.
levels::LevelSpec Level(std::initializer_list<ActorId> cast, std::initializer_list<Setting> settings = {}) {
  return LevelBuilder(LevelID::Editor_Level, 6).Settings(settings).Actors(cast).spec;
}

// The text lists the frames first, then one entry per placed actor as name, frame, anchor.
// "Graveyard,Murder|Queen,0,1|Queen,1,1" thus puts the Queen at anchor 1 of frame 0 and again at
// anchor 1 of frame 1.
Story SolveText(const levels::LevelSpec& level, const char* arrangement) {
  return Solver::Solve(StoryConfig::FromText(arrangement), level);
}

// A death from the shelf: a suicide for the listed heartbreakers, in that order.
ExpectedEvent SuicideFor(int frame, ActorId who, std::vector<ActorId> forWhom) {
  ExpectedEvent row = Died(frame, who, DeathCause::Suicide);
  // The list is captured by value because the check runs long after this function has returned.
  // The comparison keeps the order, so {Edgar, Tim} does not match {Tim, Edgar}.
  row.checks.push_back({"suicidedFor in order", [forWhom](const Event& e) {
                          return std::vector<ActorId>(e.suicidedFor.begin(), e.suicidedFor.end()) == forWhom;
                        }});
  return row;
}

// All three details are checked on each row, the defaults included. Murder(1, Tim, Romeo, Hate)
// therefore also demands that the killer thinks of nobody and that no mask misled him; a case that
// expects either must say so.
ExpectedEvent Murder(int frame, ActorId killer, ActorId victim, MurderReason reason,
                     ActorId thinkingAbout = A::None, bool maskMistake = false) {
  ExpectedEvent row{frame, ET::Murders, killer, victim};
  row.checks.push_back({"murder_Reason == " + util::EnumName(reason),
                        [reason](const Event& e) { return e.murder_Reason == reason; }});
  row.checks.push_back({"murder_ThinkingAbout == " + util::EnumName(thinkingAbout),
                        [thinkingAbout](const Event& e) { return e.murder_ThinkingAbout == thinkingAbout; }});
  row.checks.push_back({maskMistake ? "mask mistake" : "no mask mistake",
                        [maskMistake](const Event& e) { return e.murder_MaskMistake == maskMistake; }});
  return row;
}

// The believer and the criminal are the two actors of the row; the victim and the teller exist
// only in the event's payload. A believer may be the victim: BelievesMurder(0, Queen, Queen, Tim,
// Queen) says that the Queen knows from herself that Tim murdered her.
ExpectedEvent BelievesMurder(int frame, ActorId believer, ActorId victim, ActorId criminal,
                             ActorId reportedBy) {
  ExpectedEvent row{frame, ET::Believes_Crimed, believer, criminal};
  row.checks.push_back({"a murder of " + util::EnumName(victim) + " told by " + util::EnumName(reportedBy),
                        [=](const Event& e) {
                          // The criminal is compared here as well as in the row, so the payload
                          // has to agree with the event's second actor.
                          return e.believesCrimed.crime == Crime::Murder && e.believesCrimed.victim == victim &&
                                 e.believesCrimed.criminal == criminal &&
                                 e.believesCrimed.reportedBy == reportedBy;
                        }});
  return row;
}

// A murder frame (frame 1) after a castle frame whose log holds the killer's grudges.
struct MotiveCase {
  // Shown through SCOPED_TRACE, so that a failure in the shared loop can be traced to its case.
  const char* name;
  std::vector<EventRow> causes;  // logged at frame 0
  ActorId victim;
  // Rows the log must hold. Other events may stand beside them: the first motive case lists just
  // the murder, although the death and the beliefs are logged too.
  std::vector<ExpectedEvent> expected;
  // Rows the log must not hold. They are needed because an unexpected event would not upset the
  // expected list.
  std::vector<ExpectedEvent> absent = {};
};

// Plays the same two-frame story for each case: the causes stand in the log at frame 0, and the
// killing happens or fails to happen at frame 1. The setting of frame 1 is the caller's choice, so
// the same grudges can be tried at the knife and at the grave.
void CheckMotives(Setting setting, const std::vector<MotiveCase>& cases) {
  for (const MotiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoryBuilder b({Setting::Castle, setting});
    // In the murder scene Tim takes the knife without being placed. At the grave nobody stands by
    // on his own, so he has to be put at anchor 0, with the victim at anchor 1 as the one to be
    // buried.
    if (setting == Setting::Graveyard) {
      b.Place(A::Tim, 1, 0).Place(c.victim, 1, 1);
    } else {
      b.Place(c.victim, 1, 1);
    }
    // The cast is the same for all cases, whoever the victim is. The Queen being in it gives
    // nobody a crown to envy; a case that needs one logs kQueenCrowned.
    FramePlayer p(b.Log(c.causes).Build(),
                  Level({A::Tim, A::Romeo, A::Juliet, A::Prince, A::Merchant, A::Queen}));
    // Frame 0 is not played. It only has to carry the causes, which must be in the log before the
    // rules of frame 1 look for a motive.
    p.Play(1);
    EXPECT_EQ(LogMismatch(p.story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(p.story, row), "");
  }
}

void Reason(HateReason r, Event& e) { e.hateReason = r; }

// The toolbox fact of a level with the Queen; frame players do not write toolbox facts.
const EventRow kQueenCrowned = {0, ET::Takes_Crown_From, A::Queen, A::None};

// The cases pin down the order in which motives are tried. A rejection turns hatred into jealousy,
// while other hatred, including a Hates row with no reason filled in, is plain hate. With both
// hatred and envy of the merchant logged, hate names the murder. Envy of the crown writes its own
// event before the murder, and it lapses once Tim has a crown himself. With no motive left, both
// actors get a calm expression instead of a murder.
TEST(MurderRules, TheFirstMotiveThatAppliesNamesTheMurder) {
  CheckMotives(Setting::Murder, {
      {"hatred for a rejection is jealousy",
       {{0, ET::Hates, A::Tim, A::Romeo, [](Event& e) { Reason(HateReason::Rejected_Me, e); }}},
       A::Romeo,
       {Murder(1, A::Tim, A::Romeo, MurderReason::Jealousy)}},
      {"so is hatred of the one preferred to him",
       {{0, ET::Hates, A::Tim, A::Romeo, [](Event& e) { Reason(HateReason::Rejected_For_You, e); }}},
       A::Romeo,
       {Murder(1, A::Tim, A::Romeo, MurderReason::Jealousy)}},
      {"and anger at a rejection",
       {{0, ET::AngryAtRejection, A::Tim, A::Romeo}},
       A::Romeo,
       {Murder(1, A::Tim, A::Romeo, MurderReason::Jealousy)}},
      {"any other hatred is hate",
       {{0, ET::Hates, A::Tim, A::Romeo, [](Event& e) { Reason(HateReason::Insulted_Me, e); }}},
       A::Romeo,
       {Murder(1, A::Tim, A::Romeo, MurderReason::Hate)}},
      {"envy of the treasure has him think of the chest",
       {{0, ET::Envies, A::Tim, A::Merchant, [](Event& e) { e.envyReason = EnvyReason::Has_Treasure; }}},
       A::Merchant,
       {Murder(1, A::Tim, A::Merchant, MurderReason::EnviesTreasure, A::Treasure_Chest)}},
      {"hatred comes before envy",
       {{0, ET::Envies, A::Tim, A::Merchant, [](Event& e) { e.envyReason = EnvyReason::Has_Treasure; }},
        {0, ET::Hates, A::Tim, A::Merchant}},
       A::Merchant,
       {Murder(1, A::Tim, A::Merchant, MurderReason::Hate)}},
      {"the crown: Tim takes it first, then kills for it",
       {kQueenCrowned},
       A::Queen,
       {{1, ET::Takes_Crown_From, A::Tim, A::Queen}, Murder(1, A::Tim, A::Queen, MurderReason::EnviesCrown)}},
      {"a crowned Tim does not kill for another crown",
       {kQueenCrowned, {0, ET::Takes_Crown_From, A::Tim, A::None}},
       A::Queen,
       {ShowsExpression(1, A::Tim, A::Tim, Expression::MurdererHidingWeapon), ShowsExpression(1, A::Queen, A::Queen, Expression::Idle)},
       {{1, ET::Murders, A::Tim, A::Queen}, {1, ET::Takes_Crown_From, A::Tim, A::Queen}}},
      {"no motive: the knife is hidden and the victim stays calm",
       {},
       A::Romeo,
       {ShowsExpression(1, A::Tim, A::Tim, Expression::MurdererHidingWeapon), ShowsExpression(1, A::Romeo, A::Romeo, Expression::Idle)},
       {{1, ET::Murders, A::Tim, A::Romeo}, {1, ET::Died, A::Romeo, A::Romeo}}},
  });
}

// The solver starts from the toolbox, so the Queen is crowned without any logged cause and Tim has
// his motive in the very first frame. The victim gets a belief of her own although she dies in
// that frame; later rules about ghosts and knowledge can only build on what is logged here.
TEST(MurderRules, AMurderWritesTheDeathBothBeliefsAndTheStab) {
  const Story story = SolveText(Level({A::Tim, A::Queen}), "Murder|Queen,0,1");
  EXPECT_EQ(LogMismatch(story, {{0, ET::Takes_Crown_From, A::Tim, A::Queen},
                                Murder(0, A::Tim, A::Queen, MurderReason::EnviesCrown),
                                Died(0, A::Queen, DeathCause::Stabbed),
                                BelievesMurder(0, A::Tim, A::Queen, A::Tim, A::Tim),
                                BelievesMurder(0, A::Queen, A::Queen, A::Tim, A::Queen),
                                ShowsExpression(0, A::Queen, A::Tim, Expression::BeingStabbed)}),
            "");
}

TEST(MurderRules, NearMissesOfTheMurderScene) {
  // Nobody to kill: Tim is bored.
  Story story = SolveText(Level({A::Tim}), "Murder");
  // The frame has no victim, so the outcome differs from that of a victim without a motive against
  // him, where Tim hides the knife.
  EXPECT_EQ(LogMismatch(story, {ShowsExpression(0, A::Tim, A::Tim, Expression::MurdererBored)}), "");
  // A dead victim gets nothing at all, not even the calm of one without a motive against him.
  story = SolveText(Level({A::Tim, A::Queen}), "Graveyard,Murder|Queen,0,1|Queen,1,1");
  // The Queen is buried in frame 0 and placed again in frame 1. Her crown would be a motive if she
  // lived, so it is her death that stops the murder. The next two rows name no particular
  // expression, so they rule out both the hidden knife and the idle victim.
  EXPECT_EQ(LogHasNo(story, {1, ET::Murders, A::Tim, A::Queen}), "");
  EXPECT_EQ(LogHasNo(story, {1, ET::ShowExpression, A::Tim, A::Tim}), "");
  EXPECT_EQ(LogHasNo(story, {1, ET::ShowExpression, A::Queen, A::Queen}), "");
  // With Tim dead nobody stands at the knife; the victim is left alone.
  story = SolveText(Level({A::Tim, A::Queen}), "Graveyard,Murder|Tim,0,1|Queen,1,1");
  // The missing killer would appear as None. Checking that row makes sure that an empty place at
  // the knife does not count as a murderer.
  EXPECT_EQ(LogHasNo(story, {1, ET::Murders, A::None, A::Queen}), "");
  EXPECT_TRUE(Solver::IsAlive(story, 1, A::Queen));
}

// Anchor 0 of the murder frame belongs to Tim as long as he lives, which is why the story needs a
// burial first. The last castle frame is there to show what becomes of the body: Dracula is placed
// in it, yet only as a corpse.
TEST(MurderRules, AKnifeInAVampireIsAStake) {
  // Tim is buried first, so VanHelsing can take the knife; he hates Dracula from the start.
  const Story story = SolveText(Level({A::Tim, A::Dracula, A::VanHelsing}),
                                "Graveyard,Murder,Castle|Tim,0,1|VanHelsing,1,0|Dracula,1,1|Dracula,2,0");
  EXPECT_EQ(LogMismatch(story, {Murder(1, A::VanHelsing, A::Dracula, MurderReason::Hate),
                                Died(1, A::Dracula, DeathCause::Staked),
                                // Nothing of a staked vampire rises.
                                Self(2, ET::PlacedCorpse, A::Dracula)}),
            "");
  // The corpse row alone would not exclude a ghost in the same frame, so its absence is checked
  // separately.
  EXPECT_EQ(LogHasNo(story, Self(2, ET::Turns_Into_Ghost, A::Dracula)), "");
}

// Tim judges by the face he sees. If he hates the Prince and Romeo wears the Prince's mask, Romeo
// dies, the mistake is flagged and Tim is horrified afterwards; if he hates Romeo himself, the
// same mask saves Romeo. The crown is an exception, since it shows in spite of the mask. Even then
// the murder counts as a mask mistake, because the face was not the Queen's.
TEST(MurderRules, MasksFoolTheGrudgeButNotTheCrown) {
  CheckMotives(Setting::Murder, {
      {"Tim hates the prince and stabs the one wearing his mask",
       {{0, ET::Hates, A::Tim, A::Prince}, {0, ET::Put_Mask_Of, A::Romeo, A::Prince}},
       A::Romeo,
       {Murder(1, A::Tim, A::Romeo, MurderReason::Hate, A::None, true),
        Died(1, A::Romeo, DeathCause::Stabbed),
        {1, ET::Shocked_By, A::Tim, A::Romeo,
         {QH_EVENT_FIELD(shocked_Type, Shock::Horrified), QH_EVENT_FIELD(lookingAt, ActorId::Grave)}}}},
      {"a grudge against the one under the mask is not seen",
       {{0, ET::Hates, A::Tim, A::Romeo}, {0, ET::Put_Mask_Of, A::Romeo, A::Prince}},
       A::Romeo,
       {ShowsExpression(1, A::Tim, A::Tim, Expression::MurdererHidingWeapon)},
       {{1, ET::Murders, A::Tim, A::Romeo}}},
      {"the face of his captive, who sits in the cage, makes the captive's murder",
       {{0, ET::Kidnaps, A::Tim, A::Juliet}, {0, ET::Put_Mask_Of, A::Romeo, A::Juliet}},
       A::Romeo,
       {Murder(1, A::Tim, A::Romeo, MurderReason::MurderedCaptive, A::None, true)}},
      {"the masked queen still wears her crown",
       {kQueenCrowned, {0, ET::Put_Mask_Of, A::Queen, A::Juliet}},
       A::Queen,
       {{1, ET::Takes_Crown_From, A::Tim, A::Queen},
        Murder(1, A::Tim, A::Queen, MurderReason::EnviesCrown, A::None, true)}},
  });
}

// The case needs a motive that leaves the love intact until the stab, otherwise Stops_Loving could
// not be put down to the murder.
TEST(MurderRules, KillingTheOneHeLovesEndsHisLove) {
  CheckMotives(Setting::Murder, {
      // Hating her would have ended his love already; anger does not.
      {"in love and angry at her rejection",
       {{0, ET::FallsInLoveWith, A::Tim, A::Juliet}, {0, ET::AngryAtRejection, A::Tim, A::Juliet}},
       A::Juliet,
       {Murder(1, A::Tim, A::Juliet, MurderReason::Jealousy), {1, ET::Stops_Loving, A::Tim, A::Juliet}}},
  });
}

// The victim is placed into the grave before the motive is examined, so a murdered Romeo has both
// events in the log. His one death must be the stabbing: a Natural death as well would mean that
// the grave had killed him again. Without a motive Tim shows no hidden knife here, unlike in the
// murder scene.
TEST(MurderRules, AtTheGraveAMotiveKillsFirst) {
  CheckMotives(Setting::Graveyard, {
      {"with a motive: stabbed, without the stab shown, and not dead twice",
       {{0, ET::Hates, A::Tim, A::Romeo, [](Event& e) { Reason(HateReason::Rejected_For_You, e); }}},
       A::Romeo,
       {Self(1, ET::PlacedIntoGrave, A::Romeo), Murder(1, A::Tim, A::Romeo, MurderReason::Jealousy),
        Died(1, A::Romeo, DeathCause::Stabbed), BelievesMurder(1, A::Tim, A::Romeo, A::Tim, A::Tim),
        BelievesMurder(1, A::Romeo, A::Romeo, A::Tim, A::Romeo)},
       {Died(1, A::Romeo, DeathCause::Natural), ShowsExpression(1, A::Romeo, A::Tim, Expression::BeingStabbed)}},
      {"without one: the grave does it",
       {},
       A::Romeo,
       {Died(1, A::Romeo, DeathCause::Natural)},
       {{1, ET::Murders, A::Tim, A::Romeo}, ShowsExpression(1, A::Tim, A::Tim, Expression::MurdererHidingWeapon)}},
  });
}

// In the graveyard frame the actor at anchor 0 is the possible killer and the one at anchor 1 is
// buried. The three stories differ in who fills these places. The last one swaps the two women,
// which shows that the grudge belongs to Ligeia and does not come with being refused.
TEST(MurderRules, ARefusedLigeiaTurnsOnHerRivalNotOnHerRefuser) {
  // Edgar marries Eleonora, then refuses Ligeia for her; the grave decides who is buried.
  const std::string refused = "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Edgar,1,0|Ligeia,1,1|Ligeia,2,0";
  const std::vector<ActorId> cast = {A::Edgar, A::Eleonora, A::Ligeia};
  testing::CheckStories({
      {"the rival in the grave is stabbed out of jealousy", cast, refused + "|Eleonora,2,1",
       {Murder(2, A::Ligeia, A::Eleonora, MurderReason::Jealousy), Died(2, A::Eleonora, DeathCause::Stabbed)},
       // A grudge, not a hatred: she neither glares at the rival nor is angry at Edgar.
       {{1, ET::Hates, A::Ligeia, A::Eleonora}, {1, ET::AngryAtRejection, A::Ligeia, A::Edgar}}},
      {"the refuser in the grave is left to the grave", cast, refused + "|Edgar,2,1",
       {Died(2, A::Edgar, DeathCause::Natural)},
       {{2, ET::Murders, A::Ligeia, A::Edgar}}},
      {"a refused Eleonora keeps no grudge", cast,
       "Marriage,Marriage,Graveyard|Edgar,0,0|Ligeia,0,1|Edgar,1,0|Eleonora,1,1|Eleonora,2,0|Ligeia,2,1",
       {Died(2, A::Ligeia, DeathCause::Natural)},
       {{2, ET::Murders, A::Eleonora, A::Ligeia}}},
  });
}

// This is the counterpart of the staking test. The same killer has the same motive, but Dracula is
// no vampire by frame 3, so he dies Stabbed and not Staked, and frame 4 can raise him. Juliet is
// buried in frame 1 only to give the miracle of frame 2 someone to revive.
TEST(MurderRules, TheGhostOfTheMurderedFrightensTheMurderer) {
  // Tim is buried so VanHelsing can take the knife; a miracle on Juliet ends Dracula's vampirism,
  // so the knife kills a man who can rise; Dracula's old hatred of VanHelsing outlives him.
  const Story story = SolveText(
      Level({A::Tim, A::Juliet, A::Dracula, A::VanHelsing}),
      "Graveyard,Graveyard,Miracle,Murder,Castle|Tim,0,1|Juliet,1,1|Juliet,2,0|"
      "VanHelsing,3,0|Dracula,3,1|Dracula,4,0|VanHelsing,4,1");
  // The two ghost events run in opposite directions: VanHelsing is the one who sees, Dracula the
  // one who frightens.
  EXPECT_EQ(LogMismatch(story, {Self(2, ET::Received_Miracle_Cure, A::Juliet),
                                Murder(3, A::VanHelsing, A::Dracula, MurderReason::Hate),
                                Died(3, A::Dracula, DeathCause::Stabbed),
                                Self(4, ET::Turns_Into_Ghost, A::Dracula),
                                {4, ET::Sees_Ghost_Of, A::VanHelsing, A::Dracula},
                                {4, ET::GhostFrights, A::Dracula, A::VanHelsing}}),
            "");
}

// Tim kills for the crown here, so the grave finds the Queen already dead.
TEST(MurderRules, AMurderAtTheGraveLeavesTheGraveNothingToDo) {
  const Story story = SolveText(Level({A::Tim, A::Queen}), "Graveyard|Tim,0,0|Queen,0,1");
  EXPECT_EQ(LogMismatch(story, {Self(0, ET::PlacedIntoGrave, A::Queen),
                                {0, ET::Takes_Crown_From, A::Tim, A::Queen},
                                Murder(0, A::Tim, A::Queen, MurderReason::EnviesCrown),
                                Died(0, A::Queen, DeathCause::Stabbed)}),
            "");
  // The expected rows would still match if a second death followed. Counting the deaths of anyone,
  // from whatever cause, rules that out.
  int deaths = 0;
  for (const Event& e : story.events) deaths += e.type == ET::Died;
  EXPECT_EQ(deaths, 1);
}

// ---- Poison and wine -------------------------------------------------------------------------

struct PoisonCase {
  const char* name;
  std::vector<Setting> settings;  // the level's toolbox settings
  // The order matters: it becomes the toolbox order, which decides between several enemies.
  std::vector<ActorId> cast;
  // These follow the castle, so the first entry is frame 1. The placements and the expected rows
  // count the castle too.
  std::vector<Setting> frames;
  std::vector<Actor> placed;
  std::vector<EventRow> causes;  // logged at frame 0, which is a castle
  std::vector<ExpectedEvent> expected;
  std::vector<ExpectedEvent> absent = {};
};

// Unlike CheckMotives, this builds a level for each case, because the poison rules depend on the
// settings on offer and on the order of the cast.
void CheckPoisonCases(const std::vector<PoisonCase>& cases) {
  for (const PoisonCase& c : cases) {
    SCOPED_TRACE(c.name);
    levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 6).spec;
    // A toolbox entry holds either a setting or an actor; the other half is filled with None or
    // Empty.
    for (Setting s : c.settings) level.toolbox.push_back({s, A::None});
    for (ActorId id : c.cast) level.toolbox.push_back({Setting::Empty, id});
    std::vector<Setting> frames = {Setting::Castle};
    frames.insert(frames.end(), c.frames.begin(), c.frames.end());
    StoryBuilder b(frames);
    for (const Actor& a : c.placed) b.Place(a.id, a.frame, a.anchor);
    FramePlayer p(b.Log(c.causes).Build(), level);
    // Plays every frame after the castle, since wine poisoned in frame 1 takes effect only when
    // somebody drinks it in frame 2.
    p.PlayFrom(1);
    EXPECT_EQ(LogMismatch(p.story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(p.story, row), "");
  }
}

Actor At(ActorId id, int frame, int anchor) { return Actor{id, frame, anchor, false}; }

void Natural(Event& e) { e.deathCause = DeathCause::Natural; }

// Four conditions have to meet: the actor is one who poisons, has an enemy, does not believe that
// enemy dead, and the level offers a study. For the second case belief is enough, as no death of
// Eleonora is logged; Tim passes over her and picks Edgar. If a condition fails and the heart is
// whole, what remains is fear of the shelf.
TEST(PoisonRules, ThePoisonersPoisonTheWineForTheirLastLivingEnemy) {
  const std::vector<Setting> withStudy = {Setting::Study, Setting::Poison};
  CheckPoisonCases({
      {"Ligeia hates two: the later in the toolbox is the one",
       withStudy, {A::Edgar, A::Eleonora, A::Ligeia}, {Setting::Poison},
       {At(A::Ligeia, 1, 0)},
       {{0, ET::Hates, A::Ligeia, A::Edgar}, {0, ET::Hates, A::Ligeia, A::Eleonora}},
       {{1, ET::PoisonsWineFor, A::Ligeia, A::Eleonora},
        BelievesMurder(1, A::Ligeia, A::Eleonora, A::Ligeia, A::Ligeia)},
       {{1, ET::PoisonsWineFor, A::Ligeia, A::Edgar}, Self(1, ET::Died, A::Ligeia)}},
      {"an enemy believed dead is no target",
       withStudy, {A::Edgar, A::Eleonora, A::Tim}, {Setting::Poison},
       {At(A::Tim, 1, 0)},
       {{0, ET::Hates, A::Tim, A::Edgar}, {0, ET::Hates, A::Tim, A::Eleonora},
        {0, ET::Believes_Died, A::Tim, A::Eleonora}},
       {{1, ET::PoisonsWineFor, A::Tim, A::Edgar}}},
      {"without a study in the level the wine would never be drunk: afraid of the shelf",
       {Setting::Poison}, {A::Edgar, A::Tim}, {Setting::Poison},
       {At(A::Tim, 1, 0)},
       {{0, ET::Hates, A::Tim, A::Edgar}},
       {ShowsExpression(1, A::Tim, A::CellarShelf, Expression::AfraidOfPoison)},
       {{1, ET::PoisonsWineFor, A::Tim, A::Edgar}}},
      {"others do not poison wine, they fear the shelf",
       withStudy, {A::Edgar, A::Eleonora}, {Setting::Poison},
       {At(A::Eleonora, 1, 0)},
       {{0, ET::Hates, A::Eleonora, A::Edgar}},
       {ShowsExpression(1, A::Eleonora, A::CellarShelf, Expression::AfraidOfPoison)},
       {{1, ET::PoisonsWineFor, A::Eleonora, A::Edgar}}},
  });
}

// Ligeia has two ways to act in frame 2, and the wine comes first: while a study is on offer she
// poisons it and does not drink from the shelf herself. The target is fixed at that moment, so
// Eleonora's death in frame 3 is intended and Edgar's is an accident.
TEST(PoisonRules, ARefusedLigeiaPoisonsTheWineOfHerRival) {
  const std::vector<ActorId> cast = {A::Edgar, A::Eleonora, A::Ligeia};
  const std::string refused = "Marriage,Marriage,Poison,Study|Edgar,0,0|Eleonora,0,1|Edgar,1,0|Ligeia,1,1|Ligeia,2,0";
  // The last story still has a study among its frames, but its level does not list one. The rule
  // asks the level and not the arrangement, so she turns to the shelf.
  testing::CheckStories({
      {"the wife drinks it", cast, refused + "|Eleonora,3,0",
       {{2, ET::PoisonsWineFor, A::Ligeia, A::Eleonora}, Died(3, A::Eleonora, DeathCause::Poisoning),
        {3, ET::Murders, A::Ligeia, A::Eleonora, {QH_EVENT_FIELD(murders_byAccident, false)}}},
       {{2, ET::DrinksPoisonFromShelfFor, A::Ligeia, A::Edgar}},
       {},
       false,
       {Setting::Study}},
      {"the husband drinks it by mistake", cast, refused + "|Edgar,3,0",
       {{3, ET::Murders, A::Ligeia, A::Edgar, {QH_EVENT_FIELD(murders_byAccident, true)}}},
       {},
       {},
       false,
       {Setting::Study}},
      {"with no study to serve it in, she drinks from the shelf", cast, refused,
       {{2, ET::DrinksPoisonFromShelfFor, A::Ligeia, A::Edgar}},
       {{2, ET::PoisonsWineFor, A::Ligeia, A::Eleonora}}},
  });
}

// Each heartbreaker gets a drink event of his own, but the drinker dies once, with all of them in
// suicidedFor. Edgar learns of the death without being placed in the frame. A marriage logged
// after the heartbreak cancels it and leaves only fear, whereas the drunk and the dead show
// neither drink nor fear. Tim has a study but no enemy, so he falls through to the shelf.
TEST(PoisonRules, TheHeartbrokenDrinkFromTheShelf) {
  const std::vector<Setting> poison = {Setting::Poison};
  CheckPoisonCases({
      {"heartbroken by two: two drinks for them, one death",
       poison, {A::Edgar, A::Eleonora, A::Tim}, {Setting::Poison},
       {At(A::Eleonora, 1, 0)},
       {{0, ET::Heartbroken_By, A::Eleonora, A::Edgar}, {0, ET::Heartbroken_By, A::Eleonora, A::Tim}},
       {{1, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Edgar},
        {1, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Tim},
        SuicideFor(1, A::Eleonora, {A::Edgar, A::Tim}),
        {1, ET::Believes_Died, A::Edgar, A::Eleonora}}},
      {"Tim with nobody to poison is heartbroken like anyone",
       {Setting::Study, Setting::Poison}, {A::Edgar, A::Tim}, {Setting::Poison},
       {At(A::Tim, 1, 0)},
       {{0, ET::Heartbroken_By, A::Tim, A::Edgar}},
       {{1, ET::DrinksPoisonFromShelfFor, A::Tim, A::Edgar}, SuicideFor(1, A::Tim, {A::Edgar})}},
      {"a healed heart fears the poison",
       poison, {A::Edgar, A::Eleonora}, {Setting::Poison},
       {At(A::Eleonora, 1, 0)},
       {{0, ET::Heartbroken_By, A::Eleonora, A::Edgar}, {0, ET::Marries, A::Eleonora, A::Edgar}},
       {ShowsExpression(1, A::Eleonora, A::CellarShelf, Expression::AfraidOfPoison)},
       {Self(1, ET::Died, A::Eleonora)}},
      {"the drunk are too busy to take poison",
       poison, {A::Edgar, A::Eleonora}, {Setting::Poison},
       {At(A::Eleonora, 1, 0)},
       {{0, ET::Heartbroken_By, A::Eleonora, A::Edgar}, {0, ET::GotDrunk, A::Eleonora, A::Eleonora}},
       {},
       {Self(1, ET::Died, A::Eleonora), {1, ET::ShowExpression, A::Eleonora, A::CellarShelf}}},
      {"the dead take no poison",
       poison, {A::Edgar, A::Eleonora}, {Setting::Poison},
       {At(A::Eleonora, 1, 0)},
       {{0, ET::Heartbroken_By, A::Eleonora, A::Edgar}, {0, ET::Died, A::Eleonora, A::Eleonora, Natural}},
       {},
       {{1, ET::DrinksPoisonFromShelfFor, A::Eleonora, A::Edgar},
        {1, ET::ShowExpression, A::Eleonora, A::CellarShelf}}},
  });
}

TEST(PoisonRules, PoisonedWineKillsWhoeverDrinksIt) {
  const std::vector<Setting> both = {Setting::Study, Setting::Poison};
  // Gives Tim a target; without an enemy he would leave the wine alone.
  const std::vector<EventRow> timHatesEdgar = {{0, ET::Hates, A::Tim, A::Edgar}};
  // Builds the check for a murder by wine. The reason must be None in either case, so the hatred
  // behind the poisoning is not reported the way a stabbing reports its motive.
  auto accident = [](bool byAccident) {
    return testing::EventCheck{byAccident ? "by accident" : "on purpose",
                               [byAccident](const Event& e) {
                                 return e.murders_byAccident == byAccident && e.murder_Reason == MurderReason::None;
                               }};
  };
  // Frame 1 prepares the wine and frame 2 serves it. Tim is named as the murderer whoever drinks;
  // only the accident flag tells whether it was Edgar, his target, or Eleonora. He recognises his
  // own wine and leaves it. The last two cases skip the poisoning, so their study is frame 1:
  // there a living Edgar drinks without harm and a dead one does not drink.
  CheckPoisonCases({
      {"the one it was meant for",
       both, {A::Edgar, A::Eleonora, A::Tim}, {Setting::Poison, Setting::Study},
       {At(A::Tim, 1, 0), At(A::Edgar, 2, 0)}, timHatesEdgar,
       {{1, ET::PoisonsWineFor, A::Tim, A::Edgar}, Self(2, ET::DrinksWine, A::Edgar),
        Died(2, A::Edgar, DeathCause::Poisoning), {2, ET::Murders, A::Tim, A::Edgar, {accident(false)}},
        BelievesMurder(2, A::Edgar, A::Edgar, A::Tim, A::Edgar)}},
      {"the wrong one drinks",
       both, {A::Edgar, A::Eleonora, A::Tim}, {Setting::Poison, Setting::Study},
       {At(A::Tim, 1, 0), At(A::Eleonora, 2, 0)}, timHatesEdgar,
       {Self(2, ET::DrinksWine, A::Eleonora), Died(2, A::Eleonora, DeathCause::Poisoning),
        {2, ET::Murders, A::Tim, A::Eleonora, {accident(true)}}}},
      {"the poisoner eyes his own wine and does not drink",
       both, {A::Edgar, A::Tim}, {Setting::Poison, Setting::Study},
       {At(A::Tim, 1, 0), At(A::Tim, 2, 0)}, timHatesEdgar,
       {{2, ET::ShowExpression, A::Tim, A::CellarTable,
         {QH_EVENT_FIELD(showExpression, Expression::Look_At_Poisoned_Wine_Suspiciously),
          QH_EVENT_FIELD(showExpression_BalloonType, BalloonType::ThinkingAboutPoison),
          QH_EVENT_FIELD(showExpression_BalloonChar, ActorId::None)}}},
       {Self(2, ET::DrinksWine, A::Tim), Self(2, ET::Died, A::Tim)}},
      {"wine nobody poisoned is just wine",
       both, {A::Edgar}, {Setting::Study},
       {At(A::Edgar, 1, 0)}, {},
       {Self(1, ET::DrinksWine, A::Edgar)},
       {Self(1, ET::Died, A::Edgar), {1, ET::Murders, A::None, A::Edgar}}},
      {"the dead do not drink",
       both, {A::Edgar}, {Setting::Study},
       {At(A::Edgar, 1, 0)}, {{0, ET::Died, A::Edgar, A::Edgar, Natural}},
       {},
       {Self(1, ET::DrinksWine, A::Edgar)}},
  });
}

}  // namespace
}  // namespace qh::engine
