// goal-search: the level designer's check. For every level of the book it looks for an
// arrangement reaching each declared goal and secret, and prints what it found as the rows of
// the winning-arrangements table ("level<TAB>goal<TAB>arrangement"), followed by a report of the
// goals nothing reached.
//
// The search grows stories frame by frame. A frame of a story depends only on the frames before
// it, so two prefixes that leave the same event log and the same characters in each frame lead
// to the same futures; each layer keeps one prefix of each kind. While they fit the beam (and
// the layer's solves fit the budget) the search is exhaustive; beyond it a sample goes on, half
// of them the prefixes where most happened, half spread over the rest.
//
// usage: goal-search [--threads N] [--beam N] [--budget N] [--levels A,B,...] [--no-compress]
//                    [--no-merge] [--verbose] [--video]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "apps/core/progress_line.h"
#include "engine/solver.h"
#include "levels/campaign.h"
#include "levels/solution_finder.h"
#include "story/records.h"
#include "story/vocabulary.h"
#include "util/enum.h"
#include "util/text.h"

namespace {

using namespace qh;
using namespace qh::story;
using levels::LevelSpec;

struct Options {
  int threads = 10;
  std::size_t beam = 4000;        // distinct prefixes carried into the next frame
  std::int64_t budget = 3000000;  // solves per layer at most (the beam shrinks to fit)
  std::vector<std::string> only;
  bool compress = true;
  bool verbose = false;
  bool noMerge = false;
  engine::Solver::SolveOptions solve;  // --video: the trailer's variant of the rules
};

// One way to fill one frame: its setting and the characters at its anchors.
struct FrameOption {
  Setting setting = Setting::Empty;
  std::vector<Actor> actors;  // frame field filled in when used
};

std::vector<ActorId> CharacterTools(const LevelSpec& spec) {
  std::vector<ActorId> chars;
  for (const auto& tool : spec.toolbox)
    if (tool.IsActor() && IsCharacter(tool.actorid) &&
        std::find(chars.begin(), chars.end(), tool.actorid) == chars.end())
      chars.push_back(tool.actorid);
  return chars;
}

std::vector<Setting> SettingsOf(const LevelSpec& spec, int frame) {
  const auto i = static_cast<std::size_t>(frame);
  if (spec.fixedSettings) return {i < spec.fixedSettings->size() ? (*spec.fixedSettings)[i] : Setting::Empty};
  std::vector<Setting> out{i < spec.startingSettings.size() ? spec.startingSettings[i] : Setting::Empty};
  for (const auto& tool : spec.toolbox)
    if (tool.IsSetting() && std::find(out.begin(), out.end(), tool.setting) == out.end())
      out.push_back(tool.setting);
  return out;
}

void FillAnchors(const std::vector<int>& anchors, std::size_t at, const std::vector<ActorId>& chars,
                 std::vector<Actor>& current, FrameOption& base, std::vector<FrameOption>& out) {
  if (at == anchors.size()) {
    FrameOption o = base;
    o.actors = current;
    out.push_back(std::move(o));
    return;
  }
  FillAnchors(anchors, at + 1, chars, current, base, out);  // the anchor stays empty
  for (ActorId id : chars) {
    if (std::any_of(current.begin(), current.end(), [&](const Actor& a) { return a.id == id; })) continue;
    current.push_back(Actor{id, 0, anchors[at], false});
    FillAnchors(anchors, at + 1, chars, current, base, out);
    current.pop_back();
  }
}

std::vector<FrameOption> OptionsOf(const LevelSpec& spec, int frame) {
  const std::vector<ActorId> chars = CharacterTools(spec);
  std::vector<FrameOption> out;
  for (Setting s : SettingsOf(spec, frame)) {
    std::vector<int> anchors;
    for (int a = 0; a < Solver::GetAnchorQuantity(s); ++a)
      if (Solver::CanAnchorTypeHoldCharacters(s, a)) anchors.push_back(a);
    FrameOption base{s, {}};
    std::vector<Actor> current;
    FillAnchors(anchors, 0, chars, current, base, out);
  }
  return out;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

std::uint64_t HashSet(std::uint64_t h, const OrderedSet<ActorId>& set) {
  for (ActorId id : set) h = Mix(h, static_cast<std::uint64_t>(id) + 1);
  return Mix(h, 0xabc);
}

std::uint64_t HashCrime(std::uint64_t h, const BelievesCrimed& c) {
  h = Mix(h, static_cast<std::uint64_t>(c.crime));
  h = Mix(h, static_cast<std::uint64_t>(c.victim));
  h = Mix(h, static_cast<std::uint64_t>(c.criminal));
  h = Mix(h, static_cast<std::uint64_t>(c.reportedBy));
  return Mix(h, c.wasAnAccident ? 1 : 0);
}

// The event log up to and including `frame`: what the later frames can see of the prefix.
std::uint64_t PrefixKey(const Story& story, int frame, int* weight) {
  std::uint64_t h = 1469598103934665603ull;
  int n = 0;
  for (const Event& e : story.events) {
    if (e.frame > frame) continue;
    ++n;
    h = Mix(h, static_cast<std::uint64_t>(e.frame + 2));
    h = Mix(h, static_cast<std::uint64_t>(e.type));
    h = Mix(h, static_cast<std::uint64_t>(e.source));
    h = Mix(h, static_cast<std::uint64_t>(e.target));
    h = Mix(h, static_cast<std::uint64_t>(e.lookingAt));
    h = Mix(h, static_cast<std::uint64_t>(e.heartbreakReason));
    h = Mix(h, static_cast<std::uint64_t>(e.hateReason));
    h = Mix(h, static_cast<std::uint64_t>(e.murder_Reason));
    h = Mix(h, (e.murder_MaskMistake ? 1 : 0) | (e.execution_MaskMistake ? 2 : 0) | (e.hurtfulLie ? 4 : 0) |
                   (e.marriage_loveless ? 8 : 0) | (e.rejection_SadRejection ? 16 : 0) |
                   (e.buriesAliveOnPurpose ? 32 : 0) | (e.murders_byAccident ? 64 : 0) |
                   (e.givesStakeSad ? 128 : 0) | (e.showGarlicSad ? 256 : 0) | (e.tookCrownFrom_Marriage ? 512 : 0));
    h = Mix(h, static_cast<std::uint64_t>(e.murder_ThinkingAbout));
    h = Mix(h, static_cast<std::uint64_t>(e.believesWasArrestedBy));
    h = Mix(h, static_cast<std::uint64_t>(e.envyReason));
    h = Mix(h, static_cast<std::uint64_t>(e.familyRelation));
    h = Mix(h, static_cast<std::uint64_t>(e.believesRelative_relation));
    h = HashSet(h, e.suicidedFor);
    h = Mix(h, static_cast<std::uint64_t>(e.liedAbout));
    h = HashCrime(h, e.believesCrimed);
    h = HashCrime(h, e.reportsCrime);
    h = Mix(h, static_cast<std::uint64_t>(e.deathCause));
    h = Mix(h, static_cast<std::uint64_t>(e.shocked_Type));
    h = Mix(h, static_cast<std::uint64_t>(e.shocked_ThinkingAbout));
    h = HashSet(h, e.drankPoisonBecauseOf);
    h = Mix(h, static_cast<std::uint64_t>(e.kidnaps_KidnapperDisguisedAs));
    h = Mix(h, static_cast<std::uint64_t>(e.showExpression));
    h = Mix(h, static_cast<std::uint64_t>(e.showExpression_BalloonType));
    h = Mix(h, static_cast<std::uint64_t>(e.showExpression_BalloonChar));
    h = Mix(h, static_cast<std::uint64_t>(e.rejectedFor));
    h = Mix(h, static_cast<std::uint64_t>(e.rejectionReason));
    h = Mix(h, static_cast<std::uint64_t>(e.reportingVampire));
    h = Mix(h, static_cast<std::uint64_t>(e.givesStakeTellToKill));
    h = Mix(h, static_cast<std::uint64_t>(e.forgivingOffenseType));
    h = Mix(h, static_cast<std::uint64_t>(e.believesInfidelity_Lover));
    h = Mix(h, static_cast<std::uint64_t>(e.believesInfidelity_Spouse));
    h = Mix(h, static_cast<std::uint64_t>(e.confesses_infidelityWith));
  }
  // Who stands in which frame is read by goals (and some rules) without any event: the
  // characters of every frame, by id, are part of the state. Anchors are not: two prefixes that
  // differ only in who stood at which slot, with the same log, merge.
  static_assert(util::EnumCount<ActorId>() <= 128, "two words per frame hold every actor id");
  std::vector<std::uint64_t> present(static_cast<std::size_t>(frame + 1) * 2, 0);
  for (const Actor& a : story.actors) {
    if (a.frame < 0 || a.frame > frame || a.anchor < 0) continue;
    const auto bit = static_cast<unsigned>(a.id);
    present[static_cast<std::size_t>(a.frame) * 2 + (bit / 64)] |= std::uint64_t{1} << (bit % 64);
  }
  for (std::uint64_t m : present) h = Mix(h, m);
  *weight = n;
  return h;
}

// A prefix: the placed characters of frames 0..depth-1 (settings kept alongside).
struct Prefix {
  std::vector<Setting> settings;
  std::vector<Actor> actors;
};

// What the progress line shows of the level being searched, written by the searching threads.
struct SearchProgress {
  apps::ProgressLine line;  // on a terminal only
  std::atomic<std::int64_t> solves{0};  // of the level being searched
  std::atomic<int> found{0};     // goals and secrets found in the frames searched so far
  std::atomic<int> declared{0};  // goals and secrets the level declares
  std::atomic<int> depth{0};
  std::atomic<int> frames{0};
  std::mutex mutex;
  std::string level;
  double levelStart = 0;  // seconds into the run when its search began
};

struct LevelResult {
  std::map<std::string, StoryConfig> found;  // goal id -> first arrangement reaching it
  std::int64_t solves = 0;
  bool exhaustive = true;
  double space = 1;
};

StoryConfig ConfigOf(const LevelSpec& spec, const Prefix& p, int depth, const FrameOption* extra) {
  StoryConfig c = StoryConfig::FromSpec(spec);
  for (int f = 0; f < depth; ++f) c.settings[static_cast<std::size_t>(f)] = p.settings[static_cast<std::size_t>(f)];
  c.placedChars = p.actors;
  if (extra) {
    c.settings[static_cast<std::size_t>(depth)] = extra->setting;
    for (Actor a : extra->actors) {
      a.frame = depth;
      c.placedChars.push_back(a);
    }
  }
  return c;
}

LevelResult SearchLevel(const LevelSpec& spec, const Options& opt, SearchProgress& progress) {
  LevelResult result;
  const int frames = spec.frames;
  std::vector<std::vector<FrameOption>> options(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    options[static_cast<std::size_t>(f)] = OptionsOf(spec, f);
    result.space *= static_cast<double>(options[static_cast<std::size_t>(f)].size());
  }

  std::vector<Prefix> beam{Prefix{}};
  std::mutex mu;
  for (int depth = 0; depth < frames; ++depth) {
    progress.depth = depth;
    const auto& opts = options[static_cast<std::size_t>(depth)];
    // Fit the layer into the budget by sampling the beam down.
    std::size_t keep = beam.size();
    const std::int64_t perPrefix = static_cast<std::int64_t>(opts.size());
    if (static_cast<std::int64_t>(keep) * perPrefix > opt.budget) {
      keep = static_cast<std::size_t>(std::max<std::int64_t>(1, opt.budget / perPrefix));
      result.exhaustive = false;
      beam.resize(keep);
    }
    const std::int64_t total = static_cast<std::int64_t>(beam.size()) * perPrefix;
    std::atomic<std::int64_t> next{0};
    // key -> (weight, work index); the lowest work index wins so runs are reproducible.
    std::unordered_map<std::uint64_t, std::pair<int, std::int64_t>> layer;
    const bool last = depth == frames - 1;
    // Goals of this layer: the arrangement of the lowest work index, whichever thread found it.
    std::map<std::string, std::pair<std::int64_t, StoryConfig>> layerFound;
    auto work = [&]() {
      std::unordered_map<std::uint64_t, std::pair<int, std::int64_t>> local;
      std::map<std::string, std::pair<std::int64_t, StoryConfig>> localFound;
      for (;;) {
        const std::int64_t i = next.fetch_add(1);
        if (i >= total) break;
        const Prefix& p = beam[static_cast<std::size_t>(i / perPrefix)];
        const FrameOption& o = opts[static_cast<std::size_t>(i % perPrefix)];
        StoryConfig config = ConfigOf(spec, p, depth, &o);
        Story story;
        levels::EvaluatorResult goals;
        try {
          story = engine::Solver::Solve(config, spec, opt.solve);
          goals = spec.Evaluate(story);
        } catch (const std::exception&) {
          continue;
        }
        progress.solves.fetch_add(1, std::memory_order_relaxed);
        for (const std::string& id : goals.goals) {
          auto it = localFound.find(id);
          if (it == localFound.end() || it->second.first > i) localFound[id] = {i, config};
        }
        if (last) continue;
        int weight = 0;
        std::uint64_t key = PrefixKey(story, depth, &weight);
        // Without merging, every prefix is its own: the whole space, to check the merging by.
        if (opt.noMerge) key = static_cast<std::uint64_t>(i);
        auto [it, fresh] = local.try_emplace(key, weight, i);
        if (!fresh && it->second.second > i) it->second.second = i;
      }
      std::lock_guard lock(mu);
      for (auto& [key, v] : local) {
        auto [it, fresh] = layer.try_emplace(key, v);
        if (!fresh && it->second.second > v.second) it->second = v;
      }
      for (auto& [id, v] : localFound) {
        auto [it, fresh] = layerFound.try_emplace(id, v);
        if (!fresh && it->second.first > v.first) it->second = v;
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < opt.threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    result.solves += total;
    for (auto& [id, v] : layerFound) result.found.try_emplace(id, v.second);  // earlier layers win
    progress.found = static_cast<int>(result.found.size());
    if (last) break;

    if (opt.verbose) {
      char line[200];
      std::snprintf(line, sizeof line, "  frame %d: %zu prefixes x %zu options, %zu distinct\n", depth, beam.size(),
                    opts.size(), layer.size());
      progress.line.Print(line);
    }
    std::vector<std::pair<int, std::int64_t>> picks;
    picks.reserve(layer.size());
    for (auto& [key, v] : layer) picks.push_back(v);
    // Where most happened first; ties by work index, so a run is reproducible.
    std::sort(picks.begin(), picks.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (picks.size() > opt.beam) {
      result.exhaustive = false;
      // Half by weight, the rest spread evenly over what remains.
      std::vector<std::pair<int, std::int64_t>> chosen(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(opt.beam / 2));
      const std::size_t restCount = opt.beam - chosen.size();
      const std::size_t restSize = picks.size() - chosen.size();
      const std::size_t half = chosen.size();
      for (std::size_t k = 0; k < restCount; ++k) chosen.push_back(picks[half + (k * restSize) / restCount]);
      picks.swap(chosen);
    }
    std::vector<Prefix> nextBeam;
    nextBeam.reserve(picks.size());
    for (const auto& [w, i] : picks) {
      const Prefix& p = beam[static_cast<std::size_t>(i / perPrefix)];
      const FrameOption& o = opts[static_cast<std::size_t>(i % perPrefix)];
      Prefix n = p;
      n.settings.push_back(o.setting);
      for (Actor a : o.actors) {
        a.frame = depth;
        n.actors.push_back(a);
      }
      nextBeam.push_back(std::move(n));
    }
    beam.swap(nextBeam);
  }
  return result;
}

bool Reaches(const LevelSpec& spec, StoryConfig config, const std::string& id, const Options& opt) {
  try {
    config.Sanitize(&spec);
    return spec.Evaluate(engine::Solver::Solve(config, spec, opt.solve)).Has(id);
  } catch (const std::exception&) {
    return false;
  }
}

bool IsSecret(const LevelSpec& spec, const std::string& id) {
  return std::any_of(spec.secrets.begin(), spec.secrets.end(), [&](const auto& s) { return s.id == id; });
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    bool fail = false;
    auto number = [&]() {
      const auto n = util::ParseInt(value());
      fail = !n;
      return n.value_or(1);
    };
    if (a == "--threads") opt.threads = std::clamp(number(), 1, 10);
    else if (a == "--beam") opt.beam = static_cast<std::size_t>(std::max(1, number()));
    else if (a == "--budget") opt.budget = std::max(1, number());
    else if (a == "--levels") {
      const std::string list = value();
      for (auto part : util::Split(list, ",")) opt.only.emplace_back(part);
    } else if (a == "--no-compress") opt.compress = false;
    else if (a == "--verbose") opt.verbose = true;
    else if (a == "--no-merge") opt.noMerge = true;
    else if (a == "--video") opt.solve.tunedForVideoRecording = true;
    else {
      std::fprintf(stderr, "usage: goal-search [--threads N] [--beam N] [--budget N] [--levels A,B] [--no-compress] [--no-merge] [--verbose] [--video]\n");
      return 2;
    }
    if (fail) {
      std::fprintf(stderr, "goal-search: %s needs a number\n", argv[i]);
      return 2;
    }
  }

  levels::Campaign::LoadSpecs(opt.solve.tunedForVideoRecording);
  std::printf("level\tgoal\tarrangement\n");
  std::string report;
  SearchProgress progress;
  progress.line.Pause();  // until a level is searched
  std::atomic<bool> done{false};
  // Minutes can pass without a word otherwise: one line on the terminal says how it goes.
  std::thread watcher([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::string level;
      double since = 0;
      {
        std::lock_guard lock(progress.mutex);
        level = progress.level;
        since = progress.line.Elapsed() - progress.levelStart;
      }
      progress.line.Show(level + ", frame " + std::to_string(progress.depth + 1) + " of " +
                         std::to_string(progress.frames) + ": " +
                         apps::ProgressLine::Text(progress.solves, since, progress.found, progress.declared, -1));
    }
  });
  for (const auto& owned : levels::Campaign::Data().levels) {
    const LevelSpec& spec = *owned;
    const std::string name(util::EnumName(spec.id));
    if (!opt.only.empty() && std::find(opt.only.begin(), opt.only.end(), name) == opt.only.end()) continue;
    if (opt.only.empty() && (spec.id == LevelID::Editor_Level || spec.id == LevelID::Mask_Tim_Takes_Queen)) continue;
    {
      std::lock_guard lock(progress.mutex);
      progress.level = name;
      progress.levelStart = progress.line.Elapsed();
    }
    progress.solves = 0;
    progress.found = 0;
    progress.declared = static_cast<int>(spec.goals.size() + spec.secrets.size());
    progress.frames = spec.frames;
    progress.line.Resume();
    LevelResult r = SearchLevel(spec, opt, progress);
    progress.line.Pause();  // the level's rows go to standard output, which may be the same terminal
    std::vector<std::string> declared;
    for (const auto& g : spec.goals) declared.push_back(g.id);
    for (const auto& g : spec.secrets) declared.push_back(g.id);
    std::string missing;
    for (const std::string& id : declared) {
      auto it = r.found.find(id);
      if (it == r.found.end()) {
        missing.append(" ").append(IsSecret(spec, id) ? "secret:" : "").append(id);
        continue;
      }
      StoryConfig best = it->second;
      if (opt.compress) {
        levels::EvaluatorResult only;
        only.SetGoal(id);
        StoryConfig small = levels::SolutionFinder::CompressStory(spec, best, only, opt.solve);
        if (Reaches(spec, small, id, opt)) best = small;
      }
      if (!Reaches(spec, best, id, opt)) {
        missing += " (unstable)" + id;
        continue;
      }
      std::printf("%s\t%s%s\t%s\n", name.c_str(), IsSecret(spec, id) ? "secret:" : "", id.c_str(),
                  best.ToText().c_str());
      std::fflush(stdout);
    }
    char line[512];
    std::snprintf(line, sizeof line, "# %s: space %.3g, %lld solves, %s%s%s\n", name.c_str(), r.space,
                  static_cast<long long>(r.solves), r.exhaustive ? "exhaustive" : "sampled",
                  missing.empty() ? "" : ", not reached:", missing.c_str());
    report += line;
    progress.line.Print(line);
  }
  done = true;
  watcher.join();
  progress.line.Clear();
  std::fputs(report.c_str(), stdout);
  return 0;
}
