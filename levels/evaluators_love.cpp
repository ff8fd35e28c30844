// Goal evaluators of the levels about love, loneliness and heartbreak.
#include <algorithm>
#include <vector>

#include "engine/traits.h"
#include "levels/campaign.h"
#include "levels/evaluator_patterns.h"
#include "levels/evaluators.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = story::Solver;
using A = ActorId;

namespace {

// An active heartbreak of someone who no longer suffers from any at the end.
bool ActiveHeartbreakHealed(const Story& story) {
  // The heartbreak only picks the person; healing is then asked for that person over the whole
  // story. One healed person is enough.
  for (const Event* e : ActiveHeartbreaks(story))
    if (IsHealed(story, e->source)) return true;
  return false;
}

// Counts people, not events: someone who feels heartbroken in three frames counts once.
int FeltHeartbroken(const Story& story) {
  return SourcesOf(story, [](const Event& e) { return e.type == ET::FeelingHeartbroken; }).Count();
}

// `seducer`: on a page whose cast has no Knight and no Maid, their two goals go to the page's
// other lovers, a man for the knight and a woman for the maid; the seducer's own fall is the
// page's main goal.
void HeartbreakersHeartbroken(const Story& story, EvaluatorResult& result, ActorId seducer = A::None) {
  // Runs once for each heartbroken heartbreaker that the helper reports, so one story can collect
  // both the knight's and the maid's goal.
  ForEachHeartbreakerHeartbroken(story, [&](ActorId heartbroken) {
    result.SetGoal("heartbreaker_heartbroken");
    // Without a seducer this stays false and only Knight and Maid themselves reach their goals.
    // With Casanova as the seducer, another man reaches "knight" and a woman "maid", while
    // Casanova's own fall sets just the goal above.
    const bool stands = seducer != A::None && heartbroken != seducer;
    const story::Gender gender = engine::Solver::GetGender(heartbroken);
    if (heartbroken == A::Knight || (stands && gender == story::Gender::Male)) result.SetGoal("knight");
    if (heartbroken == A::Maid || (stands && gender == story::Gender::Female)) result.SetGoal("maid");
  });
}

}  // namespace

QH_EVALUATOR(Demo_FirstLove) {
  if (UnionAfterLoneliness(story, 1)) result.SetGoal("main");
}

QH_EVALUATOR(Adam_Meets_Eve) {
  if (UnionAfterLoneliness(story, 2)) result.SetGoal("main");
}

QH_EVALUATOR(Demo_Heartbreaks_TwoDeaths) {
  if (!ActiveHeartbreaks(story).empty()) result.SetGoal("heartbreak");
}

QH_EVALUATOR(Demo_Rejected) {
  if (Happened(story, ET::Rejects_Marriage)) result.SetGoal("rejection");
}

QH_EVALUATOR(Demo_Heartbreaks_HeartbreakHealed) {
  if (ActiveHeartbreakHealed(story)) result.SetGoal("heartbreak_healed");
  // The "double" goals of this file count by different keys: pair and reason here, the heartbroken
  // person in Heartbreaks, the pair in Demo_Heartbreaks_DoubleHeartbreak. The same story can
  // therefore be double on one page and not on another, so keep each key with its level.
  if (CountDistinct(ActiveHeartbreaks(story), HeartbreakKey::PairAndReason) > 1)
    result.SetGoal("double");
}

QH_EVALUATOR(Demo_RomeoJuliet_Heartbreak_Healed) {
  if (ActiveHeartbreakHealed(story)) result.SetGoal("heartbreak_healed");

  // Filled while the log is read, so both cures have to come before the declaration of love that
  // they are to count for.
  ActorSet revived;
  for (const Event& e : story.events) {
    if (e.type == ET::Received_Miracle_Cure) revived.Add(e.source);
    if (e.type != ET::DeclaresLove) continue;
    const bool bothGhosts =
        Solver::IsGhost(story, e.frame, e.source) && Solver::IsGhost(story, e.frame, e.target);
    // Having been cured once is not enough: both must also be alive in the frame of the
    // declaration, which rules out someone who was cured and then died again.
    if (!bothGhosts && revived.Contains(e.source) && revived.Contains(e.target) &&
        Solver::IsAlive(story, e.frame, e.source) && Solver::IsAlive(story, e.frame, e.target))
      result.SetGoal("zombie_lovers");
  }
}

QH_EVALUATOR(Demo_EveryoneHeartbreaks) {
  if (FeltHeartbroken(story) >= 3) result.SetGoal("3heartbreaks");
}

QH_EVALUATOR(Demo_ThreeHeartbreaks) {
  // Four heartbroken people reach both goals, three only the first.
  const int heartbroken = FeltHeartbroken(story);
  if (heartbroken >= 3) result.SetGoal("3heartbreaks");
  if (heartbroken > 3) result.SetGoal("4heartbreaks");
}

QH_EVALUATOR(Heartbreaks) {
  const EventList active = ActiveHeartbreaks(story);
  // Edgar needs an active heartbreak of his own as well as being healed; another person's
  // heartbreak does not help him.
  for (const Event* e : active)
    if (e->source == A::Edgar && IsHealed(story, A::Edgar)) result.SetGoal("edgar");
  if (CountDistinct(active, HeartbreakKey::Heartbroken) > 1) result.SetGoal("double");
}

QH_EVALUATOR(Demo_Heartbreaks_DoubleHeartbreak) {
  if (CountDistinct(ActiveHeartbreaks(story), HeartbreakKey::Pair) > 1) result.SetGoal("double");
}

QH_EVALUATOR(Heartbreaks_Hard) {
  // Exactly three different people must have had their heart broken; one person heartbroken
  // several times still counts once.
  if (SourcesOf(story, IsHeartbreak).Count() == 3) result.SetGoal("everyone");
}

QH_EVALUATOR(Heartbreaker_Heartbroken) { HeartbreakersHeartbroken(story, result); }

QH_EVALUATOR(Demo_Heartbreaker_Heartbroken) { HeartbreakersHeartbroken(story, result, A::Casanova); }

QH_EVALUATOR(Lust) {
  // A set of everyone who took part in a union, from either side, so a person with several lovers
  // counts once.
  ActorSet lovers;
  for (const Event& e : story.events) {
    if (!IsUnion(e)) continue;
    lovers.Add(e.source);
    lovers.Add(e.target);
  }
  const int last = Campaign::LastFrame(story);
  // Compares numbers, not names: with four characters in the toolbox, four different lovers are
  // needed. The cast keeps the comparison between signed values.
  const bool everyoneLoved = lovers.Count() >= static_cast<int>(Solver::ToolboxChars(level).size());
  // The King's state is read in the last frame only: he must be present there and still
  // heartbroken by someone.
  if (everyoneLoved && Solver::IsActive(story, last, A::King) &&
      !Solver::HeartbrokenBy(story, last, A::King).Empty())
    result.SetGoal("orgy");
}

QH_EVALUATOR(Quasi_Gets_Princess) {
  if (Happened(story, ET::Heartbroken_By, A::Quasi) && IsHealed(story, A::Quasi))
    result.SetGoal("main");
}

QH_EVALUATOR(Tragedy1) {
  ActorSet married;
  ActorSet heartbroken;  // actively, earlier in the log
  // Only ever raised, so nothing that happens later in the story takes the tragedy back.
  bool tragedy = false;
  for (const Event& e : story.events) {
    if (IsActiveHeartbreak(story, e)) {
      tragedy = true;
      heartbroken.Add(e.source);
    }
    if (e.type == ET::Marries) {
      if (married.Contains(e.source) && heartbroken.Contains(e.source)) tragedy = true;
      married.Add(e.source);
    }
    if (e.type == ET::Murders) tragedy = true;
  }
  if (tragedy) result.SetGoal("tragedy");
}

QH_EVALUATOR(Tragedy2) {
  const int last = Campaign::LastFrame(story);
  // Two time spans are mixed here. A death while heartbroken counts in whatever frame it happens;
  // an active heartbreak, a murder or a poisoning counts only in the last one.
  const bool tragedy = AnyEvent(story, [&](const Event& e) {
    // Heartbreak is read in the frame of the death itself, so this line must stay above the frame
    // test.
    if (e.type == ET::Died && !Solver::HeartbrokenBy(story, e.frame, e.source).Empty()) return true;
    // With last = 5, a murder in frame 3 stops here and is ignored, while the same murder in frame
    // 5 reaches the test below.
    if (e.frame != last) return false;
    return IsActiveHeartbreak(story, e) || e.type == ET::Murders || IsPoisoning(e);
  });
  if (tragedy) result.SetGoal("tragedy");
}

QH_EVALUATOR(Aging) {
  ActorSet married;
  for (const Event& e : story.events) {
    if (e.type == ET::Marries) {
      // Tested before the add below, otherwise every first wedding would already look like a
      // second one.
      if (married.Contains(e.source)) result.SetGoal("remarriage");
      married.Add(e.source);
    }
    // Both must be ghosts in the frame of the declaration, but one of them declaring it is enough;
    // no answer is asked for.
    if (e.type == ET::DeclaresLove && Solver::IsGhost(story, e.frame, e.source) &&
        Solver::IsGhost(story, e.frame, e.target))
      result.SetGoal("afterlife");
  }
  // Ages are compared in the frame of the wedding, and a single wedding between different ages is
  // enough.
  if (AnyEvent(story, [&](const Event& e) {
        return e.type == ET::Marries && engine::Solver::Age(story, e.frame, e.source) !=
                                            engine::Solver::Age(story, e.frame, e.target);
      }))
    result.SetGoal("age_difference");
}

// Stricter than the afterlife goal of Aging: a ghost's declaration counts only if the other ghost
// declares love back in the same frame. A union between two ghosts is accepted as well.
QH_EVALUATOR(Apparitions) {
  for (const Event& e : story.events) {
    if (IsUnion(e) && Solver::IsGhost(story, e.frame, e.source) &&
        Solver::IsGhost(story, e.frame, e.target))
      result.SetGoal("afterlife");
    // Ghosts neither marry nor take lovers: at the altar they can only declare their love to each
    // other, and that is their union.
    if (e.type == ET::DeclaresLove && Solver::IsGhost(story, e.frame, e.source) &&
        Solver::IsGhost(story, e.frame, e.target) &&
        Solver::HasEvent(story, e.frame, ET::DeclaresLove, e.target, e.source))
      result.SetGoal("afterlife");
    if (e.type == ET::Murders) result.SetGoal("murder");
  }
}

QH_EVALUATOR(Rejects_Former_Spouse) {
  // A list rather than a set, because both the latest spouse and repeated weddings matter below.
  std::vector<ActorId> spouses;  // Eve's, in the order she married them
  for (const Event& e : story.events) {
    if (Is(e, ET::Marries, A::Eve)) spouses.push_back(e.target);
    // The rejected man must be a former spouse but not the latest one. After marrying Adam and
    // then Tim, rejecting Adam counts and rejecting Tim does not; after Adam, Tim, Adam, rejecting
    // Adam does not count either. The empty test must come before back(), which needs an element.
    if (Is(e, ET::Rejects_Marriage, A::Eve) && !spouses.empty() && e.target != spouses.back() &&
        std::find(spouses.begin(), spouses.end(), e.target) != spouses.end())
      result.SetGoal("rejects");
  }
  // Counts weddings, not different husbands: Adam, Tim, Adam makes three.
  if (spouses.size() > 2) result.SetGoal("3marriages");
}

QH_EVALUATOR(Forgiveness) {
  // A breakup: the Queen turns the King's love or hand away, or the two divorce.
  auto breakup = [](const Event& e) {
    // Rejections count only from the Queen's side, so the King turning her away is no breakup,
    // while a divorce counts from either side.
    return Is(e, ET::Rejects_Love, A::Queen, A::King) || Is(e, ET::Rejects_Marriage, A::Queen, A::King) ||
           Is(e, ET::Divorces, A::Queen, A::King) || Is(e, ET::Divorces, A::King, A::Queen);
  };
  // The breakup has to come first; their wedding then reaches the goal.
  if (ReachedWhileFlagged(
          story, breakup,
          [](const Event& e) { return Is(e, ET::Marries, A::Queen, A::King); }))
    result.SetGoal("main");
}

QH_EVALUATOR(Toxic_Love) {
  const bool timInsults = Happened(story, ET::Insults, A::Tim, A::Maid);
  const bool maidInsults = Happened(story, ET::Insults, A::Maid, A::Tim);
  if (timInsults || maidInsults) result.SetGoal("main");
  // Insults from one side keep "main" but stop here, so "circle" can be reached only together with
  // "mutual".
  if (!(timInsults && maidInsults)) return;
  result.SetGoal("mutual");

  // The circle: the last marriage still stands, nobody stopped loving after it.
  bool married = false;
  // Follows the latest of the two kinds of event, whoever they are about: Marries, Stops_Loving
  // ends false, and a further Marries makes it true again.
  bool lovingSinceMarriage = false;
  for (const Event& e : story.events) {
    if (e.type == ET::Marries) married = lovingSinceMarriage = true;
    if (e.type == ET::Stops_Loving) lovingSinceMarriage = false;
  }
  if (married && lovingSinceMarriage) result.SetGoal("circle");
}

}  // namespace qh::levels::Evaluators
