/*
 * Checks the queries about hate, fear, fright, anger, envy, remorse and shock by writing small
 * event logs as tables and comparing the answers with expected values written by hand. In the
 * table tests a row gives a log and a frame to ask at; the loop turns the log into a Story with
 * LogOnly, asks a list query about one character, and then asks the matching yes/no query on the
 * same story, so that both forms are held to one expectation. Rows keep the order in which they
 * are written, and several cases depend on it, because a query looks at an event's place in the
 * log as well as at its frame.
 */
#include <gtest/gtest.h>

#include <utility>

#include "story/feeling_queries.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::EventRow;
using testing::LogOnly;
using testing::StoryBuilder;
using testing::Targets;
using A = ActorId;
using H = HateReason;
using namespace Solver;



// Turns an event list into the yes/no answer that a boolean query should give: true when some
// event in the list has this target, false for an empty list. The anger and remorse tests use it
// as the expected value, so there the boolean query is checked against the list query and needs no
// column of its own.
bool Names(const EventList& events, A target) {
  for (const Event* e : events)
    if (e->target == target) return true;
  return false;
}

// The reason is set through the callback, since the plain form of a row carries just frame, type,
// source and target. The lambda copies reason because the row is used after this function has
// returned.
EventRow HateRow(int frame, A source, A target, H reason) {
  return {frame, ET::Hates, source, target, [reason](Event& e) { e.hateReason = reason; }};
}

// The same target may stand in want twice with different reasons, as when Juliet is hated for
// Infidelity at frame 0 and for Insulted_Me at frame 2.
struct HateCase {
  const char* name;
  std::vector<EventRow> log;
  // Inclusive: an event logged at this very frame already counts.
  int frame;
  // The order matters. The vectors are compared element by element, and the last pair for a target
  // is also the reason expected from GetHateReason.
  std::vector<std::pair<A, H>> want;  // HatesEvents of Romeo
};

// A hate ends when its holder forgives the target or suffers amnesia, and there the position in
// the log counts too: the amnesia and the hate of the King are both at frame 2, yet that hate
// survives because its row stands after the amnesia. Marriage works differently. It hides a
// Rejected_Me hate of the present spouse without ending it, so after the divorce at frame 2 the
// rejection from frame 0 is back in the list.
TEST(FeelingQueries, HateHoldsUntilForgivenOrForgotten) {
  // Frame -1 is for events set before the story starts; the toolbox row shows that they are in
  // force at frame 0. In the row with a later frame logged first, the King's hate is at 3 and
  // Juliet's, logged after it, at 1. Asked at 1, a fold that stopped at the first later frame
  // would return nothing, so it has to skip that event and read on.
  const HateCase cases[] = {
      {"none", {}, 3, {}},
      {"hate counts from its own frame", {HateRow(1, A::Romeo, A::Juliet, H::Infidelity)}, 1,
       {{A::Juliet, H::Infidelity}}},
      {"hate is not seen before its frame", {HateRow(1, A::Romeo, A::Juliet, H::Infidelity)}, 0, {}},
      {"toolbox hate", {HateRow(-1, A::Romeo, A::Juliet, H::Killed_Me)}, 0, {{A::Juliet, H::Killed_Me}}},
      {"a later frame logged first does not end the fold",
       {HateRow(3, A::Romeo, A::King, H::Arrested_Me), HateRow(1, A::Romeo, A::Juliet, H::Infidelity)}, 1,
       {{A::Juliet, H::Infidelity}}},
      {"her hate is not his", {HateRow(0, A::Juliet, A::Romeo, H::Infidelity)}, 3, {}},
      {"several hates in log order",
       {HateRow(0, A::Romeo, A::Juliet, H::Infidelity), HateRow(1, A::Romeo, A::King, H::Arrested_Me),
        HateRow(2, A::Romeo, A::Juliet, H::Insulted_Me)},
       2, {{A::Juliet, H::Infidelity}, {A::King, H::Arrested_Me}, {A::Juliet, H::Insulted_Me}}},
      {"forgiving removes every hate of the forgiven one",
       {HateRow(0, A::Romeo, A::Juliet, H::Infidelity), HateRow(1, A::Romeo, A::King, H::Arrested_Me),
        HateRow(1, A::Romeo, A::Juliet, H::Insulted_Me), {2, ET::Forgives, A::Romeo, A::Juliet}},
       2, {{A::King, H::Arrested_Me}}},
      {"hate after forgiveness counts again",
       {HateRow(0, A::Romeo, A::Juliet, H::Infidelity), {1, ET::Forgives, A::Romeo, A::Juliet},
        HateRow(2, A::Romeo, A::Juliet, H::Insulted_Me)},
       2, {{A::Juliet, H::Insulted_Me}}},
      {"being forgiven does not end his hate",
       {HateRow(0, A::Romeo, A::Juliet, H::Infidelity), {1, ET::Forgives, A::Juliet, A::Romeo}}, 2,
       {{A::Juliet, H::Infidelity}}},
      {"amnesia forgets",
       {HateRow(0, A::Romeo, A::Juliet, H::Infidelity), {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo}},
       2, {}},
      {"amnesia only forgets what came before it",
       {HateRow(0, A::Romeo, A::Juliet, H::Infidelity), {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo},
        HateRow(2, A::Romeo, A::King, H::Kidnapped_Me)},
       2, {{A::King, H::Kidnapped_Me}}},
      {"a spouse's rejection is not held against her, other grudges are",
       {HateRow(0, A::Romeo, A::Juliet, H::Rejected_Me), HateRow(1, A::Romeo, A::Juliet, H::Infidelity),
        {2, ET::Marries, A::Romeo, A::Juliet}},
       3, {{A::Juliet, H::Infidelity}}},
      // The marriage that excuses is the one in force at the asked frame, not at the hate's.
      {"before the wedding the rejection still counts",
       {HateRow(0, A::Romeo, A::Juliet, H::Rejected_Me), {2, ET::Marries, A::Romeo, A::Juliet}}, 1,
       {{A::Juliet, H::Rejected_Me}}},
      {"after the divorce the rejection counts again",
       {HateRow(0, A::Romeo, A::Juliet, H::Rejected_Me), {1, ET::Marries, A::Romeo, A::Juliet},
        {2, ET::Divorces, A::Romeo, A::Juliet}},
       2, {{A::Juliet, H::Rejected_Me}}},
      {"only his own side of the marriage excuses",
       {HateRow(0, A::Romeo, A::Juliet, H::Rejected_Me), {1, ET::Marries, A::Juliet, A::Romeo}}, 2,
       {{A::Juliet, H::Rejected_Me}}},
      {"a rejection by someone else still counts",
       {HateRow(0, A::Romeo, A::King, H::Rejected_Me), {1, ET::Marries, A::Romeo, A::Juliet}}, 2,
       {{A::King, H::Rejected_Me}}},
  };
  for (const HateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    std::vector<std::pair<A, H>> got;
    // Target and reason are copied out of the event pointers so that the whole list can be
    // compared by value. Comparing the pointers would not check the content.
    for (const Event* e : HatesEvents(s, c.frame, A::Romeo)) got.emplace_back(e->target, e->hateReason);
    EXPECT_EQ(got, c.want);
    // The boolean and reason forms fold on their own; they must agree with the list.
    for (A other : {A::Juliet, A::King}) {
      SCOPED_TRACE(util::EnumName(other));
      // Later pairs overwrite earlier ones, so this ends as the newest reason still in force. For
      // the row with several hates Juliet has Infidelity and then Insulted_Me, so GetHateReason
      // must give Insulted_Me; with no hate left it must give None.
      H last = H::None;
      bool any = false;
      for (const auto& [target, reason] : c.want)
        if (target == other) last = reason, any = true;
      EXPECT_EQ(Hates(s, c.frame, A::Romeo, other), any);
      EXPECT_EQ(GetHateReason(s, c.frame, A::Romeo, other), last);
      // The filtered form looks for a reason anywhere among the hates in force, not just at the
      // newest one: with several hates of Juliet, both Infidelity and Insulted_Me must match.
      // Rejected_Me is among the filters because marriage hides that reason alone. In the spouse
      // row the unfiltered query is still true through Infidelity while the Rejected_Me filter
      // must be false.
      for (H filter : {H::Rejected_Me, H::Infidelity, H::Insulted_Me}) {
        bool match = false;
        for (const auto& [target, reason] : c.want) match |= target == other && reason == filter;
        EXPECT_EQ(Hates(s, c.frame, A::Romeo, other, filter), match) << util::EnumName(filter);
      }
    }
  }
}

// The list and the yes/no answer have separate columns because they can differ: a ghost keeps its
// fear events but fears nobody, so want holds Juliet while fearsJuliet is false.
struct FearCase {
  const char* name;
  std::vector<EventRow> log;
  int frame;
  std::vector<A> want;  // targets of FearEvents of Romeo
  bool fearsJuliet;
};

// Two types of event feed FearEvents, with different lifetimes. Fears at frame 0 is still listed
// at 3, while FrightenedBy at 1 is listed at 1 and missing at 2. A fright is also dropped when
// both sides are vampires; when just one of them is, it counts.
TEST(FeelingQueries, FearLastsAndFrightsLastOneFrame) {
  // The ghost rows show that becoming a ghost must not erase fears. Romeo's fear from frame 0
  // stays in the list after Turns_Into_Ghost at 1, though Fears says false; the miracle cure at 2
  // ends the ghost, and the same old event makes Fears true again.
  const FearCase cases[] = {
      {"none", {}, 3, {}, false},
      {"fear lasts", {{0, ET::Fears, A::Romeo, A::Juliet}}, 3, {A::Juliet}, true},
      {"fear is not seen before its frame", {{2, ET::Fears, A::Romeo, A::Juliet}}, 1, {}, false},
      {"a fright counts in its own frame", {{1, ET::FrightenedBy, A::Romeo, A::Juliet}}, 1, {A::Juliet},
       true},
      {"a fright is gone the next frame", {{1, ET::FrightenedBy, A::Romeo, A::Juliet}}, 2, {}, false},
      {"forgiving ends fear of the forgiven one",
       {{0, ET::Fears, A::Romeo, A::Juliet}, {0, ET::Fears, A::Romeo, A::King},
        {1, ET::Forgives, A::Romeo, A::Juliet}},
       1, {A::King}, false},
      {"amnesia forgets, frights of the same frame included",
       {{0, ET::Fears, A::Romeo, A::Juliet}, {2, ET::FrightenedBy, A::Romeo, A::King},
        {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo}},
       2, {}, false},
      {"a vampire is not frightened by a vampire",
       {{0, ET::InfectingVampirism, A::Dracula, A::Romeo}, {1, ET::FrightenedBy, A::Romeo, A::Dracula}},
       1, {}, false},
      {"a vampire is frightened by a human",
       {{0, ET::InfectingVampirism, A::Dracula, A::Romeo}, {1, ET::FrightenedBy, A::Romeo, A::Juliet}},
       1, {A::Juliet}, true},
      {"a human is frightened by a vampire",
       {{0, ET::InfectingVampirism, A::Dracula, A::Juliet}, {1, ET::FrightenedBy, A::Romeo, A::Juliet}},
       1, {A::Juliet}, true},
      {"a ghost fears nobody",
       {{0, ET::Fears, A::Romeo, A::Juliet}, {1, ET::Turns_Into_Ghost, A::Romeo, A::Romeo}}, 1,
       {A::Juliet}, false},
      {"revived, the ghost fears again",
       {{0, ET::Fears, A::Romeo, A::Juliet}, {1, ET::Turns_Into_Ghost, A::Romeo, A::Romeo},
        {2, ET::Received_Miracle_Cure, A::Romeo, A::Romeo}},
       2, {A::Juliet}, true},
  };
  for (const FearCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    EXPECT_EQ(Targets(FearEvents(s, c.frame, A::Romeo)), c.want);
    // Asked about Juliet in each row, also where the remaining fear is of the King, so a query
    // that ignored the target would be caught.
    EXPECT_EQ(Fears(s, c.frame, A::Romeo, A::Juliet), c.fearsJuliet);
  }
}

// The same split as for ghosts, for a character who is fearless with no ghost event in the log:
// his fear is listed, yet Fears is false. Van Helsing is the control, showing that IsFearless is
// not true of everyone.
TEST(FeelingQueries, DraculaFearsNobodyWhateverHeFeels) {
  const Story s = LogOnly({{0, ET::Fears, A::Dracula, A::VanHelsing}});
  EXPECT_EQ(Targets(FearEvents(s, 0, A::Dracula)), (std::vector<A>{A::VanHelsing}));
  EXPECT_TRUE(IsFearless(s, 0, A::Dracula));
  EXPECT_FALSE(Fears(s, 0, A::Dracula, A::VanHelsing));
  EXPECT_FALSE(IsFearless(s, 0, A::VanHelsing));
}

// FrightEvents is the lasting counterpart of the one-frame frights in FearEvents: asked at frame 1
// it still lists the fright of frame 0. The amnesia at 2 clears both of Romeo's, and the fright at
// 3 starts a new list. Juliet's fright by the King sits between them to prove that other people's
// frights stay out.
TEST(FeelingQueries, FrightEventsKeepEveryFrightUntilAmnesia) {
  const Story s = LogOnly({{0, ET::FrightenedBy, A::Romeo, A::Juliet},
                           {1, ET::FrightenedBy, A::Romeo, A::King},
                           {1, ET::FrightenedBy, A::Juliet, A::King},
                           {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo},
                           {3, ET::FrightenedBy, A::Romeo, A::Dracula}});
  EXPECT_EQ(Targets(FrightEvents(s, 1, A::Romeo)), (std::vector<A>{A::Juliet, A::King}));
  EXPECT_TRUE(FrightEvents(s, 2, A::Romeo).empty());
  EXPECT_EQ(Targets(FrightEvents(s, 3, A::Romeo)), (std::vector<A>{A::Dracula}));
}

struct AngerCase {
  const char* name;
  std::vector<EventRow> log;
  int frame;
  // Types are listed, not targets, because one person can be the object of several angers at once.
  // The targets are checked through IsAngryAt in the loop.
  std::vector<ET> want;  // types of AngryEvents of Romeo
};

// The endings differ in reach. Forgiving Juliet ends the anger at her rejection and at her
// infidelity together, while marrying her ends just the one at her rejection. In that row Juliet
// has rejected and betrayed him and the Princess has rejected him too, all at frame 0; after the
// wedding at 1 the list is infidelity, then rejection, and the second belongs to the Princess. The
// direction counts as well: Juliet forgiving Romeo leaves his anger as it was.
TEST(FeelingQueries, AngerEndsWithForgivenessRemorseOrAmnesia) {
  const AngerCase cases[] = {
      {"none", {}, 3, {}},
      {"all three kinds",
       {{0, ET::AngryAtRejection, A::Romeo, A::Juliet}, {1, ET::AngryAtInfidelity, A::Romeo, A::Juliet},
        {2, ET::AngryAtForLosingTreasure, A::Romeo, A::King}},
       2, {ET::AngryAtRejection, ET::AngryAtInfidelity, ET::AngryAtForLosingTreasure}},
      {"inclusive frame",
       {{0, ET::AngryAtRejection, A::Romeo, A::Juliet}, {1, ET::AngryAtInfidelity, A::Romeo, A::Juliet}},
       0, {ET::AngryAtRejection}},
      {"marrying her ends only the anger at her rejection",
       {{0, ET::AngryAtRejection, A::Romeo, A::Juliet}, {0, ET::AngryAtInfidelity, A::Romeo, A::Juliet},
        {0, ET::AngryAtRejection, A::Romeo, A::Princess}, {1, ET::Marries, A::Romeo, A::Juliet}},
       1, {ET::AngryAtInfidelity, ET::AngryAtRejection}},
      {"marrying her calms the anger at her rejection",
       {{0, ET::AngryAtRejection, A::Romeo, A::Juliet}, {2, ET::Marries, A::Romeo, A::Juliet}}, 2, {}},
      {"forgiving her ends every anger at her",
       {{0, ET::AngryAtRejection, A::Romeo, A::Juliet}, {0, ET::AngryAtInfidelity, A::Romeo, A::Juliet},
        {0, ET::AngryAtForLosingTreasure, A::Romeo, A::King}, {1, ET::Forgives, A::Romeo, A::Juliet}},
       1, {ET::AngryAtForLosingTreasure}},
      {"remorse about her ends every anger at her",
       {{0, ET::AngryAtInfidelity, A::Romeo, A::Juliet}, {1, ET::Remorseful_About, A::Romeo, A::Juliet}},
       1, {}},
      {"amnesia forgets",
       {{0, ET::AngryAtInfidelity, A::Romeo, A::Juliet}, {1, ET::Suffers_Amnesia, A::Romeo, A::Romeo}},
       1, {}},
      {"her forgiveness does not calm him",
       {{0, ET::AngryAtInfidelity, A::Romeo, A::Juliet}, {1, ET::Forgives, A::Juliet, A::Romeo}}, 1,
       {ET::AngryAtInfidelity}},
  };
  for (const AngerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    // Kept in a variable because it serves twice: its types are compared with want, and its
    // targets give the expected answers of IsAngryAt.
    const EventList angry = AngryEvents(s, c.frame, A::Romeo);
    std::vector<ET> types;
    for (const Event* e : angry) types.push_back(e->type);
    EXPECT_EQ(types, c.want);
    for (A target : {A::Juliet, A::Princess, A::King})
      EXPECT_EQ(IsAngryAt(s, c.frame, A::Romeo, target), Names(angry, target)) << util::EnumName(target);
  }
}

// One story serves all the cases. Romeo envies the King's treasure from frame 0 and gets it at 2,
// so the answers for 0, 1 and 2 run true, true, false. Juliet's envy and her amnesia share frame
// 3, and the amnesia stands later in the log, so her envy is already gone at that frame.
TEST(FeelingQueries, TreasureEnvyEndsWhenHeGetsTheTreasure) {
  // The reason has to be set through the callback, as nothing else in the row tells envy of a
  // treasure from envy of a crown.
  auto envy = [](int frame, A source, A target, EnvyReason reason) {
    return EventRow{frame, ET::Envies, source, target, [reason](Event& e) { e.envyReason = reason; }};
  };
  const Story s = LogOnly({envy(0, A::Romeo, A::King, EnvyReason::Has_Treasure),
                           envy(0, A::Romeo, A::Queen, EnvyReason::Has_Crown),
                           {2, ET::Got_Treasure_From, A::Romeo, A::King},
                           envy(3, A::Juliet, A::King, EnvyReason::Has_Treasure),
                           {3, ET::Suffers_Amnesia, A::Juliet, A::Juliet}});
  // A case asks about one pair at one frame. Since the log is shared, changing one of its rows can
  // move the expectations of several cases.
  struct Case { int frame; A id; A target; bool want; };
  const Case cases[] = {
      {0, A::Romeo, A::King, true},   {1, A::Romeo, A::King, true},  {2, A::Romeo, A::King, false},
      {0, A::Romeo, A::Queen, false},  // the crown is another envy
      {1, A::Romeo, A::Juliet, false}, {3, A::Juliet, A::King, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frame << " " << util::EnumName(c.id) << " "
                                    << util::EnumName(c.target));
    EXPECT_EQ(EnviesTreasure(s, c.frame, c.id, c.target), c.want);
  }
}

// Envy of a rival needs three things to meet: the envier declared love to the refuser, the refusal
// came in the same frame, and its reason points to a rival. Declaring at frame 0 and being refused
// at 1 gives false. The grudge is held against the rival, so forgiving Eleonora ends it and
// forgiving Edgar does not. It also depends on who was refused: Edgar gets false from a log of the
// same shape.
TEST(FeelingQueries, ARivalIsEnviedOnlyByTheJealousRefusedAfterDeclaring) {
  // The source of a refusal is the refuser, so source and target are swapped compared with the
  // declaration it answers. The rival is filled in even for Unimpressed, which makes that case
  // turn on the reason and not on an absent rival.
  auto refused = [](int frame, ET type, A refuser, A refusedOne, Compatibility reason, A rival) {
    return EventRow{frame, type, refuser, refusedOne, [=](Event& e) {
                      e.rejectionReason = reason;
                      e.rejectedFor = rival;
                    }};
  };
  auto declared = [](int frame, A who, A to) { return EventRow{frame, ET::DeclaresLove, who, to}; };
  struct Case {
    const char* name;
    std::vector<EventRow> log;
    A id;
    bool want;  // EnviesRival of id towards Eleonora at frame 3
  };
  const Case cases[] = {
      {"Ligeia refused at the altar for the wife",
       {declared(1, A::Ligeia, A::Edgar),
        refused(1, ET::Rejects_Marriage, A::Edgar, A::Ligeia, Compatibility::AlreadyMarried, A::Eleonora)},
       A::Ligeia, true},
      {"the King refused in the bush for a lover",
       {declared(0, A::King, A::Edgar),
        refused(0, ET::Rejects_Love, A::Edgar, A::King, Compatibility::Faithful, A::Eleonora)},
       A::King, true},
      {"a refusal she never asked for",
       {refused(1, ET::Rejects_Love, A::Edgar, A::Ligeia, Compatibility::Faithful, A::Eleonora)}, A::Ligeia,
       false},
      {"a declaration in another frame does not count",
       {declared(0, A::Ligeia, A::Edgar),
        refused(1, ET::Rejects_Love, A::Edgar, A::Ligeia, Compatibility::Faithful, A::Eleonora)},
       A::Ligeia, false},
      {"refused for no rival",
       {declared(1, A::Ligeia, A::Edgar),
        refused(1, ET::Rejects_Marriage, A::Edgar, A::Ligeia, Compatibility::Unimpressed, A::Eleonora)},
       A::Ligeia, false},
      {"Edgar keeps no such grudge",
       {declared(1, A::Edgar, A::Ligeia),
        refused(1, ET::Rejects_Marriage, A::Ligeia, A::Edgar, Compatibility::AlreadyMarried, A::Eleonora)},
       A::Edgar, false},
      {"forgiving the rival ends it",
       {declared(1, A::Ligeia, A::Edgar),
        refused(1, ET::Rejects_Marriage, A::Edgar, A::Ligeia, Compatibility::AlreadyMarried, A::Eleonora),
        {2, ET::Forgives, A::Ligeia, A::Eleonora}},
       A::Ligeia, false},
      {"forgiving the refuser does not",
       {declared(1, A::Ligeia, A::Edgar),
        refused(1, ET::Rejects_Marriage, A::Edgar, A::Ligeia, Compatibility::AlreadyMarried, A::Eleonora),
        {2, ET::Forgives, A::Ligeia, A::Edgar}},
       A::Ligeia, true},
      {"amnesia ends it",
       {declared(1, A::Ligeia, A::Edgar),
        refused(1, ET::Rejects_Marriage, A::Edgar, A::Ligeia, Compatibility::AlreadyMarried, A::Eleonora),
        {2, ET::Suffers_Amnesia, A::Ligeia, A::Ligeia}},
       A::Ligeia, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame 3 lies after the last event in the table, at frame 2, so the true rows also show that
    // this envy outlasts the frame of the refusal.
    EXPECT_EQ(EnviesRival(LogOnly(c.log), 3, c.id, A::Eleonora), c.want);
  }
  // The grudge starts with the refusal, not before.
  const Story later = LogOnly(
      {declared(2, A::Ligeia, A::Edgar),
       refused(2, ET::Rejects_Marriage, A::Edgar, A::Ligeia, Compatibility::AlreadyMarried, A::Eleonora)});
  // The table asks at frame 3 alone and could not catch a query that ignored the frame. Here both
  // events are at 2, so asking at 1 must see neither of them.
  EXPECT_FALSE(EnviesRival(later, 1, A::Ligeia, A::Eleonora));
  EXPECT_TRUE(EnviesRival(later, 2, A::Ligeia, A::Eleonora));
}

struct RemorseCase {
  const char* name;
  std::vector<EventRow> log;
  int frame;
  std::vector<A> want;  // targets of RemorsefulAbout of Romeo
};

// Remorse ends through the other person: Juliet must forgive Romeo, and Romeo forgiving Juliet
// changes nothing. What is cleared is the remorse about the face the forgiver shows at the asked
// frame. The King forgives at 1 and puts on the Prince's mask at 2. Asked at 1, the King leaves
// the list and the Prince stays; asked at 2, it is the other way round.
TEST(FeelingQueries, RemorseEndsWithTheForgivenessOfTheFaceShown) {
  // The King and the Prince are both in the base log so that the mask rows can show which of the
  // two a forgiveness has cleared.
  const std::vector<EventRow> remorse = {{0, ET::Remorseful_About, A::Romeo, A::Juliet},
                                         {0, ET::Remorseful_About, A::Romeo, A::King},
                                         {0, ET::Remorseful_About, A::Romeo, A::Prince}};
  // Returns a copy of the base log with the new rows behind it, leaving remorse unchanged for the
  // next case. The new rows must come last, since amnesia clears what was logged before it.
  auto with = [&](std::vector<EventRow> more) {
    std::vector<EventRow> rows = remorse;
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  // In Put_Mask_Of the source is the wearer and the target is the face he shows.
  const RemorseCase cases[] = {
      {"remorse lasts", remorse, 3, {A::Juliet, A::King, A::Prince}},
      {"forgiven by her", with({{1, ET::Forgives, A::Juliet, A::Romeo}}), 1, {A::King, A::Prince}},
      {"forgiveness is not seen before its frame", with({{2, ET::Forgives, A::Juliet, A::Romeo}}), 1,
       {A::Juliet, A::King, A::Prince}},
      {"forgiving someone himself does not help", with({{1, ET::Forgives, A::Romeo, A::Juliet}}), 1,
       {A::Juliet, A::King, A::Prince}},
      {"forgiven from behind a mask clears the mask's face",
       with({{1, ET::Put_Mask_Of, A::King, A::Prince}, {1, ET::Forgives, A::King, A::Romeo}}), 1,
       {A::Juliet, A::King}},
      // The face counts at the asked frame, even if the mask went on after the forgiveness.
      {"the forgiver's face is taken at the asked frame",
       with({{1, ET::Forgives, A::King, A::Romeo}, {2, ET::Put_Mask_Of, A::King, A::Prince}}), 2,
       {A::Juliet, A::King}},
      {"before the mask his own face counts",
       with({{1, ET::Forgives, A::King, A::Romeo}, {2, ET::Put_Mask_Of, A::King, A::Prince}}), 1,
       {A::Juliet, A::Prince}},
      {"amnesia forgets",
       with({{1, ET::Suffers_Amnesia, A::Romeo, A::Romeo}, {2, ET::Remorseful_About, A::Romeo, A::Mary}}),
       2, {A::Mary}},
  };
  for (const RemorseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    const EventList events = RemorsefulAbout(s, c.frame, A::Romeo);
    EXPECT_EQ(Targets(events), c.want);
    // Mary is not in the base log, so she must give false except in the amnesia row, where she is
    // the one person left.
    for (A remorsed : {A::Juliet, A::King, A::Prince, A::Mary})
      EXPECT_EQ(IsRemorsefulAbout(s, c.frame, A::Romeo, remorsed), Names(events, remorsed))
          << util::EnumName(remorsed);
  }
}

// A shock counts in its own frame, a ghost once seen is remembered. Romeo's shocks at frame 1 name
// Juliet, the King and Juliet again, and the answer holds each name once. Two of them are logged
// after the sighting at frame 2, so the query must not stop at the first later frame.
TEST(FeelingQueries, ShocksCountInTheirFrameAndGhostsAreRemembered) {
  const Story s = LogOnly({{1, ET::Shocked_By, A::Romeo, A::Juliet},
                           {2, ET::Sees_Ghost_Of, A::Romeo, A::Juliet},
                           {1, ET::Shocked_By, A::Juliet, A::King},
                           {1, ET::Shocked_By, A::Romeo, A::King},
                           {1, ET::Shocked_By, A::Romeo, A::Juliet},
                           {3, ET::Suffers_Amnesia, A::Romeo, A::Romeo}});
  EXPECT_EQ(IsShockedBy(s, 1, A::Romeo).ToVector(), (std::vector<A>{A::Juliet, A::King}));
  EXPECT_TRUE(IsShockedBy(s, 0, A::Romeo).Empty());
  EXPECT_TRUE(IsShockedBy(s, 2, A::Romeo).Empty());
  EXPECT_FALSE(HasSeenGhostOf(s, 1, A::Romeo, A::Juliet));
  EXPECT_TRUE(HasSeenGhostOf(s, 2, A::Romeo, A::Juliet));
  EXPECT_TRUE(HasSeenGhostOf(s, 3, A::Romeo, A::Juliet));  // amnesia does not undo it
  // The roles are swapped: Juliet was the ghost that was seen and saw none herself.
  EXPECT_FALSE(HasSeenGhostOf(s, 3, A::Juliet, A::Romeo));
}

}  // namespace
}  // namespace qh::story
