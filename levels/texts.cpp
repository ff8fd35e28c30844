#include <string>
#include <string_view>

#include "levels/campaign.h"

namespace qh::levels::Campaign {

// The goal-description table arrives with the catalogue's texts; until then every description
// is stored as written.
std::string GetChineseTranslation(std::string_view englishText) { return std::string(englishText); }

}  // namespace qh::levels::Campaign
