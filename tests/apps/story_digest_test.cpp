// The stories the rules tell stay exactly what they were: every level's winning rows and its
// drawn arrangements must give the digests of tests/data/story_digests.tsv, byte for byte.
//
// A change to the rules that is meant to change stories changes these digests too. Rewrite the
// table then, after checking the stories that changed, with
//   QH_WRITE_STORY_DIGESTS=tests/data/story_digests.tsv build/asan/app_tests --gtest_filter='StoryDigests.*'
// (run from the repository's folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "levels/campaign.h"
#include "support/story_digests.h"
#include "util/enum.h"

namespace {

using namespace qh;
using qh::testing::LevelDigest;

const std::string kDigests = std::string(QH_SOURCE_DIR) + "/tests/data/story_digests.tsv";
const std::string kWinning = std::string(QH_SOURCE_DIR) + "/tests/data/winning_arrangements.tsv";

std::vector<std::string> CatalogueLevels() {
  levels::Campaign::LoadSpecs();
  std::vector<std::string> names;
  for (const auto& level : levels::Campaign::Data().levels) names.emplace_back(util::EnumName(level->id));
  return names;
}

const levels::LevelSpec& Spec(const std::string& name) {
  return *levels::Campaign::Find(util::ParseEnum(name, story::LevelID::Invalid));
}

class StoryDigest : public ::testing::TestWithParam<std::string> {};

// One test per level, so that the levels run side by side and a failure names its level.
TEST_P(StoryDigest, LevelTellsTheSameStories) {
  const auto expected = qh::testing::ReadStoryDigests(kDigests);
  const auto rows = qh::testing::WinningRowsByLevel(kWinning);
  const auto it = rows.find(GetParam());
  const LevelDigest actual =
      qh::testing::ComputeLevelDigest(Spec(GetParam()), it == rows.end() ? std::vector<std::string>{} : it->second);
  const auto want = expected.find(GetParam());
  ASSERT_NE(want, expected.end()) << "no digest line for the level; it would be:\n" << actual.Line();
  EXPECT_EQ(want->second, actual) << "expected:\n" << want->second.Line() << "\nnow:\n" << actual.Line();
}

std::string LevelName(const ::testing::TestParamInfo<std::string>& level) { return level.param; }
INSTANTIATE_TEST_SUITE_P(Catalogue, StoryDigest, ::testing::ValuesIn(CatalogueLevels()), LevelName);

TEST(StoryDigests, TableListsEveryLevelOfTheCatalogueOnce) {
  std::ifstream in(kDigests);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, qh::testing::kStoryDigestsHeader);
  std::multiset<std::string> listed;
  for (const auto& [level, d] : qh::testing::ReadStoryDigests(kDigests)) listed.insert(level);
  const std::vector<std::string> levels = CatalogueLevels();
  EXPECT_EQ(listed, std::multiset<std::string>(levels.begin(), levels.end()));
}

// Writes the table anew when asked to; otherwise does nothing.
TEST(StoryDigests, WriteTableWhenAsked) {
  const char* path = std::getenv("QH_WRITE_STORY_DIGESTS");
  if (path == nullptr) GTEST_SKIP() << "QH_WRITE_STORY_DIGESTS is not set";
  const auto rows = qh::testing::WinningRowsByLevel(kWinning);
  std::string table = std::string(qh::testing::kStoryDigestsHeader) + "\n";
  for (const std::string& level : CatalogueLevels()) {
    const auto it = rows.find(level);
    table += qh::testing::ComputeLevelDigest(Spec(level), it == rows.end() ? std::vector<std::string>{} : it->second)
                 .Line() +
             "\n";
  }
  std::ofstream(path, std::ios::binary) << table;
}

}  // namespace
