/*
 * Checks which events the dungeon, gallows, throne, mask, disguise, knighthood and mirror scenes
 * write to a story's log. Table rows for CheckStories give a name, a cast, an arrangement text,
 * the events expected and, optionally, events that must be absent. The text lists settings by
 * frame, then placements as actor,frame,anchor, so "Mary,0,2" puts Mary at anchor 2 of frame 0.
 * Where a cause is easier to state than to stage, StoryBuilder logs it by hand, FramePlayer plays
 * one frame on top of it, and LogMismatch or LogHasNo returns an empty string on success.
 */
#include "engine/rules_crown.h"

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
using testing::CheckStories;
using testing::Crimed;
using testing::EventRow;
using testing::ExpectedEvent;
using testing::FramePlayer;
using testing::HateFor;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Self;
using testing::Shows;
using testing::StoryBuilder;

using A = ActorId;

// Frame, type and pair would match a kidnapping under any guise, so the row also carries a
// labelled predicate on the disguise stored in the event. Passing A::None is a real check, not a
// way to skip it: the kidnapping must then have been recorded with no disguise.
ExpectedEvent Kidnap(int frame, ActorId kidnapper, ActorId victim, ActorId disguisedAs) {
  // The lambda copies disguisedAs with [=] because it is run after this function has returned;
  // capturing by reference would leave it reading a dead parameter.
  return {frame, ET::Kidnaps, kidnapper, victim, {{"disguised as " + util::EnumName(disguisedAs), [=](const Event& e) {
                                                     return e.kidnaps_KidnapperDisguisedAs == disguisedAs;
                                                   }}}};
}

// Pins the reason as well as the pair, since the gallows tests below tell beheadings for Hate,
// Jealousy and MurderedCaptive apart. The reason is captured by value, as in Kidnap.
ExpectedEvent Execution(int frame, ActorId executioner, ActorId victim, MurderReason reason) {
  return {frame, ET::Executes, executioner, victim, {{"murder_Reason == " + util::EnumName(reason),
                                                      [=](const Event& e) { return e.murder_Reason == reason; }}}};
}

// Dungeon anchors: 0 outside the cage, 2 inside.
TEST(DungeonRules, NewPrisonersAreArrestedOrKidnapped) {
  // The outcome depends on both people: Tim kidnaps Mary but arrests Dracula, the crowned King
  // arrests Mary but not the Queen, and the uncrowned Knight does nothing to Mary. The log keeps
  // the real actor while beliefs keep the appearance. In the dragon suit Tim is still the source
  // of Kidnaps and the target of Arrests, yet Mary's belief names the Dragon as her kidnapper, and
  // the Knight believes he arrested the Dragon.
  CheckStories({
      {"Tim kidnaps Mary; both know who did it",
       {A::Tim, A::Mary},
       "Dungeon|Tim,0,0|Mary,0,2",
       {Kidnap(0, A::Tim, A::Mary, A::None), Crimed(0, Crime::Kidnap, A::Tim, A::Mary, A::Tim, A::Tim),
        Crimed(0, Crime::Kidnap, A::Mary, A::Mary, A::Tim, A::Mary)}},
      {"in the dragon suit Tim kidnaps as the dragon",
       {A::Tim, A::Mary},
       "Disguise,Dungeon|Tim,0,0|Tim,1,0|Mary,1,2",
       {Self(0, ET::Put_On_Disguise, A::Tim), Kidnap(1, A::Tim, A::Mary, A::Dragon),
        Crimed(1, Crime::Kidnap, A::Tim, A::Mary, A::Tim, A::Tim),
        Crimed(1, Crime::Kidnap, A::Mary, A::Mary, A::Dragon, A::Mary)}},
      {"a crowned guard arrests anybody he is not married to",
       {A::King, A::Mary},
       "Dungeon|King,0,0|Mary,0,2",
       {{0, ET::Arrests, A::King, A::Mary}, {0, ET::BelievesArrested, A::King, A::Mary}},
       {{0, ET::Kidnaps, A::None, A::Mary}}},
      {"but not his wife",
       {A::King, A::Queen},
       "Dungeon|King,0,0|Queen,0,2",
       {},
       {{0, ET::Arrests, A::King, A::Queen}}},
      {"a vampire is arrested by any guard, Tim included",
       {A::Tim, A::Dracula},
       "Dungeon|Tim,0,0|Dracula,0,2",
       {{0, ET::Arrests, A::Tim, A::Dracula}, {0, ET::BelievesArrested, A::Tim, A::Dracula}},
       {{0, ET::Kidnaps, A::Tim, A::Dracula}}},
      {"the dragon suit is arrested too",
       {A::Tim, A::Knight},
       "Disguise,Dungeon|Tim,0,0|Knight,1,0|Tim,1,2",
       {{1, ET::Arrests, A::Knight, A::Tim}, {1, ET::BelievesArrested, A::Knight, A::Dragon}}},
      {"an uncrowned guard other than Tim leaves an innocent alone",
       {A::Knight, A::Mary},
       "Dungeon|Knight,0,0|Mary,0,2",
       {},
       {{0, ET::Arrests, A::Knight, A::Mary}, {0, ET::Kidnaps, A::Knight, A::Mary}}},
      {"nobody outside, nothing happens",
       {A::Mary},
       "Dungeon|Mary,0,2",
       {},
       {{0, ET::Getting_Sick_In_Jail, A::Mary, A::Mary}}},
      {"a dead prisoner is not kidnapped",
       {A::Tim, A::Mary},
       "Graveyard,Dungeon|Mary,0,1|Tim,1,0|Mary,1,2",
       {},
       {{1, ET::Kidnaps, A::Tim, A::Mary}}},
  });
}

// A prisoner stays caged from one frame to the next, so Mary is placed in frame 0 and not named
// again in frame 1. What happens there depends on anchor 0: the Knight, who did not lock her up,
// frees her, while her own jailer, or nobody at all, leaves her to fall sick. Freeing and falling
// sick exclude each other, which is why the first row also demands that the sickness is absent.
TEST(DungeonRules, KeptPrisonersAreFreedOrFallSick) {
  // In both crown rows the Knight sits on the throne in frame 1 while the Queen is caged, so he
  // takes the crown from her. In frame 2 it matters who opens the cage: released by Mary, the
  // Queen takes a crown again, with A::None as the one it is taken from; released by the crowned
  // Knight himself, she does not.
  CheckStories({
      {"the knight frees Mary, learns who kidnapped her, and the cast hears of it",
       {A::Tim, A::Mary, A::Knight},
       "Dungeon,Dungeon|Tim,0,0|Mary,0,2|Knight,1,0",
       {{1, ET::Frees, A::Knight, A::Mary}, Crimed(1, Crime::Kidnap, A::Knight, A::Mary, A::Tim, A::Mary),
        // Everybody who thought her caged, in toolbox order.
        {1, ET::Believes_Was_Freed, A::Tim, A::Mary}, {1, ET::Believes_Was_Freed, A::Mary, A::Mary},
        {1, ET::Believes_Was_Freed, A::Knight, A::Mary}},
       // He does not care about her, so he does not hate Tim for it.
       {HateFor(1, HateReason::Imprisoned_Someone_I_Care_About, A::Knight, A::Tim),
        Self(1, ET::Getting_Sick_In_Jail, A::Mary)}},
      {"her kidnapper does not let her out",
       {A::Tim, A::Mary},
       "Dungeon,Dungeon|Tim,0,0|Mary,0,2|Tim,1,0",
       {Self(1, ET::Getting_Sick_In_Jail, A::Mary)},
       {{1, ET::Frees, A::Tim, A::Mary}}},
      {"nor does the guard who arrested her",
       {A::King, A::Mary},
       "Dungeon,Dungeon|King,0,0|Mary,0,2|King,1,0",
       {Self(1, ET::Getting_Sick_In_Jail, A::Mary)},
       {{1, ET::Frees, A::King, A::Mary}}},
      {"nobody outside: she falls sick",
       {A::Tim, A::Mary},
       "Dungeon,Dungeon|Tim,0,0|Mary,0,2",
       {Self(1, ET::Getting_Sick_In_Jail, A::Mary)}},
      {"an arrest released is news to nobody: the arrest ended with the release",
       {A::King, A::Mary, A::Knight},
       "Dungeon,Dungeon|King,0,0|Mary,0,2|Knight,1,0",
       {{1, ET::Frees, A::Knight, A::Mary}},
       {{1, ET::Believes_Was_Freed, A::None, A::Mary}, {1, ET::Believes_Crimed, A::Knight, A::None}}},
      {"the freed Queen takes back the crown lost in the cage",
       {A::Tim, A::Queen, A::Knight, A::Mary},
       "Dungeon,Throne,Dungeon|Tim,0,0|Queen,0,2|Knight,1,0|Mary,2,0",
       {{1, ET::Loses_Crown, A::Queen, A::Queen}, {1, ET::Takes_Crown_From, A::Knight, A::Queen},
        {2, ET::Frees, A::Mary, A::Queen}, {2, ET::Takes_Crown_From, A::Queen, A::None}}},
      {"a crowned rescuer keeps the Queen from her crown",
       {A::Tim, A::Queen, A::Knight},
       "Dungeon,Throne,Dungeon|Tim,0,0|Queen,0,2|Knight,1,0|Knight,2,0",
       {{2, ET::Frees, A::Knight, A::Queen}},
       {{2, ET::Takes_Crown_From, A::Queen, A::None}}},
  });
}

// The table above expects no hate from a rescuer who does not care about the prisoner. Here a
// logged FallsInLoveWith makes the Knight care for Mary, and the hate for Tim is then required.
TEST(DungeonRules, ARescuerWhoCaresHatesTheKidnapper) {
  // Frame 0 is written by hand instead of played, so Mary's knowledge of her kidnapper has to be
  // logged too, payload included. It is what the Knight takes over when he frees her; the Kidnaps
  // row alone would not state what she believes.
  FramePlayer p(StoryBuilder({Setting::Dungeon, Setting::Dungeon})
                    .Place(A::Knight, 1, 0)
                    .Place(A::Mary, 1, 2, true)  // kept in the cage, as the driver does
                    .Log({{0, ET::Kidnaps, A::Tim, A::Mary},
                          {0, ET::Believes_Crimed, A::Mary, A::Tim,
                           [](Event& e) { e.believesCrimed = {Crime::Kidnap, A::Mary, A::Tim, A::Mary}; }},
                          {0, ET::FallsInLoveWith, A::Knight, A::Mary}})
                    .Build(),
                CastLevel({A::Tim, A::Mary, A::Knight}));
  p.Play(1);
  // Tim is in the cast but not placed in frame 1. The Knight can hate him all the same, because
  // the culprit comes from Mary's belief and not from who is standing in the scene.
  EXPECT_EQ(LogMismatch(p.story, {{1, ET::Frees, A::Knight, A::Mary},
                                  Crimed(1, Crime::Kidnap, A::Knight, A::Mary, A::Tim, A::Mary),
                                  HateFor(1, HateReason::Imprisoned_Someone_I_Care_About, A::Knight, A::Tim)}),
            "");
}

// Arrests and Frees name Tim, the real prisoner, while BelievesArrested names the Prince. Telling
// them apart matters in frame 2: a guard does not free someone he believes he arrested, as the
// King's row with Mary shows, but the King holds that belief about the Prince and finds Tim in the
// cage.
TEST(DungeonRules, TheMaskFoolsTheJailer) {
  // The king locks up the prince's face; the next time he comes by he does not recognise his
  // prisoner as the one he arrested and lets Tim out.
  CheckStories({{"arrested under the mask, freed by the same king",
                 {A::Tim, A::King, A::Prince},
                 "PrinceMask,Dungeon,Dungeon|Tim,0,0|King,1,0|Tim,1,2|King,2,0",
                 {{0, ET::Put_Mask_Of, A::Tim, A::Prince}, {1, ET::Arrests, A::King, A::Tim},
                  {1, ET::BelievesArrested, A::King, A::Prince}, {2, ET::Frees, A::King, A::Tim}}}});
}

// Follows one wrong name through four frames. Tim wears the mask from frame 0, so in frame 1 both
// the Queen's belief and her hate point at the Prince, and in frame 2 the Knight inherits the same
// belief by freeing her. The kidnapping itself is recorded with A::None as disguise, so a mask
// does not count as one. The Prince is placed in no frame, which shows that the gallows can take
// its victim from outside the scene.
TEST(GallowsRules, TheMaskFoolsTheExecutioner) {
  // Tim kidnaps the Queen behind the prince's face; she hates the face, and once freed by the
  // knight she has the innocent prince beheaded. The knight was told the same wrong name.
  CheckStories({{"the queen beheads the prince for what Tim did",
                 {A::Tim, A::Queen, A::Prince, A::Knight},
                 "PrinceMask,Dungeon,Dungeon,Gallows|Tim,0,0|Tim,1,0|Queen,1,2|Knight,2,0|Queen,3,0",
                 {{0, ET::Put_Mask_Of, A::Tim, A::Prince},
                  Kidnap(1, A::Tim, A::Queen, A::None),
                  Crimed(1, Crime::Kidnap, A::Queen, A::Queen, A::Prince, A::Queen),
                  HateFor(1, HateReason::Kidnapped_Me, A::Queen, A::Prince),
                  {2, ET::Frees, A::Knight, A::Queen},
                  Crimed(2, Crime::Kidnap, A::Knight, A::Queen, A::Prince, A::Queen),
                  Self(3, ET::Sit_On_Throne, A::Queen),
                  Execution(3, A::Queen, A::Prince, MurderReason::Hate),
                  {3, ET::Died, A::Prince, A::Prince, {QH_EVENT_FIELD(deathCause, DeathCause::Beheading)}}},
                 {{3, ET::Executes, A::Queen, A::Tim}}}});
}

// Gallows: the one ordering sits at anchor 0; a played frame 1 after logged causes at frame 0.
struct GallowsCase {
  // Passed to SCOPED_TRACE, so a failure inside the shared loop says which row it belongs to.
  const char* name;
  // Placed at anchor 0 of the gallows in frame 1; the rest of the cast is left unplaced.
  ActorId onThrone;
  // Logged at frame 0 in the order given, before frame 1 is played. They stand in for scenes that
  // would otherwise have to be staged, so a row must list whatever its outcome rests on, the crown
  // included.
  std::vector<EventRow> causes;
  std::vector<ExpectedEvent> expected;
  // Empty by default, so a row with nothing to rule out can leave it off.
  std::vector<ExpectedEvent> absent = {};
};

// Hate or anger makes someone a candidate, and being caged then outweighs the kind of feeling:
// with Iago hated and free, and Mary merely the object of anger but caged, Mary is beheaded. Among
// free candidates Iago goes before Romeo, both when the King hates the two of them and when he is
// only angry at Romeo. A crowned Tim needs neither feeling: he beheads the prisoner if there is
// one, otherwise the last of the cast, and the reason is MurderedCaptive.
TEST(GallowsRules, TheMostWantedCandidateIsBeheaded) {
  // The crown is what allows an execution at all. The uncrowned Knight in a later row hates Iago
  // just as the King does, yet neither sits nor beheads anybody.
  const EventRow kingCrowned{0, ET::Takes_Crown_From, A::King, A::None};
  // Puts Mary in the cage without making the King hate her, so the first row shows that being a
  // prisoner is not enough to be beheaded.
  const EventRow maryCaged{0, ET::Arrests, A::King, A::Mary};
  const std::vector<GallowsCase> cases = {
      {"nobody hated: the king sits and wonders",
       A::King,
       {kingCrowned, maryCaged},
       {Self(1, ET::Sit_On_Throne, A::King),
        Shows(1, A::King, A::King, Expression::Sitting_On_Throne_Thinking, BalloonType::Confused)},
       {{1, ET::Executes, A::King, A::None}}},
      {"a hated prisoner outranks a hated stranger",
       A::King,
       {kingCrowned, maryCaged, {0, ET::Hates, A::King, A::Iago}, {0, ET::Hates, A::King, A::Mary}},
       {Self(1, ET::Sit_On_Throne, A::King), Execution(1, A::King, A::Mary, MurderReason::Hate),
        {1, ET::Died, A::Mary, A::Mary, {QH_EVENT_FIELD(deathCause, DeathCause::Beheading)}},
        Shows(1, A::King, A::King, Expression::Sitting_On_Throne_Happy)},
       {{1, ET::Executes, A::King, A::Iago}}},
      {"so does a prisoner he is only angry at",
       A::King,
       {kingCrowned, maryCaged, {0, ET::Hates, A::King, A::Iago}, {0, ET::AngryAtRejection, A::King, A::Mary}},
       {Execution(1, A::King, A::Mary, MurderReason::Hate)}},
      {"anger alone makes a candidate who scores like a stranger",
       A::King,
       {kingCrowned, {0, ET::Hates, A::King, A::Iago}, {0, ET::AngryAtRejection, A::King, A::Romeo}},
       {Execution(1, A::King, A::Iago, MurderReason::Hate)}},
      {"among equal scores the last in the toolbox goes, whoever was hated first",
       A::King,
       {kingCrowned, {0, ET::Hates, A::King, A::Iago}, {0, ET::Hates, A::King, A::Romeo}},
       {Execution(1, A::King, A::Iago, MurderReason::Hate)},
       {{1, ET::Executes, A::King, A::Romeo}}},
      {"the dead are no candidates",
       A::King,
       {kingCrowned, {0, ET::Hates, A::King, A::Iago},
        {0, ET::Died, A::Iago, A::Iago, [](Event& e) { e.deathCause = DeathCause::Natural; }}},
       {Shows(1, A::King, A::King, Expression::Sitting_On_Throne_Thinking, BalloonType::Confused)},
       {{1, ET::Executes, A::King, A::Iago}}},
      {"an uncrowned one on the throne only envies the crown",
       A::Knight,
       {{0, ET::Hates, A::Knight, A::Iago}},
       {Shows(1, A::Knight, A::Knight, Expression::I_Dont_Know, BalloonType::Envy_Crown)},
       {Self(1, ET::Sit_On_Throne, A::Knight), {1, ET::Executes, A::Knight, A::None}}},
      {"a crowned knight thinks of the caged queen he loves",
       A::Knight,
       {{0, ET::Takes_Crown_From, A::Knight, A::None}, {0, ET::Kidnaps, A::Tim, A::Queen}},
       {Self(1, ET::Sit_On_Throne, A::Knight),
        Shows(1, A::Knight, A::Knight, Expression::Sitting_On_Throne_Thinking,
              BalloonType::ThinkingAboutLovedCharacter, A::Queen)}},
      {"a crowned Tim beheads the last of the cast",
       A::Tim,
       {{0, ET::Takes_Crown_From, A::Tim, A::None}},
       {Execution(1, A::Tim, A::Queen, MurderReason::MurderedCaptive)}},
      {"but the prisoner before anybody",
       A::Tim,
       {{0, ET::Takes_Crown_From, A::Tim, A::None}, {0, ET::Kidnaps, A::Tim, A::Mary}},
       {Execution(1, A::Tim, A::Mary, MurderReason::MurderedCaptive)}},
  };
  // The rows share one stage and one cast and differ in who sits and what was logged. Each gets
  // its own story and player, so nothing logged by one row reaches the next.
  for (const GallowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The order of this cast is the toolbox order that ties are settled by, so it is part of the
    // expectations. Iago comes fifth, after Romeo in fourth place, and therefore loses his head
    // when both are hated; the Queen comes last and is the one a crowned Tim picks. Reordering the
    // list would change the victims.
    FramePlayer p(StoryBuilder({Setting::Dungeon, Setting::Gallows}).Place(c.onThrone, 1, 0).Log(c.causes).Build(),
                  CastLevel({A::King, A::Tim, A::Mary, A::Romeo, A::Iago, A::Knight, A::Queen}));
    p.Play(1);
    EXPECT_EQ(LogMismatch(p.story, c.expected), "");
    // LogHasNo takes a single row, so forbidden events are checked one at a time and each failure
    // names its own.
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(p.story, row), "");
  }
}

// The victim comes from the refusal, not from hate. Ligeia's Rejects_Love carries the Priest in
// rejectedFor, and that sends him to the block with the reason Jealousy although the King is never
// logged as hating him. Ligeia, who did the refusing, is spared.
TEST(GallowsRules, AKingRefusedForALoverBeheadsTheLover) {
  // Ligeia and the Priest become lovers; in the next bush she refuses the King for him.
  const std::vector<ActorId> cast = {A::King, A::Ligeia, A::Priest};
  // In the Affair setting the couple stands at anchors 1 and 2, and anchor 0 is the onlooker's
  // place. The first row puts the King at 1 beside Ligeia in frame 1, so she can refuse him. The
  // second puts him at 0 with the lovers at 1 and 2: no refusal is logged, and on the throne he is
  // merely confused.
  CheckStories({
      {"the rival goes to the block", cast, "Affair,Affair,Gallows|Ligeia,0,1|Priest,0,2|King,1,1|Ligeia,1,2|King,2,0",
       {{1, ET::Rejects_Love, A::Ligeia, A::King, {QH_EVENT_FIELD(rejectedFor, A::Priest)}},
        Execution(2, A::King, A::Priest, MurderReason::Jealousy)},
       {{1, ET::Hates, A::King, A::Priest}, {2, ET::Executes, A::King, A::Ligeia}}},
      {"a king who only watched the lovers has nobody to behead", cast,
       "Affair,Affair,Gallows|Ligeia,0,1|Priest,0,2|King,1,0|Ligeia,1,1|Priest,1,2|King,2,0",
       {Shows(2, A::King, A::King, Expression::Sitting_On_Throne_Thinking, BalloonType::Confused)},
       {{2, ET::Executes, A::King, A::None}}},
  });
}

// Mary is both caged and hated, so she is the one candidate and the test can look at where the
// execution leaves her.
TEST(GallowsRules, TheBeheadedLandsInTheBasket) {
  // The prisoner was never placed in the gallows frame; the execution puts her there.
  FramePlayer p(StoryBuilder({Setting::Dungeon, Setting::Gallows})
                    .Place(A::King, 1, 0)
                    .Log({{0, ET::Takes_Crown_From, A::King, A::None},
                          {0, ET::Arrests, A::King, A::Mary},
                          {0, ET::Hates, A::King, A::Mary}})
                    .Build(),
                CastLevel({A::King, A::Mary}));
  p.Play(1);
  const Actor* victim = Solver::Find(p.story, 1, A::Mary);
  // ASSERT rather than EXPECT, because the next checks dereference the pointer; if Mary were not
  // in the frame, the test has to stop here.
  ASSERT_NE(victim, nullptr);
  // The anchor is looked up by its type, so the test keeps working if the gallows layout numbers
  // its anchors differently.
  EXPECT_EQ(victim->anchor, Solver::FindAnchorIndex(Setting::Gallows, AnchorType::Gallows_Victim));
  // No placement named her, so the actor that the execution adds must carry the fixed flag.
  EXPECT_TRUE(victim->fixedToFrame);
  // Asked about frame 1 itself: the query has to count a death written in the same frame, not just
  // those of earlier ones.
  EXPECT_TRUE(Solver::IsDead(p.story, 1, A::Mary));
  // Her death empties the cage.
  EXPECT_EQ(Solver::CagedCharacter(p.story, 1), A::None);
}

// A crown is respected even when its wearer is elsewhere: the King is not placed in the second
// row, and still Mary only thinks of him. Captivity ends that protection. Once Tim has caged the
// Queen in frame 0, the Knight in frame 1 gets her crown, logged as her loss and his gain, with
// the Queen named as the one it is taken from. A crown nobody wears is taken from A::None.
TEST(ThroneRules, TheCrownGoesToWhoeverSitsWhenNobodyFreeWearsIt) {
  // The cast sets the starting point. With the King or the Queen in it, that character wears a
  // crown without any Takes_Crown_From in the log; with Mary alone, the crown is free.
  CheckStories({
      {"a free crown is taken",
       {A::Mary},
       "Throne|Mary,0,0",
       {{0, ET::Takes_Crown_From, A::Mary, A::None}, Self(0, ET::Sit_On_Throne, A::Mary),
        Shows(0, A::Mary, A::Mary, Expression::Sitting_On_Throne_Happy)}},
      {"the king's throne only makes one think of him",
       {A::King, A::Mary},
       "Throne|Mary,0,0",
       {Shows(0, A::Mary, A::Mary, Expression::Sitting_On_Throne_Thinking, BalloonType::ThinkingAbout, A::King)},
       {{0, ET::Takes_Crown_From, A::Mary, A::None}, Self(0, ET::Sit_On_Throne, A::Mary)}},
      {"the crowned king sits happily",
       {A::King},
       "Throne|King,0,0",
       {Self(0, ET::Sit_On_Throne, A::King), Shows(0, A::King, A::King, Expression::Sitting_On_Throne_Happy)},
       {{0, ET::Takes_Crown_From, A::King, A::None}}},
      {"a caged queen loses her crown to the one on her throne",
       {A::Queen, A::Tim, A::Knight},
       "Dungeon,Throne|Tim,0,0|Queen,0,2|Knight,1,0",
       {{1, ET::Loses_Crown, A::Queen, A::Queen}, {1, ET::Takes_Crown_From, A::Knight, A::Queen},
        Self(1, ET::Sit_On_Throne, A::Knight), Shows(1, A::Knight, A::Knight, Expression::Sitting_On_Throne_Happy)}},
      {"the dead do not sit",
       {A::Mary},
       "Graveyard,Throne|Mary,0,1|Mary,1,0",
       {},
       {{1, ET::Takes_Crown_From, A::Mary, A::None}, Self(1, ET::Sit_On_Throne, A::Mary)}},
  });
}

TEST(CrownRules, ACrownOutlivingItsWearersDeathIsLost) {
  // Dying takes the crown by itself, so a death normally leaves nothing for this step to do;
  // only a crowning written after the death in the same frame keeps a corpse crowned.
  CheckStories({{"a king buried alive dies uncrowned without a Loses_Crown",
                 {A::King},
                 "Graveyard|King,0,1",
                 {{0, ET::Died, A::King, A::King}},
                 {Self(0, ET::Loses_Crown, A::King)}}});
  // Events logged by hand get no cause of death from a rule, so both deaths below share this one.
  const auto natural = [](Event& e) { e.deathCause = DeathCause::Natural; };
  // The two characters get the same two events in opposite order. The King dies and is then
  // crowned, so he is a crowned corpse when the frame is played. The Queen is crowned and then
  // dies, and her death has already taken the crown. The frame number is 0 for all four events, so
  // their position in the log is the only thing that separates the cases.
  FramePlayer p(StoryBuilder({Setting::Castle})
                    .Log({{0, ET::Died, A::King, A::King, natural}, {0, ET::Takes_Crown_From, A::King, A::None},
                          {0, ET::Takes_Crown_From, A::Queen, A::None}, {0, ET::Died, A::Queen, A::Queen, natural}})
                    .Build(),
                CastLevel({A::King, A::Queen}));
  // Plays the same frame that holds the logged events, since the step under test deals with a
  // crowning and a death within one frame.
  p.Play(0);
  EXPECT_EQ(LogMismatch(p.story, {Self(0, ET::Loses_Crown, A::King)}), "");
  EXPECT_EQ(LogHasNo(p.story, Self(0, ET::Loses_Crown, A::Queen)), "");
  // The crown must be gone by the end of the frame in which it is lost, not from the next one on.
  EXPECT_FALSE(Solver::IsCrowned(p.story, 0, A::King));
}

// Mask and suit are states that outlast their frame. Tim still wears the mask in frame 1, so Mary
// finds none to put on, and a second visit to the Disguise setting takes the suit off instead of
// putting it on again. Knighthood needs exactly one crowned character of the two: the King is the
// source of TurnIntoKnight from either anchor, and with two crowns or none the scene stays empty.
TEST(IdentityRules, MaskSuitKnighthoodAndMirror) {
  // The last two mirror rows differ by the amnesia. Mary is buried in frame 0 and comes back as a
  // ghost in frame 1. Without amnesia, two mirrors in a row leave her unmoved; once she has
  // forgotten her death, the mirror of frame 2 horrifies her. In neither case is LooksAtMirror
  // expected, as there is no reflection to see.
  CheckStories({
      {"the mask gives its wearer the prince's face",
       {A::Tim, A::Prince},
       "PrinceMask|Tim,0,0",
       {{0, ET::Put_Mask_Of, A::Tim, A::Prince}}},
      {"the prince does not wear his own face",
       {A::Prince},
       "PrinceMask|Prince,0,0",
       {},
       {{0, ET::Put_Mask_Of, A::None, A::Prince}}},
      {"there is one mask",
       {A::Tim, A::Mary, A::Prince},
       "PrinceMask,PrinceMask|Tim,0,0|Mary,1,0",
       {{0, ET::Put_Mask_Of, A::Tim, A::Prince}},
       {{1, ET::Put_Mask_Of, A::Mary, A::Prince}}},
      {"the dead wear no mask",
       {A::Mary},
       "Graveyard,PrinceMask|Mary,0,1|Mary,1,0",
       {},
       {{1, ET::Put_Mask_Of, A::Mary, A::Prince}}},
      {"Tim puts the dragon suit on, then takes it off",
       {A::Tim},
       "Disguise,Disguise|Tim,0,0|Tim,1,0",
       {Self(0, ET::Put_On_Disguise, A::Tim), Self(1, ET::Takes_Off_Disguise, A::Tim)}},
      {"anyone else is puzzled by the suit",
       {A::Mary},
       "Disguise|Mary,0,0",
       {Shows(0, A::Mary, A::Mary, Expression::I_Dont_Know)},
       {Self(0, ET::Put_On_Disguise, A::Mary)}},
      {"the crowned king knights the one kneeling",
       {A::King, A::Mary},
       "Knighthood|Mary,0,0|King,0,1",
       {{0, ET::TurnIntoKnight, A::King, A::Mary}}},
      {"whichever side the crowned one stands on",
       {A::King, A::Mary},
       "Knighthood|King,0,0|Mary,0,1",
       {{0, ET::TurnIntoKnight, A::King, A::Mary}}},
      {"two uncrowned: nothing",
       {A::Knight, A::Mary},
       "Knighthood|Knight,0,0|Mary,0,1",
       {},
       {{0, ET::TurnIntoKnight, A::None, A::None}}},
      {"two crowned: nothing",
       {A::King, A::Queen},
       "Knighthood|Queen,0,0|King,0,1",
       {},
       {{0, ET::TurnIntoKnight, A::None, A::None}}},
      {"the mirror shows its looker",
       {A::Mary},
       "Mirror_Room|Mary,0,0",
       {{0, ET::LooksAtMirror, A::Mary, A::Mirror_Reflection}}},
      {"but not to the dead",
       {A::Mary},
       "Graveyard,Mirror_Room|Mary,0,1|Mary,1,0",
       {},
       {{1, ET::LooksAtMirror, A::Mary, A::Mirror_Reflection}}},
      {"a ghost who knows she is dead expects no reflection",
       {A::Mary},
       "Graveyard,Mirror_Room,Mirror_Room|Mary,0,1|Mary,1,0|Mary,2,0",
       {},
       {{1, ET::Shocked_By, A::Mary, A::Mary}, {2, ET::Shocked_By, A::Mary, A::Mary}}},
      {"a ghost who forgot her death is horrified to find none",
       {A::Mary},
       "Graveyard,Amnesia,Mirror_Room|Mary,0,1|Mary,1,0|Mary,2,0",
       {{1, ET::Turns_Into_Ghost, A::Mary, A::Mary}, {1, ET::Suffers_Amnesia, A::Mary, A::Mary},
        {2, ET::Shocked_By, A::Mary, A::Mary, {QH_EVENT_FIELD(shocked_Type, Shock::Horrified)}}},
       {{2, ET::LooksAtMirror, A::Mary, A::Mirror_Reflection}}},
  });
}

TEST(IdentityRules, TheMaskChangesTheFaceOnlyOfItsWearer) {
  // Solved directly, because the face and the mask wearer are answers to queries and not rows in
  // the log. Frame 1 is a plain Castle, so the queries also show that the mask put on in frame 0
  // is still worn.
  const Story story = Solver::Solve(StoryConfig::FromText("PrinceMask,Castle|Tim,0,0|Tim,1,0|Prince,1,1"),
                                    CastLevel({A::Tim, A::Prince}));
  EXPECT_EQ(Solver::ActorFace(story, 1, A::Tim), A::Prince);
  EXPECT_EQ(Solver::ActorFace(story, 1, A::Prince), A::Prince);
  // Tim and the Prince now show the same face, so the face alone cannot tell who wears the mask;
  // this query names the wearer.
  EXPECT_EQ(Solver::CurrentMaskWearer(story, 1), A::Tim);
}

}  // namespace
}  // namespace qh::engine
