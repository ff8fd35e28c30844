/*
 * Works out who holds the crown, the cage, the treasure and the poisoned wine at a frame by
 * replaying the story's log up to it. CrownedEvents, CagedCharacterEvent and GetTreasureState
 * replay everyone's events, and the queries built on them only read the result, so a change to one
 * of these folds shows in all its readers. IsCrowned is a separate fold over one character's
 * events and has to keep the same rules as CrownedEvents.
 */
#include "story/possession_queries.h"

#include "story/event_log.h"
#include "story/life_queries.h"

namespace qh::story::Solver {
namespace {

// Shared by CrownedEvents and IsCrowned so that both end a reign on the same events. The source is
// the one who loses the crown.
bool TakesCrownBack(const Event& e) { return e.type == ET::Loses_Crown || e.type == ET::Died; }

}  // namespace

// A crowning does not end an earlier one, so several can be in force together, in log order. A
// takes the crown, B takes it, A loses it: the list goes A, then A and B, then B.
EventList CrownedEvents(const Story& story, int frame) {
  EventList out;
  if (!MayHave(story, ET::Takes_Crown_From)) return out;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Takes_Crown_From) {
      out.push_back(&e);
    } else if (TakesCrownBack(e)) {
      ListOfEventExtensions::RemoveEventsWithSource(out, e.source);
    }
  });
  return out;
}

ActorSet CrownedCharacters(const Story& story, int frame) {
  // Built from the list rather than folded into a set: a set would hand a later crowning the
  // slot of an earlier one, and the order decides who is served first.
  ActorSet out;
  for (const Event* e : CrownedEvents(story, frame)) out.Add(e->source);
  return out;
}

bool IsCrowned(const Story& story, int frame, ActorId me) {
  if (!MayHaveAbout(story, me, {ET::Takes_Crown_From})) return false;
  bool crowned = false;
  if (!MayHave(story, ET::Takes_Crown_From)) return false;
  ForEachAboutUntil(story, frame, me, [&](const Event& e) {
    if (e.source != me) return;
    if (e.type == ET::Takes_Crown_From) {
      crowned = true;
    } else if (TakesCrownBack(e)) {
      crowned = false;
    }
  });
  return crowned;
}

bool IsCrownAvailable(const Story& story, int frame) {
  const ActorSet crowned = CrownedCharacters(story, frame);
  if (crowned.Empty()) return true;
  // With two or more crowned the answer is no, even if one of them is caged.
  if (crowned.Count() > 1) return false;
  // The crown of the one who sits in the cage is up for the taking.
  return crowned.First() == CagedCharacter(story, frame);
}

bool IsThroneOccupied(const Story& story, int frame) {
  return HasEvent(story, frame, ET::Sit_On_Throne);
}

// Holds a single capture: a later one replaces it, and Frees empties the cage whoever it names. A
// death matters only if it is the captive's: with A kidnapped, B's death changes nothing and A's
// gives null.
const Event* CagedCharacterEvent(const Story& story, int frame) {
  const Event* capture = nullptr;
  if (!MayHave(story, ET::Arrests) && !MayHave(story, ET::Kidnaps)) return capture;
  ForEachUntil(story, frame, [&](const Event& e) {
    if (e.type == ET::Arrests || e.type == ET::Kidnaps) {
      capture = &e;
    } else if (e.type == ET::Frees) {
      capture = nullptr;
    } else if (e.type == ET::Died && capture != nullptr && e.source == capture->target) {
      capture = nullptr;
    }
  });
  return capture;
}

ActorId CagedCharacter(const Story& story, int frame) {
  const Event* capture = CagedCharacterEvent(story, frame);
  return capture ? capture->target : ActorId::None;
}

// With None as `id`, this answers whether the cage is empty.
bool IsCaged(const Story& story, int frame, ActorId id) { return id == CagedCharacter(story, frame); }

// A kidnapped captive is returned too, since CagedCharacter does not tell the two kinds of capture
// apart.
ActorId ArrestedCharacter(const Story& story, int frame) { return CagedCharacter(story, frame); }

bool IsCapturerOf(const Story& story, int frame, ActorId kidnapper, ActorId victim) {
  const Event* capture = CagedCharacterEvent(story, frame);
  return capture != nullptr && capture->source == kidnapper && capture->target == victim;
}

const Event* KidnappedCharacterEvent(const Story& story, int frame) {
  const Event* capture = CagedCharacterEvent(story, frame);
  // Looks only at the capture in force, so a kidnapping followed by an arrest gives null.
  return capture != nullptr && capture->type == ET::Kidnaps ? capture : nullptr;
}

ActorId KidnappedCharacter(const Story& story, int frame) {
  const Event* kidnap = KidnappedCharacterEvent(story, frame);
  return kidnap ? kidnap->target : ActorId::None;
}

bool IsKidnapperOf(const Story& story, int frame, ActorId kidnapper, ActorId victim) {
  const Event* kidnap = KidnappedCharacterEvent(story, frame);
  return kidnap != nullptr && kidnap->source == kidnapper && kidnap->target == victim;
}

CageState GetCageState(const Story& story, int frame) {
  // The capture is tested before the release, so a captive freed and another taken in the same
  // frame reads as Closing. A capture at frame 2 is Closing when asked at 2 and Closed when asked
  // at 3.
  if (const Event* capture = CagedCharacterEvent(story, frame))
    return capture->frame == frame ? CageState::Closing : CageState::Closed;
  return HasEvent(story, frame, ET::Frees) ? CageState::Opening : CageState::Open;
}

TreasureState GetTreasureState(const Story& story, int frame) {
  TreasureState state;
  if (!MayHave(story, ET::Got_Treasure_From) && !MayHave(story, ET::Steals_Treasure_From) &&
      !MayHave(story, ET::Loses_Treasure_Claim))
    return state;
  ForEachUntil(story, frame, [&](const Event& e) {
    switch (e.type) {
      case ET::Got_Treasure_From:
        // The rightful owner changes only while no theft is outstanding. A gets the treasure, B
        // steals it and then gets it: B is owner, A stays the rightful one. When A gets it again,
        // the theft is cleared and A is owner once more.
        if (state.lastStolenBy == ActorId::None) {
          state.lastLegitimateOwner = e.source;
        } else if (e.source == state.lastLegitimateOwner) {
          // Back with its rightful owner: the theft is undone.
          state.lastStolenBy = ActorId::None;
          state.lastStolenFrom = ActorId::None;
        }
        // The lock depends on the frame asked about, not only on the event: treasure got at frame
        // 2 leaves the chest open when asked at 2, and locked when asked at 3 if the receiver is
        // alive then.
        if (e.frame == frame) {
          state.isChestLocked = false;
        } else if (IsAlive(story, frame, e.source)) {
          // A dead owner leaves the chest as it was.
          state.isChestLocked = true;
        }
        // After a lost claim the owner is None; skipping it keeps the one who lost the claim as
        // previous owner when the next one gets the treasure.
        if (state.owner != ActorId::None) state.previousOwner = state.owner;
        state.owner = e.source;
        break;
      case ET::Steals_Treasure_From:
        // A theft only records who took it from whom. `owner` moves when a Got_Treasure_From event
        // follows.
        state.lastStolenBy = e.source;
        state.lastStolenFrom = e.target;
        break;
      case ET::Loses_Treasure_Claim:
        state.previousOwner = state.owner;
        state.owner = ActorId::None;
        state.isChestLocked = false;
        break;
      default:
        break;
    }
  });
  return state;
}

bool IsRich(const Story& story, int frame, ActorId id) {
  return id == GetTreasureState(story, frame).owner;
}

CellarWineState WineState(const Story& story, int frame) {
  CellarWineState wine;
  if (!MayHave(story, ET::PoisonsWineFor)) return wine;
  ForEachUntil(story, frame, [&](const Event& e) {
    // The latest poisoning replaces both names together, so they come from one event; no event in
    // this fold clears them.
    if (e.type == ET::PoisonsWineFor) wine = CellarWineState{e.source, e.target};
  });
  return wine;
}

}  // namespace qh::story::Solver
