/*
 * Gathers events and actor records from a story for the rules to query. The event functions wrap
 * the header's walks, and the yes/no ones end a walk early by returning true from the callback.
 * The actor functions share one convention: a record with an anchor of 0 or more stands in the
 * frame, a negative one is listed without standing there. Find applies it for a single id, and
 * IsActive and the two anchor look-ups rest on Find, so a change to it reaches them all.
 */
#include "story/event_log.h"

#include <algorithm>

#include "levels/level_spec.h"

namespace qh::story {
namespace Solver {

// ET::None switches the filter off, so it cannot be used to ask for events whose own type is None.
EventList EventsAt(const Story& story, int frame, ET filter) {
  EventList out;
  ForEachAt(story, frame, [&](const Event& e) {
    if (filter == ET::None || e.type == filter) out.push_back(&e);
  });
  return out;
}

EventList EventsUntil(const Story& story, int frame) {
  EventList out;
  ForEachUntil(story, frame, [&](const Event& e) { out.push_back(&e); });
  return out;
}

// The predicate is called once for each event up to the frame, in log order.
EventList EventsUntil(const Story& story, int frame, const EventPredicate& p) {
  EventList out;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (p(e)) out.push_back(&e);
  });
  return out;
}

bool HasEventUntil(const Story& story, int frame, const EventPredicate& p) {
  bool found = false;
  // The value assigned is also the signal to stop, so `found` keeps the true of the first match
  // and later events cannot overwrite it. The predicate is not called again after that.
  ForEachUntil(story, frame, [&](const Event& e) { return found = p(e); });
  return found;
}

bool HasEventThat(const Story& story, int frame, const EventPredicate& p) {
  bool found = false;
  ForEachAt(story, frame, [&](const Event& e) { return found = p(e); });
  return found;
}

// Type, source and target must fit the same event. As None is the wildcard, this cannot ask for an
// event that has no target: with target None, one aimed at somebody matches as well.
bool HasEvent(const Story& story, int frame, ET type, ActorId source, ActorId target) {
  if (!MayHave(story, type)) return false;
  bool found = false;
  ForEachAt(story, frame, [&](const Event& e) {
    return found = e.type == type && (source == ActorId::None || e.source == source) &&
                   (target == ActorId::None || e.target == target);
  });
  return found;
}

// Tries the cheap answers first: the list's index when it covers this frame and id, then MayStand
// to rule the id out, and a scan of the frame only when neither settles it. The ways must agree on
// what counts as standing.
const Actor* Find(const Story& story, int frame, ActorId id) {
  if (story.actors.Indexes(frame, id)) return story.actors.FirstStanding(frame, id);
  if (!story.actors.MayStand(frame, id)) return nullptr;
  const Actor* found = nullptr;
  story.actors.ForEachInFrame(frame, [&](std::size_t, const Actor& a) {
    // A record with a negative anchor is passed over rather than ending the search, so if the id
    // is listed with anchor -1 and again with anchor 2, the second record is found.
    if (a.id == id && a.anchor >= 0) found = &a;
    return found != nullptr;
  });
  return found;
}

bool IsActive(const Story& story, int frame, ActorId id) { return Find(story, frame, id) != nullptr; }

// -1 cannot be mistaken for a slot, since Find returns only records whose anchor is 0 or more.
int GetAnchorIndexForActor(const Story& story, int frame, ActorId id) {
  const Actor* a = Find(story, frame, id);
  return a ? a->anchor : -1;
}

static Setting SettingOf(const Story& story, int frame) {
  // Guards the index below: frame -1, where toolbox facts sit, would turn into a huge number in
  // the cast. With three frames, 0 to 2 are read and -1 or 3 gives Empty.
  if (frame < 0 || frame >= story.FrameCount()) return Setting::Empty;
  return story.settings[static_cast<std::size_t>(frame)];
}

// The type depends on the frame's setting as well as on the slot number, so both are looked up for
// the same frame.
AnchorType GetAnchorForActor(const Story& story, int frame, ActorId id) {
  const Actor* a = Find(story, frame, id);
  return a ? GetAnchorType(SettingOf(story, frame), a->anchor) : AnchorType::Invalid;
}

// The walk stops at the first match, so when several characters stand in slots of that type, the
// order of the actor list decides.
ActorId FindChar(const Story& story, int frame, AnchorType anchorType) {
  const Setting setting = SettingOf(story, frame);
  ActorId found = ActorId::None;
  story.actors.ForEachInFrame(frame, [&](std::size_t, const Actor& a) {
    if (a.anchor >= 0 && IsCharacter(a.id) && GetAnchorType(setting, a.anchor) == anchorType) found = a.id;
    return found != ActorId::None;
  });
  return found;
}

ActorSet ActiveChars(const Story& story, int frame) {
  ActorSet out;
  story.actors.ForEachInFrame(frame, [&](std::size_t, const Actor& a) {
    if (a.anchor >= 0) out.Add(a.id);
  });
  return out;
}

// A plain span has no frame index, so each record's frame is compared; the ActorList form below
// walks just the one frame.
ActorSet ActiveCharsAt(std::span<const Actor> actors, int frame) {
  ActorSet out;
  for (const Actor& a : actors)
    if (a.frame == frame && a.anchor >= 0 && IsCharacter(a.id)) out.Add(a.id);
  return out;
}

ActorSet ActiveCharsAt(const ActorList& actors, int frame) {
  ActorSet out;
  actors.ForEachInFrame(frame, [&](std::size_t, const Actor& a) {
    if (a.anchor >= 0 && IsCharacter(a.id)) out.Add(a.id);
  });
  return out;
}

ActorSet UsedCharsInFrame(const Story& story, int frame) {
  ActorSet out;
  story.actors.ForEachInFrame(frame, [&](std::size_t, const Actor& a) {
    if (IsCharacter(a.id)) out.Add(a.id);
  });
  return out;
}

// Goes through the whole list without stopping at the first later frame, so it does not depend on
// records being sorted by frame.
ActorSet UsedCharsUntil(const Story& story, int frame) {
  ActorSet out;
  for (const Actor& a : story.actors)
    if (a.frame <= frame && IsCharacter(a.id)) out.Add(a.id);
  return out;
}

// The last frame is FrameCount() - 1. For a story without frames that is -1, which leaves out
// records of frame 0 and later.
ActorSet UsedChars(const Story& story) { return UsedCharsUntil(story, story.FrameCount() - 1); }

bool ToolboxHasSetting(const levels::LevelSpec& spec, Setting setting) {
  // Actor entries carry the setting Empty, so a level with characters "holds" Empty: a frame the
  // player cleared stays clear instead of snapping back to its starting setting.
  return std::any_of(spec.toolbox.begin(), spec.toolbox.end(),
                     [&](const levels::ToolSpec& t) { return t.setting == setting; });
}

std::vector<ActorId> ToolboxChars(const levels::LevelSpec& spec) {
  std::vector<ActorId> out;
  // The extra place is for VanHelsing, who may be added after the toolbox entries. Repeated
  // entries are kept, so the list can name a character twice.
  out.reserve(spec.toolbox.size() + 1);
  for (const levels::ToolSpec& t : spec.toolbox)
    if (t.IsActor() && IsCharacter(t.actorid)) out.push_back(t.actorid);
  if (ToolboxHasSetting(spec, Setting::VanHelsing)) out.push_back(ActorId::VanHelsing);
  return out;
}

}  // namespace Solver

namespace ListOfEventExtensions {

ActorSet extractTargets(const EventList& events) {
  ActorSet out;
  for (const Event* e : events) out.Add(e->target);
  return out;
}

bool hasTarget(const EventList& events, ActorId target) {
  return std::any_of(events.begin(), events.end(), [&](const Event* e) { return e->target == target; });
}

bool hasSource(const EventList& events, ActorId source) {
  return std::any_of(events.begin(), events.end(), [&](const Event* e) { return e->source == source; });
}

// Stricter than hasSource and hasTarget together: with events A to B and C to D, asking for A and
// D is true for each of those alone but false here.
bool hasSourceAndTarget(const EventList& events, ActorId source, ActorId target) {
  return std::any_of(events.begin(), events.end(),
                     [&](const Event* e) { return e->source == source && e->target == target; });
}

// Narrows an already folded list to what is new in one frame, so events withdrawn by the fold stay
// out, which a fresh EventsAt would not ensure.
EventList justHappened(const EventList& events, int frame) {
  EventList out;
  for (const Event* e : events)
    if (e->frame == frame) out.push_back(e);
  return out;
}

// Edits the caller's list in place; the log keeps its events, so a new query will return them
// again.
void RemoveEventsWithTarget(EventList& events, ActorId target) {
  util::erase_if(events, [&](const Event* e) { return e->target == target; });
}

void RemoveEventsWithSource(EventList& events, ActorId source) {
  util::erase_if(events, [&](const Event* e) { return e->source == source; });
}

}  // namespace ListOfEventExtensions
}  // namespace qh::story
