// What characters believe about deaths, crimes, lies, arrests, vampires, the treasure and the
// wine, at a frame of a solved story. Characters act on what they believe, not on what
// happened: the rules log beliefs as events of their own, with the believer as source.
//
// Every query folds the log over the frames up to and including the asked frame (toolbox facts
// sit at frame -1), in log order. Unless noted, the believer's own amnesia wipes the belief and
// the amnesia of others does not; an amnesia clears what was logged before it, earlier events
// of its own frame included, and beliefs logged after it count again. Nothing here changes the
// story.
#pragma once

#include <vector>

#include "story/records.h"

namespace qh::story::Solver {

// --- Deaths -------------------------------------------------------------------------------

// Believes_Died events by `believer` in force; Believes_Is_Alive withdraws them.
EventList BelievesIsDeadEvents(const Story& story, int frame, ActorId believer);
bool BelievesIsDead(const Story& story, int frame, ActorId believer, ActorId dead);
bool BelievesIsAlive(const Story& story, int frame, ActorId believer, ActorId dead);
// The lies about a death told to `liedTo`, until his amnesia.
EventList Lies_About_Death_To(const Story& story, int frame, ActorId liedTo);
// The lies about a death told by `liar`, until his amnesia.
EventList Lies_About_Death_From(const Story& story, int frame, ActorId liar);

// --- Crimes -------------------------------------------------------------------------------

// Believes_Crimed events by `believer` in force; forgiving the believed criminal drops them.
EventList BelievesAreCriminals(const Story& story, int frame, ActorId believer);
bool BelievesIsCriminal(const Story& story, int frame, ActorId believer, ActorId suspect);
// The believed murders, forgiven or not.
EventList BelievesMurderHappened(const Story& story, int frame, ActorId believer);
// From a believed murder of `victim` by `killer`, or because the believer is the killer and
// did it, or, for the dragon, from any slaying of it.
bool BelievesKilled(const Story& story, int frame, ActorId believer, ActorId victim, ActorId killer);
// Every kidnapping and murder by `perp` so far.
EventList CommittedCrimes(const Story& story, int frame, ActorId perp);
// The believer murdered in a frame where he could see `potentialWitness`'s face (a mask's
// face is seen where its wearer is). Never true about himself.
bool BelievesWitnessedMeMurderSomebody(const Story& story, int frame, ActorId believer,
                                       ActorId potentialWitness);
// Why the believer thinks he wronged `victim`: his infidelity against her, a crime of his
// against her, an insult. Being forgiven by someone drops the events naming the forgiver.
EventList BelievesOffendedEvents(const Story& story, int frame, ActorId believer, ActorId victim);
bool BelievesOffended(const Story& story, int frame, ActorId believer, ActorId victim);
// Not undone by amnesia.
bool BelievesCommittedInfidelityAgainstMe(const Story& story, int frame, ActorId believer,
                                          ActorId cheater);
ActorSet BelievesCommittedIncest(const Story& story, int frame, ActorId believer);

// --- Lies ---------------------------------------------------------------------------------

EventList BelievesLiedByEvents(const Story& story, int frame, ActorId believer);
bool BelievesLiedToMe(const Story& story, int frame, ActorId believer, ActorId liar);

// --- Imprisonment and rescue ----------------------------------------------------------------

// The kidnapping the believer thinks is going on: crime Kidnap, the victim, the kidnapper as
// criminal, who reported it, and the asked frame. All zero when he knows of none.
BelievesCrimed BelievesKidnap(const Story& story, int frame, ActorId believer);
// The arrest in force, which everybody knows about. Never dangling: when nobody is under arrest
// it is an all-zero event (type None, target None), so asking about None is asking whether
// nobody is arrested.
const Event& BelievesIsArrestedEvent(const Story& story, int frame, ActorId believer);
bool BelievesIsArrested(const Story& story, int frame, ActorId believer, ActorId arrestee);
// Arrested, or the victim of the kidnapping he believes in, seen or not.
bool BelievesIsCaged(const Story& story, int frame, ActorId believer, ActorId prisoner);
// The target of his latest BelievesArrested event; not undone by amnesia.
ActorId BelievesArrested(const Story& story, int frame, ActorId believer);
// Who rescued `id`, in log order. Anybody's amnesia empties it.
ActorSet BelievesRescuedMe(const Story& story, int frame, ActorId id);

// --- Vampires, treasure and wine ------------------------------------------------------------

// A list, not a set: one character may be listed twice, and each cure of him removes one
// entry, whoever believes it.
std::vector<ActorId> BelievesAreVampires(const Story& story, int frame, ActorId believer);
// Whom he believes holds the treasure, or None. Anybody's amnesia resets it for everybody.
ActorId BelievesHasTreasure(const Story& story, int frame, ActorId believer);
bool BelievesReturnedTreasureTo(const Story& story, int frame, ActorId me, ActorId other);
bool BelievesMyTreasureWasStolen(const Story& story, int frame, ActorId me);
// Only the poisoner knows, until he drinks the wine himself.
bool BelievesWineIsPoisoned(const Story& story, int frame, ActorId id);

}  // namespace qh::story::Solver
