// Fingerprints of what the rules tell, level by level, so that any change to a story shows.
//
// For each level of the catalogue: the rows of tests/data/winning_arrangements.tsv, then a fixed
// set of arrangements drawn from a generator seeded by the level's name (so adding a level or
// reordering the catalogue leaves every other level's set alone). Each arrangement goes through
// the workbench's own path (read, adjusted to the level, solved, evaluated) and two texts are
// folded into 64-bit FNV-1a digests: the line `solve --batch --log` prints for it, and the whole
// story as `solve` prints it (every actor, every detail of every event, every expression).
//
// tests/data/story_digests.tsv holds the expected digests, one line per level.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/core/story_report.h"
#include "support/arrangement_draw.h"
#include "util/enum.h"
#include "util/text.h"

namespace qh::testing {

// Random arrangements per level: with the catalogue's 72 levels, a little over 20,000.
constexpr int kDigestArrangementsPerLevel = 280;

inline std::uint64_t Fnv1a(std::uint64_t h, std::string_view bytes) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

inline std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The digests' own generator (splitmix64), so that nothing outside this file can shift the
// arrangements drawn.
class DigestRandom {
 public:
  explicit DigestRandom(std::string_view level) : s_(Fnv1a(kFnvStart, level)) {}
  int Below(int n) {
    if (n <= 1) return 0;
    s_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int>(z % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t s_;
};

struct LevelDigest {
  std::string level;
  int rows = 0;            // winning rows of the level
  int random = 0;          // drawn arrangements
  std::string rowsBatch;   // the batch lines of the winning rows alone
  std::string batch;       // the batch lines of the rows, then of the drawn arrangements
  std::string stories;     // the whole stories, in the same order

  bool operator==(const LevelDigest&) const = default;
  std::string Line() const {
    return level + "\t" + std::to_string(rows) + "\t" + std::to_string(random) + "\t" + rowsBatch + "\t" +
           batch + "\t" + stories;
  }
};

constexpr std::string_view kStoryDigestsHeader = "level\trows\trandom\trows_batch\tbatch\tstories";

// Arrangement texts of the winning table, by level, in table order.
inline std::map<std::string, std::vector<std::string>> WinningRowsByLevel(const std::string& path) {
  std::map<std::string, std::vector<std::string>> out;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    const auto fields = util::Split(line, "\t");
    if (fields.size() == 3) out[std::string(fields[0])].emplace_back(fields[2]);
  }
  return out;
}

// The batch line the workbench prints for one arrangement of a level (an error line as the
// batch prints it, without its line number, for one it cannot answer), and the whole story.
struct ArrangementTexts {
  std::string batchLine;
  std::string story;
};

inline ArrangementTexts TextsOf(std::string_view level, std::string_view arrangement) {
  ArrangementTexts t;
  apps::Solved s;
  const std::string error = apps::SolveOne(level, arrangement, false, s);
  if (!error.empty()) {
    t.batchLine = "error: " + error + "\n";
    return t;
  }
  apps::WriteBatchText(t.batchLine, s, true);
  apps::WriteSolveText(t.story, s);
  return t;
}

inline LevelDigest ComputeLevelDigest(const levels::LevelSpec& spec, const std::vector<std::string>& rows) {
  LevelDigest d;
  d.level = std::string(util::EnumName(spec.id));
  std::uint64_t rowsBatch = kFnvStart, batch = kFnvStart, stories = kFnvStart;
  auto fold = [&](std::string_view arrangement, bool row) {
    const ArrangementTexts t = TextsOf(d.level, arrangement);
    if (row) rowsBatch = Fnv1a(rowsBatch, t.batchLine);
    batch = Fnv1a(batch, t.batchLine);
    stories = Fnv1a(stories, t.story);
  };
  for (const std::string& row : rows) fold(row, true);
  DigestRandom rng(d.level);
  for (int i = 0; i < kDigestArrangementsPerLevel; ++i) fold(DrawArrangement(spec, rng).ToText(), false);
  d.rows = static_cast<int>(rows.size());
  d.random = kDigestArrangementsPerLevel;
  d.rowsBatch = Hex(rowsBatch);
  d.batch = Hex(batch);
  d.stories = Hex(stories);
  return d;
}

// The expected digests by level; an unreadable line is kept under its own text so that the
// comparison names it.
inline std::map<std::string, LevelDigest> ReadStoryDigests(const std::string& path) {
  std::map<std::string, LevelDigest> out;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const auto f = util::Split(line, "\t");
    if (f.empty()) continue;
    LevelDigest d;
    d.level = std::string(f[0]);
    if (f.size() == 6) {
      d.rows = util::ParseInt(f[1]).value_or(-1);
      d.random = util::ParseInt(f[2]).value_or(-1);
      d.rowsBatch = std::string(f[3]);
      d.batch = std::string(f[4]);
      d.stories = std::string(f[5]);
    }
    out[d.level] = d;
  }
  return out;
}

}  // namespace qh::testing
