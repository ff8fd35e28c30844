/*
 * Turns where characters stand in a frame into deaths, burials, ghosts and corpses, and then into
 * what the others believe about them. A step finds its character by anchor or walks the active
 * ones, asks the story queries about them and appends events. The steps share no state but the
 * frame context and its log, so their order matters: burials must be written before ghosts rise,
 * ghosts before corpses are laid out, and sightings before the news spreads.
 */
#include "engine/rules_death.h"

#include "engine/traits.h"
#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

// Nothing is left of these bodies that could rise.
bool LeavesNoGhost(DeathCause cause) {
  return cause == DeathCause::TurnedToAsh || cause == DeathCause::Staked ||
         cause == DeathCause::Beheading || cause == DeathCause::SmittenByGod;
}

// Reads the event PutIntoGrave writes, so it answers correctly only after that step has run.
bool AnyoneBuriedInFrame(const FrameContext& ctx) {
  return HasEvent(ctx.story, ctx.frame, ET::PlacedIntoGrave);
}

}  // namespace

void GrowOld(FrameContext& ctx) {
  if (ctx.setting != Setting::Aging) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::AgingCharacter);
  if (c == ActorId::None || IsDead(ctx.story, ctx.frame, c) || IsVampire(ctx.story, ctx.frame, c))
    return;
  if (Age(ctx.story, ctx.frame, c) == ActorAge::Young)
    Add(ctx.story, ctx.frame, ET::Character_Ages, c, c);
  else
    AddDied(ctx.story, ctx.frame, c, DeathCause::OldAge);
}

// The burial is recorded even for a living character, whose death is left to DieInGrave. Writing
// it early is what keeps RaiseGhosts and ShowCorpses from treating the buried one as a ghost or a
// second body.
void PutIntoGrave(FrameContext& ctx) {
  if (ctx.setting != Setting::Graveyard) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::Inside_Grave);
  if (c == ActorId::None) return;
  if (IsImmortal(ctx.story, ctx.frame, c)) RemoveActor(ctx, c);
  else Add(ctx.story, ctx.frame, ET::PlacedIntoGrave, c, c);
}

void RaiseGhosts(FrameContext& ctx) {
  if (ctx.setting == Setting::Miracle) return;  // the miracle decides their fate instead
  for (ActorId x : ctx.activeChars) {
    // Someone who rose in an earlier frame is already a ghost and gets no second event.
    if (IsAlive(ctx.story, ctx.frame, x) || IsGhost(ctx.story, ctx.frame, x)) continue;
    // The freshly buried rest in their grave.
    if (HasEvent(ctx.story, ctx.frame, ET::PlacedIntoGrave, x)) continue;
    // Those skipped here stay dead without being ghosts, so ShowCorpses can still lay them out: a
    // beheaded character placed again appears as a corpse.
    if (LeavesNoGhost(GetDeathCause(ctx.story, ctx.frame, x))) continue;
    Add(ctx.story, ctx.frame, ET::Turns_Into_Ghost, x, x);
  }
}

void ShowCorpses(FrameContext& ctx) {
  if (ctx.setting == Setting::Miracle) return;
  // A burial is the scene's one body.
  if (AnyoneBuriedInFrame(ctx)) return;
  for (ActorId x : ctx.activeChars)
    if (IsDead(ctx.story, ctx.frame, x) && !IsGhost(ctx.story, ctx.frame, x))
      Add(ctx.story, ctx.frame, ET::PlacedCorpse, x, x);
}

void SeeGhosts(FrameContext& ctx) {
  for (ActorId g : ctx.activeChars) {
    if (!IsGhost(ctx.story, ctx.frame, g)) continue;
    // Sight is taken from the ghost's side. The two events run in opposite directions: the living
    // one is the source of the sighting, the ghost the source of the fright.
    for (ActorId s : CharsICanSee(ctx.story, ctx.frame, g)) {
      if (!IsAlive(ctx.story, ctx.frame, s)) continue;
      Add(ctx.story, ctx.frame, ET::Sees_Ghost_Of, s, g);
      if (Hates(ctx.story, ctx.frame, g, s)) Add(ctx.story, ctx.frame, ET::GhostFrights, g, s);
    }
  }
}

void DieInGrave(FrameContext& ctx) {
  if (ctx.setting != Setting::Graveyard) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::Inside_Grave);
  // A victim already murdered in this frame is no longer alive here and so keeps the murder as
  // cause of death.
  if (c == ActorId::None || IsImmortal(ctx.story, ctx.frame, c) || !IsAlive(ctx.story, ctx.frame, c))
    return;
  const bool old = Age(ctx.story, ctx.frame, c) == ActorAge::Old;
  AddDied(ctx.story, ctx.frame, c, old ? DeathCause::OldAge : DeathCause::Natural);
}

void WorkMiracle(FrameContext& ctx) {
  if (ctx.setting != Setting::Miracle) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::Miracle_Receiver);
  // The cure names the receiver as its source, which is how IsAlive matches it to an earlier
  // death.
  if (IsDead(ctx.story, ctx.frame, c))
    Add(ctx.story, ctx.frame, ET::Received_Miracle_Cure, c, c);
  else if (IsAlive(ctx.story, ctx.frame, c))
    Add(ctx.story, ctx.frame, ET::Ignoring_Miracle, c, c);
}

void SpreadNewsOfDeaths(FrameContext& ctx) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  // Only what happened before this step is news now; the beliefs written here are not.
  const EventList happened = EventsAt(story, f);
  for (const Event* e : happened) {
    switch (e->type) {
      case ET::Died: {
        const ActorId d = e->source;
        // The dead one's own belief is written apart, because the loop below admits only the
        // living.
        AddBelievesDied(story, f, d, d);
        // Word of a death reaches the whole cast, wherever they are.
        for (ActorId p : ctx.toolboxChars)
          if (!BelievesIsDead(story, f, p, d) && IsAlive(story, f, p) && !IsDistracted(story, f, p))
            AddBelievesDied(story, f, p, d);
        break;
      }
      case ET::PlacedCorpse:
      case ET::PlacedIntoGrave:
      // The target is the dead one in all three events; in a sighting the source is the witness.
      // Those already told by a Died event earlier in the list are skipped, so a death and its
      // corpse in one frame give each of them one belief.
      case ET::Sees_Ghost_Of: {
        // A body or a ghost is news only to those who are there to notice.
        const ActorId d = e->target;
        for (ActorId x : ctx.activeChars)
          if (IsAvailable(story, f, x) && !BelievesIsDead(story, f, x, d))
            AddBelievesDied(story, f, x, d);
        break;
      }
      default:
        break;
    }
  }
}

void MeetTheLivingDead(FrameContext& ctx) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  if (!MayHave(story, ET::Believes_Died)) return;  // nobody believes anybody dead
  for (ActorId p : ctx.activeChars) {
    // Being alive is not required to correct the belief, only for the fear and horror below.
    if (!IsAvailable(story, f, p)) continue;
    for (ActorId s : CharsICanSee(story, f, p)) {
      if (!IsAlive(story, f, s) || !BelievesIsDead(story, f, p, s)) continue;
      Add(story, f, ET::Believes_Is_Alive, p, s);
      if (IsAlive(story, f, p) && BelievesKilled(story, f, p, s, p)) {
        Add(story, f, ET::Fears, p, s);
        AddShock(story, f, Shock::Horrified, p, s, s);
      }
    }
  }
}

void SufferSickness(FrameContext& ctx) {
  if (ctx.setting != Setting::Sickness) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::Sick);
  if (c == ActorId::None || IsDead(ctx.story, ctx.frame, c)) return;
  // A healthy character placed here in frame 2 falls ill; placed here again in frame 4 and still
  // sick, he dies.
  if (IsSick(ctx.story, ctx.frame, c)) AddDied(ctx.story, ctx.frame, c, DeathCause::Sickness);
  else Add(ctx.story, ctx.frame, ET::BecomesIndigested, c, c);
}

void PassTime(FrameContext& ctx) {
  if (ctx.setting != Setting::TimePasses) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  Add(story, f, ET::Time_Passed, ActorId::None, ActorId::None);
  // The whole cast so far, placed here or not.
  for (ActorId p : UsedCharsUntil(story, f)) {
    if (IsDead(story, f, p)) continue;
    // Age is read before the ageing event is added, so one who is young now only grows old in this
    // frame. The other order could age and kill him in a single pass.
    if (Age(story, f, p) == ActorAge::Old) AddDied(story, f, p, DeathCause::OldAge);
    Add(story, f, ET::Character_Ages, p, p);
  }
}

}  // namespace qh::engine::Solver
