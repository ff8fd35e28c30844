// Presence and sight at a frame of a solved story: who fills the special slots, who can see
// whom, and whose face an actor shows while masks and the dragon suit are worn.
//
// Queries that follow the story fold the events of frames up to and including the asked
// frame (toolbox facts sit at frame -1) in log order; later events override earlier ones.
// Nothing here changes the story or remembers anything between calls.
#pragma once

#include "story/records.h"

namespace qh::story::Solver {

// --- Special slots (None when the slot is empty or the frame has no such slot) ----------------

ActorId CharacterInPicture(const Story& story, int frame);
ActorId CharacterInLieBalloon(const Story& story, int frame);
ActorId CharacterInGrave(const Story& story, int frame);
// Only in the mirror room: whoever is inside the mirror, else whoever looks into it.
ActorId MirrorReflecting(const Story& story, int frame);

// --- Sight ----------------------------------------------------------------------------------

// Both stand in the frame; the target is no piece of furniture and not hidden in the bush or
// the mirror; the seer does not lie in the grave.
bool CanSeeBody(const Story& story, int frame, ActorId seer, ActorId target);
// A masked face is seen wherever its wearer's body is seen.
bool CanSeeFace(const Story& story, int frame, ActorId seer, ActorId face);
// The characters that appeared in some frame so far, other than the seer, whose body he sees
// in this frame; in order of their first appearance. Empty for a prop.
ActorSet CharsICanSee(const Story& story, int frame, ActorId seer);

// --- Masks and the dragon suit ----------------------------------------------------------------

// Whoever wears the one dragon suit, or None.
ActorId CurrentDisguised(const Story& story, int frame);
// True for None while nobody wears the suit.
bool IsDisguised(const Story& story, int frame, ActorId id);
// The mask put on last, while its wearer lives; null otherwise. The wearer's death takes it
// off in the very frame he dies (ActorFace keeps showing it for that frame).
const Event* CurrentMaskEvent(const Story& story, int frame);
ActorId CurrentMaskWearer(const Story& story, int frame);
// Whose face the mask shows.
ActorId CurrentMaskId(const Story& story, int frame);
// The identity `who` shows to others: the dragon in the suit, the mask's face while masked
// (still in the frame of his death), otherwise himself.
ActorId ActorFace(const Story& story, int frame, ActorId who);
bool IsMasked(const Story& story, int frame, ActorId actor);

}  // namespace qh::story::Solver
