/*
 * Searches a level's arrangements for stories that reach its goals and trims a found one. Start
 * fills config_ and the pools; after that, Step spends any waits still owed or hands over to the
 * ordered or random routine. Both routines change config_, let SolveCurrent solve and score it,
 * and turn new goals into waits. In the ordered search the increment functions nest like the
 * wheels of an odometer: characters turn fastest, then a frame's setting, then the next frame.
 * CompressStory works on its own copy and shares no state with a running search.
 */
#include "levels/solution_finder.h"

#include <algorithm>
#include <exception>

#include "story/event_log.h"
#include "story/vocabulary.h"

namespace qh::levels {

using story::Actor;
using story::StoryConfig;
namespace Solver = engine::Solver;

// ---- Generator ---------------------------------------------------------------------------------

FinderRandom::FinderRandom(std::uint64_t seed) {
  // The seed advances by a fixed odd step and each value is mixed by a one-to-one function, so the
  // four words differ. At most one can be zero, which matters because xoshiro stays at zero
  // forever from an all-zero state.
  for (auto& s : s_) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    s = z ^ (z >> 31);
  }
}

std::uint64_t FinderRandom::Next() {
  auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  // Must be taken before s_[1] is changed below; it is mixed back into s_[2] at the end.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int FinderRandom::Below(int n) {
  // No number is drawn here, so a pool with a single entry does not advance the generator.
  if (n <= 1) return 0;
  // Rejection keeps the draw exactly uniform.
  const std::uint64_t bound = static_cast<std::uint64_t>(n);
  // The largest multiple of n that fits. For n = 10 the remainder is 5, so the six highest values
  // are redrawn and each digit keeps the same number of sources.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t x;
  do x = Next();
  while (x >= limit);
  return static_cast<int>(x % bound);
}

// ---- Odometer ----------------------------------------------------------------------------------

namespace {

Setting StartingSetting(const LevelSpec& spec, int frame) {
  const auto i = static_cast<std::size_t>(frame);
  return i < spec.startingSettings.size() ? spec.startingSettings[i] : Setting::Empty;
}

// The toolbox's characters in toolbox order, each once (a repeated entry would make the
// odometer cycle between its two positions forever).
std::vector<ActorId> CharacterTools(const LevelSpec& spec) {
  std::vector<ActorId> chars;
  for (const ToolSpec& tool : spec.toolbox)
    if (tool.IsActor() && story::IsCharacter(tool.actorid) &&
        std::find(chars.begin(), chars.end(), tool.actorid) == chars.end())
      chars.push_back(tool.actorid);
  return chars;
}

// The pointer goes into placedChars, so adding or erasing a character invalidates it.
// IncrementActor only appends when this returned null.
Actor* PlacedAt(StoryConfig& config, int frame, int anchor) {
  for (Actor& a : config.placedChars)
    if (a.frame == frame && a.anchor == anchor) return &a;
  return nullptr;
}

bool StandsElsewhereInFrame(const StoryConfig& config, int frame, int anchor, ActorId id) {
  for (const Actor& a : config.placedChars)
    if (a.frame == frame && a.anchor != anchor && a.id == id) return true;
  return false;
}

void RemoveAt(StoryConfig& config, int frame, int anchor) {
  auto it = std::find_if(config.placedChars.begin(), config.placedChars.end(),
                         [&](const Actor& a) { return a.frame == frame && a.anchor == anchor; });
  if (it != config.placedChars.end()) config.placedChars.erase(it);
}

void ClearFrame(StoryConfig& config, int frame) {
  std::erase_if(config.placedChars, [&](const Actor& a) { return a.frame == frame; });
}

}  // namespace

// Moves one anchor to the next character in toolbox order, with an empty anchor coming before the
// first tool. With tools King, Queen it goes empty, King, Queen, then false. On false the last
// character still stands there; IncrementActors removes it.
bool SolutionFinder::IncrementActor(const LevelSpec& spec, StoryConfig& config, int frame, int anchor) {
  const std::vector<ActorId> tools = CharacterTools(spec);
  Actor* here = PlacedAt(config, frame, anchor);
  std::size_t from = 0;
  if (here) {
    auto own = std::find(tools.begin(), tools.end(), here->id);
    // A character the toolbox does not offer starts over at the first tool.
    from = own == tools.end() ? 0 : static_cast<std::size_t>(own - tools.begin()) + 1;
  }
  for (std::size_t i = from; i < tools.size(); ++i) {
    if (StandsElsewhereInFrame(config, frame, anchor, tools[i])) continue;
    if (here) here->id = tools[i];
    else config.placedChars.push_back(Actor{tools[i], frame, anchor, false});
    return true;
  }
  return false;
}

// The lowest anchor turns fastest. With two usable anchors and tools K, Q the pairs run: K-, Q-,
// -K, QK, -Q, KQ, then false with both empty. A used-up anchor must be emptied before the next one
// moves, or its character would still count as standing in the frame and be skipped there.
bool SolutionFinder::IncrementActors(const LevelSpec& spec, StoryConfig& config, int frame,
                                     int firstAnchor) {
  const Setting setting = config.settings[static_cast<std::size_t>(frame)];
  const int anchors = story::Solver::GetAnchorQuantity(setting);
  for (int a = std::max(firstAnchor, 0); a < anchors; ++a) {
    if (!story::Solver::CanAnchorTypeHoldCharacters(setting, a)) continue;
    if (IncrementActor(spec, config, frame, a)) return true;
    RemoveAt(config, frame, a);
  }
  return false;
}

// Steps through the frame's starting setting, then the toolbox's settings in order of first
// appearance. On false the last setting is left in place, and IncrementFrame puts the starting one
// back.
bool SolutionFinder::IncrementSetting(const LevelSpec& spec, StoryConfig& config, int frame) {
  const Setting start = StartingSetting(spec, frame);
  // The player cannot change a fixed setting; an arrangement that did would not be the level's.
  if (spec.fixedSettings) return false;
  // Each setting appears once: character tools all count as Empty, and a repeated entry would
  // send the odometer back to its first occurrence forever.
  std::vector<Setting> sequence{start};
  for (const ToolSpec& tool : spec.toolbox)
    if (std::find(sequence.begin(), sequence.end(), tool.setting) == sequence.end())
      sequence.push_back(tool.setting);

  Setting& current = config.settings[static_cast<std::size_t>(frame)];
  auto at = std::find(sequence.begin(), sequence.end(), current);
  if (at == sequence.end()) {
    current = sequence.front();
    return true;
  }
  if (++at == sequence.end()) return false;
  current = *at;
  return true;
}

// Frame firstFrame turns fastest and lower frames are not touched. Once a frame's characters are
// used up its setting advances with the frame empty, since the anchors belong to the old setting;
// once the settings are used up too, the frame returns to its start and the next one moves.
bool SolutionFinder::IncrementFrame(const LevelSpec& spec, StoryConfig& config, int firstFrame) {
  const int frames = static_cast<int>(config.settings.size());
  for (int f = std::max(firstFrame, 0); f < frames; ++f) {
    const Setting setting = config.settings[static_cast<std::size_t>(f)];
    if (story::Solver::GetAnchorQuantity(setting) > 0 && IncrementActors(spec, config, f, 0)) return true;
    ClearFrame(config, f);
    if (IncrementSetting(spec, config, f)) return true;
    ClearFrame(config, f);
    config.settings[static_cast<std::size_t>(f)] = StartingSetting(spec, f);
  }
  return false;
}

// ---- The routine -------------------------------------------------------------------------------

void SolutionFinder::Start(const LevelSpec& spec, bool random, std::uint64_t seed) {
  spec_ = &spec;
  random_ = random;
  running = true;
  progress = 0;
  exhausted_ = false;
  finished_ = false;
  stopPending_ = false;
  countedCurrent_ = false;
  rng_ = FinderRandom(seed);
  config_ = StoryConfig::FromSpec(spec);
  firstFrameToVary_ = 0;
  pendingYields_ = 0;
  attemptsInFrame_ = 0;
  found_.clear();

  // Repeated toolbox entries stay in both pools, so a scene listed twice is drawn twice as often.
  settingPool_.clear();
  const Setting first = StartingSetting(spec, 0);
  if (first != Setting::Empty) settingPool_.push_back(first);
  for (const ToolSpec& tool : spec.toolbox)
    if (tool.setting != Setting::Empty) settingPool_.push_back(tool.setting);
  // The setting pool must not be empty, because RandomArrangement indexes it without a check; the
  // character pool may be.
  if (settingPool_.empty()) settingPool_.push_back(first);
  characterPool_.clear();
  for (const ToolSpec& tool : spec.toolbox)
    if (tool.IsActor() && story::IsCharacter(tool.actorid)) characterPool_.push_back(tool.actorid);
}

int SolutionFinder::MainGoalsFound() const {
  if (!spec_) return 0;
  int n = 0;
  for (const FoundGoal& f : found_)
    for (const LevelGoalSpec& g : spec_->goals)
      if (g.id == f.goalId) {
        ++n;
        break;
      }
  return n;
}

// With progress at 500 and 37 further random attempts this gives 537.
std::int64_t SolutionFinder::Attempts() const { return progress + (random_ ? attemptsInFrame_ : 0); }

bool SolutionFinder::Step() {
  if (finished_ || !spec_) return false;
  // Tested before the owed waits, so Stop() drops any that remain.
  if (!running) {
    Finish();
    return false;
  }
  if (pendingYields_ > 0) {
    --pendingYields_;
    return true;
  }
  // Only the ordered search sets this; the random search goes on after the last main goal until it
  // is stopped.
  if (stopPending_) {
    Finish();
    return false;
  }
  return random_ ? StepRandom() : StepOrdered();
}

// found_ is searched again for each id, including those just added, so a goal keeps the first
// arrangement that reached it.
int SolutionFinder::SolveCurrent(int* firstEventFrame) {
  EvaluatorResult result;
  try {
    const story::Story story = Solver::Solve(config_, *spec_, solveOptions);
    if (firstEventFrame) *firstEventFrame = story.events.empty() ? 0 : story.events.front().frame;
    // An evaluator that fails on a story is reported the same way as a failing solve.
    result = spec_->Evaluate(story);
  } catch (const std::exception& e) {
    if (log) {
      log("error with " + config_.ToText());
      log(e.what());
    }
    return -1;
  }
  int fresh = 0;
  for (const std::string& id : result.goals) {
    const bool known = std::any_of(found_.begin(), found_.end(),
                                   [&](const FoundGoal& f) { return f.goalId == id; });
    if (known) continue;
    found_.push_back(FoundGoal{id, config_, Attempts()});
    ++fresh;
  }
  return fresh;
}

bool SolutionFinder::AllMainGoalsFound() const {
  // A level without main goals (the editor's) has nothing to complete; it runs to the end.
  return !spec_->goals.empty() && MainGoalsFound() >= static_cast<int>(spec_->goals.size());
}

bool SolutionFinder::StepOrdered() {
  while (running) {
    // After attempt 500 the routine returns with the flag set. The next call then skips the count
    // and goes straight on to advance, where it would otherwise count 501 for the same step.
    if (!countedCurrent_) {
      ++progress;
      countedCurrent_ = true;
      if (progress % kAttemptsPerFrame == 0) return true;
    }
    countedCurrent_ = false;
    if (!IncrementFrame(*spec_, config_, firstFrameToVary_)) {
      exhausted_ = true;
      break;
    }
    int firstEventFrame = 0;
    const int fresh = SolveCurrent(&firstEventFrame);
    // Unlike the random search, the ordered one ends at the first failing solve.
    if (fresh < 0) break;
    // A story whose first event is in frame 3 makes the next advance begin at frame 2, leaving
    // frames 0 and 1 as they are. A story without events gives 0.
    firstFrameToVary_ = std::max(firstEventFrame - 1, 0);
    if (AllMainGoalsFound()) stopPending_ = true;
    if (fresh > 0) {
      // This return is itself the first wait, so three new goals leave two for Step to spend.
      pendingYields_ = fresh - 1;
      return true;
    }
    if (stopPending_) break;
  }
  Finish();
  return false;
}

void SolutionFinder::RandomArrangement() {
  config_ = StoryConfig::FromSpec(*spec_);
  for (std::size_t f = 0; f < config_.settings.size(); ++f) {
    // A level with fixed settings keeps them (FromSpec put them there): drawing from the pool
    // would give every frame the first frame's scene, an arrangement the level never shows.
    const Setting setting = spec_->fixedSettings
                                ? config_.settings[f]
                                : settingPool_[static_cast<std::size_t>(rng_.Below(static_cast<int>(settingPool_.size())))];
    config_.settings[f] = setting;
    const int q = story::Solver::GetAnchorQuantity(setting);
    const int frame = static_cast<int>(f);
    // Anchors are drawn with repetition, and a draw that hits an occupied or unusable anchor, or a
    // character already in the frame, is lost. The frame can thus hold fewer characters than it
    // has anchors.
    for (int draw = 0; draw < q; ++draw) {
      const int anchor = rng_.Below(q);
      if (!story::Solver::CanAnchorTypeHoldCharacters(setting, anchor)) continue;
      if (PlacedAt(config_, frame, anchor) || characterPool_.empty()) continue;
      const ActorId id = characterPool_[static_cast<std::size_t>(rng_.Below(static_cast<int>(characterPool_.size())))];
      if (!StandsElsewhereInFrame(config_, frame, anchor, id))
        config_.placedChars.push_back(Actor{id, frame, anchor, false});
    }
  }
}

bool SolutionFinder::StepRandom() {
  while (running) {
    RandomArrangement();
    // A failing solve is logged; the random search keeps drawing.
    const int fresh = std::max(SolveCurrent(nullptr), 0);
    // Two new goals on the 500th attempt make three waits: one for each goal and one for the full
    // batch.
    int waits = fresh;
    if (++attemptsInFrame_ == kAttemptsPerFrame) {
      progress += kAttemptsPerFrame;
      attemptsInFrame_ = 0;
      ++waits;
    }
    if (waits > 0) {
      pendingYields_ = waits - 1;
      return true;
    }
  }
  Finish();
  return false;
}

void SolutionFinder::Finish() {
  if (finished_) return;
  finished_ = true;
  running = false;
  if (log) log("explored states: " + std::to_string(progress));
}

// ---- Compression -------------------------------------------------------------------------------

StoryConfig SolutionFinder::CompressStory(const LevelSpec& spec, const StoryConfig& config,
                                          const EvaluatorResult& scores,
                                          const Solver::SolveOptions& options) {
  StoryConfig out = config;
  // Reads `out` by reference, so each call judges the current trial. A solve that throws counts as
  // a lost score and the removal is undone.
  auto keepsScores = [&]() {
    EvaluatorResult now;
    try {
      now = spec.Evaluate(Solver::Solve(out, spec, options));
    } catch (const std::exception&) {
      return false;
    }
    // Without this, empty `scores` would accept any removal, as the loop below would have nothing
    // to check.
    if (now.goals.Empty()) return false;
    for (const std::string& id : scores.goals)
      if (!now.Has(id)) return false;
    return true;
  };

  // Going backwards, an erase or a re-insert at i leaves the indices still to be visited
  // unchanged. Each removal is tested with the earlier accepted ones already gone.
  for (std::size_t i = out.placedChars.size(); i-- > 0;) {
    const Actor removed = out.placedChars[i];
    out.placedChars.erase(out.placedChars.begin() + static_cast<std::ptrdiff_t>(i));
    if (!keepsScores())
      out.placedChars.insert(out.placedChars.begin() + static_cast<std::ptrdiff_t>(i), removed);
  }

  // Frames left without a placed character show only what the scene does by itself; they go,
  // whatever they added to the story, and the later frames move up.
  const int frames = static_cast<int>(out.settings.size());
  for (bool changed = true; changed;) {
    changed = false;
    // The scan restarts after each removal because the later frames have shifted. It ends because
    // every removal replaces a real scene with Empty at the back, which also keeps the frame
    // count.
    for (int f = 0; f < frames; ++f) {
      const Setting s = out.settings[static_cast<std::size_t>(f)];
      if (s == Setting::Empty || s == Setting::TimePasses) continue;
      const bool holdsPlaced = std::any_of(out.placedChars.begin(), out.placedChars.end(),
                                           [&](const Actor& a) { return a.frame == f && !a.fixedToFrame; });
      if (holdsPlaced) continue;
      out.settings.erase(out.settings.begin() + f);
      out.settings.push_back(Setting::Empty);
      // Must come before the shift, or the characters moving from f + 1 to f would be erased too.
      std::erase_if(out.placedChars, [&](const Actor& a) { return a.frame == f; });
      for (Actor& a : out.placedChars)
        if (a.frame > f) --a.frame;
      changed = true;
      break;
    }
  }
  return out;
}

}  // namespace qh::levels
