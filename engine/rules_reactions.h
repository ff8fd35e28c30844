// The rules of every frame, whatever its setting: what each character feels about the others it
// can see, the shock of the frightened, the hatreds and angers that follow from the frame's
// events, worry for the sick, love ended by hatred, and the feelings of those left alone.
//
// Seeing is Solver::CharsICanSee; feelings are aimed at the face the other one shows.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Hatred shown, joy at a cure, fright at ghosts, the dragon, corpses and vampires, guilt, grief
// and the Queen's jealousy of a crown.
void ReactionsToSight(FrameContext& ctx);
// Everyone frightened in this frame is shocked: heartbroken when the fright is a dead loved one.
void ShockOfTheFrightened(FrameContext& ctx);
// Grudges born of the frame's events: infidelity, lost treasure, rejection, murder, heartbreak,
// execution, crimes, arrest, kidnapping and insult.
void HatredFromEvents(FrameContext& ctx);
// Worry for a sick one cared about.
void WorryForTheSick(FrameContext& ctx);
// A hatred written in this frame ends the hater's love for the hated.
void HatredEndsLove(FrameContext& ctx);
// Alone and idle, a character broods on his anger or his broken heart.
void FeelingsOfTheLonely(FrameContext& ctx);

}  // namespace qh::engine::Solver
