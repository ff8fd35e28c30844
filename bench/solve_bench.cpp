// A solve runs after every change the player makes and once per candidate of the solution
// finder, so its cost is what the page and the finder feel. This solves one busy six-frame
// arrangement (royals, Dracula, the cage, the mirror, the lies) again and again.
#include <benchmark/benchmark.h>

#include "engine/solver.h"
#include "support/story_builder.h"

namespace {

using namespace qh::story;
using qh::testing::LevelBuilder;
using A = ActorId;

const qh::levels::LevelSpec& Level() {
  static const qh::levels::LevelSpec level =
      LevelBuilder(LevelID::Editor_Level, 6)
          .Settings({Setting::Throne, Setting::Dungeon, Setting::Mirror_Room, Setting::Lie_Death,
                     Setting::Graveyard, Setting::Murder, Setting::DragonsLair})
          .Actors({A::King, A::Queen, A::Romeo, A::Juliet, A::Tim, A::Dracula, A::Mina, A::Merchant})
          .spec;
  return level;
}

StoryConfig Arrangement() {
  StoryConfig config;
  config.settings = {Setting::Throne, Setting::Dungeon, Setting::Mirror_Room,
                     Setting::Lie_Death, Setting::Graveyard, Setting::Murder};
  config.placedChars = {{A::King, 0, 0, false},  {A::Queen, 1, 0, false},  {A::Romeo, 1, 2, false},
                        {A::Juliet, 2, 0, false}, {A::Romeo, 3, 2, false}, {A::Juliet, 3, 1, false},
                        {A::Mina, 4, 0, false},   {A::Dracula, 4, 1, false}, {A::Merchant, 5, 1, false}};
  return config;
}

void BM_Solve(benchmark::State& state) {
  const StoryConfig config = Arrangement();
  // A timing of a solve that answers differently each time would measure nothing.
  if (qh::engine::Solver::Solve(config, Level()).events != qh::engine::Solver::Solve(config, Level()).events) {
    state.SkipWithError("two solves of one arrangement wrote different logs");
    return;
  }
  for (auto _ : state) {
    Story story = qh::engine::Solver::Solve(config, Level());
    benchmark::DoNotOptimize(story.events.size());
  }
}
BENCHMARK(BM_Solve);

}  // namespace
