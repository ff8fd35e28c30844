// Every declared goal and secret of the book stays winnable: tests/data/winning_arrangements.tsv
// keeps one arrangement per goal (found by the goal search, a few written by hand), and each must still reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "story/records.h"
#include "util/enum.h"
#include "util/text.h"

namespace qh::levels {
namespace {

using story::LevelID;
using story::StoryConfig;

struct Row {
  int line = 0;
  std::string level;
  std::string goal;  // an id, or "secret:" + id
  std::string arrangement;
};

std::vector<Row> ReadTable() {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/tests/data/winning_arrangements.tsv");
  std::vector<Row> rows;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (line == 1) {
      EXPECT_EQ(text, "level\tgoal\tarrangement");
      continue;
    }
    if (text.empty()) continue;
    const auto fields = util::Split(text, "\t");
    EXPECT_EQ(fields.size(), 3u) << "line " << line;
    if (fields.size() != 3) continue;
    rows.push_back(Row{line, std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
  }
  return rows;
}

class WinningArrangements : public ::testing::Test {
 protected:
  void SetUp() override { Campaign::LoadSpecs(); }
};

TEST_F(WinningArrangements, EveryRowReachesItsGoal) {
  const std::vector<Row> rows = ReadTable();
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.level + " " + row.goal);
    const LevelID id = util::ParseEnum(row.level, LevelID::Invalid);
    ASSERT_NE(id, LevelID::Invalid);
    const LevelSpec* spec = Campaign::Find(id);
    ASSERT_NE(spec, nullptr);

    const bool secret = row.goal.starts_with("secret:");
    const std::string goal = secret ? row.goal.substr(7) : row.goal;
    const auto& declared = secret ? spec->secrets : spec->goals;
    EXPECT_TRUE(std::any_of(declared.begin(), declared.end(), [&](const LevelGoalSpec& g) { return g.id == goal; }))
        << "not a declared " << (secret ? "secret" : "goal");

    // The arrangement as the game would hold it: read from its text and brought in line with
    // the level, so that a row the level would repair cannot pass.
    StoryConfig config = StoryConfig::FromText(row.arrangement);
    const StoryConfig asWritten = config;
    config.Sanitize(spec);
    EXPECT_EQ(config.placedChars.size(), asWritten.placedChars.size()) << "the level drops placed characters";
    const EvaluatorResult result = spec->Evaluate(engine::Solver::Solve(config, *spec));
    EXPECT_TRUE(result.Has(goal));
  }
}

TEST_F(WinningArrangements, OneRowPerDeclaredGoalAtMost) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const Row& row : ReadTable())
    EXPECT_TRUE(seen.insert({row.level, row.goal}).second) << row.level << " " << row.goal << " twice";
}

TEST_F(WinningArrangements, EveryDeclaredGoalOfAPlayableLevelHasARow) {
  std::set<std::pair<std::string, std::string>> rows;
  for (const Row& row : ReadTable()) rows.insert({row.level, row.goal});
  for (const auto& spec : Campaign::Data().levels) {
    // Nothing can be placed on these two pages: the editor's, and the trailer page whose frames
    // are all fixed empty.
    if (spec->id == LevelID::Editor_Level || spec->id == LevelID::Mask_Tim_Takes_Queen) continue;
    const std::string level = util::EnumName(spec->id);
    for (const LevelGoalSpec& g : spec->goals) EXPECT_TRUE(rows.contains({level, g.id})) << level << " " << g.id;
    for (const LevelGoalSpec& g : spec->secrets)
      EXPECT_TRUE(rows.contains({level, "secret:" + g.id})) << level << " secret:" << g.id;
  }
}

}  // namespace
}  // namespace qh::levels
