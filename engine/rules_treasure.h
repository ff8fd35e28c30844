// The treasure chest and the dragon: the chest is inherited, stolen by the Thief, envied by
// Tim, returned by a remorseful thief, guarded by the Dragon, and lost by an owner who dies or
// is locked up; the Dragon's lair burns visitors unless a knight slays it.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events. Who
// holds the chest and who believes whom holds it are read back through the story queries
// (GetTreasureState, BelievesHasTreasure), so each event counts for the next at once.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Treasure: the one next to the chest is burnt by a guarding dragon, takes an unowned chest,
// returns it out of remorse, discovers a theft, envies or steals from the owner; what he learns
// of the owner spreads to the whole cast.
void VisitTreasure(FrameContext& ctx);
// The envious who learnt in this frame who holds the treasure start envying.
void EnvyBelievedTreasureOwner(FrameContext& ctx);
// DragonsLair: a living dragon is slain by a knight or burns the visitor; once it is gone, the
// visitor takes its unowned hoard.
void VisitDragonsLair(FrameContext& ctx);
// An owner who died, was arrested or was kidnapped in this frame loses his claim on the chest.
void LoseTreasureClaims(FrameContext& ctx);

}  // namespace qh::engine::Solver
