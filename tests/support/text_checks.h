// Checks on the texts a player reads, shared by the catalogue and text tests.
#pragma once

#include <string_view>

namespace qh::testing {

// No byte outside 7-bit ASCII: an English text holds no Chinese, a Chinese one at least some.
inline bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace qh::testing
