/*
 * Asks the solver whether one character would accept another, in love or in marriage, against
 * small hand-written logs instead of stories played through. Each row of a table gives a log, the
 * character who is asked, the other one and the answer expected. StoryOf turns the log into a
 * story, and the two tests differ in the solver question they put to it. Many rows differ from a
 * neighbour by one event, so together they show which rule wins when several apply.
 */
#include "engine/compatibility.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::EventRow;
using testing::StoryBuilder;
using A = ActorId;
using C = Compatibility;

// The question runs one way, from me to other, so swapping the two makes a different case. With an
// empty log Romeo accepts Mary, yet the Queen answers Unimpressed to Romeo.
struct Case {
  const char* name;
  std::vector<EventRow> log;  // all at frame 0; the question is asked at frame 1
  ActorId me;
  ActorId other;
  Compatibility expected;
};

// Two settings give the story frames 0 and 1, so the frame asked about exists and lies after
// everything in the log. Rows are logged one by one in the order written.
Story StoryOf(const std::vector<EventRow>& rows) {
  StoryBuilder b({Setting::Castle, Setting::Marriage});
  for (const EventRow& row : rows) b.Log({row});
  return b.Build();
}

// Fills in the kind of kinship, which the four plain values of a row cannot carry. The same row,
// Lucas to Mary, is asked from Mary's side in the love table and from Lucas's in the marriage
// table; both must answer Incestuous.
void Parent(Event& e) { e.familyRelation = Relation::Parent; }
// Only the belief is logged, never a murder: Juliet must fear Tim for what she thinks he did.
void ThinksMurder(Event& e) { e.believesCrimed.crime = Crime::Murder; }

const EventRow kRomeoMarriesJuliet = {0, ET::Marries, A::Romeo, A::Juliet};
// The wearer comes first and the borrowed face second. Juliet, who hates the Prince, must
// therefore answer HateYou to Romeo, while the Queen, who loves the Prince, stays Unimpressed by
// the same disguise.
const EventRow kRomeoWearsPrince = {0, ET::Put_Mask_Of, A::Romeo, A::Prince};

// Being taken is a matter of what the asked one believes and feels: married to Juliet, Romeo
// answers Faithful to Mary, but Compatible once he believes Juliet dead or is heartbroken by her.
TEST(Compatibility, Love) {
  const Case cases[] = {
      {"strangers", {}, A::Romeo, A::Mary, C::Compatible},
      {"fear", {{0, ET::Fears, A::Romeo, A::Tim}}, A::Romeo, A::Tim, C::FearYou},
      {"fear comes before hatred",
       {{0, ET::Hates, A::Romeo, A::Tim}, {0, ET::Fears, A::Romeo, A::Tim}}, A::Romeo, A::Tim, C::FearYou},
      {"kin", {{0, ET::Declare_Relatives, A::Lucas, A::Mary, Parent}}, A::Mary, A::Lucas, C::Incestuous},
      {"the Queen only loves her love", {}, A::Queen, A::Romeo, C::Unimpressed},
      {"the Queen in love", {{0, ET::FallsInLoveWith, A::Queen, A::Romeo}}, A::Queen, A::Romeo, C::Compatible},
      {"the Queen sees through a mask",
       {{0, ET::FallsInLoveWith, A::Queen, A::Prince}, kRomeoWearsPrince}, A::Queen, A::Romeo, C::Unimpressed},
      {"hatred", {{0, ET::Hates, A::Juliet, A::Tim}}, A::Juliet, A::Tim, C::HateYou},
      {"hatred of the mask's face",
       {{0, ET::Hates, A::Juliet, A::Prince}, kRomeoWearsPrince}, A::Juliet, A::Romeo, C::HateYou},
      {"a believed criminal", {{0, ET::Believes_Crimed, A::Juliet, A::Tim, ThinksMurder}}, A::Juliet, A::Tim,
       C::FearYou},
      {"faithful to a spouse", {kRomeoMarriesJuliet}, A::Romeo, A::Mary, C::Faithful},
      {"the spouse", {kRomeoMarriesJuliet}, A::Romeo, A::Juliet, C::Compatible},
      {"faithful to a lover", {{0, ET::HasLoveAffairWith, A::Romeo, A::Delila}}, A::Romeo, A::Mary, C::Faithful},
      {"a widower believing his spouse dead",
       {kRomeoMarriesJuliet, {0, ET::Believes_Died, A::Romeo, A::Juliet}}, A::Romeo, A::Mary, C::Compatible},
      {"heartbroken by the spouse",
       {kRomeoMarriesJuliet, {0, ET::Heartbroken_By, A::Romeo, A::Juliet}}, A::Romeo, A::Mary, C::Compatible},
      {"the spouse behind a mask",
       {{0, ET::Marries, A::Juliet, A::Prince}, kRomeoWearsPrince}, A::Juliet, A::Romeo, C::Compatible},
      {"a vampire desires nobody", {{0, ET::InfectingVampirism, A::Dracula, A::Mina}}, A::Mina, A::Romeo,
       C::Unimpressed},
      {"Dracula is held back by no spouse, only by his nature", {{0, ET::Marries, A::Dracula, A::Mina}},
       A::Dracula, A::Mary, C::Unimpressed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The story is built afresh for each row, so no event leaks from one case into the next, and a
    // failed row does not keep the later ones from running.
    EXPECT_EQ(Solver::GetLoveCompatibility(StoryOf(c.log), 1, c.me, c.other), c.expected);
  }
}

// Love is needed here unless a special bond replaces it, and such a bond also outweighs hatred: a
// crowned king for the uncrowned Queen, believed riches for Elizabeth, the slain dragon for the
// crowned Queen. Fear still stops the uncrowned Queen, and an existing marriage stops her in
// either state.
TEST(Compatibility, Marriage) {
  // None as the second actor crowns the King without anybody losing a crown, so both crowns can
  // stand in one log. With this row alone the Queen takes a King she hates; with her own crown
  // added and no love, she answers Unimpressed.
  const EventRow kingCrowned = {0, ET::Takes_Crown_From, A::King, A::None};
  const EventRow queenCrowned = {0, ET::Takes_Crown_From, A::Queen, A::None};
  const Case cases[] = {
      {"no love", {}, A::Romeo, A::Juliet, C::Unimpressed},
      {"love", {{0, ET::FallsInLoveWith, A::Romeo, A::Juliet}}, A::Romeo, A::Juliet, C::Compatible},
      {"love for the mask's face",
       {{0, ET::FallsInLoveWith, A::Juliet, A::Prince}, kRomeoWearsPrince}, A::Juliet, A::Romeo, C::Compatible},
      {"fear", {{0, ET::FallsInLoveWith, A::Mary, A::Tim}, {0, ET::Fears, A::Mary, A::Tim}}, A::Mary, A::Tim,
       C::FearYou},
      {"kin", {{0, ET::FallsInLoveWith, A::Lucas, A::Mary}, {0, ET::Declare_Relatives, A::Lucas, A::Mary, Parent}},
       A::Lucas, A::Mary, C::Incestuous},
      {"already married", {kRomeoMarriesJuliet, {0, ET::FallsInLoveWith, A::Romeo, A::Mary}}, A::Romeo, A::Mary,
       C::AlreadyMarried},
      {"hatred", {{0, ET::FallsInLoveWith, A::Mary, A::Tim}, {0, ET::Hates, A::Mary, A::Tim}}, A::Mary, A::Tim,
       C::HateYou},
      {"the uncrowned Queen takes a crowned king she hates",
       {kingCrowned, {0, ET::Hates, A::Queen, A::King}}, A::Queen, A::King, C::Compatible},
      {"Elizabeth takes the one she believes rich",
       {{0, ET::Believes_Has_Treasure, A::Elizabeth, A::Merchant}, {0, ET::Hates, A::Elizabeth, A::Merchant}},
       A::Elizabeth, A::Merchant, C::Compatible},
      {"but not when she is married to someone else", {kingCrowned, {0, ET::Marries, A::Queen, A::Romeo}},
       A::Queen, A::King, C::AlreadyMarried},
      {"nor when she fears him", {kingCrowned, {0, ET::Fears, A::Queen, A::King}}, A::Queen, A::King,
       C::FearYou},
      {"a crowned Queen without love", {queenCrowned, kingCrowned}, A::Queen, A::King, C::Unimpressed},
      {"a crowned Queen in love", {queenCrowned, {0, ET::FallsInLoveWith, A::Queen, A::Romeo}}, A::Queen,
       A::Romeo, C::Compatible},
      {"a crowned Queen takes the dragon's slayer she does not love",
       {queenCrowned, {0, ET::SlainDragon, A::Adam, A::Dragon}, {0, ET::Hates, A::Queen, A::Adam}}, A::Queen,
       A::Adam, C::Compatible},
      {"but not one who did not slay it", {queenCrowned, {0, ET::SlainDragon, A::Knight, A::Dragon}},
       A::Queen, A::Adam, C::Unimpressed},
      {"nor the slayer while she is married",
       {queenCrowned, {0, ET::Marries, A::Queen, A::King}, {0, ET::SlainDragon, A::Tim, A::Dragon}}, A::Queen,
       A::Tim, C::AlreadyMarried},
      {"the slayer wins no one else's hand", {{0, ET::SlainDragon, A::Adam, A::Dragon}}, A::Mary, A::Adam,
       C::Unimpressed},
      {"Tim marries a crown", {queenCrowned}, A::Tim, A::Queen, C::Compatible},
      {"a crowned Tim does not", {queenCrowned, {0, ET::Takes_Crown_From, A::Tim, A::None}}, A::Tim, A::Queen,
       C::Unimpressed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Solver::GetMarriageCompat(StoryOf(c.log), 1, c.me, c.other), c.expected);
  }
}

}  // namespace
}  // namespace qh::engine
