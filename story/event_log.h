// Reading a solved story: the event-log primitives, the actor look-ups and the helpers over
// lists of events. None of these changes the story; every list they return is a new list in
// log (or actor-list) order, holding pointers into the story's own log.
#pragma once

#include <functional>
#include <span>

#include "story/records.h"

namespace qh::levels {
struct LevelSpec;
}

namespace qh::story {

using EventPredicate = std::function<bool(const Event&)>;

namespace Solver {

// ---- Walks for the queries ----------------------------------------------------------------------
// A query folds the events up to its frame. These walks hand it the events that can matter to it,
// in log order, through the log's indexes (log_storage.h); f(event) may return true to end the
// walk. A fold that reacts only to events naming one character walks that character's events.

template <class F>
void ForEachUntil(const Story& story, int frame, F&& f) {
  story.events.ForEachUntil(frame, f);
}
// Events of frames up to `frame` with `id` as source or target.
template <class F>
void ForEachAboutUntil(const Story& story, int frame, ActorId id, F&& f) {
  story.events.ForEachAboutUntil(id, frame, f);
}
// Events of exactly that frame.
template <class F>
void ForEachAt(const Story& story, int frame, F&& f) {
  story.events.ForEachAt(frame, f);
}
// False only when the log holds no event of that type: a fold that waits for one can answer at once.
inline bool MayHave(const Story& story, ET type) { return story.events.MayHave(type); }
// False only when no event naming `id` (as source or target) has one of those types: a fold about
// him that waits for one of them can answer at once.
inline bool MayHaveAbout(const Story& story, ActorId id, const EventTypes& types) {
  return story.events.MayHaveAbout(id, types);
}
// True for a story whose walks read everything (EventLog::WalkEveryEvent): the few queries with a
// fast form of their own then answer by their plain form (plain_queries.h).
inline bool AnswersThePlainWay(const Story& story) { return story.events.WalksEveryEvent(); }

// Events of exactly that frame; with a filter other than ET::None, only those of that type.
EventList EventsAt(const Story& story, int frame, ET filter = ET::None);
// Events of frames up to and including `frame` (toolbox facts sit at frame -1).
EventList EventsUntil(const Story& story, int frame);
EventList EventsUntil(const Story& story, int frame, const EventPredicate& p);
bool HasEventUntil(const Story& story, int frame, const EventPredicate& p);
bool HasEventThat(const Story& story, int frame, const EventPredicate& p);
// None as source or target matches anyone.
bool HasEvent(const Story& story, int frame, ET type, ActorId source = ActorId::None,
              ActorId target = ActorId::None);

// The first record with that id in that frame standing in a slot (anchor >= 0); null if none.
const Actor* Find(const Story& story, int frame, ActorId id);
bool IsActive(const Story& story, int frame, ActorId id);
int GetAnchorIndexForActor(const Story& story, int frame, ActorId id);
AnchorType GetAnchorForActor(const Story& story, int frame, ActorId id);
// The first character (props never match) standing in a slot of that type.
ActorId FindChar(const Story& story, int frame, AnchorType anchorType);
// Every id standing in a slot of the frame, props included.
ActorSet ActiveChars(const Story& story, int frame);
// The same over any list of actors, characters only.
ActorSet ActiveCharsAt(std::span<const Actor> actors, int frame);
ActorSet ActiveCharsAt(const ActorList& actors, int frame);
// Characters with a record in the frame, whatever the anchor.
ActorSet UsedCharsInFrame(const Story& story, int frame);
ActorSet UsedCharsUntil(const Story& story, int frame);
ActorSet UsedChars(const Story& story);

bool ToolboxHasSetting(const levels::LevelSpec& spec, Setting setting);
// Characters of the toolbox in toolbox order; with the VanHelsing setting in the toolbox,
// VanHelsing once more at the end (the setting brings him along even when he is listed).
std::vector<ActorId> ToolboxChars(const levels::LevelSpec& spec);

}  // namespace Solver

// Helpers over any list of events, as the rules use them.
namespace ListOfEventExtensions {
ActorSet extractTargets(const EventList& events);
bool hasTarget(const EventList& events, ActorId target);
bool hasSource(const EventList& events, ActorId source);
bool hasSourceAndTarget(const EventList& events, ActorId source, ActorId target);
EventList justHappened(const EventList& events, int frame);
inline bool has(const EventList& events) { return !events.empty(); }
void RemoveEventsWithTarget(EventList& events, ActorId target);
void RemoveEventsWithSource(EventList& events, ActorId source);
}  // namespace ListOfEventExtensions

}  // namespace qh::story
