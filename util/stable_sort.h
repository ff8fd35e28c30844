// A stable sort without the scratch buffer std::stable_sort allocates, for the short ranges a
// solve sorts on every frame (a frame's events, a story's actor records). Longer ranges go to
// std::stable_sort: insertion sort costs the square of the length.
#pragma once

#include <algorithm>
#include <iterator>
#include <utility>

namespace qh::util {

template <class It, class Less>
void StableSort(It first, It last, Less less) {
  constexpr std::ptrdiff_t kShort = 64;
  if (last - first > kShort) {
    std::stable_sort(first, last, less);
    return;
  }
  for (It i = first; i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    // Only past strictly greater elements, so that equal ones keep their order.
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace qh::util
