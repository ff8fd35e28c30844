// Whom a character hates and why, fears, is angry at, envies for the treasure or as a rival,
// is remorseful about, whose ghost he saw and who shocked him, at a frame of a solved story.
//
// Every query folds the log over the frames up to and including the asked frame (toolbox facts
// sit at frame -1), in log order. Grudges end by removal: when somebody forgives, the grudges
// he held against the forgiven one leave his lists. His amnesia empties them all. The list
// forms return the events that justify the feeling, in log order; the boolean forms ask whether
// such a list names a given character. Nothing here changes the story.
#pragma once

#include "story/records.h"

namespace qh::story::Solver {

// --- Hate ---------------------------------------------------------------------------------

// The Hates events by `id` in force. A rejection is not held against the one `id` is married
// to at the asked frame; hate for any other reason stays.
EventList HatesEvents(const Story& story, int frame, ActorId id);
// With HateReason::None as filter, any reason counts.
bool Hates(const Story& story, int frame, ActorId id, ActorId other,
           HateReason filter = HateReason::None);
// The reason of the latest hate in force about `other`; None when there is none.
HateReason GetHateReason(const Story& story, int frame, ActorId id, ActorId other);

// --- Fear ---------------------------------------------------------------------------------

// The Fears events by `id` in force, and his FrightenedBy events of exactly the asked frame: a
// fright lasts one frame. A vampire is not frightened by a fellow vampire.
EventList FearEvents(const Story& story, int frame, ActorId id);
// Dracula and ghosts fear nobody.
bool IsFearless(const Story& story, int frame, ActorId id);
bool Fears(const Story& story, int frame, ActorId id, ActorId other);
// Every FrightenedBy event by `frightened`, whatever its frame, until his amnesia.
EventList FrightEvents(const Story& story, int frame, ActorId frightened);

// --- Anger, envy, remorse -----------------------------------------------------------------

// Anger at a rejection, an infidelity or a lost treasure. Forgiving or being remorseful about
// someone ends every anger at him; marrying him ends only the anger at his rejection.
EventList AngryEvents(const Story& story, int frame, ActorId id);
bool IsAngryAt(const Story& story, int frame, ActorId id, ActorId target);
// Envy of `target` for having the treasure, until `id` gets the treasure himself.
bool EnviesTreasure(const Story& story, int frame, ActorId id, ActorId target);
// Ligeia and the King, refused in love for `rival` (the refuser's spouse or lover) after
// declaring it, hold it against the rival, not against the one who refused them, until they
// forgive the rival or forget. Nobody else keeps such a grudge.
bool EnviesRival(const Story& story, int frame, ActorId id, ActorId rival);
// The Remorseful_About events by `believer` in force. Being forgiven clears only the remorse
// about the face the forgiver shows at the asked frame: forgiveness from behind a mask clears
// remorse about the one the mask shows.
EventList RemorsefulAbout(const Story& story, int frame, ActorId believer);
bool IsRemorsefulAbout(const Story& story, int frame, ActorId remorser, ActorId remorsed);

// --- Shocks and ghosts --------------------------------------------------------------------

// Who shocked `source` in exactly that frame, in log order.
ActorSet IsShockedBy(const Story& story, int frame, ActorId source);
// Once seen, never forgotten, not even by amnesia.
bool HasSeenGhostOf(const Story& story, int frame, ActorId seer, ActorId ghost);

}  // namespace qh::story::Solver
