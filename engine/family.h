// Kinship, derived only from the parenthoods declared in the story (a Declare_Relatives event
// with familyRelation Parent: source the parent, target the child). There is no fixed family
// tree: a relation holds from the frame of its declaration on, and every answer is an ordered
// set read from the event log.
//
// Naming: a function named after a relation, applied to c, answers the characters of whom c is
// that relation. UncleOf(c) are the children of c's siblings; GrandParentOf(c) are c's
// grandchildren; AscendantOf(c) are all of c's descendants.
#pragma once

#include "engine/traits.h"
#include "story/actor_set.h"
#include "story/records.h"

namespace qh::engine::Solver {

// The faces of the children c declared while showing his own face.
ActorSet MyChildren(const Story& story, int frame, ActorId c);
// The faces c's parents showed when they declared themselves.
ActorSet MyParents(const Story& story, int frame, ActorId c);
ActorSet Siblings(const Story& story, int frame, ActorId c);
ActorSet UncleOf(const Story& story, int frame, ActorId c);
ActorSet NieceOf(const Story& story, int frame, ActorId c);
ActorSet CousinOf(const Story& story, int frame, ActorId c);
ActorSet GrandParentOf(const Story& story, int frame, ActorId c);
ActorSet GrandChildOf(const Story& story, int frame, ActorId c);
ActorSet GrandGrandParentOf(const Story& story, int frame, ActorId c);
ActorSet GrandGrandChildOf(const Story& story, int frame, ActorId c);
// Every descendant of c; ends on any declaration graph, cycles included.
ActorSet AscendantOf(const Story& story, int frame, ActorId c);
// Every ascendant of c.
ActorSet DescendantOf(const Story& story, int frame, ActorId c);

// What source is to target, the closest relation first; None for strangers.
Relation RelationBetween(const Story& story, int frame, ActorId source, ActorId target);
// The sibling whose parent was declared first (over the whole story) is the older one.
bool IsOlderSibling(const Story& story, ActorId older, ActorId youngest);
// A known relation that the believer's amnesia has not erased (amnesia erases even the
// relations declared after it).
bool BelievesAreRelated(const Story& story, int frame, ActorId believer, ActorId other);

}  // namespace qh::engine::Solver
