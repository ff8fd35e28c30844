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
