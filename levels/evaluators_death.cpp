// Goal evaluators of the levels about murder, poison and death.
#include <initializer_list>
#include <vector>

#include "levels/campaign.h"
#include "levels/evaluator_patterns.h"
#include "levels/evaluators.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = story::Solver;
using A = ActorId;
using story::DeathCause;

namespace {

// A death by his own hand, for `forWhom` among those he died for.
bool IsSuicideFor(const Event& e, ActorId who, ActorId forWhom) {
  // The source of a Died event is the one who dies. He may die for several people at once, so this
  // asks whether `forWhom` is among them, not whether he is the only one.
  return Is(e, ET::Died, who) && e.deathCause == DeathCause::Suicide &&
         e.suicidedFor.Contains(forWhom);
}

// The couple's union (by `spouse` about `partner`) comes first; the thief's union then takes one
// of them.
bool SpouseStolen(const Story& story, ActorId thief, std::initializer_list<ActorId> stolen,
                  ActorId spouse = A::Eleonora, ActorId partner = A::Edgar) {
  return ReachedWhileFlagged(
      story, [&](const Event& e) { return IsUnion(e, spouse, partner); },
      [&](const Event& e) {
        // One victim is enough: with {Edgar, Eleonora}, a union of the thief with either of them
        // counts.
        for (ActorId victim : stolen)
          if (IsUnion(e, thief, victim)) return true;
        return false;
      });
}

}  // namespace

QH_EVALUATOR(Demo_RomeoJuliet_Poison) {
  if (AnyEvent(story, IsPoisoning)) result.SetGoal("suicide");
}

QH_EVALUATOR(Demo_Death) {
  // Both goals below need at least two poisonings, so a story with none or one leaves with nothing
  // set.
  if (CountEvents(story, IsPoisoning) < 2) return;
  // Set for two poisonings whoever drinks, so a story where one person is poisoned twice reaches
  // this goal as well as the next one.
  result.SetGoal("double_suicide");
  // Dying twice by one's own poison needs a revival in between.
  if (SourcesOf(story, IsPoisoning).Count() == 1) result.SetGoal("leave_me_dead");
}

QH_EVALUATOR(Demo_Heartbreaks_Murder) {
  if (AnyEvent(story, [](const Event& e) {
        return e.type == ET::Murders && e.murder_Reason == story::MurderReason::Jealousy;
      }))
    result.SetGoal("murder");
}

QH_EVALUATOR(Demo_Poison_Murder) {
  // The couple is left at its default, Eleonora and Edgar, and Tim may take either of them.
  if (SpouseStolen(story, A::Tim, {A::Edgar, A::Eleonora})) result.SetGoal("baron_steals_spouse");
  if (AfterlifeLove(story)) result.SetGoal("afterlife_love");
}

QH_EVALUATOR(Envy) {
  // Only Edgar is listed as stolen here, so a union of Ligeia with Eleonora does not count.
  if (SpouseStolen(story, A::Ligeia, {A::Edgar})) result.SetGoal("ligeia_steals_edgar");
  if (AnyEvent(story, [](const Event& e) { return IsPoisoning(e) && e.source == A::Eleonora; }))
    result.SetGoal("eleonora_suicides");
  if (Happened(story, ET::Murders, A::None, A::Edgar)) result.SetGoal("edgar_kills");
}

QH_EVALUATOR(Demo_Poison_Murder_Video) {
  // Eleonora is not in this level's toolbox: Ligeia is Edgar's wife here.
  if (SpouseStolen(story, A::Tim, {A::Ligeia}, A::Ligeia, A::Edgar)) result.SetGoal("baron_steals_eleonora");
  if (AfterlifeLove(story)) result.SetGoal("afterlife_love");
}

QH_EVALUATOR(Demo_RomeoJuliet_Murder) {
  int murders = 0;
  // Keeps every murder seen so far, so the two that match need not be neighbours: for A kills B, A
  // kills C, A kills B, the third matches the first. The pointers refer to the story's own events,
  // which stay in place during the loop.
  std::vector<const Event*> earlier;
  for (const Event& e : story.events) {
    if (e.type != ET::Murders) continue;
    ++murders;
    // The current murder is added only after this loop, otherwise it would match itself and the
    // first murder would already reach the goal.
    for (const Event* m : earlier)
      if (m->source == e.source && m->target == e.target) result.SetGoal("same_victim");
    earlier.push_back(&e);
  }
  // A repeated victim takes two murders, so "same_victim" brings this goal along with it.
  if (murders >= 2) result.SetGoal("serial_killer");
}

QH_EVALUATOR(Demo_Video) {
  if (Happened(story, ET::Died)) result.SetGoal("tragedy");
  if (AnyEvent(story, IsHeartbreak)) result.SetGoal("secret1");
  // The trailer's other hidden goals: a murder, a self-poisoning, a ghost declaring love.
  if (Happened(story, ET::Murders)) result.SetGoal("secret2");
  if (AnyEvent(story, IsPoisoning)) result.SetGoal("secret3");
  // Being a ghost is asked for the frame of the declaration, so someone who declares love alive
  // and dies later does not count.
  if (AnyEvent(story, [&](const Event& e) {
        return e.type == ET::DeclaresLove && Solver::IsGhost(story, e.frame, e.source);
      }))
    result.SetGoal("secret4");
}

QH_EVALUATOR(Lie_Kills_Romeo_Juliet) {
  // One suicide for the other is enough. How the second lover died is left open, since the check
  // below only asks that both are dead.
  const bool forEachOther = AnyEvent(story, [](const Event& e) {
    return IsSuicideFor(e, A::Romeo, A::Juliet) || IsSuicideFor(e, A::Juliet, A::Romeo);
  });
  const int last = Campaign::LastFrame(story);
  // Asked for the last frame, so a story that ends with either of them no longer dead does not
  // reach the goal.
  if (forEachOther && Solver::IsDead(story, last, A::Romeo) &&
      Solver::IsDead(story, last, A::Juliet))
    result.SetGoal("main");
}

QH_EVALUATOR(Lie_Othello) {
  bool murderedHer = false;
  // The order matters: his suicide for her counts only once the murder has been seen, so a suicide
  // that comes first in the log does nothing.
  for (const Event& e : story.events) {
    if (Is(e, ET::Murders, A::Othello, A::Maid)) murderedHer = true;
    if (murderedHer && IsSuicideFor(e, A::Othello, A::Maid)) result.SetGoal("main");
  }
}

QH_EVALUATOR(Romeo_Juliet) {
  std::vector<ActorId> suicides;
  for (const Event& e : story.events)
    if (e.type == ET::Died && e.deathCause == DeathCause::Suicide) suicides.push_back(e.source);
  // Only the first two suicides in the log are compared, and the size test keeps the indexing in
  // range. Romeo, Juliet, Tim passes; Juliet, Romeo fails, and so does Romeo, Romeo, Juliet.
  if (suicides.size() >= 2 && suicides[0] == A::Romeo && suicides[1] == A::Juliet)
    result.SetGoal("main");
}

QH_EVALUATOR(Crying_Game) {
  if (Happened(story, ET::Murders, A::None, A::Priest)) result.SetGoal("main");
}

QH_EVALUATOR(Sixth_Sense) {
  if (Happened(story, ET::Shocked_By, A::Adam, A::Adam)) result.SetGoal("shock");
}

}  // namespace qh::levels::Evaluators
