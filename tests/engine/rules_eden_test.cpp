#include "engine/rules_eden.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/solver.h"
#include "story/queries.h"
#include "support/event_table.h"
#include "support/frame_player.h"
#include "support/story_builder.h"

namespace qh::engine {
namespace {

using testing::ExpectedEvent;
using testing::LevelBuilder;
using testing::LogHasNo;
using testing::LogMismatch;

using A = ActorId;

ExpectedEvent Self(int frame, ET type, ActorId who) { return {frame, type, who, who}; }
ExpectedEvent Died(int frame, ActorId who, DeathCause cause) {
  ExpectedEvent row{frame, ET::Died, who, who};
  row.checks.push_back({"deathCause == " + util::EnumName(cause),
                        [cause](const Event& e) { return e.deathCause == cause; }});
  return row;
}

// One arrangement, the events it must write in that order, events it must not write, and
// frames that must hold no event of a type at all.
struct StoryCase {
  const char* name;
  std::string arrangement;
  std::vector<ExpectedEvent> expected;
  std::vector<ExpectedEvent> absent = {};
  std::vector<std::pair<int, ET>> noneOf = {};
  bool forVideo = false;
};

const std::vector<ActorId> kCast = {A::AdamGen, A::EveGen, A::Romeo, A::Juliet, A::Mina};

Story SolveText(const std::string& arrangement, bool forVideo = false) {
  levels::LevelSpec level = LevelBuilder(LevelID::Editor_Level, 6).spec;
  for (ActorId id : kCast) level.toolbox.push_back({Setting::Empty, id});
  Solver::SolveOptions options;
  options.tunedForVideoRecording = forVideo;
  return Solver::Solve(StoryConfig::FromText(arrangement), level, options);
}

void CheckStories(const std::vector<StoryCase>& cases) {
  for (const StoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story = SolveText(c.arrangement, c.forVideo);
    EXPECT_EQ(LogMismatch(story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(story, row), "");
    for (const auto& [frame, type] : c.noneOf)
      EXPECT_FALSE(Solver::HasEvent(story, frame, type)) << util::EnumName(type) << " in frame " << frame;
  }
}

// Adam and Eve fall in love in Eden, then Eve takes the apple from the snake: the start of the
// fall, frames 0 and 1 of every temptation story.
constexpr const char* kEveFalls = "Eden,GenesisTree";
constexpr const char* kEveFallsCast = "|AdamGen,0,0|EveGen,0,1|EveGen,1,0";
std::string AfterEveFell(const std::string& settings, const std::string& placements) {
  return std::string(kEveFalls) + "," + settings + kEveFallsCast + placements;
}

TEST(EdenRules, TheFirstCoupleFallsInLoveInEden) {
  CheckStories({
      {"both compatible: love and declarations, then the affair on both sides",
       "Eden|AdamGen,0,0|EveGen,0,1",
       {{0, ET::FallsInLoveWith, A::AdamGen, A::EveGen}, {0, ET::DeclaresLove, A::AdamGen, A::EveGen},
        {0, ET::FallsInLoveWith, A::EveGen, A::AdamGen}, {0, ET::DeclaresLove, A::EveGen, A::AdamGen},
        {0, ET::HasLoveAffairWith, A::AdamGen, A::EveGen}, {0, ET::HasLoveAffairWith, A::EveGen, A::AdamGen}},
       {Self(0, ET::FeelingLonely, A::AdamGen), Self(0, ET::FeelingLonely, A::EveGen)},
       {{0, ET::Rejects_Love}}},
      {"Eve on the left speaks first", "Eden|EveGen,0,0|AdamGen,0,1",
       {{0, ET::FallsInLoveWith, A::EveGen, A::AdamGen}, {0, ET::FallsInLoveWith, A::AdamGen, A::EveGen},
        {0, ET::HasLoveAffairWith, A::EveGen, A::AdamGen}}},
      {"Adam alone: nothing, and he is lonely", "Eden|AdamGen,0,0",
       {Self(0, ET::FeelingLonely, A::AdamGen)}, {}, {{0, ET::FallsInLoveWith}, {0, ET::DeclaresLove}}},
      {"Eden is not for other couples", "Eden|Romeo,0,0|Juliet,0,1", {}, {},
       {{0, ET::FallsInLoveWith}, {0, ET::DeclaresLove}}},
      {"Eden is not for Adam with another", "Eden|AdamGen,0,0|Juliet,0,1", {}, {},
       {{0, ET::FallsInLoveWith}, {0, ET::DeclaresLove}}},
  });
}

TEST(EdenRules, TheAppleTempts) {
  CheckStories({
      {"Eve, in love, takes the apple from the snake", AfterEveFell("Castle", ""),
       {{1, ET::Offers_Apple, A::Snake, A::EveGen}, {1, ET::Takes_Apple_From, A::EveGen, A::Snake}}},
      {"Adam, in love, refuses the snake", "Eden,GenesisTree|AdamGen,0,0|EveGen,0,1|AdamGen,1,0",
       {{1, ET::Offers_Apple, A::Snake, A::AdamGen}, {1, ET::Rejects_Apple_From, A::AdamGen, A::Snake}},
       {{1, ET::Takes_Apple_From, A::AdamGen, A::Snake}}},
      {"the lonely are not tempted at the tree", "GenesisTree|EveGen,0,0",
       {Self(0, ET::FeelingLonely, A::EveGen)}, {}, {{0, ET::Offers_Apple}}},
      {"nor is anyone else: the snake offers to whoever stands there", "GenesisTree|Mina,0,0",
       {{0, ET::Offers_Apple, A::Snake, A::Mina}, {0, ET::Takes_Apple_From, A::Mina, A::Snake}}},
      {"after the snake, Eve in the tree offers to Adam, who takes it", AfterEveFell("GenesisTree", "|AdamGen,2,0"),
       {{2, ET::Offers_Apple, A::EveGen, A::AdamGen}, {2, ET::Takes_Apple_From, A::AdamGen, A::EveGen}}},
      {"in Eden the fallen Eve tempts Adam, who loves her", AfterEveFell("Eden", "|AdamGen,2,0|EveGen,2,1"),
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
    testing::FramePlayer p(
        testing::StoryBuilder({Setting::GenesisTree, Setting::Eden}).Place(A::AdamGen, 1, 0).Place(A::EveGen, 1, 1).Log(c.log).Build(),
        level);
    p.Play(1);
    EXPECT_EQ(LogMismatch(p.story, c.expected), "");
    EXPECT_EQ(Solver::HasEvent(p.story, 1, ET::Offers_Apple), c.offered);
    EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::Takes_Apple_From));
    EXPECT_FALSE(Solver::HasEvent(p.story, 1, ET::DeclaresLove));
  }
}

TEST(EdenRules, GodJudges) {
  CheckStories({
      {"the innocent in love is praised", "Eden,Judgment|AdamGen,0,0|EveGen,0,1|AdamGen,1,0",
       {{1, ET::GodJudgesGood, A::God, A::AdamGen}}, {}, {{1, ET::GodIsSad}, {1, ET::Died}}},
      {"the innocent without love makes God sad", "Judgment|Romeo,0,0",
       {{0, ET::GodIsSad, A::God, A::Romeo}}, {}, {{0, ET::GodJudgesGood}, {0, ET::Died}}},
      {"the sinner is smitten once; later God is only sad",
       AfterEveFell("Judgment,Judgment", "|EveGen,2,0|EveGen,3,0"),
       {{2, ET::GodJudgesBad, A::God, A::EveGen}, Self(2, ET::SmittenByGod, A::EveGen),
        Died(2, A::EveGen, DeathCause::SmittenByGod), {3, ET::GodIsSad, A::God, A::EveGen}},
       {}, {{3, ET::GodJudgesBad}, {3, ET::SmittenByGod}, {3, ET::Died}}},
      {"nobody before God", "Judgment", {}, {}, {{0, ET::GodIsSad}, {0, ET::GodJudgesGood}}},
  });
}

TEST(EdenRules, SolitudeAndLoneliness) {
  CheckStories({
      {"a lover in solitude dreams of the loved one", "Eden,Solitude|AdamGen,0,0|EveGen,0,1|AdamGen,1,0",
       {{1, ET::ShowExpression, A::AdamGen, A::AdamGen,
         {QH_EVENT_FIELD(showExpression, Expression::Happy_At_Myself),
          QH_EVENT_FIELD(showExpression_BalloonType, BalloonType::ThinkingAbout),
          QH_EVENT_FIELD(showExpression_BalloonChar, A::EveGen)}},
        Self(1, ET::FeelingLonely, A::AdamGen)}},
      {"Romeo without love is only lonely", "Solitude|Romeo,0,0",
       {Self(0, ET::FeelingLonely, A::Romeo)}, {}, {{0, ET::ShowExpression}}},
      {"others feel nothing in solitude", "Solitude|Mina,0,0", {}, {}, {{0, ET::FeelingLonely}}},
      {"the smitten feel nothing in solitude", AfterEveFell("Judgment,Solitude", "|EveGen,2,0|EveGen,3,0"),
       {Died(2, A::EveGen, DeathCause::SmittenByGod)}, {}, {{3, ET::FeelingLonely}}},
      {"Adam and Eve without love are lonely anywhere, others are not", "Castle|AdamGen,0,0|Romeo,0,1",
       {Self(0, ET::FeelingLonely, A::AdamGen)}, {Self(0, ET::FeelingLonely, A::Romeo)}},
      {"in love, Adam is not lonely", "Eden,Castle|AdamGen,0,0|EveGen,0,1|AdamGen,1,0", {}, {},
       {{1, ET::FeelingLonely}}},
      {"the trailer's weddings make everyone without love lonely", "Marriage|Romeo,0,0|Juliet,0,1",
       {Self(0, ET::FeelingLonely, A::Romeo), Self(0, ET::FeelingLonely, A::Juliet)}, {}, {}, true},
      {"the game's weddings do not", "Marriage|Romeo,0,0|Juliet,0,1", {}, {}, {{0, ET::FeelingLonely}}},
      {"the trailer's other scenes do not", "Castle|Romeo,0,0|Juliet,0,1", {}, {}, {{0, ET::FeelingLonely}}, true},
  });
}

TEST(EdenRules, ThreeApplesGiveIndigestion) {
  // Eve eats from the snake, then feeds Adam three apples from the tree.
  const std::string meals = AfterEveFell("GenesisTree,GenesisTree,GenesisTree,Castle,GenesisTree",
                                         "|AdamGen,2,0|AdamGen,3,0|AdamGen,4,0|AdamGen,5,0|AdamGen,6,0");
  CheckStories({
      {"the third apple, then every later frame; the sick want no more", meals,
       {{4, ET::Takes_Apple_From, A::AdamGen, A::EveGen}, Self(4, ET::BecomesIndigested, A::AdamGen),
        Self(5, ET::BecomesIndigested, A::AdamGen), {6, ET::Offers_Apple, A::EveGen, A::AdamGen},
        {6, ET::Rejects_Apple_From, A::AdamGen, A::EveGen}, Self(6, ET::BecomesIndigested, A::AdamGen)},
       {Self(3, ET::BecomesIndigested, A::AdamGen), Self(4, ET::BecomesIndigested, A::EveGen)}},
  });
}

}  // namespace
}  // namespace qh::engine
