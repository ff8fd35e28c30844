// Text helpers shared by the text formats (arrangements, savegame, sound catalogue).
#pragma once

#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qh::util {

// The pieces between occurrences of `separator`, empty pieces dropped. An empty separator
// gives the whole text as one piece.
std::vector<std::string_view> Split(std::string_view input, std::string_view separator);
std::vector<std::string_view> SplitInLines(std::string_view input);

// The same pieces handed to f(piece) one by one, without building the list; for a text read
// thousands of times a second (an arrangement). `separator` must not be empty.
template <class F>
void ForEachPiece(std::string_view input, char separator, F&& f) {
  std::size_t start = 0;
  while (start < input.size()) {
    const std::size_t at = input.find(separator, start);
    const std::size_t end = at == std::string_view::npos ? input.size() : at;
    if (end > start) f(input.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
}

// A whole decimal integer, optional leading '-' or '+', nothing else; nullopt otherwise
// (also on overflow).
std::optional<int> ParseInt(std::string_view text);

// Each element's text followed by ", ".
template <class Seq, class ToText>
std::string PrintCollection(const Seq& seq, ToText toText) {
  std::string out;
  for (const auto& e : seq) {
    out += toText(e);
    out += ", ";
  }
  return out;
}

}  // namespace qh::util
