// The state queries run in the innermost loop of every solve: each rule asks them for every
// character of every frame. This measures them over a story of the usual size (six frames,
// about 150 events) built by hand, with events of all frames interleaved as the rules append
// them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "story/event_log.h"
#include "bench/alloc_counter.h"
#include "story/queries.h"
#include "support/story_builder.h"

namespace {

using namespace qh::story;
using qh::testing::StoryBuilder;
using A = ActorId;

constexpr int kFrames = 6;
constexpr std::array kCast = {A::King, A::Queen, A::Romeo, A::Juliet, A::Tim,
                              A::Dracula, A::Mina, A::Merchant, A::Thief, A::Quasi};

// The event types the queries look for, mixed with a few they skip.
constexpr std::array kTypes = {
    ET::FallsInLoveWith, ET::Died, ET::Received_Miracle_Cure, ET::Turns_Into_Ghost,
    ET::InfectingVampirism, ET::GotDrunk, ET::Sobers, ET::Takes_Crown_From, ET::Loses_Crown,
    ET::Arrests, ET::Frees, ET::Kidnaps, ET::Got_Treasure_From, ET::Steals_Treasure_From,
    ET::Put_Mask_Of, ET::Put_On_Disguise, ET::Takes_Off_Disguise, ET::Hates, ET::FeelingSad,
    ET::SmilingAt, ET::Fears, ET::BeHatin, ET::ShowExpression, ET::PoisonsWineFor};

Story SampleStory() {
  StoryBuilder b({Setting::Castle, Setting::Graveyard, Setting::Dungeon, Setting::Mirror_Room,
                  Setting::Crypt, Setting::Affair});
  for (int f = 0; f < kFrames; ++f)
    for (int slot = 0; slot < 2; ++slot)
      b.Place(kCast[static_cast<std::size_t>((f * 3 + slot) % kCast.size())], f, slot);
  std::uint32_t x = 12345;  // fixed seed: every run measures the same story
  auto next = [&x](std::uint32_t n) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % n;
  };
  for (int i = 0; i < 150; ++i) {
    // Mostly in frame order, with some events written back into earlier frames.
    const int frame = next(4) == 0 ? static_cast<int>(next(kFrames)) - 1 : i * kFrames / 150;
    const ET type = kTypes[next(kTypes.size())];
    const A source = kCast[next(kCast.size())];
    const A target = kCast[next(kCast.size())];
    b.Log({{frame, type, source, target}});
  }
  return b.Build();
}

const Story& Sample() {
  static const Story story = SampleStory();
  return story;
}

// One query asked for every character of every frame, as a rule step does.
template <class Q>
void PerCharacter(benchmark::State& state, Q query) {
  const Story& s = Sample();
  const std::int64_t before = qh::bench::HeapAllocations();
  for (auto _ : state)
    for (int f = 0; f < kFrames; ++f)
      for (A id : kCast) benchmark::DoNotOptimize(query(s, f, id));
  state.SetItemsProcessed(state.iterations() * kFrames * static_cast<int64_t>(kCast.size()));
  state.counters["allocs_per_query"] = static_cast<double>(qh::bench::HeapAllocations() - before) /
                                       static_cast<double>(state.iterations() * kFrames * static_cast<int64_t>(kCast.size()));
}

template <class Q>
void PerFrame(benchmark::State& state, Q query) {
  const Story& s = Sample();
  const std::int64_t before = qh::bench::HeapAllocations();
  for (auto _ : state)
    for (int f = 0; f < kFrames; ++f) benchmark::DoNotOptimize(query(s, f));
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["allocs_per_query"] =
      static_cast<double>(qh::bench::HeapAllocations() - before) / static_cast<double>(state.iterations() * kFrames);
}

void BM_IsAlive(benchmark::State& st) { PerCharacter(st, Solver::IsAlive); }
void BM_IsVampire(benchmark::State& st) { PerCharacter(st, Solver::IsVampire); }
void BM_IsDistracted(benchmark::State& st) { PerCharacter(st, Solver::IsDistracted); }
void BM_IsCorpse(benchmark::State& st) { PerCharacter(st, Solver::IsCorpse); }
void BM_ActorFace(benchmark::State& st) { PerCharacter(st, Solver::ActorFace); }
void BM_IsCrowned(benchmark::State& st) { PerCharacter(st, Solver::IsCrowned); }
void BM_CharsICanSee(benchmark::State& st) { PerCharacter(st, Solver::CharsICanSee); }
void BM_Died(benchmark::State& st) { PerFrame(st, Solver::Died); }
void BM_IsCrownAvailable(benchmark::State& st) { PerFrame(st, Solver::IsCrownAvailable); }
void BM_GetCageState(benchmark::State& st) { PerFrame(st, Solver::GetCageState); }
void BM_GetTreasureState(benchmark::State& st) { PerFrame(st, Solver::GetTreasureState); }

// The same life query written over a fresh EventsUntil list, for comparison with the
// allocation-free fold the queries use.
void BM_IsAliveOverEventsUntil(benchmark::State& st) {
  PerCharacter(st, [](const Story& s, int f, A id) {
    const Event* first = nullptr;
    for (const Event* e : Solver::EventsUntil(s, f)) {
      if (e->source != id) continue;
      if (e->type == ET::Died && first == nullptr) first = e;
      if (e->type == ET::Received_Miracle_Cure) first = nullptr;
    }
    return first == nullptr || first->deathCause == DeathCause::None;
  });
}

BENCHMARK(BM_IsAlive);
BENCHMARK(BM_IsAliveOverEventsUntil);
BENCHMARK(BM_IsVampire);
BENCHMARK(BM_IsDistracted);
BENCHMARK(BM_IsCorpse);
BENCHMARK(BM_ActorFace);
BENCHMARK(BM_IsCrowned);
BENCHMARK(BM_CharsICanSee);
BENCHMARK(BM_Died);
BENCHMARK(BM_IsCrownAvailable);
BENCHMARK(BM_GetCageState);
BENCHMARK(BM_GetTreasureState);

}  // namespace
