// The solve reads its story through indexes and shortcuts (a character's own events, a frame's
// events and records, answers given at once when the log lacks an event type, fast forms of a few
// queries and whole rule steps skipped when nothing could come of them). Played the plain way,
// every walk reading the whole story, each arrangement must tell exactly the same story.
#include <gtest/gtest.h>

#include <string>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "support/arrangement_draw.h"
#include "support/random_story.h"
#include "util/enum.h"

namespace qh::engine {
namespace {

using namespace qh::story;

void ExpectSameStory(const Story& fast, const Story& plain) {
  EXPECT_EQ(fast.events, plain.events);
  EXPECT_EQ(fast.actors, plain.actors);
  ASSERT_EQ(fast.expressions.size(), plain.expressions.size());
  for (std::size_t i = 0; i < fast.expressions.size(); ++i) {
    const ExpressionEntry& a = fast.expressions[i];
    const ExpressionEntry& b = plain.expressions[i];
    EXPECT_TRUE(a.id == b.id && a.frame == b.frame && a.expression.Equals(b.expression) &&
                a.expression.soundsOnlyWhenPlaced == b.expression.soundsOnlyWhenPlaced)
        << "expression " << i;
  }
}

TEST(PlainSolve, EveryLevelTellsTheSameStoryThePlainWay) {
  levels::Campaign::LoadSpecs();
  testing::StoryRandom rng(31);
  Solver::SolveOptions plainly;
  plainly.plainWalks = true;
  for (const auto& level : levels::Campaign::Data().levels) {
    SCOPED_TRACE(util::EnumName(level->id));
    for (int i = 0; i < 40; ++i) {
      StoryConfig config = testing::DrawArrangement(*level, rng);
      config.Sanitize(level.get());
      SCOPED_TRACE(config.ToText());
      ExpectSameStory(Solver::Solve(config, *level), Solver::Solve(config, *level, plainly));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace qh::engine
