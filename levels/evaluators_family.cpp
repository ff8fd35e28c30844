// Goal evaluators of the levels about family ties.
#include "engine/family.h"
#include "engine/traits.h"
#include "levels/campaign.h"
#include "levels/evaluator_patterns.h"
#include "levels/evaluators.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = engine::Solver;
using A = ActorId;
using story::Relation;

QH_EVALUATOR(Incest) {
  // Kinship is looked up in the last frame for each wedding, not in the frame where the wedding
  // takes place.
  const int last = Campaign::LastFrame(story);
  // A single wedding with a sister sets nothing by itself; the goal is decided after the loop,
  // when the count has reached two.
  int sisters = 0;
  for (const Event& e : story.events) {
    if (!Is(e, ET::Marries, A::Albert)) continue;
    // What Albert is to his bride: her child, grandchild, nephew or brother.
    switch (Solver::RelationBetween(story, last, A::Albert, e.target)) {
      case Relation::Child:
        result.SetGoal("mother");
        break;
      case Relation::GChild:
        result.SetGoal("grandma");
        break;
      case Relation::Niece:
        result.SetGoal("aunt");
        break;
      case Relation::Sibling:
        ++sisters;
        break;
      default:
        break;
    }
  }
  if (sisters >= 2) result.SetGoal("sisters");
}

QH_EVALUATOR(Demo_Incest) {
  const int last = Campaign::LastFrame(story);
  for (const Event& e : story.events) {
    // The relation alone cannot tell a father from a mother, since Tim is the child of both, so
    // female victims are dropped before the switch.
    if (!Is(e, ET::Murders, A::Tim) || Solver::GetGender(e.target) != story::Gender::Male) continue;
    // The answer is what Tim is to the victim, so the cases read backwards: Child means that he
    // killed a parent, Niece an uncle.
    switch (Solver::RelationBetween(story, last, A::Tim, e.target)) {
      case Relation::Child:
        result.SetGoal("father");
        break;
      case Relation::Sibling:
        // A younger brother reaches no goal.
        if (Solver::IsOlderSibling(story, e.target, A::Tim)) result.SetGoal("older_brother");
        break;
      case Relation::GChild:
        result.SetGoal("grandpa");
        break;
      case Relation::Niece:
        result.SetGoal("uncle");
        break;
      default:
        break;
    }
  }
}

QH_EVALUATOR(Tim_Murders_Son) {
  // Parenthood is checked in the frame of the murder. The result is a set, so a child murdered
  // twice counts once and the goal needs two different children.
  const ActorSet murderedChildren = TargetsOf(story, [&](const Event& e) {
    return Is(e, ET::Murders, A::Tim) &&
           Solver::MyChildren(story, e.frame, A::Tim).Contains(e.target);
  });
  if (murderedChildren.Count() >= 2) result.SetGoal("main");
}

QH_EVALUATOR(Inheritance) {
  ActorId heir = A::None;  // who last inherited: took the treasure from a relative
  // One pass in log order: each inheritance replaces the heir, and a murder is compared with the
  // heir of that moment. If Tim inherits and then Adam does, killing Tim afterwards no longer
  // counts.
  for (const Event& e : story.events) {
    if (e.type == ET::Got_Treasure_From &&
        Solver::RelationBetween(story, e.frame, e.source, e.target) != Relation::None)
      heir = e.source;
    if (e.type != ET::Murders || e.murder_Reason != story::MurderReason::EnviesTreasure ||
        heir == A::None || e.target != heir)
      continue;
    // What the murderer is to the heir he killed.
    const Relation relation = Solver::RelationBetween(story, e.frame, e.source, e.target);
    // The relation is read from the murderer's side: GChild means that the murderer is the heir's
    // grandchild, so the victim is the grandparent.
    if (relation == Relation::Sibling) result.SetGoal("brother");
    if (relation == Relation::GChild) result.SetGoal("grandpa");
  }
}

QH_EVALUATOR(Oedipus) {
  const int last = Campaign::LastFrame(story);
  ActorId father = A::None;
  ActorId mother = A::None;
  for (ActorId parent : Solver::MyParents(story, last, A::Tim)) {
    // `role` is a reference, so the assignment below fills `father` or `mother` directly. The None
    // test keeps the first parent found for each role.
    ActorId& role = Solver::GetGender(parent) == story::Gender::Male ? father : mother;
    if (role == A::None) role = parent;
  }
  if (father == A::None || mother == A::None) return;
  bool marriedMother = false;
  // Being married in any one frame is enough; the marriage need not last to the end. Its order
  // relative to the murder is not checked either.
  for (int f = 0; f <= last; ++f)
    marriedMother = marriedMother || Solver::IsMarriedWith(story, f, A::Tim, mother);
  if (marriedMother && Happened(story, ET::Murders, A::Tim, father)) result.SetGoal("main");
}

}  // namespace qh::levels::Evaluators
