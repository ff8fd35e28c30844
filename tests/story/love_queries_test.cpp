/*
 * Checks the queries that work out from a story's event log whom a character loves, is married to,
 * has an affair with, is heartbroken by or cares for at a given frame. Tables of cases hold a log
 * and the expected answer; LogOnly turns the log's rows into a story, and the queries are then
 * asked about Romeo. The expectations share two rules: events past the asked frame are skipped,
 * and the others take effect in log order. Where one fact can be asked as a value, a list or a yes
 * or no, the same log is put to each form so that they cannot drift apart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "story/love_queries.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::EventRow;
using testing::LogOnly;
using testing::StoryBuilder;
using testing::Targets;
using A = ActorId;
using namespace Solver;



// Romeo is the one asked about in every case.
using PartnerQuery = A (*)(const Story&, int, A);

// One row serves love, marriage and affair alike, because the query itself is part of the row. The
// name is what a failure shows, so it should state the rule being tested.
struct PartnerCase {
  const char* name;
  PartnerQuery query;
  std::vector<EventRow> log;
  // The frame is inclusive: an event of this very frame already counts, and frame -1 holds what
  // was settled before the first frame.
  int frame;
  // None is a real expectation, meaning that he has no such partner at this frame.
  A want;
};

// Each of these queries has a single partner as its answer, so a newer event of the same kind
// replaces the earlier partner, and an ending event leaves None rather than bringing an older
// partner back.
TEST(LoveQueries, PartnerFoldsFollowTheLogUpToTheFrame) {
  // Ending events differ in whether the name matters. With Juliet loved at 0 and Princess at 1,
  // Stops_Loving naming Juliet at 2 still gives None, while Hates naming the King leaves the love
  // for Juliet alone. For an affair the name counts in Stops_Loving as well: naming Princess keeps
  // the affair with Juliet. In the rows with Princess logged at frame 2 before Juliet at frame 1,
  // asking at 1 skips Princess and reads on to Juliet, and asking at 2 still gives Juliet because
  // she was logged last.
  const PartnerCase cases[] = {
      {"nobody loved", InLoveWith, {}, 3, A::None},
      {"love counts from its own frame",
       InLoveWith, {{1, ET::FallsInLoveWith, A::Romeo, A::Juliet}}, 1, A::Juliet},
      {"love is not seen before its frame",
       InLoveWith, {{1, ET::FallsInLoveWith, A::Romeo, A::Juliet}}, 0, A::None},
      {"toolbox love holds from the first frame",
       InLoveWith, {{-1, ET::FallsInLoveWith, A::Romeo, A::Juliet}}, 0, A::Juliet},
      {"another's love is not his",
       InLoveWith, {{0, ET::FallsInLoveWith, A::Juliet, A::Romeo}}, 3, A::None},
      {"new love replaces the old",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {1, ET::FallsInLoveWith, A::Romeo, A::Princess}},
       1, A::Princess},
      {"stopping to love anyone ends the current love",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {1, ET::FallsInLoveWith, A::Romeo, A::Princess},
        {2, ET::Stops_Loving, A::Romeo, A::Juliet}},
       2, A::None},
      {"hating the loved one ends love",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {1, ET::Hates, A::Romeo, A::Juliet}}, 1, A::None},
      {"hating someone else does not",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {1, ET::Hates, A::Romeo, A::King}}, 1, A::Juliet},
      {"amnesia forgets love",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo}},
       2, A::None},
      {"love after amnesia counts again",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo},
        {2, ET::FallsInLoveWith, A::Romeo, A::Princess}},
       2, A::Princess},
      {"another's amnesia changes nothing",
       InLoveWith,
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {1, ET::Suffers_Amnesia, A::Juliet, A::Juliet}},
       2, A::Juliet},
      // The log is in append order: an event of a later frame may come first.
      {"later frame logged first is skipped, not a stop",
       InLoveWith,
       {{2, ET::FallsInLoveWith, A::Romeo, A::Princess}, {1, ET::FallsInLoveWith, A::Romeo, A::Juliet}},
       1, A::Juliet},
      {"log order decides, not frame order",
       InLoveWith,
       {{2, ET::FallsInLoveWith, A::Romeo, A::Princess}, {1, ET::FallsInLoveWith, A::Romeo, A::Juliet}},
       2, A::Juliet},

      {"married", MarriedWith, {{1, ET::Marries, A::Romeo, A::Juliet}}, 1, A::Juliet},
      {"the spouse's marriage event is hers, not his",
       MarriedWith, {{1, ET::Marries, A::Juliet, A::Romeo}}, 1, A::None},
      {"a widower who does not know is still married",
       MarriedWith,
       {{0, ET::Marries, A::Romeo, A::Juliet}, {1, ET::Died, A::Juliet, A::Juliet}}, 3, A::Juliet},
      {"believing the spouse died ends the marriage",
       MarriedWith,
       {{0, ET::Marries, A::Romeo, A::Juliet}, {1, ET::Believes_Died, A::Romeo, A::Juliet}}, 1, A::None},
      {"believing someone else died does not",
       MarriedWith,
       {{0, ET::Marries, A::Romeo, A::Juliet}, {1, ET::Believes_Died, A::Romeo, A::King}}, 1, A::Juliet},
      {"divorce", MarriedWith,
       {{0, ET::Marries, A::Romeo, A::Juliet}, {2, ET::Divorces, A::Romeo, A::Juliet}}, 2, A::None},
      {"divorce is not seen before its frame", MarriedWith,
       {{0, ET::Marries, A::Romeo, A::Juliet}, {2, ET::Divorces, A::Romeo, A::Juliet}}, 1, A::Juliet},
      {"amnesia forgets the marriage", MarriedWith,
       {{-1, ET::Marries, A::Romeo, A::Juliet}, {0, ET::Suffers_Amnesia, A::Romeo, A::Romeo}}, 0, A::None},

      {"affair", HavingAnAffairWith, {{0, ET::HasLoveAffairWith, A::Romeo, A::Juliet}}, 0, A::Juliet},
      {"stopping to love the lover ends the affair", HavingAnAffairWith,
       {{0, ET::HasLoveAffairWith, A::Romeo, A::Juliet}, {1, ET::Stops_Loving, A::Romeo, A::Juliet}},
       1, A::None},
      {"stopping to love someone else does not", HavingAnAffairWith,
       {{0, ET::HasLoveAffairWith, A::Romeo, A::Juliet}, {1, ET::Stops_Loving, A::Romeo, A::Princess}},
       1, A::Juliet},
      {"heartbreak by the lover ends the affair", HavingAnAffairWith,
       {{0, ET::HasLoveAffairWith, A::Romeo, A::Juliet}, {1, ET::Heartbroken_By, A::Romeo, A::Juliet}},
       1, A::None},
      {"believed death of the lover ends the affair", HavingAnAffairWith,
       {{0, ET::HasLoveAffairWith, A::Romeo, A::Juliet}, {1, ET::Believes_Died, A::Romeo, A::Juliet}},
       1, A::None},
      {"amnesia forgets the affair", HavingAnAffairWith,
       {{0, ET::HasLoveAffairWith, A::Romeo, A::Juliet}, {1, ET::Suffers_Amnesia, A::Romeo, A::Romeo}},
       1, A::None},
  };
  for (const PartnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary story lives until the end of this full expression, which is long enough
    // because the query returns an id by value.
    EXPECT_EQ(c.query(LogOnly(c.log), c.frame, A::Romeo), c.want);
  }
}

// Marriage is kept separately for each side, since an event changes only what holds for its
// source. AreMarried therefore needs both sides to agree, while IsMarriedWith asks the first
// character alone.
TEST(LoveQueries, BooleanFormsAskTheSameFold) {
  // The sides are deliberately out of step: Romeo marries at 0, Juliet at 1, and at 2 only Juliet
  // divorces. Frame 1 is thus the one frame of the three where both are married.
  const Story s = LogOnly({{0, ET::Marries, A::Romeo, A::Juliet},
                           {1, ET::Marries, A::Juliet, A::Romeo},
                           {2, ET::Divorces, A::Juliet, A::Romeo}});
  // Passing None asks whether he loves nobody. This holds although he has just married, because a
  // marriage is not a declaration of love.
  EXPECT_TRUE(IsInLoveWith(s, 0, A::Romeo, A::None));
  EXPECT_FALSE(IsInLoveWith(s, 0, A::Romeo, A::Juliet));
  EXPECT_TRUE(IsMarriedWith(s, 0, A::Romeo, A::Juliet));
  // Her own marriage event comes at frame 1, so at frame 0 she still has no spouse, although Romeo
  // already names her as his.
  EXPECT_TRUE(IsMarriedWith(s, 0, A::Juliet, A::None));
  EXPECT_FALSE(AreMarried(s, 0, A::Romeo, A::Juliet));  // only his side yet
  EXPECT_TRUE(AreMarried(s, 1, A::Romeo, A::Juliet));
  // Swapping the two must not change the answer.
  EXPECT_TRUE(AreMarried(s, 1, A::Juliet, A::Romeo));
  EXPECT_FALSE(AreMarried(s, 2, A::Romeo, A::Juliet));  // she divorced, he did not
  // His own side is untouched by her divorce, so the one-sided question still says yes.
  EXPECT_TRUE(IsMarriedWith(s, 2, A::Romeo, A::Juliet));
}

// The order of the list comes from the kind of relationship and not from the log.
TEST(LoveQueries, RomanticRelationshipListsTheSpouseBeforeTheLover) {
  // Neither the marriage nor the divorce touches the affair with Princess. It lasts from frame 0
  // until the affair with Juliet replaces it at frame 3, where Juliet also becomes the spouse
  // again.
  const Story s = LogOnly({{0, ET::HasLoveAffairWith, A::Romeo, A::Princess},
                           {1, ET::Marries, A::Romeo, A::Juliet},
                           {2, ET::Divorces, A::Romeo, A::Juliet},
                           {3, ET::HasLoveAffairWith, A::Romeo, A::Juliet},
                           {3, ET::Marries, A::Romeo, A::Juliet}});
  EXPECT_EQ(HavingRomanticRelationshipWith(s, 0, A::Romeo).ToVector(), (std::vector<A>{A::Princess}));
  // Princess was logged first, at 0, yet Juliet leads the list because she is the spouse.
  EXPECT_EQ(HavingRomanticRelationshipWith(s, 1, A::Romeo).ToVector(),
            (std::vector<A>{A::Juliet, A::Princess}));
  // The divorce takes away the spouse alone, so the lover is left.
  EXPECT_EQ(HavingRomanticRelationshipWith(s, 2, A::Romeo).ToVector(), (std::vector<A>{A::Princess}));
  // Spouse and lover are the same one: listed once.
  EXPECT_EQ(HavingRomanticRelationshipWith(s, 3, A::Romeo).ToVector(), (std::vector<A>{A::Juliet}));
  // Juliet is named only as a target in this log, and being loved or married by somebody gives her
  // no relationship of her own.
  EXPECT_TRUE(HavingRomanticRelationshipWith(s, 3, A::Juliet).Empty());
}

// The expected ids are a vector because their order is checked too, which a plain membership test
// would miss.
struct HeartbreakCase {
  const char* name;
  std::vector<EventRow> log;
  int frame;
  std::vector<A> want;  // HeartbrokenBy of Romeo, in order
};

// Unlike the partner queries, this one gathers several characters at once. A marriage or an affair
// of his own empties the whole list, whoever the new partner is, and heartbreaks logged after that
// start a new one.
TEST(LoveQueries, HeartbreakHoldsUntilHealedOrForgotten) {
  // A repeated heartbreaker keeps the first place: Juliet at 0, Princess at 1 and Juliet again at
  // 2 give Juliet, Princess. In the row on healing, Juliet goes when he marries Princess at 1, so
  // the heartbreak at 2 leaves Princess alone. Juliet's marriage to Romeo has her as its source
  // and so heals nothing for him.
  const HeartbreakCase cases[] = {
      {"none", {}, 3, {}},
      {"two heartbreaks in log order",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {1, ET::Heartbroken_By, A::Romeo, A::Princess}},
       1, {A::Juliet, A::Princess}},
      {"inclusive frame",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {1, ET::Heartbroken_By, A::Romeo, A::Princess}},
       0, {A::Juliet}},
      {"the same heartbreaker twice is listed once",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet},
        {1, ET::Heartbroken_By, A::Romeo, A::Princess},
        {2, ET::Heartbroken_By, A::Romeo, A::Juliet}},
       2, {A::Juliet, A::Princess}},
      {"marrying another heals",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {1, ET::Marries, A::Romeo, A::Princess}}, 1, {}},
      {"an affair heals",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {1, ET::HasLoveAffairWith, A::Romeo, A::Princess}},
       1, {}},
      {"a new heartbreak after healing counts",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet},
        {1, ET::Marries, A::Romeo, A::Princess},
        {2, ET::Heartbroken_By, A::Romeo, A::Princess}},
       2, {A::Princess}},
      {"amnesia forgets",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo}},
       2, {}},
      {"her marriage does not heal him",
       {{0, ET::Heartbroken_By, A::Romeo, A::Juliet}, {1, ET::Marries, A::Juliet, A::Romeo}},
       1, {A::Juliet}},
  };
  for (const HeartbreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The story is named here because several queries read it, one after another.
    const Story s = LogOnly(c.log);
    EXPECT_EQ(HeartbrokenBy(s, c.frame, A::Romeo).ToVector(), c.want);
    // The event list, the set and the boolean form are separate folds; they must agree.
    std::vector<A> listed = Targets(HeartbrokenByEvents(s, c.frame, A::Romeo));
    // Passing the targets through a set drops repeats and keeps the order of first appearance, so
    // the event list may name the same heartbreaker twice and still match.
    ActorSet fromList;
    for (A t : listed) fromList.Add(t);
    EXPECT_EQ(fromList.ToVector(), c.want);
    // Both are asked about in every row, so the boolean form is also checked for those who must
    // not be listed.
    for (A other : {A::Juliet, A::Princess}) {
      // The expected yes or no is derived from the row's list, which leaves one place to edit when
      // a case changes.
      const bool want = std::find(c.want.begin(), c.want.end(), other) != c.want.end();
      EXPECT_EQ(IsHeartbrokenBy(s, c.frame, A::Romeo, other), want) << util::EnumName(other);
    }
  }
}

// There is no frame in the row because every case is asked at frame 3. An event meant to lie in
// the future therefore needs frame 4 or later.
struct CareCase {
  const char* name;
  std::vector<EventRow> log;
  std::vector<A> want;  // CaresForAll of Romeo at frame 3
};

// Love and kinship have to be told apart, because events end them differently: Stops_Loving ends
// the named love but spares the kin, hate and murder remove the named one from both, and amnesia
// empties both. Loves also add up here: Juliet at 0 and Princess at 1 are both cared for, where
// InLoveWith would give Princess alone.
TEST(LoveQueries, CareListsTheLovedThenTheKin) {
  // A lost love leaves a gap that the next love fills. Juliet and Princess are loved, Juliet is
  // dropped, and Mary takes the first place, giving Mary, Princess. Kin do not fill that gap: with
  // the King revealed instead of Mary, the result is Princess, King. Changing how places are
  // reused would change the expected order in these rows.
  const CareCase cases[] = {
      {"nobody", {}, {}},
      {"kin after the loved, even when revealed first",
       {{0, ET::Reveals_As_Relative, A::Romeo, A::King}, {1, ET::FallsInLoveWith, A::Romeo, A::Juliet}},
       {A::Juliet, A::King}},
      {"several loves are all cared for",
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {1, ET::FallsInLoveWith, A::Romeo, A::Princess}},
       {A::Juliet, A::Princess}},
      {"a revelation naming him as its target adds himself",
       {{0, ET::Reveals_As_Relative, A::Queen, A::Romeo}}, {A::Romeo}},
      {"revelations between others do not count",
       {{0, ET::Reveals_As_Relative, A::Queen, A::King}}, {}},
      {"a new love takes the freed place",
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {1, ET::FallsInLoveWith, A::Romeo, A::Princess},
        {2, ET::Stops_Loving, A::Romeo, A::Juliet},
        {3, ET::FallsInLoveWith, A::Romeo, A::Mary}},
       {A::Mary, A::Princess}},
      {"the kin come after the loved, even into a place a lost love freed",
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {1, ET::FallsInLoveWith, A::Romeo, A::Princess},
        {2, ET::Stops_Loving, A::Romeo, A::Juliet},
        {3, ET::Reveals_As_Relative, A::Romeo, A::King}},
       {A::Princess, A::King}},
      {"stopping to love keeps the kin",
       {{0, ET::Reveals_As_Relative, A::Romeo, A::Juliet},
        {1, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {2, ET::Stops_Loving, A::Romeo, A::Juliet}},
       {A::Juliet}},
      {"hate removes from both",
       {{0, ET::Reveals_As_Relative, A::Romeo, A::Juliet},
        {1, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {2, ET::Hates, A::Romeo, A::Juliet}},
       {}},
      {"murder removes from both",
       {{0, ET::Reveals_As_Relative, A::Romeo, A::King},
        {0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {2, ET::Murders, A::Romeo, A::King}},
       {A::Juliet}},
      {"amnesia forgets both",
       {{0, ET::Reveals_As_Relative, A::Romeo, A::King},
        {0, ET::FallsInLoveWith, A::Romeo, A::Juliet},
        {2, ET::Suffers_Amnesia, A::Romeo, A::Romeo},
        {3, ET::FallsInLoveWith, A::Romeo, A::Mary}},
       {A::Mary}},
      {"later frames are not seen",
       {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}, {4, ET::Hates, A::Romeo, A::Juliet}},
       {A::Juliet}},
  };
  for (const CareCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story s = LogOnly(c.log);
    EXPECT_EQ(CaresForAll(s, 3, A::Romeo).ToVector(), c.want);
    // Romeo himself is among those asked about, because a revelation that names him as its target
    // puts him on his own list.
    for (A other : {A::Juliet, A::King, A::Romeo}) {
      const bool want = std::find(c.want.begin(), c.want.end(), other) != c.want.end();
      EXPECT_EQ(CaresAbout(s, 3, A::Romeo, other), want) << util::EnumName(other);
    }
  }
}

}  // namespace
}  // namespace qh::story
