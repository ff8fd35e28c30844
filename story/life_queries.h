// Life, death and passing conditions of characters at a frame of a solved story.
//
// Every query folds the events of frames up to and including the asked frame (toolbox facts
// sit at frame -1) in log order, so an event of the asked frame already counts and a later
// event overrides an earlier one. An event "by" X has X as source, one "about" X has X as
// target. Nothing here changes the story or remembers anything between calls.
#pragma once

#include "story/records.h"

namespace qh::story::Solver {

// --- Life and death ----------------------------------------------------------------------

// The deaths still in force, in log order: a miracle cure takes back every death of the
// cured character, so one who died, was revived and died again is listed once, for the
// second death.
EventList Died(const Story& story, int frame);
// The cause of the first death of `id` still in force; None while he lives.
DeathCause GetDeathCause(const Story& story, int frame, ActorId id);
bool IsDead(const Story& story, int frame, ActorId id);
// False for None (nobody is alive), although None is not dead either.
bool IsAlive(const Story& story, int frame, ActorId id);
// Burnt to ash or smitten by God: nothing is left to bury.
bool DiedHorribly(const Story& story, int frame, ActorId id);
bool IsGhost(const Story& story, int frame, ActorId id);
// Dead, not a ghost and not lying in the frame's grave slot.
bool IsCorpse(const Story& story, int frame, ActorId id);
bool IsSuicidal(const Story& story, int frame, ActorId id);
// Every miracle cure up to the frame, in log order.
EventList ReceivedMiracleCure(const Story& story, int frame);
// Dracula counts as alive only once he has cursed the land.
bool IsDraculaAlive(const Story& story, int frame);

// --- Availability -------------------------------------------------------------------------

// A character standing in the frame who is not distracted.
bool IsAvailable(const Story& story, int frame, ActorId id);
bool IsAvailableAndAlive(const Story& story, int frame, ActorId id);
// Asleep, sick or drunk, or busy with something of his own in exactly that frame (hating,
// falling sick in jail, reporting, frightening, being bitten or biting, being cured, dying,
// changing shape).
bool IsDistracted(const Story& story, int frame, ActorId id);
// As IsDistracted, except that a grudge shown this frame towards `face` does not count: the
// scenes that are about that grudge (forgiving, insulting, confessing) go ahead with it.
bool IsDistractedBeyondGrudge(const Story& story, int frame, ActorId id, ActorId face);
// Only in a crypt frame: a vampire who slept in an earlier crypt is awake elsewhere.
bool IsAsleep(const Story& story, int frame, ActorId id);
bool IsDrunk(const Story& story, int frame, ActorId id);
bool IsSick(const Story& story, int frame, ActorId id);
bool IsSickFromJail(const Story& story, int frame, ActorId id);

// --- Conditions and traits that change during a story --------------------------------------

// Dracula is a vampire from the start. Any miracle cure, whoever receives it, ends every
// vampirism.
bool IsVampire(const Story& story, int frame, ActorId id);
bool HasStake(const Story& story, int frame, ActorId id);
bool IsWerewolf(const Story& story, int frame, ActorId id);
bool IsKnight(const Story& story, int frame, ActorId id);
// Exactly that frame. None matches anybody, as with HasEvent.
bool IsFeelingLonely(const Story& story, int frame, ActorId me);
// Loneliness remembered until he falls in love.
bool IsDepressed(const Story& story, int frame, ActorId id);
// The Queen and Tim, whatever the story.
bool IsResentful(const Story& story, int frame, ActorId id);

// --- The garden of Eden -------------------------------------------------------------------

// Still true in the frame the apple is taken from the snake; false from the next frame on.
bool IsSnakeInTree(const Story& story, int frame);
int GetApplesEaten(const Story& story, int frame, ActorId id);
bool HasEatenForbiddenApple(const Story& story, int frame, ActorId id);
bool HasBeenSmitten(const Story& story, int frame, ActorId id);
// EveGen is tempted from the start.
bool HasBeenTempted(const Story& story, int frame, ActorId id);
// Forgotten with amnesia.
bool HasEverGotIndigestedWithApples(const Story& story, int frame, ActorId id);

}  // namespace qh::story::Solver
