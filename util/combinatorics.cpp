/*
 * Computes factorials by a bounded product and walks k-element index combinations in one reused
 * buffer, advancing until the visitor declines.
 */
#include "util/combinatorics.h"

namespace qh::util {

std::int64_t Factorial(int n) {
  if (n < 0) throw std::invalid_argument("Unaccepted input for factorial");
  // 21! overflows a signed 64-bit integer.
  if (n > 20) throw std::invalid_argument("Input too big for factorial");
  std::int64_t result = 1;
  for (int i = 2; i <= n; ++i) result *= i;
  return result;
}

void Permutations(int n, int k, const std::function<bool(const std::vector<int>&)>& visit) {
  if (k < 0 || k > n) return;
  std::vector<int> seq(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) seq[static_cast<std::size_t>(i)] = i;
  while (true) {
    if (!visit(seq)) return;
    int i = k - 1;
    while (i >= 0 && seq[static_cast<std::size_t>(i)] == n - k + i) --i;
    // No position can grow; k = 0 ends here after one empty visit.
    if (i < 0) return;
    ++seq[static_cast<std::size_t>(i)];
    // Restart the tail at its smallest values: with n = 4, k = 2, {0,3} becomes {1,2}.
    for (int j = i + 1; j < k; ++j) seq[static_cast<std::size_t>(j)] = seq[static_cast<std::size_t>(j - 1)] + 1;
  }
}

}  // namespace qh::util
