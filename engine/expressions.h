// Each actor's pose, gaze and balloon in a frame, derived from that frame's events after every
// rule has run. Expressions never feed back into the rules; they are what the pictures, the
// sounds and a few goals read.
//
// The frame's events are applied in ascending event-type order (creation order within a type),
// so for each actor the event of the highest type wins. Actors left without an expression get a
// default from what they see and feel; entries of actors who are not in their frame end as None.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Fills story.expressions for `frame` (and blanks entries of absent actors of earlier frames).
void ComputeExpressions(Story& story, int frame);
// The frame's last step.
void ComputeExpressions(FrameContext& ctx);

// The expression of `id` in `frame`; Idle when it has none.
ExpressionInfo GetExpression(const Story& story, int frame, ActorId id);

// Whom to look at when one wants to look at `id`: `id` when it stands in the frame, else the
// character in the dragon suit for the Dragon, the grave, the picture or the lie balloon that
// holds `id`, or the wearer of the mask that shows `id`'s face.
ActorId CharacterOrGraveOrPictureOrCageOrMasked(const Story& story, int frame, ActorId id);

}  // namespace qh::engine::Solver
