// Power and identity: the cage of the dungeon (arrests, kidnappings, releases), the throne and
// the crown, executions at the gallows, knighthood, the prince's mask, Tim's dragon suit and the
// mirror.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events (the
// gallows also puts its victim into the basket). Who is crowned, caged, masked or disguised is
// read back through the story queries, so what an earlier step wrote counts for every later one.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Dungeon: a prisoner kept from earlier frames is freed by a guard who does not hold him for
// arrested or for his own captive, and otherwise falls sick in jail; someone newly put into
// the cage is arrested (a believed criminal, a monster, the dragon suit; or by a crowned guard)
// or, with Tim outside, kidnapped.
void GuardTheCage(FrameContext& ctx);
// Gallows: the crowned one on the throne beheads the candidate he wants most, the prisoner
// first; an uncrowned one only envies the crown.
void OrderExecution(FrameContext& ctx);
// PrinceMask: whoever stands at the mask puts on the prince's face, while nobody wears it.
void PutOnPrinceMask(FrameContext& ctx);
// Knighthood: of the two, the crowned one knights the uncrowned one.
void GrantKnighthood(FrameContext& ctx);
// Disguise: Tim puts the dragon suit on, or takes it off; anyone else is puzzled by it.
void TryOnDragonSuit(FrameContext& ctx);
// Every frame: whoever died in this frame so far and still counts as crowned loses the crown.
void DropCrownsOfTheDead(FrameContext& ctx);
// Mirror_Room: the one in front of the mirror looks at his reflection.
void LookInMirror(FrameContext& ctx);
// Throne: the one sitting down takes a crown that is free or held by a prisoner, and sits
// happily once crowned; a crown worn by someone free only makes him think of its owner.
void TakeTheThrone(FrameContext& ctx);
// Every frame: the cast members who thought a prisoner freed in this frame was caged learn of it.
void SpreadNewsOfFreedPrisoners(FrameContext& ctx);

}  // namespace qh::engine::Solver
