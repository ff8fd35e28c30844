// The language the book is read in, and the one way a text names both of its wordings.
//
// The language is a value handed down (the settings hold it, the book's services pass it to every
// page), never a global: a page made after the player switched reads the new one, and a test can
// make pages in either language side by side. Chinese is the book's first language: a text with
// no English wording shows its Chinese one rather than nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "util/enum.h"

namespace qh::levels {

// Member names are the codes the settings file stores.
#define QH_LANGUAGE_MEMBERS(X) X(zh) X(en)
QH_ENUM(Language, QH_LANGUAGE_MEMBERS)

inline constexpr Language kDefaultLanguage = Language::zh;

// "zh" or "en".
constexpr std::string_view LanguageCode(Language language) { return util::EnumNameView(language); }

// A code as a player may type it into the settings file ("en", "EN"); nullopt for anything else.
std::optional<Language> LanguageFromCode(std::string_view code);

// A short text in both languages. Pages keep their own wordings (hints, buttons, messages) as
// constants of this type and pick with In(services.language).
struct LocalText {
  std::string_view zh;
  std::string_view en;

  constexpr std::string_view In(Language language) const {
    return language == Language::en && !en.empty() ? en : zh;
  }
};

// A list of texts by id, for a page with many: {id, {zh, en}} rows, looked up with TextOf.
template <class Id>
struct LocalTextRow {
  Id id;
  LocalText text;
};

// The row's wording for `id`; empty when the list has no row for it.
template <class Id, std::size_t N>
constexpr std::string_view TextOf(const LocalTextRow<Id> (&rows)[N], Id id, Language language) {
  for (const LocalTextRow<Id>& row : rows)
    if (row.id == id) return row.text.In(language);
  return {};
}

}  // namespace qh::levels
