// The solution finder: a development aid that walks a level's space of arrangements looking for
// stories that reach its goals, either in a fixed odometer order or at random, and shrinks a
// found arrangement to what it needs.
//
// The search is a resumable routine: Step() does at most one engine frame's worth of work (500
// attempts, or less when a new goal turns up) and returns, so the level page can call it once
// per engine frame and a command-line tool can call it in a plain loop. All state lives in the
// finder; the random search draws from its own seeded generator, so a run is reproducible.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solver.h"
#include "levels/level_spec.h"
#include "story/records.h"

namespace qh::levels {

// A small deterministic generator (xoshiro256**), seeded by splitmix64, so that the random
// search draws the same arrangements on every platform for the same seed.
class FinderRandom {
 public:
  explicit FinderRandom(std::uint64_t seed = 1);
  std::uint64_t Next();
  // Uniform in 0 .. n-1; n must be positive.
  int Below(int n);

 private:
  std::uint64_t s_[4];
};

// A goal id first reached by the search, with the arrangement that reached it.
struct FoundGoal {
  std::string goalId;
  story::StoryConfig config;
  std::int64_t attempt = 0;  // the attempt count when it was found
};

class SolutionFinder {
 public:
  // Arrangements tried between two engine frames.
  static constexpr int kAttemptsPerFrame = 500;

  bool running = false;
  std::int64_t progress = 0;  // arrangements tried

  // Receives the finder's log lines ("explored states: N", solve failures).
  std::function<void(std::string_view)> log;
  engine::Solver::SolveOptions solveOptions;

  // Starts a search of `spec` (which must outlive the search). The random search draws from a
  // generator seeded with `seed`; the ordered search ignores it.
  void Start(const LevelSpec& spec, bool random, std::uint64_t seed = 1);
  // The routine ends at its next check.
  void Stop() { running = false; }

  // Resumes the routine until its next wait. Returns false once it has ended.
  bool Step();

  // Every goal id reached so far (main goals and secrets), in the order they were found.
  const std::vector<FoundGoal>& Found() const { return found_; }
  // How many of the level's main goals have been found.
  int MainGoalsFound() const;
  // The ordered search ran out of arrangements.
  bool Exhausted() const { return exhausted_; }
  // Arrangements tried, exactly (the random search adds to `progress` in whole engine frames).
  std::int64_t Attempts() const;

  // Shrinks a solution: drops every placed character whose removal keeps every goal of
  // `scores` reached, then drops frames that hold no placed character and show a real scene,
  // moving the later frames forward.
  static story::StoryConfig CompressStory(const LevelSpec& spec, const story::StoryConfig& config,
                                          const EvaluatorResult& scores,
                                          const engine::Solver::SolveOptions& options = {});

  // ---- The odometer, exposed for tests and tools ----
  // Each advances `config` to the next arrangement in the ordered search's sequence and returns
  // whether it did; on false the digits it walked have carried back to their start.
  static bool IncrementFrame(const LevelSpec& spec, story::StoryConfig& config, int firstFrame);
  static bool IncrementActors(const LevelSpec& spec, story::StoryConfig& config, int frame,
                              int firstAnchor);
  static bool IncrementActor(const LevelSpec& spec, story::StoryConfig& config, int frame,
                             int anchor);
  static bool IncrementSetting(const LevelSpec& spec, story::StoryConfig& config, int frame);

 private:
  bool StepOrdered();
  bool StepRandom();
  // Solves and evaluates config_ and records the goal ids not found before; returns how many,
  // or -1 when solving failed. Gives the frame of the story's first event.
  int SolveCurrent(int* firstEventFrame);
  bool AllMainGoalsFound() const;
  void RandomArrangement();
  void Finish();

  const LevelSpec* spec_ = nullptr;
  bool random_ = false;
  bool exhausted_ = false;
  bool finished_ = false;
  bool stopPending_ = false;     // every main goal found; ends after the pending waits
  bool countedCurrent_ = false;  // the ordered search waited between counting and advancing
  FinderRandom rng_;
  story::StoryConfig config_;
  int firstFrameToVary_ = 0;
  int pendingYields_ = 0;    // one engine frame per newly found goal id
  int attemptsInFrame_ = 0;  // random search: attempts since the last wait
  std::vector<FoundGoal> found_;
  std::vector<Setting> settingPool_;
  std::vector<ActorId> characterPool_;
};

}  // namespace qh::levels
