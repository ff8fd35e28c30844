// The plain forms of the few queries whose fast form reads differently from its definition. Each
// is its definition as written, kept beside the fast form in the same source so that the tests
// can hold one to the other on random stories. Nothing else calls these.
#pragma once

#include "story/actor_set.h"
#include "story/records.h"

namespace qh::story::Solver::Plain {

// Every character of UsedCharsUntil, other than the seer, whose body the seer can see.
ActorSet CharsICanSee(const Story& story, int frame, ActorId seer);
// Asleep, sick or drunk, or busy in this frame with one of the events that keep one busy (a
// glare at `face` excepted).
bool IsDistractedBeyondGrudge(const Story& story, int frame, ActorId id, ActorId face);

}  // namespace qh::story::Solver::Plain
