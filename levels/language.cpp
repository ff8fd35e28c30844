/*
 * Turns a typed language code into a Language by comparing it with each known code, and gives
 * nullopt when none matches.
 */
#include "levels/language.h"

#include <algorithm>
#include <cctype>

namespace qh::levels {

std::optional<Language> LanguageFromCode(std::string_view code) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (Language language : util::EnumValues<Language>()) {
    const std::string_view known = LanguageCode(language);
    // Only the typed code is lowered, so the known codes must be lower case: "EN" matches "en",
    // "eng" does not.
    if (std::ranges::equal(code, known, {}, lower)) return language;
  }
  return std::nullopt;
}

}  // namespace qh::levels
