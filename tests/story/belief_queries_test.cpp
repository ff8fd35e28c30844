/*
 * Checks what a character believes at a given frame, by building small event logs and asking the
 * belief queries about them. A query works through the log in the order it was written, taking in
 * events up to the asked frame: later entries can withdraw, forgive or forget earlier ones. Whose
 * amnesia counts differs between queries, and some beliefs outlast it, so the tests pin this down
 * query by query. Most logs come from LogOnly; the witness test also places actors on the stage.
 * Lists are compared by their events' targets, and yes-or-no queries are often checked against the
 * matching list.
 */
#include <gtest/gtest.h>

#include "story/belief_queries.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::EventRow;
using testing::LogOnly;
using testing::StoryBuilder;
using testing::Targets;
using A = ActorId;
using S = Setting;
using namespace Solver;



// Tells whether a list has an event aimed at the target. The table tests use it to derive the
// expected yes-or-no answer from the list query, so the two cannot drift apart.
bool Names(const EventList& events, A target) {
  for (const Event* e : events)
    if (e->target == target) return true;
  return false;
}

// A belief about a crime, logged as the rules log it: the believed criminal is the target.
EventRow Crimed(int frame, A believer, Crime crime, A victim, A criminal, A reportedBy = A::None) {
  // The criminal is stored twice, as the event's target and in the crime data, because list checks
  // read the target. The lambda captures by value since it runs after this function has returned
  // and its parameters are gone.
  return {frame, ET::Believes_Crimed, believer, criminal, [=](Event& e) {
            e.believesCrimed.crime = crime;
            e.believesCrimed.victim = victim;
            e.believesCrimed.criminal = criminal;
            e.believesCrimed.reportedBy = reportedBy;
          }};
}

// The sufferer is both source and target. Its place in the log matters as well as its frame:
// beliefs logged after it in the same frame survive.
EventRow Amnesia(int frame, A who) { return {frame, ET::Suffers_Amnesia, who, who}; }

// Mina is the believer in every case of the list tables.
struct ListCase {
  const char* name;
  std::vector<EventRow> log;
  // The frame the question is asked at, which may lie before or after the frames in the log.
  int frame;
  std::vector<A> want;  // targets of the list, in order
};

TEST(BeliefQueries, DeathBeliefsHoldUntilWithdrawnOrForgotten) {
  // In the row on withdrawal, Jonathan's death is believed at frames 0 and 1, and a single
  // Believes_Is_Alive at frame 2 removes both entries while Lucas stays. The row with frame 3
  // logged ahead of frame 1 shows that a too-late event must be skipped, not taken as the end of
  // the log.
  const ListCase cases[] = {
      {"none", {}, 3, {}},
      {"believed from the frame of the telling", {{1, ET::Believes_Died, A::Mina, A::Jonathan}}, 1,
       {A::Jonathan}},
      {"not before it", {{1, ET::Believes_Died, A::Mina, A::Jonathan}}, 0, {}},
      {"toolbox belief", {{-1, ET::Believes_Died, A::Mina, A::Jonathan}}, 0, {A::Jonathan}},
      {"a later frame logged first does not end the fold",
       {{3, ET::Believes_Died, A::Mina, A::Lucas}, {1, ET::Believes_Died, A::Mina, A::Jonathan}}, 1,
       {A::Jonathan}},
      {"withdrawn for that character only",
       {{0, ET::Believes_Died, A::Mina, A::Jonathan}, {0, ET::Believes_Died, A::Mina, A::Lucas},
        {1, ET::Believes_Died, A::Mina, A::Jonathan}, {2, ET::Believes_Is_Alive, A::Mina, A::Jonathan}},
       2, {A::Lucas}},
      {"believed again after withdrawal",
       {{0, ET::Believes_Died, A::Mina, A::Jonathan}, {1, ET::Believes_Is_Alive, A::Mina, A::Jonathan},
        {2, ET::Believes_Died, A::Mina, A::Jonathan}},
       2, {A::Jonathan}},
      {"someone else's withdrawal does not count",
       {{0, ET::Believes_Died, A::Mina, A::Jonathan}, {1, ET::Believes_Is_Alive, A::Lucas, A::Jonathan}},
       2, {A::Jonathan}},
      // Amnesia clears what was logged before it, its own frame included; later beliefs count.
      {"amnesia clears earlier events of its own frame",
       {{1, ET::Believes_Died, A::Mina, A::Jonathan}, {3, ET::Believes_Died, A::Mina, A::Lucas},
        Amnesia(3, A::Mina), {3, ET::Believes_Died, A::Mina, A::Tim}},
       3, {A::Tim}},
      {"another's amnesia changes nothing",
       {{1, ET::Believes_Died, A::Mina, A::Jonathan}, Amnesia(2, A::Jonathan)}, 3, {A::Jonathan}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    const EventList events = BelievesIsDeadEvents(s, c.frame, A::Mina);
    EXPECT_EQ(Targets(events), c.want);
    for (A dead : {A::Jonathan, A::Lucas, A::Tim}) {
      SCOPED_TRACE(util::EnumName(dead));
      // The single-character queries have to agree with the list for characters on it and off it.
      // Alive is the plain opposite of dead, so a believer who has heard nothing takes everyone
      // asked about here to be alive.
      EXPECT_EQ(BelievesIsDead(s, c.frame, A::Mina, dead), Names(events, dead));
      EXPECT_EQ(BelievesIsAlive(s, c.frame, A::Mina, dead), !Names(events, dead));
    }
  }
}

TEST(BeliefQueries, LiesAboutDeathAreForgottenByTheirOwnSide) {
  // The same lies are read from two sides below. The query for the one lied to is cleared by that
  // character's amnesia, and the query for the liar by the liar's own.
  const Story s = LogOnly({{0, ET::Lies_About_Death, A::Iago, A::Othello},
                           {1, ET::Lies_About_Death, A::Iago, A::Mina},
                           Amnesia(2, A::Othello),
                           {2, ET::Lies_About_Death, A::Iago, A::Othello},
                           Amnesia(3, A::Iago)});
  EXPECT_EQ(Targets(Lies_About_Death_To(s, 1, A::Othello)), (std::vector<A>{A::Othello}));
  EXPECT_EQ(Targets(Lies_About_Death_To(s, 2, A::Othello)), (std::vector<A>{A::Othello}));  // the new lie
  // Both lies to Othello have the same target, so the frame is needed to prove that the one from
  // frame 0 was forgotten and the one logged after his amnesia remained.
  EXPECT_EQ(Lies_About_Death_To(s, 2, A::Othello).front()->frame, 2);
  EXPECT_EQ(Targets(Lies_About_Death_To(s, 3, A::Mina)), (std::vector<A>{A::Mina}));  // liar forgot
  EXPECT_EQ(Targets(Lies_About_Death_From(s, 0, A::Iago)), (std::vector<A>{A::Othello}));
  EXPECT_EQ(Targets(Lies_About_Death_From(s, 2, A::Iago)),
            (std::vector<A>{A::Othello, A::Mina, A::Othello}));  // the victim forgot, not the liar
  EXPECT_TRUE(Lies_About_Death_From(s, 3, A::Iago).empty());
  // Othello was lied to but told no lies himself, so the list by source is empty for him.
  EXPECT_TRUE(Lies_About_Death_From(s, 3, A::Othello).empty());
}

TEST(BeliefQueries, CriminalsAreForgivenButMurdersAreRemembered) {
  // Forgiveness works on the pair of forgiver and criminal. When Mina forgives Dracula, both the
  // murder at frame 0 and the theft at frame 1 go, and her belief about Thief stays. With the
  // roles swapped, Dracula forgiving Mina, nothing is dropped.
  const ListCase cases[] = {
      {"a witnessed murder", {Crimed(1, A::Mina, Crime::Murder, A::Lucas, A::Dracula)}, 1, {A::Dracula}},
      {"not before it", {Crimed(1, A::Mina, Crime::Murder, A::Lucas, A::Dracula)}, 0, {}},
      {"forgiving the criminal drops every belief about him",
       {Crimed(0, A::Mina, Crime::Murder, A::Lucas, A::Dracula),
        Crimed(0, A::Mina, Crime::Kidnap, A::Mina, A::Thief),
        Crimed(1, A::Mina, Crime::Theft, A::Tim, A::Dracula), {2, ET::Forgives, A::Mina, A::Dracula}},
       2, {A::Thief}},
      {"being forgiven by him does not",
       {Crimed(0, A::Mina, Crime::Murder, A::Lucas, A::Dracula), {2, ET::Forgives, A::Dracula, A::Mina}},
       2, {A::Dracula}},
      {"amnesia forgets",
       {Crimed(0, A::Mina, Crime::Murder, A::Lucas, A::Dracula), Amnesia(1, A::Mina),
        Crimed(2, A::Mina, Crime::Theft, A::Tim, A::Thief)},
       2, {A::Thief}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    const EventList events = BelievesAreCriminals(s, c.frame, A::Mina);
    EXPECT_EQ(Targets(events), c.want);
    for (A suspect : {A::Dracula, A::Thief})
      EXPECT_EQ(BelievesIsCriminal(s, c.frame, A::Mina, suspect), Names(events, suspect))
          << util::EnumName(suspect);
  }

  // One log separates the two ways to lose a belief. At frame 1 Dracula has been forgiven, yet his
  // murder is still listed; at frame 2 amnesia clears it; at frame 3 a new murder appears. The
  // theft at frame 0 is left out because only murders count.
  const Story s = LogOnly({Crimed(0, A::Mina, Crime::Murder, A::Lucas, A::Dracula),
                           Crimed(0, A::Mina, Crime::Theft, A::Tim, A::Thief),
                           {1, ET::Forgives, A::Mina, A::Dracula},
                           Amnesia(2, A::Mina),
                           Crimed(3, A::Mina, Crime::Murder, A::Tim, A::Thief)});
  EXPECT_EQ(Targets(BelievesMurderHappened(s, 1, A::Mina)), (std::vector<A>{A::Dracula}));
  EXPECT_TRUE(BelievesMurderHappened(s, 2, A::Mina).empty());
  EXPECT_EQ(Targets(BelievesMurderHappened(s, 3, A::Mina)), (std::vector<A>{A::Thief}));
}

struct KilledCase {
  const char* name;
  std::vector<EventRow> log;
  // The believer may also be the killer. Those rows show that one's own deed is known without any
  // Believes_Crimed entry.
  A believer, victim, killer;
  bool want;  // at frame 3
};

TEST(BeliefQueries, KillersKnowWhatTheyDid) {
  // Each row is asked at frame 3. A witness needs a belief matching crime, victim and killer,
  // while the doer of a logged murder or execution needs none. The dragon row names Tim as killer
  // although Knight did the slaying, and the answer is still yes, so for that event the killer
  // asked about is not compared.
  const KilledCase cases[] = {
      {"a witness of the murder", {Crimed(1, A::Mina, Crime::Murder, A::Lucas, A::Dracula)}, A::Mina,
       A::Lucas, A::Dracula, true},
      {"another victim", {Crimed(1, A::Mina, Crime::Murder, A::Lucas, A::Dracula)}, A::Mina, A::Tim,
       A::Dracula, false},
      {"another killer", {Crimed(1, A::Mina, Crime::Murder, A::Lucas, A::Dracula)}, A::Mina, A::Lucas,
       A::Thief, false},
      {"another crime", {Crimed(1, A::Mina, Crime::Kidnap, A::Lucas, A::Dracula)}, A::Mina, A::Lucas,
       A::Dracula, false},
      {"the murderer without any belief", {{2, ET::Murders, A::Dracula, A::Lucas}}, A::Dracula, A::Lucas,
       A::Dracula, true},
      {"the executioner", {{2, ET::Executes, A::Executioner, A::Thief}}, A::Executioner, A::Thief,
       A::Executioner, true},
      {"a murder nobody told her of", {{2, ET::Murders, A::Dracula, A::Lucas}}, A::Mina, A::Lucas,
       A::Dracula, false},
      {"the dragon's slaying is known to all", {{2, ET::SlainDragon, A::Knight, A::Dragon}}, A::Mina,
       A::Dragon, A::Tim, true},
      {"amnesia forgets even one's own murder",
       {{1, ET::Murders, A::Dracula, A::Lucas}, Amnesia(2, A::Dracula)}, A::Dracula, A::Lucas,
       A::Dracula, false},
      {"the victim's amnesia does not make the killer forget",
       {{1, ET::Murders, A::Dracula, A::Lucas}, Amnesia(2, A::Lucas)}, A::Dracula, A::Lucas, A::Dracula,
       true},
      {"not seen beyond the frame", {Crimed(4, A::Mina, Crime::Murder, A::Lucas, A::Dracula)}, A::Mina,
       A::Lucas, A::Dracula, false},
  };
  for (const KilledCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BelievesKilled(LogOnly(c.log), 3, c.believer, c.victim, c.killer), c.want);
  }
}

TEST(BeliefQueries, CommittedCrimesAreKidnapsAndMurders) {
  // Two things must not show up for Dracula: the insult, which is no crime here, and the murder by
  // Thief, who is another source. His amnesia at frame 2 does not erase the kidnap, because this
  // query reports deeds and not memories.
  const Story s = LogOnly({{0, ET::Kidnaps, A::Dracula, A::Mina},
                           {1, ET::Insults, A::Dracula, A::Mina},
                           {1, ET::Murders, A::Thief, A::Lucas},
                           Amnesia(2, A::Dracula),
                           {3, ET::Murders, A::Dracula, A::Lucas}});
  EXPECT_EQ(Targets(CommittedCrimes(s, 2, A::Dracula)), (std::vector<A>{A::Mina}));
  EXPECT_EQ(Targets(CommittedCrimes(s, 3, A::Dracula)), (std::vector<A>{A::Mina, A::Lucas}));
}

TEST(BeliefQueries, AMurdererFearsTheWitnessesWhoseFacesHeSaw) {
  // Frame 0: Romeo hides in the bush while Iago kills Othello. Frame 1: Romeo is in plain sight,
  // but nothing happens. Frame 2: the King, masked as the Prince, watches the second murder.
  // Frame 3: Iago forgets it all, then kills Mary.
  const Story s = StoryBuilder({S::Affair, S::Castle, S::Affair, S::Castle})
                      .Place(A::Romeo, 0, 0)
                      .Place(A::Iago, 0, 1)
                      .Place(A::Othello, 0, 2)
                      .Place(A::Iago, 1, 0)
                      .Place(A::Romeo, 1, 1)
                      .Place(A::Iago, 2, 1)
                      .Place(A::King, 2, 2)
                      .Place(A::Iago, 3, 0)
                      .Place(A::Mary, 3, 1)
                      .Log({{0, ET::Murders, A::Iago, A::Othello},
                            {2, ET::Put_Mask_Of, A::King, A::Prince},
                            {2, ET::Murders, A::Iago, A::Juliet},
                            Amnesia(3, A::Iago),
                            {3, ET::Murders, A::Iago, A::Mary}})
                      .Build();
  struct Case { int frame; A witness; bool want; };
  // Each row asks whether Iago, at that frame, thinks the witness saw him kill. Othello counts as
  // a witness of his own murder and still does at frame 1. Juliet is logged as the victim at frame
  // 2 but was never placed on the stage, and the answer for her is no. At frame 3 the amnesia
  // comes before Mary's murder in the log, so only Mary remains.
  const Case cases[] = {
      {0, A::Othello, true}, {0, A::Romeo, false}, {0, A::Iago, false},
      {1, A::Romeo, false},  // the murder is judged by the frame it happened in
      {1, A::Othello, true}, {1, A::Prince, false},
      {2, A::Prince, true},  // the face the mask shows
      {2, A::King, true},    {2, A::Juliet, false},
      {3, A::Othello, false}, {3, A::Prince, false}, {3, A::Mary, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frame << " " << util::EnumName(c.witness));
    // The killer is Iago in each row. Asking about Iago himself at frame 0 must give no, although
    // he stood in the frame.
    EXPECT_EQ(BelievesWitnessedMeMurderSomebody(s, c.frame, A::Iago, c.witness), c.want);
  }
}

TEST(BeliefQueries, OffencesAreDroppedByTheForgiversForgiveness) {
  // The unfaithful one becomes the target, while lover and spouse go into the event's own fields.
  // The wronged party is therefore the spouse field, not the target. The inner lambda copies its
  // values because the row outlives the call.
  auto infidelity = [](int frame, A believer, A unfaithful, A lover, A spouse) {
    return EventRow{frame, ET::BelievesCommittedInfidelity, believer, unfaithful, [=](Event& e) {
                      e.believesInfidelity_Lover = lover;
                      e.believesInfidelity_Spouse = spouse;
                    }};
  };
  const Story s = LogOnly({
      infidelity(0, A::Romeo, A::Romeo, A::Princess, A::Juliet),  // his own, against his wife
      infidelity(0, A::Romeo, A::Juliet, A::Prince, A::Romeo),    // hers, against him
      Crimed(0, A::Romeo, Crime::Murder, A::Juliet, A::Romeo),    // he thinks he killed her
      Crimed(0, A::Romeo, Crime::Murder, A::Juliet, A::Iago),     // Iago's crime, not his
      {1, ET::Insults, A::Romeo, A::Juliet},
      {1, ET::Insults, A::Romeo, A::King},
      {2, ET::Forgives, A::Juliet, A::Romeo},
      {2, ET::Forgives, A::King, A::Juliet},
      Amnesia(3, A::Romeo),
  });
  // Returns event types instead of targets, since the offences against one victim can have
  // different targets: Romeo himself for infidelity and crime, the victim for an insult.
  auto types = [&](int frame, A victim) {
    std::vector<ET> out;
    for (const Event* e : BelievesOffendedEvents(s, frame, A::Romeo, victim)) out.push_back(e->type);
    return out;
  };
  // Of the four beliefs at frame 0, two are offences by Romeo against Juliet. Her own affair
  // wrongs him and not her, and the murder by Iago has the right victim but the wrong criminal.
  EXPECT_EQ(types(0, A::Juliet), (std::vector<ET>{ET::BelievesCommittedInfidelity, ET::Believes_Crimed}));
  EXPECT_EQ(types(1, A::Juliet),
            (std::vector<ET>{ET::BelievesCommittedInfidelity, ET::Believes_Crimed, ET::Insults}));
  // The King's list holds only the insult aimed at him, though Romeo insulted Juliet in the same
  // frame.
  EXPECT_EQ(types(1, A::King), (std::vector<ET>{ET::Insults}));
  // Forgiveness drops the offences aimed at the forgiver; the others name Romeo himself.
  EXPECT_EQ(types(2, A::Juliet), (std::vector<ET>{ET::BelievesCommittedInfidelity, ET::Believes_Crimed}));
  EXPECT_EQ(types(2, A::King), (std::vector<ET>{ET::Insults}));  // the King forgave someone else
  EXPECT_TRUE(BelievesOffended(s, 2, A::Romeo, A::Juliet));
  // Romeo's amnesia at frame 3 clears the offences that Juliet's forgiveness had left in place.
  EXPECT_FALSE(BelievesOffended(s, 3, A::Romeo, A::Juliet));
  // The Prince appears in the log only as Juliet's lover, which does not make him an offended
  // party.
  EXPECT_FALSE(BelievesOffended(s, 1, A::Romeo, A::Prince));

  // Infidelity against the believer himself: kept through amnesia.
  EXPECT_TRUE(BelievesCommittedInfidelityAgainstMe(s, 0, A::Romeo, A::Juliet));
  EXPECT_TRUE(BelievesCommittedInfidelityAgainstMe(s, 3, A::Romeo, A::Juliet));
  EXPECT_FALSE(BelievesCommittedInfidelityAgainstMe(s, 3, A::Romeo, A::Romeo));  // against his wife
  // Nothing is believed before the frame of the event, even though the event is already in the
  // log.
  EXPECT_FALSE(BelievesCommittedInfidelityAgainstMe(s, -1, A::Romeo, A::Juliet));
}

TEST(BeliefQueries, IncestAndLiesAreForgottenWithAmnesia) {
  // Romeo's and Othello's entries share one log, with frame 0 rows written after frame 1 rows. The
  // queries must filter by believer and by frame without relying on sorted frames.
  const Story s = LogOnly({{0, ET::Believes_Committed_Incest_With, A::Romeo, A::Juliet},
                           {1, ET::Believes_Committed_Incest_With, A::Romeo, A::Queen},
                           {1, ET::Believes_Committed_Incest_With, A::Romeo, A::Juliet},
                           {0, ET::Believes_Lied_By, A::Othello, A::Iago},
                           {1, ET::Believes_Lied_By, A::Othello, A::Maid},
                           Amnesia(2, A::Romeo),
                           Amnesia(2, A::Othello),
                           {3, ET::Believes_Lied_By, A::Othello, A::Iago}});
  // The result is a set, so the second entry about Juliet adds nothing at frame 1, and she keeps
  // her place ahead of the Queen.
  EXPECT_EQ(BelievesCommittedIncest(s, 0, A::Romeo).ToVector(), (std::vector<A>{A::Juliet}));
  EXPECT_EQ(BelievesCommittedIncest(s, 1, A::Romeo).ToVector(), (std::vector<A>{A::Juliet, A::Queen}));
  EXPECT_TRUE(BelievesCommittedIncest(s, 2, A::Romeo).Empty());
  EXPECT_EQ(Targets(BelievesLiedByEvents(s, 1, A::Othello)), (std::vector<A>{A::Iago, A::Maid}));
  EXPECT_TRUE(BelievesLiedByEvents(s, 2, A::Othello).empty());
  EXPECT_EQ(Targets(BelievesLiedByEvents(s, 3, A::Othello)), (std::vector<A>{A::Iago}));
  struct Case { int frame; A liar; bool want; };
  // Follows the list checks above for a single liar. Iago is believed a liar again at frame 3
  // because of a new entry after the amnesia; Maid has no such entry and stays forgotten.
  const Case cases[] = {{-1, A::Iago, false}, {0, A::Iago, true},  {0, A::Maid, false}, {1, A::Maid, true},
                        {2, A::Iago, false},  {2, A::Maid, false}, {3, A::Iago, true},  {3, A::Maid, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frame << " " << util::EnumName(c.liar));
    EXPECT_EQ(BelievesLiedToMe(s, c.frame, A::Othello, c.liar), c.want);
  }
}

TEST(BeliefQueries, BelievedKidnapFollowsTheVictim) {
  // The victim decides when a believed kidnap ends. Freeing the Princess at frame 1 leaves
  // Juliet's kidnap standing, and the later murder by the same criminal must not replace it. For
  // Mina the belief ends when she believes Lucas dead, and for Tim with his own amnesia.
  const Story s = LogOnly({Crimed(0, A::Romeo, Crime::Kidnap, A::Juliet, A::Dracula, A::Maid),
                           Crimed(0, A::Romeo, Crime::Murder, A::King, A::Dracula),
                           {1, ET::Believes_Was_Freed, A::Romeo, A::Princess},
                           {2, ET::Believes_Was_Freed, A::Romeo, A::Juliet},
                           Crimed(3, A::Mina, Crime::Kidnap, A::Lucas, A::Thief),
                           {3, ET::Believes_Died, A::Mina, A::Lucas},
                           Crimed(3, A::Tim, Crime::Kidnap, A::Lucas, A::Thief),
                           Amnesia(3, A::Tim)});
  // The expected value is filled in field by field, since the whole struct is compared, including
  // who reported the crime.
  BelievesCrimed kidnap;
  kidnap.crime = Crime::Kidnap;
  kidnap.victim = A::Juliet;
  kidnap.criminal = A::Dracula;
  kidnap.reportedBy = A::Maid;
  kidnap.frame = 1;  // the asked frame, not the frame of the belief
  EXPECT_EQ(BelievesKidnap(s, 1, A::Romeo), kidnap);
  EXPECT_EQ(BelievesKidnap(s, 2, A::Romeo), BelievesCrimed{});  // freed: all zero
  EXPECT_EQ(BelievesKidnap(s, -1, A::Romeo), BelievesCrimed{});
  EXPECT_EQ(BelievesKidnap(s, 3, A::Mina), BelievesCrimed{});  // believed dead
  EXPECT_EQ(BelievesKidnap(s, 3, A::Tim), BelievesCrimed{});   // forgotten
  // Once Juliet is believed freed, the kidnap does not come back at later frames.
  EXPECT_EQ(BelievesKidnap(s, 3, A::Romeo), BelievesCrimed{});
  // Caged in his mind, though he never saw the cage.
  EXPECT_TRUE(BelievesIsCaged(s, 1, A::Romeo, A::Juliet));
  EXPECT_FALSE(BelievesIsCaged(s, 2, A::Romeo, A::Juliet));
  // Mina holds no belief about Juliet, so another character's belief must not cage Juliet for her.
  EXPECT_FALSE(BelievesIsCaged(s, 1, A::Mina, A::Juliet));
}

TEST(BeliefQueries, EverybodyKnowsTheArrestInForce) {
  // At most one arrest is in force. The Frees at frame 1 names Dracula while Thief is held, so it
  // changes nothing; the arrest of Dracula at frame 2 takes Thief's place; freeing Dracula at
  // frame 3 leaves nobody.
  const Story s = LogOnly({{0, ET::Arrests, A::Knight, A::Thief},
                           {1, ET::Frees, A::Princess, A::Dracula},  // not the one held
                           {2, ET::Arrests, A::Knight, A::Dracula},
                           {3, ET::Frees, A::Princess, A::Dracula},
                           {1, ET::BelievesArrested, A::Mina, A::Thief},
                           Amnesia(2, A::Mina)});
  struct Case { int frame; A arrested; };
  const Case cases[] = {{-1, A::None}, {0, A::Thief}, {1, A::Thief}, {2, A::Dracula}, {3, A::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // The answer does not depend on the believer. Mina has amnesia at frame 2 and still knows of
    // the arrest, and even None as believer gets the same result.
    for (A believer : {A::Mina, A::Thief, A::None}) {
      // The query returns a reference even when nobody is held. In that case it refers to an event
      // whose type and target are None, so callers can read it without a null check.
      const Event& arrest = BelievesIsArrestedEvent(s, c.frame, believer);
      EXPECT_EQ(arrest.target, c.arrested);
      EXPECT_EQ(arrest.type, c.arrested == A::None ? ET::None : ET::Arrests);
      // With nobody held, asking about None gives true, since the question is answered by
      // comparing with the arrest's target.
      EXPECT_TRUE(BelievesIsArrested(s, c.frame, believer, c.arrested));
      EXPECT_EQ(BelievesIsCaged(s, c.frame, believer, A::Thief), c.arrested == A::Thief);
    }
  }
  // BelievesArrested reads Mina's personal BelievesArrested entry from frame 1 and not the arrest
  // itself, so at frame 0 she names nobody although Thief is already held.
  EXPECT_EQ(BelievesArrested(s, 0, A::Mina), A::None);
  EXPECT_EQ(BelievesArrested(s, 3, A::Mina), A::Thief);  // not undone by amnesia
}

TEST(BeliefQueries, AnybodysAmnesiaForgetsRescuesAndTheTreasure) {
  // Tim neither rescued anyone nor was rescued, yet his amnesia wipes the Princess's memory of her
  // rescuers. Only the Prince's rescue, logged afterwards, counts at frame 3.
  const Story s = LogOnly({{0, ET::Rescues, A::Knight, A::Princess},
                           {1, ET::Rescues, A::Prince, A::Princess},
                           {1, ET::Rescues, A::Knight, A::Princess},
                           {1, ET::Rescues, A::Knight, A::Mary},
                           Amnesia(2, A::Tim),
                           {3, ET::Rescues, A::Prince, A::Princess}});
  EXPECT_EQ(BelievesRescuedMe(s, 0, A::Princess).ToVector(), (std::vector<A>{A::Knight}));
  // The Knight rescued her twice but is listed once, in his first position. His rescue of Mary in
  // the same frame has another target and does not matter here.
  EXPECT_EQ(BelievesRescuedMe(s, 1, A::Princess).ToVector(), (std::vector<A>{A::Knight, A::Prince}));
  EXPECT_TRUE(BelievesRescuedMe(s, 2, A::Princess).Empty());
  EXPECT_EQ(BelievesRescuedMe(s, 3, A::Princess).ToVector(), (std::vector<A>{A::Prince}));

  struct Case { const char* name; std::vector<EventRow> log; A want; };  // Tim's belief at frame 3
  // The last relevant entry decides. A believed theft moves the treasure from Merchant to Thief,
  // while a believed murder by the same Thief leaves it with Merchant. Amnesia suffered by Mary,
  // who is not the believer, still clears Tim's belief, but being told again after it in the same
  // frame counts.
  const Case cases[] = {
      {"nobody", {}, A::None},
      {"told who has it", {{1, ET::Believes_Has_Treasure, A::Tim, A::Merchant}}, A::Merchant},
      {"the believed thief has it",
       {{0, ET::Believes_Has_Treasure, A::Tim, A::Merchant}, Crimed(1, A::Tim, Crime::Theft, A::Merchant, A::Thief)},
       A::Thief},
      {"another crime says nothing of it",
       {{0, ET::Believes_Has_Treasure, A::Tim, A::Merchant}, Crimed(1, A::Tim, Crime::Murder, A::Merchant, A::Thief)},
       A::Merchant},
      {"lost", {{0, ET::Believes_Has_Treasure, A::Tim, A::Merchant}, {1, ET::Believes_Lost_Treasure, A::Tim, A::Merchant}},
       A::None},
      {"someone else's belief", {{0, ET::Believes_Has_Treasure, A::Mina, A::Merchant}}, A::None},
      {"anybody's amnesia", {{0, ET::Believes_Has_Treasure, A::Tim, A::Merchant}, Amnesia(2, A::Mary)}, A::None},
      {"told again after it", {Amnesia(2, A::Mary), {2, ET::Believes_Has_Treasure, A::Tim, A::Thief}}, A::Thief},
      {"not beyond the frame", {{4, ET::Believes_Has_Treasure, A::Tim, A::Merchant}}, A::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BelievesHasTreasure(LogOnly(c.log), 3, A::Tim), c.want);
  }
}

TEST(BeliefQueries, VampireBeliefsCountEachEntry) {
  // This query returns a plain list that keeps repeated entries, so the number of times Mina was
  // logged matters once she is cured.
  const Story s = LogOnly({{0, ET::BelievesIsVampire, A::VanHelsing, A::Mina},
                           {0, ET::BelievesIsVampire, A::VanHelsing, A::Dracula},
                           {1, ET::BelievesIsVampire, A::VanHelsing, A::Mina},
                           {2, ET::CuredFromVampirism, A::Mina, A::Mina},
                           {3, ET::BelievesIsVampire, A::Jonathan, A::Lucas},
                           Amnesia(3, A::Jonathan),
                           {3, ET::BelievesIsVampire, A::Jonathan, A::Mina}});
  EXPECT_EQ(BelievesAreVampires(s, 1, A::VanHelsing), (std::vector<A>{A::Mina, A::Dracula, A::Mina}));
  // One cure removes one entry, the earliest about Mina. The list Mina, Dracula, Mina becomes
  // Dracula, Mina, and Van Helsing still takes her for a vampire.
  EXPECT_EQ(BelievesAreVampires(s, 2, A::VanHelsing), (std::vector<A>{A::Dracula, A::Mina}));
  // Lucas was logged before Jonathan's amnesia and Mina after it, all within frame 3, so only Mina
  // is left.
  EXPECT_EQ(BelievesAreVampires(s, 3, A::Jonathan), (std::vector<A>{A::Mina}));
  // Lucas is the one believed to be a vampire, not a believer, so his own list is empty.
  EXPECT_TRUE(BelievesAreVampires(s, 3, A::Lucas).empty());
}

TEST(BeliefQueries, TreasureAndWineFlags) {
  const Story s = LogOnly({{0, ET::Believes_Returned_Treasure_To, A::Thief, A::Merchant},
                           {1, ET::BelievesSomeoneStoleMyTreasure, A::Merchant, A::Merchant},
                           {0, ET::PoisonsWineFor, A::Tim, A::Mary},
                           {2, ET::DrinksWine, A::Tim, A::Tim},
                           {1, ET::PoisonsWineFor, A::Ligeia, A::Edgar},
                           Amnesia(2, A::Ligeia),
                           Amnesia(3, A::Thief),
                           Amnesia(3, A::Merchant)});
  struct Case { const char* name; bool got; bool want; };
  // The queries run while the table is being built, and the loop only compares stored results. The
  // names therefore label a failed comparison, but would not be in the trace if a query itself
  // failed.
  const Case cases[] = {
      {"returned", BelievesReturnedTreasureTo(s, 0, A::Thief, A::Merchant), true},
      {"returned to another", BelievesReturnedTreasureTo(s, 2, A::Thief, A::Mary), false},
      {"returned, forgotten", BelievesReturnedTreasureTo(s, 3, A::Thief, A::Merchant), false},
      {"stolen, not yet", BelievesMyTreasureWasStolen(s, 0, A::Merchant), false},
      {"stolen", BelievesMyTreasureWasStolen(s, 2, A::Merchant), true},
      {"stolen, forgotten", BelievesMyTreasureWasStolen(s, 3, A::Merchant), false},
      {"the poisoner knows", BelievesWineIsPoisoned(s, 1, A::Tim), true},
      {"the one it is for does not", BelievesWineIsPoisoned(s, 1, A::Mary), false},
      {"until he drinks it himself", BelievesWineIsPoisoned(s, 2, A::Tim), false},
      {"or forgets", BelievesWineIsPoisoned(s, 2, A::Ligeia), false},
      {"before forgetting", BelievesWineIsPoisoned(s, 1, A::Ligeia), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

}  // namespace
}  // namespace qh::story
