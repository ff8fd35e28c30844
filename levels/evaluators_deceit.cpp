// Goal evaluators of the levels about lies, masks and infidelity.
#include "levels/campaign.h"
#include "levels/evaluator_patterns.h"
#include "levels/evaluators.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = story::Solver;
using A = ActorId;

QH_EVALUATOR(Lie_Iago_Steals_Maria) {
  bool adamHadHer = false;
  int lies = 0;
  bool lieToAdam = false;
  for (const Event& e : story.events) {
    if (e.type == ET::Lies_About_Death) {
      ++lies;
      lieToAdam = e.target == A::Adam;
    }
    if (IsUnion(e, A::Adam, A::Maid)) adamHadHer = true;
    if (adamHadHer && IsUnion(e, A::Iago, A::Maid)) {
      result.SetGoal("main");
      if (lies == 1 && lieToAdam) result.SetGoal("lies_to_adam");
    }
  }
}

QH_EVALUATOR(Mask_Tim_Takes_Queen) {
  if (AnyEvent(story, [](const Event& e) { return IsUnion(e, A::Tim, A::Queen); }))
    result.SetGoal("main");
}

QH_EVALUATOR(Disguised_To_Cheat) {
  // The cheater is whoever was last believed unfaithful while the betrayal stayed hidden: he
  // hid in the bush, or the one he betrayed was away. Nobody takes part in love from inside the
  // bush, so without the second way no betrayal could ever go undiscovered.
  ActorId cheater = A::None;
  bool foundOut = false;
  for (const Event& e : story.events) {
    if (e.type == ET::BelievesCommittedInfidelity) {
      const ActorId betrayed = e.believesInfidelity_Spouse;
      const bool hidden = e.target == Solver::FindChar(story, e.frame, story::AnchorType::Inside_Bush) ||
                          (betrayed != A::None && !Solver::IsActive(story, e.frame, betrayed));
      cheater = hidden ? e.target : A::None;
    }
    if (IsHeartbreak(e) && cheater != A::None && e.source == cheater) foundOut = true;
  }
  if (cheater != A::None && !foundOut) result.SetGoal("main");
}

QH_EVALUATOR(Husband_Tests_Wife) {
  ActorId wife = A::None;
  bool fails = false;
  bool succeeds = false;
  for (const Event& e : story.events) {
    // Nobody marries in this level: the one Tim last took up with, married or in the bush, is his wife.
    if (IsUnion(e, A::Tim)) wife = e.target;
    if (Is(e, ET::BelievesCommittedInfidelity, A::Tim) && e.believesInfidelity_Spouse == A::Tim)
      fails = true;
    if (wife != A::None && Is(e, ET::Rejects_Love, wife) && e.target != A::Tim &&
        Solver::CanSeeFace(story, e.frame, A::Tim, wife))
      succeeds = true;
  }
  if (fails) result.SetGoal("fails");
  if (succeeds && !fails) result.SetGoal("succeeds");
  if (fails || succeeds) result.SetGoal("main");
}

QH_EVALUATOR(Waiting_For_Godot) {
  constexpr int kFrames = 6;
  bool timAlways = true;
  int adamFrames = 0;
  for (int f = 0; f < kFrames; ++f) {
    timAlways = timAlways && Solver::IsActive(story, f, A::Tim);
    adamFrames += Solver::IsActive(story, f, A::Adam) ? 1 : 0;
  }
  auto together = [&](int f) {
    return Solver::IsActive(story, f, A::Tim) && Solver::IsActive(story, f, A::Adam);
  };
  if (!(timAlways && together(0) && together(kFrames - 1) && adamFrames >= 3)) return;
  result.SetGoal("main");
  if (adamFrames < kFrames) result.SetGoal("adam_leaves");
}

}  // namespace qh::levels::Evaluators
