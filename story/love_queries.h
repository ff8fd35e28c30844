// Whom a character loves, is married to or has an affair with, who broke his heart and whom he
// cares about, at a frame of a solved story.
//
// Every query folds the log over the frames up to and including the asked frame (toolbox facts
// sit at frame -1), in log order, so a later event overrides an earlier one. A character's
// amnesia wipes his love, marriage, affair, heartbreak and care. A marriage is held per partner:
// each side's spouse follows that side's own events. Nothing here changes the story.
#pragma once

#include "story/records.h"

namespace qh::story::Solver {

// The one character `id` loves, or None. A new love replaces the old one; Stops_Loving ends
// the current love whoever it names.
ActorId InLoveWith(const Story& story, int frame, ActorId id);
// With None as `other`: `id` loves nobody.
bool IsInLoveWith(const Story& story, int frame, ActorId id, ActorId other);

// `a`'s spouse as `a` sees it, or None. Ends only on `a`'s own divorce, belief that the spouse
// died, or amnesia: a widow who does not know is still married.
ActorId MarriedWith(const Story& story, int frame, ActorId a);
// With None as `b`: `a` is unmarried.
bool IsMarriedWith(const Story& story, int frame, ActorId a, ActorId b);
// Both sides hold the marriage.
bool AreMarried(const Story& story, int frame, ActorId a, ActorId b);

ActorId HavingAnAffairWith(const Story& story, int frame, ActorId id);
// The spouse (if any), then the lover (if any).
ActorSet HavingRomanticRelationshipWith(const Story& story, int frame, ActorId id);

// The Heartbroken_By events by `id` in force, in log order; a new affair or marriage heals all.
EventList HeartbrokenByEvents(const Story& story, int frame, ActorId id);
// The targets of HeartbrokenByEvents, in that order.
ActorSet HeartbrokenBy(const Story& story, int frame, ActorId id);
bool IsHeartbrokenBy(const Story& story, int frame, ActorId me, ActorId other);

// The loved, then the kin revealed to or by `id` (himself included when a revelation names
// him as its target).
ActorSet CaresForAll(const Story& story, int frame, ActorId id);
bool CaresAbout(const Story& story, int frame, ActorId id, ActorId other);

}  // namespace qh::story::Solver
