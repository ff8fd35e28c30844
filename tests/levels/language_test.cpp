/*
 * Checks how language codes are read and how a text is picked from a table, including the results
 * for unknown codes, unwritten translations and keys without a row.
 */
#include "levels/language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qh::levels {
namespace {

TEST(Language, CodesAsThePlayerMayWriteThem) {
  struct Case {
    std::string code;
    std::optional<Language> want;
  };
  const Case cases[] = {
      {"zh", Language::zh}, {"en", Language::en}, {"EN", Language::en}, {"Zh", Language::zh},
      {"fr", std::nullopt}, {"", std::nullopt},   {"e", std::nullopt},  {"english", std::nullopt},
      {" en", std::nullopt}, {"1", std::nullopt},  // a member's number is no language code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.code + "\"");
    EXPECT_EQ(LanguageFromCode(c.code), c.want);
  }
  // Looping over the enum's own values brings a newly added language into this round trip without
  // a change to the table above.
  for (Language l : util::EnumValues<Language>()) EXPECT_EQ(LanguageFromCode(LanguageCode(l)), l);
}

enum class Word { Yes, No, Missing };
constexpr LocalTextRow<Word> kWords[] = {
    {Word::Yes, {"是", "yes"}},
    {Word::No, {"否", ""}},  // not written in English yet
};

TEST(Language, PagesPickTheirOwnTextsByLanguage) {
  EXPECT_EQ(TextOf(kWords, Word::Yes, Language::zh), "是");
  EXPECT_EQ(TextOf(kWords, Word::Yes, Language::en), "yes");
  // An empty English text falls back to the Chinese one, while a key without a row gives an empty
  // string.
  EXPECT_EQ(TextOf(kWords, Word::No, Language::en), "否");
  EXPECT_EQ(TextOf(kWords, Word::Missing, Language::en), "");
  static_assert(LocalText{"书", "book"}.In(Language::en) == "book");
}

}  // namespace
}  // namespace qh::levels
