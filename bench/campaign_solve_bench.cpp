// What solving costs on the book's own levels: every six-frame level of the catalogue, solved on
// a fixed seeded set of arrangements drawn the way the random finder draws them, and the random
// finder itself (solve and evaluate) in arrangements per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/solver.h"
#include "levels/campaign.h"
#include "levels/solution_finder.h"
#include "support/arrangement_draw.h"

namespace {

using namespace qh;
using namespace qh::story;
using levels::LevelSpec;

constexpr int kArrangementsPerLevel = 64;

struct Case {
  const LevelSpec* spec;
  StoryConfig config;
};

std::vector<const LevelSpec*> SixFrameLevels() {
  static const std::vector<const LevelSpec*> levels = [] {
    levels::Campaign::LoadSpecs();
    std::vector<const LevelSpec*> out;
    for (const auto& level : levels::Campaign::Data().levels)
      if (level->frames == 6) out.push_back(level.get());
    return out;
  }();
  return levels;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> out;
    levels::FinderRandom rng(20261223);
    for (const LevelSpec* spec : SixFrameLevels())
      for (int i = 0; i < kArrangementsPerLevel; ++i) out.push_back({spec, testing::DrawArrangement(*spec, rng)});
    return out;
  }();
  return cases;
}

// One solve per iteration, walking the whole set.
void BM_CampaignSolve(benchmark::State& state) {
  const auto& cases = Cases();
  std::size_t i = 0;
  const std::int64_t allocationsBefore = bench::HeapAllocations();
  for (auto _ : state) {
    const Case& c = cases[i++ % cases.size()];
    Story story = engine::Solver::Solve(c.config, *c.spec);
    benchmark::DoNotOptimize(story.events.size());
  }
  state.counters["arrangements"] = static_cast<double>(cases.size());
  state.counters["allocs_per_solve"] =
      static_cast<double>(bench::HeapAllocations() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CampaignSolve);

// The median and the slow tail over the arrangements, each solve timed on its own, and the
// heap allocations of a solve (the returned story's included).
void BM_CampaignSolveMedian(benchmark::State& state) {
  const auto& cases = Cases();
  std::vector<double> micros;
  std::vector<std::int64_t> allocations;
  micros.reserve(cases.size());
  allocations.reserve(cases.size());
  for (auto _ : state) {
    micros.clear();
    allocations.clear();
    for (const Case& c : cases) {
      const std::int64_t before = bench::HeapAllocations();
      const auto t0 = std::chrono::steady_clock::now();
      {
        Story story = engine::Solver::Solve(c.config, *c.spec);
        benchmark::DoNotOptimize(story.events.size());
      }
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      allocations.push_back(bench::HeapAllocations() - before);
    }
  }
  std::sort(micros.begin(), micros.end());
  std::sort(allocations.begin(), allocations.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
  state.counters["max_us"] = micros.back();
  state.counters["allocs_median"] = static_cast<double>(allocations[allocations.size() / 2]);
  state.counters["allocs_max"] = static_cast<double>(allocations.back());
}
BENCHMARK(BM_CampaignSolveMedian)->Unit(benchmark::kMillisecond);

// The random finder over every six-frame level in turn: solve, evaluate, remember new goals.
void BM_RandomFinder(benchmark::State& state) {
  const auto levels = SixFrameLevels();
  std::vector<levels::SolutionFinder> finders(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) finders[i].Start(*levels[i], true, 7 + i);
  std::int64_t attempts = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    levels::SolutionFinder& finder = finders[i++ % finders.size()];
    const std::int64_t before = finder.Attempts();
    finder.Step();
    attempts += finder.Attempts() - before;
  }
  state.SetItemsProcessed(attempts);
  state.counters["arrangements_per_second"] = benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomFinder)->Unit(benchmark::kMillisecond);

}  // namespace
