/*
 * Answers questions about a finished story by scanning its event log: tests on one event, scans
 * that apply such a test to the whole log, and walks that carry state from one event to the next.
 * The story is only read and no result is kept between calls, so these functions can be called in
 * any order. The walks that carry state depend on the order of the log.
 */
#include "levels/evaluator_patterns.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "levels/campaign.h"
#include "story/event_log.h"
#include "story/queries.h"

namespace qh::levels::Evaluators {

namespace Solver = story::Solver;

bool Is(const Event& e, ET type, ActorId source, ActorId target) {
  return e.type == type && (source == ActorId::None || e.source == source) &&
         (target == ActorId::None || e.target == target);
}

bool IsUnion(const Event& e, ActorId source, ActorId target) {
  return Is(e, ET::HasLoveAffairWith, source, target) || Is(e, ET::Marries, source, target);
}

bool IsHeartbreak(const Event& e) { return e.type == ET::Heartbroken_By; }

bool IsPoisoning(const Event& e) { return e.type == ET::DrinksPoisonFromShelfFor; }

bool IsActiveHeartbreak(const Story& story, const Event& e) {
  return IsHeartbreak(e) && Solver::IsActive(story, e.frame, e.source);
}

EventList ActiveHeartbreaks(const Story& story) {
  EventList out;
  // The list holds pointers into story.events, so it must not outlive the story or a change to
  // that container.
  for (const Event& e : story.events)
    if (IsActiveHeartbreak(story, e)) out.push_back(&e);
  return out;
}

bool IsHealed(const Story& story, ActorId id) {
  // Also true for a character whose heart was never broken; a caller that means recovery has to
  // look for an earlier heartbreak itself.
  return Solver::HeartbrokenBy(story, Campaign::LastFrame(story), id).Empty();
}

bool Happened(const Story& story, ET type, ActorId source, ActorId target) {
  for (const Event& e : story.events)
    if (Is(e, type, source, target)) return true;
  return false;
}

bool AnyEvent(const Story& story, const EventTest& test) {
  for (const Event& e : story.events)
    if (test(e)) return true;
  return false;
}

int CountEvents(const Story& story, const EventTest& test) {
  int count = 0;
  for (const Event& e : story.events) count += test(e) ? 1 : 0;
  return count;
}

ActorSet SourcesOf(const Story& story, const EventTest& test) {
  ActorSet out;
  for (const Event& e : story.events)
    if (test(e)) out.Add(e.source);
  return out;
}

ActorSet TargetsOf(const Story& story, const EventTest& test) {
  ActorSet out;
  for (const Event& e : story.events)
    if (test(e)) out.Add(e.target);
  return out;
}

std::size_t CountDistinct(const EventList& heartbreaks, HeartbreakKey key) {
  std::set<std::tuple<ActorId, ActorId, story::HeartbreakReason>> seen;
  for (const Event* e : heartbreaks) {
    switch (key) {
      case HeartbreakKey::Heartbroken:
        // Parts the key ignores are filled with None so they compare equal. If Tim is heartbroken
        // by the Queen and later by the Maid, Heartbroken counts 1 and Pair counts 2.
        seen.insert({e->source, ActorId::None, story::HeartbreakReason::None});
        break;
      case HeartbreakKey::Pair:
        seen.insert({e->source, e->target, story::HeartbreakReason::None});
        break;
      case HeartbreakKey::PairAndReason:
        seen.insert({e->source, e->target, e->heartbreakReason});
        break;
    }
  }
  return seen.size();
}

bool UnionAfterLoneliness(const Story& story, int lonelyAtLeast) {
  // Without this floor, a value of 0 would let a union pass with nobody lonely before it.
  lonelyAtLeast = std::max(lonelyAtLeast, 1);
  ActorSet lonely;
  for (const Event& e : story.events) {
    if (e.type == ET::FeelingLonely) lonely.Add(e.source);
    if (IsUnion(e) && lonely.Count() >= lonelyAtLeast) return true;
  }
  return false;
}

bool ReachedWhileFlagged(const Story& story, const EventTest& raises, const EventTest& reaches) {
  bool flag = false;
  for (const Event& e : story.events) {
    // Raising is tested first, so an event that passes both tests only sets the flag; a later
    // event has to reach the goal.
    if (raises(e)) {
      flag = true;
    } else if (reaches(e)) {
      if (flag) return true;
      flag = false;
    }
  }
  return false;
}

void ForEachHeartbreakerHeartbroken(const Story& story,
                                    const std::function<void(ActorId heartbroken)>& reached) {
  ActorSet heartbreakers;
  for (const Event& e : story.events) {
    if (!IsHeartbreak(e)) continue;
    // Looked up before this event's target is added, so only earlier heartbreaks count. A
    // character heartbroken again is reported again.
    if (heartbreakers.Contains(e.source)) reached(e.source);
    heartbreakers.Add(e.target);
  }
}

bool AfterlifeLove(const Story& story) {
  return AnyEvent(story, [&](const Event& e) {
    return e.type == ET::DeclaresLove && Solver::IsGhost(story, e.frame, e.source) &&
           Solver::HasEvent(story, e.frame, ET::DeclaresLove, e.target, e.source);
  });
}

}  // namespace qh::levels::Evaluators
