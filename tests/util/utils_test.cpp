/*
 * Pins the exact results of the text, combinatorics and geometry helpers, chiefly their order and
 * their edge cases. Helpers that hand results to a callback are tested by collecting what arrives
 * and comparing the whole list, so a missing, extra or misplaced item fails.
 */
#include <gtest/gtest.h>

#include <set>

#include "util/combinatorics.h"
#include "util/geometry.h"
#include "util/text.h"

namespace qh::util {
namespace {

// Dropped pieces shift the ones after them: a table row with an empty column comes out with fewer
// fields.
TEST(Text, SplitDropsEmptyPieces) {
  EXPECT_EQ(Split("a::b", ":"), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(Split("", ":").empty());
  EXPECT_EQ(Split("|x||y|", "|"), (std::vector<std::string_view>{"x", "y"}));
  // Blank lines vanish as well, so an index here is no line number: "three" is on the fourth line
  // but at index 2.
  EXPECT_EQ(SplitInLines("one\r\ntwo\r\n\r\nthree"), (std::vector<std::string_view>{"one", "two", "three"}));
  // The separator is matched as a whole string, not as a set of characters.
  EXPECT_EQ(Split("a\nb", "\r\n").size(), 1u);
}

// The list-free walk hands over exactly the pieces Split lists.
TEST(Text, ForEachPieceWalksWhatSplitLists) {
  for (std::string_view text : {"", "|", "a", "a|b", "|x||y|", "||", "Castle,Empty|Romeo,0,1|", "a|||b|c"}) {
    SCOPED_TRACE(std::string(text));
    std::vector<std::string_view> walked;
    ForEachPiece(text, '|', [&](std::string_view piece) { walked.push_back(piece); });
    EXPECT_EQ(walked, Split(text, "|"));
  }
}

TEST(Combinatorics, Factorial) {
  EXPECT_EQ(Factorial(0), 1);
  // 20! is the largest factorial a signed 64-bit integer holds, so 21 must throw.
  EXPECT_EQ(Factorial(20), 2432902008176640000LL);
  try { Factorial(21); ADD_FAILURE(); } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Input too big for factorial");
  }
  try { Factorial(-1); ADD_FAILURE(); } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unaccepted input for factorial");
  }
}

TEST(Combinatorics, PermutationsAreIncreasingSequencesInOrder) {
  std::vector<std::vector<int>> seen;
  // Each choice comes once, in increasing order: 3 sequences for 2 out of 3, never {1, 0}.
  Permutations(3, 2, [&](const std::vector<int>& s) { seen.push_back(s); return true; });
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {1, 2}}));
  seen.clear();
  Permutations(4, 4, [&](const std::vector<int>& s) { seen.push_back(s); return true; });
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 1, 2, 3}}));
}

TEST(Combinatorics, CombinationsVaryTheFirstPositionSlowest) {
  std::vector<std::vector<char>> seen;
  Combinations<char>({'a', 'b'}, 2, [&](const std::vector<char>& c) { seen.push_back(c); return true; });
  EXPECT_EQ(seen, (std::vector<std::vector<char>>{{'a', 'a'}, {'a', 'b'}, {'b', 'a'}, {'b', 'b'}}));
  int count = 0;
  // Length 0 still makes one call, with an empty sequence.
  Combinations<char>({'a', 'b'}, 0, [&](const std::vector<char>& c) { count += c.empty(); return true; });
  EXPECT_EQ(count, 1);
}

TEST(Combinatorics, KthPermutations) {
  const std::vector<int> items{0, 1, 2};
  // Rank 0 already swaps: for m = 1, j = 0 differs from m.
  EXPECT_EQ(GenerateKthPermutation(0, items), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(GenerateKthPermutation(0, std::vector<int>{7}), std::vector<int>{7});
  const auto all = GeneratePermutations(items);
  // The set drops duplicates, so 6 means 3! different orders.
  EXPECT_EQ(std::set<std::vector<int>>(all.begin(), all.end()).size(), 6u);
  // The second argument caps how many are generated.
  EXPECT_EQ(GeneratePermutations(items, 4).size(), 4u);
}

TEST(Combinatorics, ShuffleIsSeededByTheFrame) {
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a, c = a;
  Shuffle(a, 42);
  Shuffle(b, 42);
  Shuffle(c, 43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Sorting shows that shuffling lost and duplicated nothing.
  std::sort(c.begin(), c.end());
  EXPECT_EQ(c, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Geometry, IntersectAndColours) {
  EXPECT_EQ(Intersect({0, 0, 2, 2}, {1, 1, 2, 2}), (Rect{1, 1, 1, 1}));
  // Touching rectangles keep their position with zero width, so the result differs from the Rect{}
  // given for separate ones.
  EXPECT_EQ(Intersect({0, 0, 1, 1}, {1, 0, 1, 1}), (Rect{1, 0, 0, 1}));  // shared edge
  EXPECT_EQ(Intersect({0, 0, 1, 1}, {3, 3, 1, 1}), Rect{});
  EXPECT_FLOAT_EQ(Dist(3, 4), 5);
  // The bytes run alpha, red, green, blue: 0x80 is 128 / 255, about 0.502.
  const Color c = ColorFromHex(0x80FF0000);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0);
  EXPECT_NEAR(c.a, 0.502f, 1e-3);
}

}  // namespace
}  // namespace qh::util
