#include "engine/rules_vampires.h"

#include <array>
#include <utility>
#include <vector>

#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

bool CuredThisFrame(const FrameContext& ctx, ActorId id) {
  return id != ActorId::None && HasEvent(ctx.story, ctx.frame, ET::CuredFromVampirism, id);
}

// Dracula hides from the sun and lives; any other vampire turns to ash. A Dracula whose heart
// is already broken no longer bothers to hide: like the heartbroken who drink from the shelf, he
// lets the sun take him. A heart broken by what this very sun did comes later in the frame, so he
// still flees the dawn that burns his love beside him.
void ExposeToSun(FrameContext& ctx, ActorId vampire) {
  if (vampire == ActorId::Dracula && HeartbrokenBy(ctx.story, ctx.frame, vampire).Empty())
    Add(ctx.story, ctx.frame, ET::VampireAvoidingSun, ActorId::Dracula, ActorId::Dracula);
  else
    AddDied(ctx.story, ctx.frame, vampire, DeathCause::TurnedToAsh);
}

// The night is Dracula's love scene, and the day scenes turn him away: a living vampire he finds
// at night, one of his own making, becomes his love and his lover. The love is his alone; the
// bitten are asexual and have no say. One he hates is no bride of his.
void TakeBride(FrameContext& ctx, ActorId vampire) {
  const ActorId face = ActorFace(ctx.story, ctx.frame, vampire);
  if (Hates(ctx.story, ctx.frame, ActorId::Dracula, face, HateReason::None)) return;
  if (!IsInLoveWith(ctx.story, ctx.frame, ActorId::Dracula, face))
    Add(ctx.story, ctx.frame, ET::FallsInLoveWith, ActorId::Dracula, face);
  Add(ctx.story, ctx.frame, ET::HasLoveAffairWith, ActorId::Dracula, face);
}

}  // namespace

void CureVampiresOfDeadDracula(FrameContext& ctx) {
  if (!IsDead(ctx.story, ctx.frame, ActorId::Dracula)) return;
  const ActorSet present = ctx.activeChars;
  for (ActorId x : present) {
    if (x == ActorId::Dracula) continue;
    if (IsVampire(ctx.story, ctx.frame, x) && IsAlive(ctx.story, ctx.frame, x))
      Add(ctx.story, ctx.frame, ET::CuredFromVampirism, x, x);
  }
}

void RejoiceAtCuredVampires(FrameContext& ctx) {
  if (!HasEvent(ctx.story, ctx.frame, ET::CuredFromVampirism)) return;
  const ActorSet present = ctx.activeChars;
  for (ActorId s : present) {
    for (ActorId o : CharsICanSee(ctx.story, ctx.frame, s))
      if (IsAvailableAndAlive(ctx.story, ctx.frame, s) && CuredThisFrame(ctx, o))
        AddExpression(ctx.story, ctx.frame, s, o, Expression::Happy_At);
  }
}

void GreetTheDawn(FrameContext& ctx) {
  if (ctx.setting != Setting::Dawn) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::OnDawn);
  if (!IsAvailableAndAlive(ctx.story, ctx.frame, c)) return;
  if (!IsVampire(ctx.story, ctx.frame, c))
    AddExpression(ctx.story, ctx.frame, c, c, Expression::Happy_At_Myself);
  else
    ExposeToSun(ctx, c);
}

void BurnVampiresInDaylight(FrameContext& ctx) {
  if (ctx.setting != Setting::LoveDay && ctx.setting != Setting::Affair) return;
  // The one hidden in the bush of an affair is out of the sun.
  for (AnchorType place : {AnchorType::OnLeft, AnchorType::OnRight}) {
    const ActorId c = FindChar(ctx.story, ctx.frame, place);
    if (c == ActorId::None || !IsVampire(ctx.story, ctx.frame, c) || IsDead(ctx.story, ctx.frame, c))
      continue;
    ExposeToSun(ctx, c);
  }
}

void VisitCrypt(FrameContext& ctx) {
  if (ctx.setting != Setting::Crypt) return;
  const ActorId l = FindChar(ctx.story, ctx.frame, AnchorType::CryptLeft);
  const ActorId r = FindChar(ctx.story, ctx.frame, AnchorType::CryptRight);
  const std::array<std::pair<ActorId, ActorId>, 2> turns = {{{l, r}, {r, l}}};
  for (const auto& [a, o] : turns) {
    if (a == ActorId::None || CuredThisFrame(ctx, a)) continue;
    const Story& s = ctx.story;
    const bool aVampire = IsVampire(s, ctx.frame, a);
    const bool oVampire = IsVampire(s, ctx.frame, o);
    if (aVampire && IsAlive(s, ctx.frame, a)) {
      Add(ctx.story, ctx.frame, ET::VampireSleeps, a, a);
    } else if (!aVampire && IsAlive(s, ctx.frame, a) && oVampire && IsAlive(s, ctx.frame, o) &&
               HasStake(s, ctx.frame, a)) {
      Event& m = Add(ctx.story, ctx.frame, ET::Murders, a, o);
      m.murder_Reason = MurderReason::StakedVampire;
      AddDied(ctx.story, ctx.frame, o, DeathCause::Staked);
    } else if (!aVampire && !oVampire && IsAvailableAndAlive(s, ctx.frame, a)) {
      Add(ctx.story, ctx.frame, ET::AfraidOfTheDark, a, a);
    }
  }
}

void PlayLoveNight(FrameContext& ctx) {
  if (ctx.setting != Setting::LoveNight) return;
  const ActorId l = FindChar(ctx.story, ctx.frame, AnchorType::OnLeft);
  const ActorId r = FindChar(ctx.story, ctx.frame, AnchorType::OnRight);
  const std::array<std::pair<ActorId, ActorId>, 2> turns = {{{l, r}, {r, l}}};
  for (const auto& [a, o] : turns) {
    if (a == ActorId::None) continue;
    const Story& s = ctx.story;
    if (IsVampire(s, ctx.frame, a)) {
      if (a == ActorId::Dracula && o != ActorId::None && IsVampire(s, ctx.frame, o)) {
        if (!IsDead(s, ctx.frame, a) && !IsDead(s, ctx.frame, o)) TakeBride(ctx, o);
        continue;
      }
      // Asked again on the second pass, so the freshly bitten does not bite back.
      if (o == ActorId::None || IsDead(s, ctx.frame, a) || IsDead(s, ctx.frame, o) ||
          IsVampire(s, ctx.frame, o))
        continue;
      Add(ctx.story, ctx.frame, ET::InfectingVampirism, a, o);
      Add(ctx.story, ctx.frame, ET::BelievesIsVampire, a, o);
      Add(ctx.story, ctx.frame, ET::BelievesIsVampire, o, o);
    } else if (!IsFearless(s, ctx.frame, a) && IsDraculaAlive(s, ctx.frame) &&
               !ctx.options.tunedForVideoRecording) {
      // The trailer's night scenes are romantic, not frightening.
      Add(ctx.story, ctx.frame, ET::AfraidOfTheDark, a, a);
    }
  }
}

void ConsultVanHelsing(FrameContext& ctx) {
  if (ctx.setting != Setting::VanHelsing) return;
  const ActorId p = FindChar(ctx.story, ctx.frame, AnchorType::VanHelsingPatient);
  if (p == ActorId::None) return;
  constexpr ActorId vh = ActorId::VanHelsing;
  if (IsVampire(ctx.story, ctx.frame, p)) {
    const bool alive = IsAlive(ctx.story, ctx.frame, p);
    if (p == ActorId::Dracula) {
      if (alive) Add(ctx.story, ctx.frame, ET::ShowGarlicTo, vh, p).showGarlicSad = false;
      else Add(ctx.story, ctx.frame, ET::LaughesAt, vh, p);
    } else {
      // A victim of the curse is pitied, not mocked.
      if (alive) Add(ctx.story, ctx.frame, ET::ShowGarlicTo, vh, p).showGarlicSad = true;
      else Add(ctx.story, ctx.frame, ET::CriesAt, vh, p);
    }
    return;
  }
  if (!IsDraculaAlive(ctx.story, ctx.frame)) return;
  const std::vector<ActorId> vs = BelievesAreVampires(ctx.story, ctx.frame, p);
  if (vs.empty()) {
    Add(ctx.story, ctx.frame, ET::GivesStakeTo, vh, p).givesStakeTellToKill = ActorId::Dracula;
    return;
  }
  for (ActorId v : vs) {
    if (BelievesIsDead(ctx.story, ctx.frame, p, v)) continue;
    Add(ctx.story, ctx.frame, ET::ReportingVampireTo, p, vh).reportingVampire = v;
    // A stake for Dracula himself needs no instructions.
    Event& g = Add(ctx.story, ctx.frame, ET::GivesStakeTo, vh, p);
    if (v != ActorId::Dracula) g.givesStakeTellToKill = ActorId::Dracula;
  }
}

void ShiftWerewolf(FrameContext& ctx) {
  if (ctx.setting != Setting::LoveDay && ctx.setting != Setting::LoveNight) return;
  const bool night = ctx.setting == Setting::LoveNight;
  const std::array<ActorId, 2> places = {FindChar(ctx.story, ctx.frame, AnchorType::OnLeft),
                                         FindChar(ctx.story, ctx.frame, AnchorType::OnRight)};
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i] != ActorId::Bernard) continue;
    const ActorId o = places[1 - i];
    constexpr ActorId b = ActorId::Bernard;
    if (!IsAvailableAndAlive(ctx.story, ctx.frame, b)) continue;
    const bool wolf = IsWerewolf(ctx.story, ctx.frame, b);
    if (!wolf && night) {
      Add(ctx.story, ctx.frame, ET::TurnsIntoMonster, b, b);
    } else if (wolf && !night) {
      Add(ctx.story, ctx.frame, ET::TurnsIntoHuman, b, b);
    } else if (wolf && night && IsAlive(ctx.story, ctx.frame, o)) {
      Add(ctx.story, ctx.frame, ET::Murders, b, o);
      AddDied(ctx.story, ctx.frame, o, DeathCause::MauledByMonster);
    }
    if (o != ActorId::None && IsAvailableAndAlive(ctx.story, ctx.frame, o) &&
        IsWerewolf(ctx.story, ctx.frame, b))
      Add(ctx.story, ctx.frame, ET::Fears, o, b);
  }
}

}  // namespace qh::engine::Solver
