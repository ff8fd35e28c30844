// Goal evaluators of the levels about vampires, the werewolf and Eden.
#include "levels/campaign.h"
#include "levels/evaluator_patterns.h"
#include "levels/evaluators.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = story::Solver;
using A = ActorId;

namespace {

// The frame of the character's last death; -2 (before every frame) when he never died.
int LastDeathFrame(const Story& story, ActorId id) {
  // Overwritten at each death, so after the loop it holds the last one in log order.
  int frame = -2;
  for (const Event& e : story.events)
    if (Is(e, ET::Died, id)) frame = e.frame;
  return frame;
}

}  // namespace

QH_EVALUATOR(Genesis) {
  const ActorSet smitten =
      TargetsOf(story, [](const Event& e) { return e.type == ET::SmittenByGod; });
  // Both must have been smitten, but the frames and the order are free.
  if (smitten.Contains(A::AdamGen) && smitten.Contains(A::EveGen))
    result.SetGoal("adam_eve_punished");
  if (Happened(story, ET::BecomesIndigested)) result.SetGoal("empacho");
}

QH_EVALUATOR(Demo_Dracula_Heartbreak) {
  if (Happened(story, ET::FeelingHeartbroken)) result.SetGoal("heartbreak");
}

QH_EVALUATOR(Demo_Dracula_CureVampirism) {
  if (Happened(story, ET::CuredFromVampirism)) result.SetGoal("vampirism_cured");
  if (Happened(story, ET::CriesAt, A::VanHelsing)) result.SetGoal("vanhelsing_cry");
}

QH_EVALUATOR(Demo_Dracula_HeartbreakHealed) {
  // Being a vampire is asked for the frame of the heartbreak, so someone who turns later, or was
  // cured before it, does not count.
  for (const Event* e : ActiveHeartbreaks(story))
    if (Solver::IsVampire(story, e->frame, e->source)) result.SetGoal("heartbreak");
}

QH_EVALUATOR(Vampires_1) {
  const int jonathan = LastDeathFrame(story, A::Jonathan);
  // Without the -2 test two characters who both stay alive would compare equal and reach the goal.
  // Testing Jonathan covers Mina too, since the frames must match. Jonathan dying in frames 2 and
  // 5 and Mina only in 2 gives 5 and 2, so no goal.
  if (jonathan != -2 && jonathan == LastDeathFrame(story, A::Mina))
    result.SetGoal("mina_jon_die_together");
  if (AnyEvent(story, IsHeartbreak)) result.SetGoal("heartbreak");
}

QH_EVALUATOR(Vampires_2) {
  if (Happened(story, ET::CuredFromVampirism)) result.SetGoal("vampirism_cured");
  // No partner is named, so a union of Dracula with anyone counts.
  if (AnyEvent(story, [](const Event& e) { return IsUnion(e, A::Dracula); }))
    result.SetGoal("dracula_love");
  if (Happened(story, ET::LaughesAt, A::VanHelsing)) result.SetGoal("vanhelsing_laugh");
  if (Happened(story, ET::CriesAt, A::VanHelsing)) result.SetGoal("vanhelsing_cry");
}

QH_EVALUATOR(Demo_Dracula_EverybodyDies) {
  // Counts different characters, so at least three must die; one who dies twice counts once.
  if (SourcesOf(story, [](const Event& e) { return e.type == ET::Died; }).Count() > 2)
    result.SetGoal("everybody_dies");
}

QH_EVALUATOR(Demo_Dracula_DraculaLove) {
  // His heartbreak can show in two ways: an event of his own while he is active in that frame, or
  // a sad expression with a thought of a dead character. The second counts only if that character
  // is among those who broke his heart by that frame.
  const bool heartbroken = AnyEvent(story, [&](const Event& e) {
    if (e.source != A::Dracula) return false;
    if ((e.type == ET::FeelingHeartbroken || IsHeartbreak(e)) &&
        Solver::IsActive(story, e.frame, A::Dracula))
      return true;
    // Grieving for a dead love that broke his heart.
    return e.type == ET::ShowExpression && e.showExpression == story::Expression::Sad_At_Self &&
           e.showExpression_BalloonType == story::BalloonType::ThinkingAboutDeadCharacter &&
           Solver::HeartbrokenBy(story, e.frame, A::Dracula).Contains(e.showExpression_BalloonChar);
  });
  // Heartbreak alone is not enough; he must also have got over it.
  if (heartbroken && IsHealed(story, A::Dracula)) result.SetGoal("dracula_love");
}

QH_EVALUATOR(Demo_Dracula_Seductor) {
  // Collects everyone he had a union with over the whole story, so the two conquests may come in
  // either order and in different frames.
  const ActorSet seduced = TargetsOf(story, [](const Event& e) { return IsUnion(e, A::Dracula); });
  if (seduced.Contains(A::Mina) && seduced.Contains(A::Jonathan)) result.SetGoal("seductor");
}

QH_EVALUATOR(Demo_Dracula_Sad) {
  if (Happened(story, ET::FeelingSad, A::Dracula)) result.SetGoal("sad");
}

QH_EVALUATOR(Werewolf) {
  // He drinks believing he killed her himself.
  if (AnyEvent(story, [&](const Event& e) {
        // The belief is read in the frame where he drinks, so one he comes to later does not
        // count. No murder event is asked for: what he believes decides, whether or not it is
        // true.
        return IsPoisoning(e) && e.source == A::Bernard &&
               Solver::BelievesKilled(story, e.frame, A::Bernard, A::Eve, A::Bernard);
      }))
    result.SetGoal("suicide");
}

}  // namespace qh::levels::Evaluators
