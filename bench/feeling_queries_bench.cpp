// Love, feeling and belief queries are asked for every pair of characters of every frame by
// the compatibility tests and the reaction rules. This measures them over a story of the usual
// size (six frames, about 150 events, frames interleaved as the rules append them), and
// compares the boolean folds with the same answer read off the event lists.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/alloc_counter.h"
#include "story/queries.h"
#include "support/story_builder.h"

namespace {

using namespace qh::story;
using qh::testing::StoryBuilder;
using A = ActorId;

// SampleStory lists exactly this many settings, and its events are spread over the same count, so
// a change here needs the list of settings changed with it.
constexpr int kFrames = 6;
// Its size fixes the work of one iteration: 6 * 10 = 60 queries in PerCharacter and 6 * 10 * 10 =
// 600 in PerPair. The generator also draws by index, so reordering or extending the list changes
// the story measured.
constexpr std::array kCast = {A::King, A::Queen, A::Romeo, A::Juliet, A::Tim,
                              A::Dracula, A::Mina, A::Merchant, A::Thief, A::Quasi};

// The event types these queries look for, mixed with a few they skip.
constexpr std::array kTypes = {
    ET::FallsInLoveWith, ET::Stops_Loving, ET::Marries, ET::Divorces, ET::HasLoveAffairWith,
    ET::Heartbroken_By, ET::Reveals_As_Relative, ET::Hates, ET::Forgives, ET::Fears,
    ET::FrightenedBy, ET::AngryAtRejection, ET::AngryAtInfidelity, ET::Remorseful_About,
    ET::Believes_Died, ET::Believes_Is_Alive, ET::Believes_Crimed, ET::Murders, ET::Arrests,
    ET::Frees, ET::Suffers_Amnesia, ET::Died, ET::ShowExpression, ET::SmilingAt};

Story SampleStory() {
  StoryBuilder b({Setting::Castle, Setting::Graveyard, Setting::Dungeon, Setting::Marriage,
                  Setting::Crypt, Setting::Affair});
  // Two characters a frame, stepping three along the cast and wrapping: frame 1 takes indexes 3
  // and 4, frame 3 takes 9 and 0. Index 8, the Thief, is never placed, yet events and queries
  // still name him.
  for (int f = 0; f < kFrames; ++f)
    for (int slot = 0; slot < 2; ++slot)
      b.Place(kCast[static_cast<std::size_t>((f * 3 + slot) % kCast.size())], f, slot);
  std::uint32_t x = 4242;  // fixed seed: every run measures the same story
  // A linear congruential generator that relies on unsigned wrap-around. Its lowest bits repeat
  // with short periods, so they are shifted out before the remainder is taken. n must not be 0.
  // Every call advances the shared x, so one draw added or removed changes all that follow.
  auto next = [&x](std::uint32_t n) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % n;
  };
  // The in-order branch gives each frame 25 events: i = 24 falls in frame 0, i = 25 in frame 1, i
  // = 149 in frame 5. The other branch, about one event in four, draws from -1 to 4, so some
  // events lie before the first frame and the list isn't sorted by frame.
  for (int i = 0; i < 150; ++i) {
    // Mostly in frame order, with some events written back into earlier frames.
    const int frame = next(4) == 0 ? static_cast<int>(next(kFrames)) - 1 : i * kFrames / 150;
    ET type = kTypes[next(kTypes.size())];
    const A source = kCast[next(kCast.size())];
    A target = kCast[next(kCast.size())];
    // One type in 24 is amnesia and a third of those stay, so about 2 of the 150 events. The extra
    // draw is made only when amnesia came up.
    if (type == ET::Suffers_Amnesia && next(3) != 0) type = ET::FeelingSad;  // amnesia is rare
    if (type == ET::Suffers_Amnesia) target = source;
    // The details are filled in whatever the type, so a type that doesn't use them carries them
    // too. The callback holds next by reference and so must run before this function returns.
    b.Log({{frame, type, source, target, [&next](Event& e) {
              e.hateReason = static_cast<HateReason>(next(4));
              e.believesCrimed.crime = static_cast<Crime>(next(3));
              e.believesCrimed.victim = kCast[next(kCast.size())];
            }}});
  }
  return b.Build();
}

// Built on the first call and then shared by every benchmark, so all of them measure one story and
// the reference stays valid between runs.
const Story& Sample() {
  static const Story story = SampleStory();
  return story;
}

template <class Q>
void PerCharacter(benchmark::State& state, Q query) {
  const Story& s = Sample();
  // Read after Sample(), so that building the story isn't charged to the first benchmark that
  // runs. The counter covers the whole program, not just the queries.
  const std::int64_t before = qh::bench::HeapAllocations();
  for (auto _ : state)
    for (int f = 0; f < kFrames; ++f)
      for (A id : kCast) benchmark::DoNotOptimize(query(s, f, id));
  state.SetItemsProcessed(state.iterations() * kFrames * static_cast<int64_t>(kCast.size()));
  state.counters["allocs_per_query"] = static_cast<double>(qh::bench::HeapAllocations() - before) /
                                       static_cast<double>(state.iterations() * kFrames * static_cast<int64_t>(kCast.size()));
}

// One question about every ordered pair of characters of every frame, as the compatibility
// tests ask it.
template <class Q>
void PerPair(benchmark::State& state, Q query) {
  // As in PerCharacter, the story must exist before the count is read. The pairs include a
  // character with itself.
  const Story& s = Sample();
  const std::int64_t before = qh::bench::HeapAllocations();
  for (auto _ : state)
    for (int f = 0; f < kFrames; ++f)
      for (A id : kCast)
        for (A other : kCast) benchmark::DoNotOptimize(query(s, f, id, other));
  state.SetItemsProcessed(state.iterations() * kFrames *
                          static_cast<int64_t>(kCast.size() * kCast.size()));
  state.counters["allocs_per_query"] =
      static_cast<double>(qh::bench::HeapAllocations() - before) /
      static_cast<double>(state.iterations() * kFrames * static_cast<int64_t>(kCast.size() * kCast.size()));
}

// Stops at the first event aimed at the target; an empty list gives false. Only the target is
// compared, so the list must already be limited to one character's events.
bool ListNames(const EventList& events, A target) {
  for (const Event* e : events)
    if (e->target == target) return true;
  return false;
}

void BM_InLoveWith(benchmark::State& st) { PerCharacter(st, Solver::InLoveWith); }
void BM_MarriedWith(benchmark::State& st) { PerCharacter(st, Solver::MarriedWith); }
void BM_HeartbrokenBy(benchmark::State& st) { PerCharacter(st, Solver::HeartbrokenBy); }
void BM_CaresForAll(benchmark::State& st) { PerCharacter(st, Solver::CaresForAll); }
void BM_HatesEvents(benchmark::State& st) { PerCharacter(st, Solver::HatesEvents); }
void BM_FearEvents(benchmark::State& st) { PerCharacter(st, Solver::FearEvents); }
void BM_AngryEvents(benchmark::State& st) { PerCharacter(st, Solver::AngryEvents); }
void BM_BelievesAreCriminals(benchmark::State& st) { PerCharacter(st, Solver::BelievesAreCriminals); }
void BM_BelievesKidnap(benchmark::State& st) { PerCharacter(st, Solver::BelievesKidnap); }
// The lambda returns an address because a plain return would copy the object the query refers to,
// and the copy would be measured too.
void BM_BelievesIsArrestedEvent(benchmark::State& st) {
  PerCharacter(st, [](const Story& s, int f, A id) { return &Solver::BelievesIsArrestedEvent(s, f, id); });
}

void BM_AreMarried(benchmark::State& st) { PerPair(st, Solver::AreMarried); }
void BM_CaresAbout(benchmark::State& st) { PerPair(st, Solver::CaresAbout); }
void BM_IsHeartbrokenBy(benchmark::State& st) { PerPair(st, Solver::IsHeartbrokenBy); }
// Called through a lambda, so that an ordinary call settles overloads and default arguments, which
// a function pointer deduced for Q can't do.
void BM_Hates(benchmark::State& st) {
  PerPair(st, [](const Story& s, int f, A id, A other) { return Solver::Hates(s, f, id, other); });
}
// Counterpart of BM_Hates. The list is asked for again for each other character, ten times per
// character and frame, so both figures are per pair.
void BM_HatesOverList(benchmark::State& st) {
  PerPair(st, [](const Story& s, int f, A id, A other) {
    return ListNames(Solver::HatesEvents(s, f, id), other);
  });
}
void BM_Fears(benchmark::State& st) { PerPair(st, Solver::Fears); }
void BM_IsAngryAt(benchmark::State& st) { PerPair(st, Solver::IsAngryAt); }
void BM_IsAngryAtOverList(benchmark::State& st) {
  PerPair(st, [](const Story& s, int f, A id, A other) {
    return ListNames(Solver::AngryEvents(s, f, id), other);
  });
}
void BM_BelievesIsDead(benchmark::State& st) { PerPair(st, Solver::BelievesIsDead); }
// BelievesIsDeadEvents has no per-character benchmark here, so its cost shows only in this one,
// together with the scan.
void BM_BelievesIsDeadOverList(benchmark::State& st) {
  PerPair(st, [](const Story& s, int f, A id, A other) {
    return ListNames(Solver::BelievesIsDeadEvents(s, f, id), other);
  });
}
void BM_BelievesIsCriminal(benchmark::State& st) { PerPair(st, Solver::BelievesIsCriminal); }

// Benchmarks run in the order registered, which puts each list variant right after its fold in the
// report. A function left out here never runs.
BENCHMARK(BM_InLoveWith);
BENCHMARK(BM_MarriedWith);
BENCHMARK(BM_HeartbrokenBy);
BENCHMARK(BM_CaresForAll);
BENCHMARK(BM_HatesEvents);
BENCHMARK(BM_FearEvents);
BENCHMARK(BM_AngryEvents);
BENCHMARK(BM_BelievesAreCriminals);
BENCHMARK(BM_BelievesKidnap);
BENCHMARK(BM_BelievesIsArrestedEvent);
BENCHMARK(BM_AreMarried);
BENCHMARK(BM_CaresAbout);
BENCHMARK(BM_IsHeartbrokenBy);
BENCHMARK(BM_Hates);
BENCHMARK(BM_HatesOverList);
BENCHMARK(BM_Fears);
BENCHMARK(BM_IsAngryAt);
BENCHMARK(BM_IsAngryAtOverList);
BENCHMARK(BM_BelievesIsDead);
BENCHMARK(BM_BelievesIsDeadOverList);
BENCHMARK(BM_BelievesIsCriminal);

}  // namespace
