/*
 * Answers kinship questions by rescanning the story's parenthood declarations on each call; no kin
 * set is stored between calls. MyChildren and MyParents read the events directly, and the wider
 * sets are built by chaining these two, one generation per step. RelationBetween tries the sets in
 * a fixed order to name one relation, and BelievesAreRelated adds the believer's memory on top.
 * Because one set feeds the next, a change to either base set shifts nearly every answer here.
 */
#include "engine/family.h"

#include "story/event_log.h"
#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

// Declare_Relatives events carrying another relation add nothing to the kin sets.
bool IsParenthood(const Event& e) {
  return e.type == ET::Declare_Relatives && e.familyRelation == Relation::Parent;
}

template <class Each>
void ForEachParenthood(const Story& story, int frame, Each each) {
  if (!MayHave(story, ET::Declare_Relatives)) return;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (IsParenthood(e)) each(e);
  });
}

using SetOf = ActorSet (*)(const Story&, int, ActorId);

// The union, in order, of `of` applied to every member of `members`.
ActorSet Each(const Story& story, int frame, const ActorSet& members, SetOf of) {
  ActorSet out;
  for (ActorId m : members)
    for (ActorId x : of(story, frame, m)) out.Add(x);
  return out;
}

// Walks the declaration graph from c along `step` (children or parents): a work set, a seen set
// and the result, exactly in that order, so the result's order is part of the answer.
ActorSet Closure(const Story& story, int frame, ActorId c, SetOf step) {
  // These first members are not put into seen, so a cycle can queue one of them a second time, but
  // no more than that. If A and B are declared parents of each other, the closure from A yields B,
  // then A itself.
  ActorSet work = step(story, frame, c);
  ActorSet seen;
  ActorSet result;
  while (!work.Empty()) {
    const ActorId m = work.First();
    work.Remove(m);
    result.Add(m);
    for (ActorId next : step(story, frame, m)) {
      // This check ends the walk on cycles: each actor passes it once at most.
      if (seen.Contains(next)) continue;
      seen.Add(next);
      work.Add(next);
    }
  }
  return result;
}

}  // namespace

ActorSet MyChildren(const Story& story, int frame, ActorId c) {
  ActorSet out;
  ForEachParenthood(story, frame, [&](const Event& e) {
    // A parent behind a mask declared the mask's face, not his own.
    if (e.source == c && ActorFace(story, e.frame, c) == c) out.Add(ActorFace(story, e.frame, e.target));
  });
  return out;
}

ActorSet MyParents(const Story& story, int frame, ActorId c) {
  ActorSet out;
  ForEachParenthood(story, frame, [&](const Event& e) {
    // Matches the child by identity but returns the parent's face at the declaration. If A, masked
    // as B, declares C, then C's parents hold B, while MyChildren of A leaves C out.
    if (e.target == c) out.Add(ActorFace(story, e.frame, e.source));
  });
  return out;
}

ActorSet Siblings(const Story& story, int frame, ActorId c) {
  ActorSet out = Each(story, frame, MyParents(story, frame, c), MyChildren);
  // c is normally among the children of its own parents. One shared parent is enough to be a
  // sibling.
  out.Remove(c);
  return out;
}

ActorSet UncleOf(const Story& story, int frame, ActorId c) {
  return Each(story, frame, Siblings(story, frame, c), MyChildren);
}

ActorSet NieceOf(const Story& story, int frame, ActorId c) {
  ActorSet out;
  // Searches backwards through UncleOf, so only characters in UsedChars can be found, in that
  // order.
  for (ActorId x : UsedChars(story))
    if (UncleOf(story, frame, x).Contains(c)) out.Add(x);
  return out;
}

ActorSet CousinOf(const Story& story, int frame, ActorId c) {
  ActorSet out;
  for (ActorId parent : MyParents(story, frame, c))
    for (ActorId x : UncleOf(story, frame, parent)) out.Add(x);
  return out;
}

ActorSet GrandParentOf(const Story& story, int frame, ActorId c) {
  return Each(story, frame, MyChildren(story, frame, c), MyChildren);
}

ActorSet GrandChildOf(const Story& story, int frame, ActorId c) {
  return Each(story, frame, MyParents(story, frame, c), MyParents);
}

ActorSet GrandGrandParentOf(const Story& story, int frame, ActorId c) {
  return Each(story, frame, GrandParentOf(story, frame, c), MyChildren);
}

ActorSet GrandGrandChildOf(const Story& story, int frame, ActorId c) {
  return Each(story, frame, GrandChildOf(story, frame, c), MyParents);
}

ActorSet AscendantOf(const Story& story, int frame, ActorId c) { return Closure(story, frame, c, MyChildren); }

ActorSet DescendantOf(const Story& story, int frame, ActorId c) { return Closure(story, frame, c, MyParents); }

Relation RelationBetween(const Story& story, int frame, ActorId source, ActorId target) {
  // Every kin set grows from declared parenthoods; without any, everybody is a stranger.
  if (!MayHave(story, ET::Declare_Relatives)) return Relation::None;
  struct Test {
    SetOf set;
    Relation relation;
  };
  // Closest relation first: the first set of source's kin holding target names the relation.
  static constexpr Test kTests[] = {
      {MyParents, Relation::Child},
      {MyChildren, Relation::Parent},
      {CousinOf, Relation::Cousin},
      {UncleOf, Relation::Uncle},
      {NieceOf, Relation::Niece},
      {Siblings, Relation::Sibling},
      {GrandParentOf, Relation::GParent},
      {GrandChildOf, Relation::GChild},
      {GrandGrandParentOf, Relation::GGParent},
      {GrandGrandChildOf, Relation::GGChild},
      {DescendantOf, Relation::Descendant_Except_Children},
      {AscendantOf, Relation::Ascendant_Except_Parents},
  };
  // Order matters: the closures also contain parents and children, which the earlier rows must
  // claim first. With A parent of B, B of C, C of D and D of E, source E and target A fall through
  // to Descendant_Except_Children.
  for (const Test& t : kTests)
    if (t.set(story, frame, source).Contains(target)) return t.relation;
  return Relation::None;
}

bool IsOlderSibling(const Story& story, ActorId older, ActorId youngest) {
  // The first parenthood in the log naming either one as child decides; with none, the answer is
  // false.
  for (const Event& e : story.events)
    if (IsParenthood(e) && (e.target == older || e.target == youngest)) return e.target == older;
  return false;
}

bool BelievesAreRelated(const Story& story, int frame, ActorId believer, ActorId other) {
  if (RelationBetween(story, frame, believer, other) == Relation::None) return false;
  // Only the believer's own amnesia counts, so belief can hold in one direction and not the other.
  return !HasEventUntil(story, frame, [believer](const Event& e) {
    return e.type == ET::Suffers_Amnesia && e.source == believer;
  });
}

}  // namespace qh::engine::Solver
