/*
 * Cuts text into views that point into the caller's characters, which must outlive them, and reads
 * integers strictly.
 */
#include "util/text.h"

namespace qh::util {

std::vector<std::string_view> Split(std::string_view input, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // An empty separator would match at `start` forever, so the loop below would never advance.
  if (separator.empty()) {
    if (!input.empty()) pieces.push_back(input);
    return pieces;
  }
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t at = input.find(separator, start);
    const std::size_t end = at == std::string_view::npos ? input.size() : at;
    // In "a\r\n\r\nb" the second match is at 3, equal to `start`, so nothing is added.
    if (end > start) pieces.push_back(input.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return pieces;
}

std::vector<std::string_view> SplitInLines(std::string_view input) { return Split(input, "\r\n"); }

std::optional<int> ParseInt(std::string_view text) {
  // from_chars accepts '-' but not '+'.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" converts without error but stops at 'a', so `ptr` must be checked too.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace qh::util
