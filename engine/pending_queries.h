// TEMPORARY. Minimal stand-ins for the few story queries the driver and the traits need before
// the state-query modules are on main. Each follows the query of the same name exactly. Delete
// this file, and the `pending::` prefixes, as soon as story/queries.h lands.
#pragma once

#include "story/event_log.h"
#include "story/records.h"

namespace qh::engine::pending {

using namespace qh::story;

// Dracula is a vampire before any event. An infection is matched by its target, but
// CuredFromVampirism by its source, the one cured.
inline bool IsVampire(const Story& story, int frame, ActorId id) {
  bool vampire = id == ActorId::Dracula;
  for (const Event* e : story::Solver::EventsUntil(story, frame)) {
    if (e->type == ET::InfectingVampirism && e->target == id) vampire = true;
    else if (e->type == ET::Received_Miracle_Cure) vampire = false;
    else if (e->type == ET::CuredFromVampirism && e->source == id) vampire = false;
  }
  return vampire;
}

// None is turned away first, since with no death on record it would count as living. For others
// the last death or cure decides, so one cured can die again.
inline bool IsAlive(const Story& story, int frame, ActorId id) {
  if (id == ActorId::None) return false;
  bool dead = false;
  for (const Event* e : story::Solver::EventsUntil(story, frame)) {
    if (e->type == ET::Died && e->source == id) dead = true;
    else if (e->type == ET::Received_Miracle_Cure && e->source == id) dead = false;
  }
  return !dead;
}

// There is one cage: a later arrest or kidnapping replaces the running one, and a release empties
// it whoever it names. The prisoner's death empties it too, and null means nobody is held.
inline const Event* CagedCharacterEvent(const Story& story, int frame) {
  const Event* running = nullptr;
  for (const Event* e : story::Solver::EventsUntil(story, frame)) {
    if (e->type == ET::Arrests || e->type == ET::Kidnaps) running = e;
    else if (e->type == ET::Frees) running = nullptr;
    else if (e->type == ET::Died && running && e->source == running->target) running = nullptr;
  }
  return running;
}

inline ActorId CagedCharacter(const Story& story, int frame) {
  const Event* e = CagedCharacterEvent(story, frame);
  return e ? e->target : ActorId::None;
}

// Someone arrested in frame 3 and freed in frame 5 gives Closing in 3, Closed in 4, Opening in 5
// and Open in 6.
inline CageState GetCageState(const Story& story, int frame) {
  if (const Event* e = CagedCharacterEvent(story, frame))
    return e->frame == frame ? CageState::Closing : CageState::Closed;
  return story::Solver::HasEvent(story, frame, ET::Frees) ? CageState::Opening : CageState::Open;
}

// The comparison is strict, so an apple taken in frame 4 still shows the snake in 4 and removes it
// from 5 on.
inline bool IsSnakeInTree(const Story& story, int frame) {
  for (const Event& e : story.events)
    if (e.frame < frame && e.type == ET::Takes_Apple_From && e.target == ActorId::Snake) return false;
  return true;
}

inline ActorId CurrentDisguised(const Story& story, int frame) {
  ActorId who = ActorId::None;
  for (const Event* e : story::Solver::EventsUntil(story, frame)) {
    if (e->type == ET::Put_On_Disguise) who = e->source;
    else if (e->type == ET::Takes_Off_Disguise) who = ActorId::None;
  }
  return who;
}

}  // namespace qh::engine::pending
