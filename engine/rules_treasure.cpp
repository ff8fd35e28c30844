#include "engine/rules_treasure.h"

#include "engine/family.h"
#include "engine/traits.h"
#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

// The whole cast, present or not, learns who holds the chest.
void AnnounceOwner(FrameContext& ctx, ActorId holder) {
  for (ActorId p : ctx.toolboxChars)
    if (BelievesHasTreasure(ctx.story, ctx.frame, p) != holder)
      Add(ctx.story, ctx.frame, ET::Believes_Has_Treasure, p, holder);
}

// The owner believes he holds the chest and regrets each theft of it: it goes back.
void ReturnStolenTreasure(FrameContext& ctx, ActorId n) {
  if (BelievesHasTreasure(ctx.story, ctx.frame, n) != n) return;
  const EventList crimes = BelievesAreCriminals(ctx.story, ctx.frame, n);
  for (const Event* crime : crimes) {
    const BelievesCrimed& c = crime->believesCrimed;
    if (c.crime != Crime::Theft || c.criminal != n) continue;
    const ActorId v = c.victim;
    if (!IsRemorsefulAbout(ctx.story, ctx.frame, n, v)) continue;
    Add(ctx.story, ctx.frame, ET::Got_Treasure_From, v, n);
    Add(ctx.story, ctx.frame, ET::Returns_Treasure_To, n, v);
    Add(ctx.story, ctx.frame, ET::Believes_Returned_Treasure_To, n, v);
  }
}

// The chest is empty: every belief about its holder is lost, and the one at the chest is
// shocked for each, angry when the belief was that he held it himself.
void DiscoverTheft(FrameContext& ctx, ActorId n, ActorId owner, ActorId thief) {
  for (ActorId p : ctx.toolboxChars) {
    if (p == thief) continue;
    const ActorId b = BelievesHasTreasure(ctx.story, ctx.frame, p);
    if (b == ActorId::None) continue;
    Add(ctx.story, ctx.frame, ET::Believes_Lost_Treasure, p, b);
    if (b == n) {
      Add(ctx.story, ctx.frame, ET::BelievesSomeoneStoleMyTreasure, n, n);
      AddShock(ctx.story, ctx.frame, Shock::Angry, n, owner, ActorId::Treasure_Chest);
    } else {
      AddShock(ctx.story, ctx.frame, Shock::Horrified, n, owner, ActorId::Treasure_Chest);
    }
  }
}

}  // namespace

void VisitTreasure(FrameContext& ctx) {
  if (ctx.setting != Setting::Treasure) return;
  const ActorId n = FindChar(ctx.story, ctx.frame, AnchorType::Next_To_Treasure);
  if (n == ActorId::None || IsDistracted(ctx.story, ctx.frame, n)) return;

  if (IsAvailableAndAlive(ctx.story, ctx.frame, ActorId::Dragon)) {
    if (IsAlive(ctx.story, ctx.frame, n)) AddDied(ctx.story, ctx.frame, n, DeathCause::Calcinated);
    return;
  }

  const TreasureState ts = GetTreasureState(ctx.story, ctx.frame);
  const ActorId o = ts.owner;
  const ActorId s = ts.lastStolenBy;
  if (n == o) {
    ReturnStolenTreasure(ctx, n);
  } else if (o == ActorId::None) {
    Add(ctx.story, ctx.frame, ET::Got_Treasure_From, n, ts.lastLegitimateOwner);
    // Taking a stolen chest keeps the theft's secret.
    if (s == ActorId::None) AnnounceOwner(ctx, n);
  } else if (s != ActorId::None) {
    DiscoverTheft(ctx, n, o, s);
  } else if (IsEnvious(n)) {
    AddEnvy(ctx.story, ctx.frame, n, o, EnvyReason::Has_Treasure, ActorId::Treasure_Chest);
    AnnounceOwner(ctx, o);
  } else if (n == ActorId::Thief) {
    Add(ctx.story, ctx.frame, ET::Steals_Treasure_From, ActorId::Thief, o);
    Add(ctx.story, ctx.frame, ET::Got_Treasure_From, ActorId::Thief, ts.lastLegitimateOwner);
    AddBelievesCrimed(ctx.story, ctx.frame, Crime::Theft, ActorId::Thief, o, ActorId::Thief,
                      ActorId::Thief);
  } else {
    AnnounceOwner(ctx, o);
  }
}

void EnvyBelievedTreasureOwner(FrameContext& ctx) {
  for (ActorId c : ctx.toolboxChars) {
    if (!IsEnvious(c)) continue;
    const EventList news = EventsAt(ctx.story, ctx.frame, ET::Believes_Has_Treasure);
    for (const Event* e : news) {
      if (e->source != c || EnviesTreasure(ctx.story, ctx.frame, c, c)) continue;
      // Recorded about the envier himself: the envy that drives a murder names the owner and
      // comes from standing at the chest.
      AddEnvy(ctx.story, ctx.frame, c, c, EnvyReason::Has_Treasure, ActorId::None);
    }
    // Envy runs in the family: news that a relative holds the chest (an inheritance, most
    // often) is enough to envy him, without standing at the chest. A stranger's fortune is
    // envied only by the one who sees it.
    for (const Event* e : news) {
      const ActorId holder = e->target;
      if (e->source != c || holder == c || holder == ActorId::None) continue;
      if (RelationBetween(ctx.story, ctx.frame, c, holder) == Relation::None) continue;
      if (EnviesTreasure(ctx.story, ctx.frame, c, holder)) continue;
      AddEnvy(ctx.story, ctx.frame, c, holder, EnvyReason::Has_Treasure, ActorId::None);
    }
  }
}

void VisitDragonsLair(FrameContext& ctx) {
  if (ctx.setting != Setting::DragonsLair) return;
  const ActorId d = FindChar(ctx.story, ctx.frame, AnchorType::DragonPlaceholder);
  const ActorId v = FindChar(ctx.story, ctx.frame, AnchorType::DragonVictim);
  if (!IsAvailableAndAlive(ctx.story, ctx.frame, v)) return;
  if (IsAlive(ctx.story, ctx.frame, d)) {
    if (IsKnight(ctx.story, ctx.frame, v)) {
      AddDied(ctx.story, ctx.frame, d, DeathCause::Slaying);
      Add(ctx.story, ctx.frame, ET::SlainDragon, v, d);
    } else {
      AddDied(ctx.story, ctx.frame, v, DeathCause::Calcinated);
      Add(ctx.story, ctx.frame, ET::Murders, d, v).murder_Reason = MurderReason::IMADragon;
    }
  } else if (GetTreasureState(ctx.story, ctx.frame).owner == ActorId::None) {
    Add(ctx.story, ctx.frame, ET::Got_Treasure_From, v, ActorId::Dragon);
  }
}

void LoseTreasureClaims(FrameContext& ctx) {
  const EventList happened = EventsAt(ctx.story, ctx.frame);
  for (const Event* e : happened) {
    const ActorId owner = GetTreasureState(ctx.story, ctx.frame).owner;
    if (owner == ActorId::None) return;
    const bool lockedUp = (e->type == ET::Arrests || e->type == ET::Kidnaps) && e->target == owner;
    const bool died = e->type == ET::Died && e->source == owner;
    if (lockedUp || died) Add(ctx.story, ctx.frame, ET::Loses_Treasure_Claim, owner, owner);
  }
}

}  // namespace qh::engine::Solver
