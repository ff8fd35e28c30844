// The state of the objects that carry from frame to frame: the crown, the cage, the treasure
// chest and the poisoned wine of the cellar; and the throne, which is taken in one frame only.
//
// Queries fold the events of frames up to and including the asked frame (toolbox facts sit at
// frame -1) in log order; later events override earlier ones. Nothing here changes the story
// or remembers anything between calls.
#pragma once

#include "story/records.h"

namespace qh::story::Solver {

// --- The crown ------------------------------------------------------------------------------

// The crownings in force, in log order. Several characters can wear a crown at once; losing
// it or dying takes back every crowning of that character.
EventList CrownedEvents(const Story& story, int frame);
ActorSet CrownedCharacters(const Story& story, int frame);
bool IsCrowned(const Story& story, int frame, ActorId me);
// Free for the taking when nobody wears it, or when the one who does sits in the cage.
bool IsCrownAvailable(const Story& story, int frame);
// Somebody sits on the throne in exactly that frame.
bool IsThroneOccupied(const Story& story, int frame);

// --- The cage -------------------------------------------------------------------------------

// The arrest or kidnapping holding the cage's one prisoner, or null. A new capture replaces
// the old one; any release empties the cage, and so does the prisoner's death.
const Event* CagedCharacterEvent(const Story& story, int frame);
ActorId CagedCharacter(const Story& story, int frame);
// True for None while the cage is empty.
bool IsCaged(const Story& story, int frame, ActorId id);
// The prisoner, whether arrested or kidnapped.
ActorId ArrestedCharacter(const Story& story, int frame);
bool IsCapturerOf(const Story& story, int frame, ActorId kidnapper, ActorId victim);
// The capture holding the cage when it is a kidnapping; null for an arrest.
const Event* KidnappedCharacterEvent(const Story& story, int frame);
ActorId KidnappedCharacter(const Story& story, int frame);
bool IsKidnapperOf(const Story& story, int frame, ActorId kidnapper, ActorId victim);
// Closing in the frame of the capture, Closed after; Opening in the frame of a release, Open
// otherwise.
CageState GetCageState(const Story& story, int frame);

// --- The treasure and the wine ----------------------------------------------------------------

// The chest is unlocked in the frame it changes hands and locked afterwards while its new
// owner lives. A theft is remembered until the treasure returns to its last legitimate owner.
TreasureState GetTreasureState(const Story& story, int frame);
bool IsRich(const Story& story, int frame, ActorId id);
// The last poisoning of the wine: who poisoned it, and for whom.
CellarWineState WineState(const Story& story, int frame);

}  // namespace qh::story::Solver
