// A campaign small enough to reason about, for the progress tests and the savegame fuzzer:
// "love" holds Demo_FirstLove (goals g1, g2 and secret s1; Marriage and Graveyard, Romeo and
// Juliet) and Envy (one goal; Murder, Tim). Sixth_Sense (a Graveyard level) and the editor level
// exist outside any chapter, and Werewolf is one more, with its setting fixed, so that stored
// arrangements are also checked against a setting the player cannot change. Every other level
// is not in the campaign.
#pragma once

namespace qh::testing {

// Replaces whatever campaign was built; levels::Campaign::Reset() takes it down again.
void BuildSmallCampaign();

}  // namespace qh::testing
