/*
 * Answers whom a character loves, is married to, has an affair with, is heartbroken by or cares
 * about, by replaying his events into a small local state. Each fold first asks MayHaveAbout for
 * the event types that can move its answer off the empty one, and returns that empty answer when
 * there are none. Otherwise ForEachAboutUntil feeds it the events in log order, and the state left
 * at the end is the result. The pair queries compare the outcome of such a fold with a given
 * character, and nothing is kept between calls.
 */
#include "story/love_queries.h"

#include "story/event_log.h"

// These run in the innermost loop of every solve, so they walk the log in place instead of
// collecting EventsUntil first, and a fold about one character walks only the events naming him.

namespace qh::story::Solver {

ActorId InLoveWith(const Story& story, int frame, ActorId id) {
  // Only falling in love can set `loved`, so without such an event the fold could do no more than
  // clear None again. Passing this test promises nothing: the event may lie after `frame`, or name
  // `id` only as its target.
  if (!MayHaveAbout(story, id, {ET::FallsInLoveWith})) return ActorId::None;
  ActorId loved = ActorId::None;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    // The walk also brings events that merely name `id` as target; another's love for him must not
    // become his own.
    if (e.source != id) return;
    switch (e.type) {
      case ET::FallsInLoveWith: loved = e.target; break;
      case ET::Stops_Loving:
      case ET::Suffers_Amnesia: loved = ActorId::None; break;
      case ET::Hates:
        // Hating someone else leaves the love alone: after falling for B, hating C keeps B, while
        // hating B gives None.
        if (e.target == loved) loved = ActorId::None;
        break;
      default: break;
    }
  });
  return loved;
}

bool IsInLoveWith(const Story& story, int frame, ActorId id, ActorId other) {
  return InLoveWith(story, frame, id) == other;
}

ActorId MarriedWith(const Story& story, int frame, ActorId a) {
  if (!MayHaveAbout(story, a, {ET::Marries})) return ActorId::None;
  ActorId spouse = ActorId::None;
  ForEachAboutUntil(story, frame, a, [&](const Event& e) {
    if (e.source != a) return;
    switch (e.type) {
      case ET::Marries: spouse = e.target; break;
      case ET::Believes_Died:
      case ET::Divorces:
        // The name is checked because the spouse may have changed since: marries B, marries C,
        // divorces B still leaves C.
        if (e.target == spouse) spouse = ActorId::None;
        break;
      case ET::Suffers_Amnesia: spouse = ActorId::None; break;
      default: break;
    }
  });
  return spouse;
}

bool IsMarriedWith(const Story& story, int frame, ActorId a, ActorId b) {
  return MarriedWith(story, frame, a) == b;
}

bool AreMarried(const Story& story, int frame, ActorId a, ActorId b) {
  // A Marries event sets the spouse of its source alone, so each side is folded from its own
  // events. The second walk runs only when the first side matches.
  return IsMarriedWith(story, frame, a, b) && IsMarriedWith(story, frame, b, a);
}

ActorId HavingAnAffairWith(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::HasLoveAffairWith})) return ActorId::None;
  ActorId lover = ActorId::None;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::HasLoveAffairWith: lover = e.target; break;
      // Unlike in InLoveWith, Stops_Loving counts here only when it names the current lover.
      case ET::Stops_Loving:
      case ET::Heartbroken_By:
      case ET::Believes_Died:
        if (e.target == lover) lover = ActorId::None;
        break;
      case ET::Suffers_Amnesia: lover = ActorId::None; break;
      default: break;
    }
  });
  return lover;
}

ActorSet HavingRomanticRelationshipWith(const Story& story, int frame, ActorId id) {
  ActorSet out;
  // The marriage fold ignores affairs and the affair fold ignores marriages, so both can be in
  // force at once.
  const ActorId spouse = MarriedWith(story, frame, id);
  if (spouse != ActorId::None) out.Add(spouse);
  const ActorId lover = HavingAnAffairWith(story, frame, id);
  if (lover != ActorId::None) out.Add(lover);
  return out;
}

EventList HeartbrokenByEvents(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::Heartbroken_By})) return {};
  EventList out;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      // The list holds the addresses of events in the story's log, so it must not outlive them.
      case ET::Heartbroken_By: out.push_back(&e); break;
      case ET::HasLoveAffairWith:
      case ET::Marries:
      case ET::Suffers_Amnesia: out.clear(); break;
      default: break;
    }
  });
  return out;
}

// The list is only ever emptied as a whole, so its target set can be folded directly, without
// building the list.
ActorSet HeartbrokenBy(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::Heartbroken_By})) return {};
  ActorSet out;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    if (e.source != id) return;
    switch (e.type) {
      case ET::Heartbroken_By: out.Add(e.target); break;
      case ET::HasLoveAffairWith:
      case ET::Marries:
      case ET::Suffers_Amnesia: out.Clear(); break;
      default: break;
    }
  });
  return out;
}

bool IsHeartbrokenBy(const Story& story, int frame, ActorId me, ActorId other) {
  if (!MayHaveAbout(story, me, {ET::Heartbroken_By})) return false;
  bool broken = false;
  ForEachAboutUntil(story, frame, me, [&](const Event& e) {
    if (e.source != me) return;
    switch (e.type) {
      case ET::Heartbroken_By:
        // Only a heartbreak by `other` sets the flag, yet a new affair or marriage clears it
        // whoever the partner is: heartbroken by X, then married to Y gives false, and a later
        // heartbreak by X gives true again.
        if (e.target == other) broken = true;
        break;
      case ET::HasLoveAffairWith:
      case ET::Marries:
      case ET::Suffers_Amnesia: broken = false; break;
      default: break;
    }
  });
  return broken;
}

ActorSet CaresForAll(const Story& story, int frame, ActorId id) {
  if (!MayHaveAbout(story, id, {ET::FallsInLoveWith, ET::Reveals_As_Relative})) return {};
  ActorSet loved;
  ActorSet kin;
  ForEachAboutUntil(story, frame, id, [&](const Event& e) {
    // Handled before the source check below, because a revelation also counts when `id` is its
    // target.
    if (e.type == ET::Reveals_As_Relative) {
      if (e.source == id || e.target == id) kin.Add(e.target);
      return;
    }
    if (e.source != id) return;
    switch (e.type) {
      // Loves add up here, where InLoveWith keeps one: falling for B and then C leaves both, and
      // Stops_Loving drops only the one it names.
      case ET::FallsInLoveWith: loved.Add(e.target); break;
      case ET::Stops_Loving: loved.Remove(e.target); break;
      case ET::Hates:
      case ET::Murders:
        loved.Remove(e.target);
        kin.Remove(e.target);
        break;
      case ET::Suffers_Amnesia:
        loved.Clear();
        kin.Clear();
        break;
      default: break;
    }
  });
  // A fresh set: merging the kin into `loved` would hand them the places of lost loves, ahead
  // of the loved who remain.
  ActorSet out;
  for (ActorId l : loved) out.Add(l);
  for (ActorId k : kin) out.Add(k);
  return out;
}

bool CaresAbout(const Story& story, int frame, ActorId id, ActorId other) {
  return CaresForAll(story, frame, id).Contains(other);
}

}  // namespace qh::story::Solver
