/*
 * Solves small arrangements set in Eden, at the tree, before God and in solitude, and compares the
 * event log with the rows each story must and must not write. An arrangement is one text: the
 * settings in frame order, then one part per placement giving character, frame and anchor, both
 * counted from 0. Most stories are solved whole, and those about the fallen Eve share a two-frame
 * opening. The temptation without love cannot be reached that way, so its causes are logged by
 * hand and a single frame is played on top. Expected rows follow log order but need not cover the
 * whole log.
 */
#include "engine/rules_eden.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

using testing::CheckStories;
using testing::Died;
using testing::ExpectedEvent;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;
using testing::Self;

using A = ActorId;

// Every story here is solved with this cast in the toolbox.
const std::vector<ActorId> kCast = {A::AdamGen, A::EveGen, A::Romeo, A::Juliet, A::Mina};

// Adam and Eve fall in love in Eden, then Eve takes the apple from the snake: the start of the
// fall, frames 0 and 1 of every temptation story.
constexpr const char* kEveFalls = "Eden,GenesisTree";
// Frame 0 holds both lovers and frame 1 Eve alone at the tree, so she is already in love when the
// snake offers. Without frame 0 she would be lonely and get no offer.
constexpr const char* kEveFallsCast = "|AdamGen,0,0|EveGen,0,1|EveGen,1,0";
// The new settings follow the two of the fall, so the first one is frame 2 and the placements must
// count from there. A comma is put before the settings, so pass at least one, even if its frame
// stays empty; the placements may be empty, and otherwise start with their own bar.
std::string AfterEveFell(const std::string& settings, const std::string& placements) {
  return std::string(kEveFalls) + "," + settings + kEveFallsCast + placements;
}

// The character at anchor 0 acts first: swapping the two places swaps the order of the rows. Love,
// its declaration and the affair all fall in one frame, and love found there also keeps both from
// feeling lonely. The last list of a case gives just a frame and an event type, with no
// characters, for what must not happen.
TEST(EdenRules, TheFirstCoupleFallsInLoveInEden) {
  CheckStories({
      {"both compatible: love and declarations, then the affair on both sides", kCast,
       "Eden|AdamGen,0,0|EveGen,0,1",
       {{0, ET::FallsInLoveWith, A::AdamGen, A::EveGen}, {0, ET::DeclaresLove, A::AdamGen, A::EveGen},
        {0, ET::FallsInLoveWith, A::EveGen, A::AdamGen}, {0, ET::DeclaresLove, A::EveGen, A::AdamGen},
        {0, ET::HasLoveAffairWith, A::AdamGen, A::EveGen}, {0, ET::HasLoveAffairWith, A::EveGen, A::AdamGen}},
       {Self(0, ET::FeelingLonely, A::AdamGen), Self(0, ET::FeelingLonely, A::EveGen)},
       {{0, ET::Rejects_Love}}},
      {"Eve on the left speaks first", kCast, "Eden|EveGen,0,0|AdamGen,0,1",
       {{0, ET::FallsInLoveWith, A::EveGen, A::AdamGen}, {0, ET::FallsInLoveWith, A::AdamGen, A::EveGen},
        {0, ET::HasLoveAffairWith, A::EveGen, A::AdamGen}}},
      {"Adam alone: nothing, and he is lonely", kCast, "Eden|AdamGen,0,0",
       {Self(0, ET::FeelingLonely, A::AdamGen)}, {}, {{0, ET::FallsInLoveWith}, {0, ET::DeclaresLove}}},
      {"Eden is not for other couples", kCast, "Eden|Romeo,0,0|Juliet,0,1", {}, {},
       {{0, ET::FallsInLoveWith}, {0, ET::DeclaresLove}}},
      {"Eden is not for Adam with another", kCast, "Eden|AdamGen,0,0|Juliet,0,1", {}, {},
       {{0, ET::FallsInLoveWith}, {0, ET::DeclaresLove}}},
  });
}

TEST(EdenRules, TheAppleTempts) {
  // Before the fall the snake offers; afterwards Eve does, in the same setting and without being
  // placed there. In the fifth story she eats in frame 1, so Adam alone in frame 2 gets the apple
  // from her. The same Adam refuses it from the snake in the second story.
  CheckStories({
      {"Eve, in love, takes the apple from the snake", kCast, AfterEveFell("Castle", ""),
       {{1, ET::Offers_Apple, A::Snake, A::EveGen}, {1, ET::Takes_Apple_From, A::EveGen, A::Snake}}},
      {"Adam, in love, refuses the snake", kCast, "Eden,GenesisTree|AdamGen,0,0|EveGen,0,1|AdamGen,1,0",
       {{1, ET::Offers_Apple, A::Snake, A::AdamGen}, {1, ET::Rejects_Apple_From, A::AdamGen, A::Snake}},
       {{1, ET::Takes_Apple_From, A::AdamGen, A::Snake}}},
      {"the lonely are not tempted at the tree", kCast, "GenesisTree|EveGen,0,0",
       {Self(0, ET::FeelingLonely, A::EveGen)}, {}, {{0, ET::Offers_Apple}}},
      {"nor is anyone else: the snake offers to whoever stands there", kCast, "GenesisTree|Mina,0,0",
       {{0, ET::Offers_Apple, A::Snake, A::Mina}, {0, ET::Takes_Apple_From, A::Mina, A::Snake}}},
      {"after the snake, Eve in the tree offers to Adam, who takes it", kCast,
       AfterEveFell("GenesisTree", "|AdamGen,2,0"),
       {{2, ET::Offers_Apple, A::EveGen, A::AdamGen}, {2, ET::Takes_Apple_From, A::AdamGen, A::EveGen}}},
      {"in Eden the fallen Eve tempts Adam, who loves her", kCast, AfterEveFell("Eden", "|AdamGen,2,0|EveGen,2,1"),
       {{2, ET::Offers_Apple, A::EveGen, A::AdamGen}, {2, ET::Takes_Apple_From, A::AdamGen, A::EveGen}},
       {{2, ET::DeclaresLove, A::AdamGen, A::EveGen}}},
  });
}

// Adam resists only while he loves nobody; the love rules that could turn him away from Eve
// belong to other groups, so Eve's apple is logged and the Eden frame played.
TEST(EdenRules, TemptationWithoutLoveIsResisted) {
  struct Case {
    const char* name;
    std::vector<testing::EventRow> log;
    std::vector<ExpectedEvent> expected;
    // Tells a refused offer from one never made; an empty expected list would pass in both
    // situations.
    bool offered;
  } cases[] = {
      {"Adam out of love rejects the temptation", {{0, ET::Takes_Apple_From, A::EveGen, A::Snake}},
       {{1, ET::Offers_Apple, A::EveGen, A::AdamGen}, {1, ET::RejectsTemptationFrom, A::AdamGen, A::EveGen}},
       true},
      {"Adam sick of apples is not even offered one",
       {{0, ET::Takes_Apple_From, A::EveGen, A::Snake}, {0, ET::FallsInLoveWith, A::AdamGen, A::EveGen},
        {0, ET::BecomesIndigested, A::AdamGen, A::AdamGen}},
       {},
       false},
  };
  const levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 2).Actors({A::AdamGen, A::EveGen}).spec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame 0 has nobody in it and is not played. What happened there comes from the logged rows
    // alone, which lets Eve be fallen while Adam has no love for her.
    testing::FramePlayer p(
        testing::StoryBuilder({Setting::GenesisTree, Setting::Eden}).Place(A::AdamGen, 1, 0).Place(A::EveGen, 1, 1).Log(c.log).Build(),
        level);
    p.Play(1);
    EXPECT_EQ(LogMismatch(p.story, c.expected), "");
    EXPECT_EQ(Solver::HasEvent(p.story, 1, ET::Offers_Apple), c.offered);
    // Asked of frame 1 alone, since the log already holds Eve's own apple in frame 0.
    EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::Takes_Apple_From));
    // Eden is where this couple would otherwise declare their love, so the fall has to suppress
    // that in both cases.
    EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::DeclaresLove));
  }
}

// The apple outweighs love: Eve fell in love in frame 0, ate in frame 1 and is judged bad in frame
// 2. Placed before God again in frame 3, already dead, she gets sadness in place of a second
// judgment. Sadness therefore covers two situations, innocence without love and a sinner already
// smitten.
TEST(EdenRules, GodJudges) {
  CheckStories({
      {"the innocent in love is praised", kCast, "Eden,Judgment|AdamGen,0,0|EveGen,0,1|AdamGen,1,0",
       {{1, ET::GodJudgesGood, A::God, A::AdamGen}}, {}, {{1, ET::GodIsSad}, {1, ET::Died}}},
      {"the innocent without love makes God sad", kCast, "Judgment|Romeo,0,0",
       {{0, ET::GodIsSad, A::God, A::Romeo}}, {}, {{0, ET::GodJudgesGood}, {0, ET::Died}}},
      {"the sinner is smitten once; later God is only sad", kCast,
       AfterEveFell("Judgment,Judgment", "|EveGen,2,0|EveGen,3,0"),
       {{2, ET::GodJudgesBad, A::God, A::EveGen}, Self(2, ET::SmittenByGod, A::EveGen),
        Died(2, A::EveGen, DeathCause::SmittenByGod), {3, ET::GodIsSad, A::God, A::EveGen}},
       {}, {{3, ET::GodJudgesBad}, {3, ET::SmittenByGod}, {3, ET::Died}}},
      {"nobody before God", kCast, "Judgment", {}, {}, {{0, ET::GodIsSad}, {0, ET::GodJudgesGood}}},
  });
}

// Solitude makes even a lover lonely, after the dream of the loved one, while in the castle love
// is enough to keep Adam from it. The closing true marks a story solved as the trailer. The same
// wedding appears with and without it, so that flag alone accounts for the loneliness.
TEST(EdenRules, SolitudeAndLoneliness) {
  CheckStories({
      {"a lover in solitude dreams of the loved one", kCast, "Eden,Solitude|AdamGen,0,0|EveGen,0,1|AdamGen,1,0",
       {{1, ET::ShowExpression, A::AdamGen, A::AdamGen,
         {QH_EVENT_FIELD(showExpression, Expression::Happy_At_Myself),
          QH_EVENT_FIELD(showExpression_BalloonType, BalloonType::ThinkingAbout),
          QH_EVENT_FIELD(showExpression_BalloonChar, A::EveGen)}},
        Self(1, ET::FeelingLonely, A::AdamGen)}},
      {"Romeo without love is only lonely", kCast, "Solitude|Romeo,0,0",
       {Self(0, ET::FeelingLonely, A::Romeo)}, {}, {{0, ET::ShowExpression}}},
      {"others feel nothing in solitude", kCast, "Solitude|Mina,0,0", {}, {}, {{0, ET::FeelingLonely}}},
      {"the smitten feel nothing in solitude", kCast, AfterEveFell("Judgment,Solitude", "|EveGen,2,0|EveGen,3,0"),
       {Died(2, A::EveGen, DeathCause::SmittenByGod)}, {}, {{3, ET::FeelingLonely}}},
      {"Adam and Eve without love are lonely anywhere, others are not", kCast, "Castle|AdamGen,0,0|Romeo,0,1",
       {Self(0, ET::FeelingLonely, A::AdamGen)}, {Self(0, ET::FeelingLonely, A::Romeo)}},
      {"in love, Adam is not lonely", kCast, "Eden,Castle|AdamGen,0,0|EveGen,0,1|AdamGen,1,0", {}, {},
       {{1, ET::FeelingLonely}}},
      {"the trailer's weddings make everyone without love lonely", kCast, "Marriage|Romeo,0,0|Juliet,0,1",
       {Self(0, ET::FeelingLonely, A::Romeo), Self(0, ET::FeelingLonely, A::Juliet)}, {}, {}, true},
      {"the game's weddings do not", kCast, "Marriage|Romeo,0,0|Juliet,0,1", {}, {}, {{0, ET::FeelingLonely}}},
      {"the trailer's other scenes do not", kCast, "Castle|Romeo,0,0|Juliet,0,1", {}, {}, {{0, ET::FeelingLonely}},
       true},
  });
}

TEST(EdenRules, ThreeApplesGiveIndigestion) {
  // Eve eats from the snake, then feeds Adam three apples from the tree.
  const std::string meals = AfterEveFell("GenesisTree,GenesisTree,GenesisTree,Castle,GenesisTree",
                                         "|AdamGen,2,0|AdamGen,3,0|AdamGen,4,0|AdamGen,5,0|AdamGen,6,0");
  // Adam eats in frames 2, 3 and 4, so frame 3 must not make him sick and frame 4 must. Frame 5
  // has no apple and shows that the sickness is written anew each frame. In frame 6 Eve still
  // offers at the tree and is refused, unlike in Eden, where a sick Adam gets no offer. Her own
  // single apple does her no harm.
  CheckStories({
      {"the third apple, then every later frame; the sick want no more", kCast, meals,
       {{4, ET::Takes_Apple_From, A::AdamGen, A::EveGen}, Self(4, ET::BecomesIndigested, A::AdamGen),
        Self(5, ET::BecomesIndigested, A::AdamGen), {6, ET::Offers_Apple, A::EveGen, A::AdamGen},
        {6, ET::Rejects_Apple_From, A::AdamGen, A::EveGen}, Self(6, ET::BecomesIndigested, A::AdamGen)},
       {Self(3, ET::BecomesIndigested, A::AdamGen), Self(4, ET::BecomesIndigested, A::EveGen)}},
  });
}

}  // namespace
}  // namespace qh::engine
