// Goal evaluators of the levels about the crown, the prison and the treasure.
#include "levels/campaign.h"
#include "levels/evaluator_patterns.h"
#include "levels/evaluators.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = story::Solver;
using A = ActorId;

namespace {

// Somebody standing in the dragon disguise while wearing the crown.
bool DragonKing(const Story& story) {
  // Each entry is checked at its own frame, so wearing the disguise in one frame and the crown in
  // another is not enough.
  for (const story::Actor& a : story.actors)
    if (a.id == Solver::CurrentDisguised(story, a.frame) && Solver::IsCrowned(story, a.frame, a.id))
      return true;
  return false;
}

}  // namespace

QH_EVALUATOR(Demo_Suitors) {
  if (Happened(story, ET::Marries)) result.SetGoal("main");
  if (DragonKing(story)) result.SetGoal("dragon_king");
}

QH_EVALUATOR(Demo_Suitors_Rescue) {
  if (Happened(story, ET::Marries)) result.SetGoal("main");
}

QH_EVALUATOR(Demo_Suitors_Amnesia) {
  // Any spouse will do, but the Queen has to be the source of the marriage event.
  if (Happened(story, ET::Marries, A::Queen)) result.SetGoal("queen_marries");
}

QH_EVALUATOR(CrownSuitors) {
  // Matching is one-way: a marriage logged only from the Queen to the Knight does not count here.
  if (Happened(story, ET::Marries, A::Knight, A::Queen)) result.SetGoal("queen_knight");
  if (Happened(story, ET::Marries, A::Tim, A::Queen)) result.SetGoal("queen_baron");
  if (DragonKing(story)) result.SetGoal("dragon_king");
  if (Happened(story, ET::FallsInLoveWith, A::Knight, A::Tim)) result.SetGoal("gay_knight");
}

QH_EVALUATOR(CrownExecutions) {
  if (Happened(story, ET::Executes, A::Queen, A::Tim)) result.SetGoal("queen_executes_baron");
  // The victims are gathered over the whole log first, so the two executions may come in either
  // order and in different frames.
  const ActorSet executedByTim =
      TargetsOf(story, [](const Event& e) { return Is(e, ET::Executes, A::Tim); });
  if (executedByTim.Contains(A::Knight) && executedByTim.Contains(A::Queen))
    result.SetGoal("baron_executes_queen_knight");
  if (Happened(story, ET::Executes, A::Queen, A::Knight)) result.SetGoal("queen_executes_knight");
}

QH_EVALUATOR(Confession) {
  if (Happened(story, ET::Arrests, A::None, A::Thief)) result.SetGoal("thief_jailed");
  if (Happened(story, ET::Forgives, A::Queen, A::Thief)) result.SetGoal("queen_forgives");
}

QH_EVALUATOR(Greed) {
  ActorSet robbed;  // everyone the treasure was taken from so far
  for (const Event& e : story.events) {
    if (e.type != ET::Got_Treasure_From) continue;
    // The source takes the treasure from the target. If the Thief takes it from the Queen, she
    // joins the set; when she later takes it from anyone, the goal is reached.
    if (robbed.Contains(e.source)) result.SetGoal("treasure_recovered");
    robbed.Add(e.target);
  }
}

QH_EVALUATOR(Stolen_Treasure_Returned) {
  // Takers are remembered here, not those robbed as in Greed, so an owner's first possession must
  // itself be an event in the log. If Tim, the Knight and Tim again get the treasure, the third
  // event reaches the goal.
  ActorSet owners;                 // everyone who got the treasure so far
  ActorId lostItInJail = A::None;  // the last owner who lost his claim by being arrested
  for (const Event& e : story.events) {
    // A lost claim counts only with an arrest of the same character in the same frame. A later
    // such loss replaces the earlier one.
    if (e.type == ET::Loses_Treasure_Claim &&
        Solver::HasEvent(story, e.frame, ET::Arrests, A::None, e.source))
      lostItInJail = e.source;
    if (e.type != ET::Got_Treasure_From) continue;
    if (owners.Contains(e.source)) {
      result.SetGoal("main");
      // The None check matters because lostItInJail starts as None: without it, treasure recovered
      // from nobody would match and set this goal.
      if (e.target != A::None && e.target == lostItInJail) result.SetGoal("hero");
      // Haunted: recovered from one whom a ghost had murdered (a fright kills nobody).
      if (e.target != A::None && AnyEvent(story, [&](const Event& m) {
            // AnyEvent scans the entire log, so the frame limit keeps out murders that happen
            // after the recovery. The murderer must already be a ghost in the frame of the murder.
            return m.type == ET::Murders && m.target == e.target && m.frame <= e.frame &&
                   Solver::IsGhost(story, m.frame, m.source);
          }))
        result.SetGoal("haunted");
    }
    // Added after the lookup, otherwise a first possession would count as a recovery.
    owners.Add(e.source);
  }
}

QH_EVALUATOR(Salome) {
  if (Happened(story, ET::Executes)) result.SetGoal("main");
}

QH_EVALUATOR(Poverty) {
  if (AnyEvent(story, [&](const Event& e) {
        // The marriage is asked one frame before the execution, so a wedding in the execution's
        // own frame is not enough.
        return Is(e, ET::Executes, A::Queen) &&
               Solver::IsMarriedWith(story, e.frame - 1, A::Queen, e.target);
      }))
    result.SetGoal("queen_executes");
  if (Happened(story, ET::Marries, A::Queen, A::Thief)) result.SetGoal("queen_marries_thief");
}

QH_EVALUATOR(Dragon) {
  // The Queen is the source here, the reverse of the direction CrownSuitors asks for.
  if (Happened(story, ET::Marries, A::Queen, A::Tim)) result.SetGoal("queen_marries_baron");
}

QH_EVALUATOR(Demo_Rescue) {
  if (Happened(story, ET::Marries, A::Queen, A::Knight)) result.SetGoal("queen_rescued");
}

QH_EVALUATOR(Black_Widow) {
  if (Happened(story, ET::Murders, A::Queen) || Happened(story, ET::Executes, A::Queen))
    result.SetGoal("widower");
  if (Happened(story, ET::Marries, A::King, A::Maid)) result.SetGoal("marriage");
}

QH_EVALUATOR(Happiness) {
  if (Happened(story, ET::Marries)) result.SetGoal("marriage");
}

QH_EVALUATOR(Stockholm) {
  if (Happened(story, ET::Executes, A::None, A::Queen)) result.SetGoal("execution_queen");
  if (Happened(story, ET::Executes, A::None, A::Tim)) result.SetGoal("execution_baron");
  if (AnyEvent(story, [&](const Event& e) {
        // The crown is asked of the one who divorces, at the frame of the divorce; a crowned
        // target alone does not count.
        return e.type == ET::Divorces && Solver::IsCrowned(story, e.frame, e.source);
      }))
    result.SetGoal("divorce");
}

}  // namespace qh::levels::Evaluators
