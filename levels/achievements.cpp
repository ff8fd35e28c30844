#include "levels/achievements.h"

namespace qh::levels::Achievements {

std::string Description(Achievement id, const AchievementAuthors& authors) {
  switch (id) {
    case Achievement::ROMEO_AND_JULIET:
      return "\"Romeo & Juliet\"\n by " + authors.romeoAndJuliet;
    case Achievement::WERTHER:
      return "\"The Sorrows of Young Werther\"\n by " + authors.werther;
    case Achievement::DUST_TO_DUST:
      // Exactly as shown, the two left-to-right overrides around "art" included.
      return "\"for dust thou \u202Dart\u202D, and unto dust\nshalt thou return\" - Genesis 3:19";
    case Achievement::INVALID:
      break;
  }
  return {};
}

void DeclareAll(const AchievementAuthors& authors) {
  for (Achievement id :
       {Achievement::ROMEO_AND_JULIET, Achievement::WERTHER, Achievement::DUST_TO_DUST})
    Campaign::DeclareAchievement(id, Description(id, authors), nullptr);  // not written yet
}

}  // namespace qh::levels::Achievements
