#include "util/stable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace qh::util {
namespace {

// Equal keys must keep their order, short ranges and long ones alike.
TEST(StableSort, AgreesWithTheStandardStableSort) {
  std::uint32_t x = 7;
  for (int length : {0, 1, 2, 5, 63, 64, 65, 200}) {
    SCOPED_TRACE(length);
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < length; ++i) {
      x = x * 1664525u + 1013904223u;
      items.emplace_back(static_cast<int>(x >> 28), i);  // few keys: many ties
    }
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::vector<std::pair<int, int>> expected = items;
    std::stable_sort(expected.begin(), expected.end(), byKey);
    StableSort(items.begin(), items.end(), byKey);
    EXPECT_EQ(items, expected);
  }
}

}  // namespace
}  // namespace qh::util
