// Story patterns that many goal evaluators look for: unions, heartbreaks and whether they are
// active, healed characters, poisonings, and a few walks over the whole event log.
//
// Evaluators decide from one pass over the log (every frame, toolbox facts included, in log
// order); a state at the end of the story is asked at the strip's last frame, a state at the
// moment of an event at that event's own frame.
#pragma once

#include <cstddef>
#include <functional>

#include "story/actor_set.h"
#include "story/records.h"

namespace qh::levels::Evaluators {

using story::ActorId;
using story::ActorSet;
using story::ET;
using story::Event;
using story::EventList;
using story::Story;

using EventTest = std::function<bool(const Event&)>;

// An event of that type; None as source or target matches anyone.
bool Is(const Event& e, ET type, ActorId source = ActorId::None, ActorId target = ActorId::None);

// A love affair or a marriage, by `source` about `target` (None matches anyone).
bool IsUnion(const Event& e, ActorId source = ActorId::None, ActorId target = ActorId::None);
// Its source is heartbroken by its target.
bool IsHeartbreak(const Event& e);
// Its source drinks from the poison shelf, for its target.
bool IsPoisoning(const Event& e);

// A heartbreak whose heartbroken character stands in the frame where it happens.
bool IsActiveHeartbreak(const Story& story, const Event& e);
// The active heartbreaks of the whole log, in log order.
EventList ActiveHeartbreaks(const Story& story);
// Nobody breaks the character's heart any more at the end of the story.
bool IsHealed(const Story& story, ActorId id);

// Walks over the whole log.
// Some event of that type (None as source or target matches anyone).
bool Happened(const Story& story, ET type, ActorId source = ActorId::None,
              ActorId target = ActorId::None);
bool AnyEvent(const Story& story, const EventTest& test);
int CountEvents(const Story& story, const EventTest& test);
// The distinct sources (or targets) of the events that pass the test, in log order.
ActorSet SourcesOf(const Story& story, const EventTest& test);
ActorSet TargetsOf(const Story& story, const EventTest& test);
// The distinct characters of a list of heartbreaks, by what tells two of them apart.
enum class HeartbreakKey { Heartbroken, Pair, PairAndReason };
std::size_t CountDistinct(const EventList& heartbreaks, HeartbreakKey key);

// A union met once at least `lonelyAtLeast` (one or more) distinct characters had felt lonely.
bool UnionAfterLoneliness(const Story& story, int lonelyAtLeast);

// A running flag over the log: an event passing `raises` sets it; an event passing `reaches`
// reaches the goal when the flag is set, and clears it otherwise. A spouse stolen is a union
// that follows the couple's own, with no other union of the thief's in between.
bool ReachedWhileFlagged(const Story& story, const EventTest& raises, const EventTest& reaches);

// A heartbreaker who gets heartbroken: calls `reached` with every heartbroken character who had
// broken somebody's heart earlier in the log.
void ForEachHeartbreakerHeartbroken(const Story& story,
                                    const std::function<void(ActorId heartbroken)>& reached);

// A declaration of love by a ghost to someone who declares love back to him in the same frame.
bool AfterlifeLove(const Story& story);

}  // namespace qh::levels::Evaluators
