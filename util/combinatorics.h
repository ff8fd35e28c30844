// Counting and ordering helpers for the solution search and the shuffles.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qh::util {

// n! for 0 <= n <= 20. Throws std::invalid_argument "Unaccepted input for factorial" for n < 0
// and "Input too big for factorial" for n > 20 (a caller's mistake, not bad input).
std::int64_t Factorial(int n);

// Every strictly increasing sequence of k numbers from 0 .. n-1 in lexicographic order. The
// visitor gets the same buffer each time, overwritten; returning false stops the walk.
void Permutations(int n, int k, const std::function<bool(const std::vector<int>&)>& visit);

// Every ordered sequence of `length` elements of `list`, repetitions allowed, the first
// position varying slowest; length < 1 gives one empty sequence.
template <class T>
void Combinations(const std::vector<T>& list, int length,
                  const std::function<bool(const std::vector<T>&)>& visit) {
  if (length < 1) {
    visit({});
    return;
  }
  if (list.empty()) return;
  std::vector<std::size_t> idx(static_cast<std::size_t>(length), 0);
  std::vector<T> current(static_cast<std::size_t>(length), list[0]);
  while (true) {
    for (std::size_t i = 0; i < idx.size(); ++i) current[i] = list[idx[i]];
    if (!visit(current)) return;
    int pos = length - 1;
    while (pos >= 0 && ++idx[static_cast<std::size_t>(pos)] == list.size()) idx[static_cast<std::size_t>(pos--)] = 0;
    if (pos < 0) return;
  }
}

// A copy of `items` permuted by the k-th permutation: for m = 1 .. count-1, k = k / m,
// j = k mod (m + 1), and positions j and m swap unless j == m.
template <class T>
std::vector<T> GenerateKthPermutation(std::int64_t k, std::vector<T> items) {
  for (std::size_t m = 1; m < items.size(); ++m) {
    k /= static_cast<std::int64_t>(m);
    const auto j = static_cast<std::size_t>(k % static_cast<std::int64_t>(m + 1));
    if (j != m) std::swap(items[j], items[m]);
  }
  return items;
}

// Permutations number 0, 1, ... of GenerateKthPermutation, count! of them (or `limit`).
template <class T>
std::vector<std::vector<T>> GeneratePermutations(const std::vector<T>& items, std::int64_t limit = -1) {
  std::int64_t total = Factorial(static_cast<int>(items.size()));
  if (limit >= 0 && limit < total) total = limit;
  std::vector<std::vector<T>> out;
  out.reserve(static_cast<std::size_t>(total));
  for (std::int64_t k = 0; k < total; ++k) out.push_back(GenerateKthPermutation(k, items));
  return out;
}

// Fisher-Yates in place, seeded with the given frame number: two shuffles seeded alike draw
// the same swaps. The core has no clock, so the caller passes the engine's frame count.
template <class T>
void Shuffle(std::vector<T>& list, std::uint64_t frameNumber) {
  std::mt19937_64 rng(frameNumber);
  for (std::size_t i = list.size(); i >= 2; --i) {
    std::uniform_int_distribution<std::size_t> pick(0, i - 1);
    std::swap(list[pick(rng)], list[i - 1]);
  }
}

}  // namespace qh::util
