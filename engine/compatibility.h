// Whether one character can love or marry another at a frame, and if not, why. The answer is
// what a rejection records as its reason (Event::rejectionReason), and the reason decides the
// rejecter's expression, so the order of the tests is part of the game.
//
// Both tests look at the face the other character shows: a character who loves the Prince
// loves whoever wears the Prince's mask.
#pragma once

#include "engine/traits.h"

namespace qh::engine::Solver {

// Can `source` fall for `target`? Fear, kinship, the Queen's pride, hatred, suspicion of crime
// and faithfulness to a living partner come before orientation.
Compatibility GetLoveCompatibility(const Story& story, int frame, ActorId source, ActorId target);

// Will `me` marry `other`? The Queen and Elizabeth marry a crown or a fortune; Tim marries a
// crown; everyone else marries only for love.
Compatibility GetMarriageCompat(const Story& story, int frame, ActorId me, ActorId other);

}  // namespace qh::engine::Solver
