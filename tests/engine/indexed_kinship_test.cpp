// Kinship and the compatibility tests read the log through its indexes, and kinship answers at
// once for a story where nobody declared a parent. Each must answer on random stories exactly what
// it answers when every walk reads the whole log.
#include <gtest/gtest.h>

#include "engine/compatibility.h"
#include "engine/family.h"
#include "support/query_comparison.h"

namespace qh::engine {
namespace {

using namespace Solver;

testing::QueryComparison& Stories() {
  static testing::QueryComparison stories(40, 77);
  return stories;
}

TEST(IndexedKinship, KinSetsMatchThePlainFolds) {
  auto& c = Stories();
  for (const auto& [name, q] : std::vector<std::pair<const char*, ActorSet (*)(const Story&, int, ActorId)>>{
           {"MyChildren", MyChildren}, {"MyParents", MyParents}, {"Siblings", Siblings}, {"UncleOf", UncleOf},
           {"NieceOf", NieceOf}, {"CousinOf", CousinOf}, {"GrandParentOf", GrandParentOf},
           {"GrandChildOf", GrandChildOf}, {"AscendantOf", AscendantOf}, {"DescendantOf", DescendantOf}})
    c.PerCharacter(name, q);
  c.PerPair("RelationBetween", RelationBetween);
  c.PerPair("BelievesAreRelated", BelievesAreRelated);
}

TEST(IndexedKinship, CompatibilityMatchesThePlainFolds) {
  auto& c = Stories();
  c.PerPair("GetLoveCompatibility", GetLoveCompatibility);
  c.PerPair("GetMarriageCompat", GetMarriageCompat);
}

}  // namespace
}  // namespace qh::engine
