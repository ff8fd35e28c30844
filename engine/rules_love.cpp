#include "engine/rules_love.h"

#include <array>
#include <utility>

#include "engine/compatibility.h"
#include "engine/family.h"
#include "story/queries.h"

namespace qh::engine::Solver {

using ListOfEventExtensions::hasTarget;

namespace {

// An event aimed at `x`: at x himself or at the face he shows (a rejection or an insult of the
// masked one names the mask's face).
bool IsAimedAt(const Story& story, int frame, const Event& e, ActorId x) {
  return e.target == x || e.target == ActorFace(story, frame, x);
}

// One who hides in the bush to spy on his lover and sees a rival court her is broken by it,
// whatever answer she gives: he went looking for a betrayal and jealousy finds one. The fling is
// over for him (a heartbreak by the lover ends the affair on his side), so he is free to love
// again, while she stays true to him until her own heart breaks. Only an affair binds this way;
// a spouse in the bush is not the jealous kind. Returns the courted lover's face, or None.
ActorId JealousWatchersLover(const FrameContext& ctx, const Event& declaration, ActorId x) {
  const Story& story = ctx.story;
  const int frame = ctx.frame;
  if (ctx.setting != Setting::Affair || FindChar(story, frame, AnchorType::Inside_Bush) != x) return ActorId::None;
  if (declaration.source == x || !IsAlive(story, frame, x)) return ActorId::None;
  const ActorId lover = HavingAnAffairWith(story, frame, x);
  if (lover == ActorId::None || declaration.target != lover) return ActorId::None;
  // A lover who answers the rival with a declaration of her own is unfaithful; the belief in
  // that betrayal breaks the watcher's heart on its own.
  if (HasEvent(story, frame, ET::DeclaresLove, declaration.target, declaration.source)) return ActorId::None;
  return lover;
}

bool CanBreakHearts(ET type) {
  switch (type) {
    case ET::Rejects_Love:
    case ET::Rejects_Marriage:
    case ET::DeclaresLove:
    case ET::BelievesCommittedInfidelity:
    case ET::Insults:
    case ET::Believes_Crimed:
    case ET::Believes_Died:
      return true;
    default:
      return false;
  }
}

// A lover who takes up with `lover` while still bound to someone else knows he betrays that
// one; and whoever hides in the bush and sees the one he is bound to take a lover believes it.
// The bush is the only place where a betrayal can be watched unseen, so only it has a witness.
void BelieveInfidelity(Story& story, int frame, ActorId unfaithful, ActorId face, ActorId lover,
                       const ActorSet& boundBefore, ActorId watcher) {
  for (ActorId betrayed : boundBefore)
    if (betrayed != lover) AddBelievesInfidelity(story, frame, unfaithful, unfaithful, lover, betrayed);
  if (watcher == ActorId::None || watcher == lover || !IsCharacter(watcher)) return;
  if (IsDistracted(story, frame, watcher)) return;
  if (!IsAlive(story, frame, watcher) && !IsGhost(story, frame, watcher)) return;  // a corpse sees nothing
  if (!CanSeeBody(story, frame, watcher, unfaithful)) return;
  if (!HavingRomanticRelationshipWith(story, frame, watcher).Contains(face)) return;
  AddBelievesInfidelity(story, frame, watcher, face, lover, watcher);
}

}  // namespace

// ---- Step 25 ---------------------------------------------------------------------------------

void LoveForRescuer(FrameContext& ctx) {
  const Story& story = ctx.story;
  const int frame = ctx.frame;
  if (!MayHave(story, ET::Frees)) return;  // nobody was ever freed
  for (ActorId x : ctx.toolboxChars) {
    if (IsDistracted(story, frame, x)) continue;
    ActorSet rescuers;
    for (const Event* e : EventsAt(story, frame, ET::Frees))
      if (e->target == x) rescuers.Add(ActorFace(story, frame, e->source));
    for (ActorId y : rescuers) {
      // Gratitude needs no compatibility; only hatred or suspicion holds it back.
      if (Hates(story, frame, x, y) || BelievesIsCriminal(story, frame, x, y)) continue;
      Add(ctx.story, frame, ET::FallsInLoveWith, x, y);
    }
  }
}

// ---- Step 27 ---------------------------------------------------------------------------------

void LoveDaySmiles(FrameContext& ctx) {
  if (ctx.setting != Setting::LoveDay) return;
  const Story& story = ctx.story;
  const int frame = ctx.frame;
  const ActorId l = FindChar(story, frame, AnchorType::OnLeft);
  const ActorId r = FindChar(story, frame, AnchorType::OnRight);
  if (!IsAvailableAndAlive(story, frame, l) || !IsAvailableAndAlive(story, frame, r)) return;
  for (const auto& [a, o] : {std::pair{l, r}, std::pair{r, l}})
    if (!Fears(story, frame, a, o)) Add(ctx.story, frame, ET::SmilingAt, a, o);
}

// ---- Step 57 ---------------------------------------------------------------------------------

void FamilyRevealed(FrameContext& ctx) {
  if (ctx.setting != Setting::Family) return;
  Story& story = ctx.story;
  const int frame = ctx.frame;
  const ActorId d = FindChar(story, frame, AnchorType::DeclaringFamily);
  const ActorId r = FindChar(story, frame, AnchorType::OnRight);
  if (!IsAvailable(story, frame, d) || !IsAvailable(story, frame, r)) return;

  // Strangers become family: the declarer claims to be the other's parent.
  if (RelationBetween(story, frame, d, r) == Relation::None) {
    Add(story, frame, ET::Declare_Relatives, d, r).familyRelation = Relation::Parent;
    Add(story, frame, ET::Declare_Relatives, r, d).familyRelation = Relation::Child;
  }
  Add(story, frame, ET::Reveals_As_Relative, d, r).familyRelation = RelationBetween(story, frame, d, r);

  for (const auto& [x, y] : {std::pair{d, r}, std::pair{r, d}}) {
    ActorSet partners;
    for (ActorId q : {InLoveWith(story, frame, x), MarriedWith(story, frame, x)})
      if (q != ActorId::None) partners.Add(q);
    for (ActorId q : partners) {
      if (RelationBetween(story, frame, x, q) == Relation::None) continue;
      AddShock(story, frame, Shock::Horrified, x, q, y);
      if (!BelievesCommittedIncest(story, frame, x).Contains(q))
        Add(story, frame, ET::Believes_Committed_Incest_With, x, q);
    }
  }
}

// ---- Step 59 ---------------------------------------------------------------------------------

void MarriageCeremony(FrameContext& ctx) {
  if (ctx.setting != Setting::Marriage) return;
  Story& story = ctx.story;
  const int frame = ctx.frame;
  const ActorId l = FindChar(story, frame, AnchorType::MarriageLeft);
  const ActorId r = FindChar(story, frame, AnchorType::MarriageRight);

  // Dead lovers cannot marry, but they can still say it.
  if (IsGhost(story, frame, l) && IsGhost(story, frame, r) && IsInLoveWith(story, frame, l, r) &&
      IsInLoveWith(story, frame, r, l)) {
    Add(story, frame, ET::DeclaresLove, l, r);
    Add(story, frame, ET::DeclaresLove, r, l);
    return;
  }
  if (!IsAvailableAndAlive(story, frame, l) || !IsAvailableAndAlive(story, frame, r)) return;

  const ActorId lf = ActorFace(story, frame, l);
  const ActorId rf = ActorFace(story, frame, r);
  if (GetMarriageCompat(story, frame, l, rf) == Compatibility::Incestuous &&
      GetMarriageCompat(story, frame, r, lf) == Compatibility::Incestuous) {
    AddExpression(story, frame, l, r, Expression::Shocked_Horrified);
    AddExpression(story, frame, r, l, Expression::Shocked_Horrified);
    return;
  }

  struct Side {
    ActorId me, partner, partnerFace;
    bool consents = false;
  };
  std::array<Side, 2> sides{{{l, r, rf}, {r, l, lf}}};

  for (const Side& s : sides)
    if (GetLoveCompatibility(story, frame, s.me, s.partnerFace) == Compatibility::Compatible &&
        !IsInLoveWith(story, frame, s.me, s.partnerFace))
      Add(story, frame, ET::FallsInLoveWith, s.me, s.partnerFace);

  for (Side& s : sides) {
    if (GetMarriageCompat(story, frame, s.me, s.partnerFace) != Compatibility::Compatible) continue;
    Add(story, frame, ET::DeclaresLove, s.me, s.partnerFace);
    s.consents = true;
  }

  if (sides[0].consents && sides[1].consents) {
    for (const Side& s : sides) {
      const bool loveless = !IsInLoveWith(story, frame, s.me, s.partnerFace);
      Add(story, frame, ET::Marries, s.me, s.partnerFace).marriage_loveless = loveless;
      // Asked after each vow: the crown passes to an uncrowned spouse of the crowned one.
      if (!IsCrowned(story, frame, s.me) && IsCrowned(story, frame, s.partner))
        Add(story, frame, ET::Takes_Crown_From, s.me, s.partner).tookCrownFrom_Marriage = true;
    }
    return;
  }

  auto refuse = [&](const Side& s, const Side& suitor) {
    const Compatibility reason = GetMarriageCompat(story, frame, s.me, s.partnerFace);
    Event& e = Add(story, frame, ET::Rejects_Marriage, s.me, s.partner);
    e.rejectionReason = reason;
    if (reason != Compatibility::AlreadyMarried) return;
    const ActorId spouse = MarriedWith(story, frame, s.me);
    e.rejectedFor = spouse;
    // A wedding at court is no secret: a crowned spouse hears that the other stood at the altar
    // with a suitor who said yes, and believes the worst, whatever answer was given there.
    if (suitor.consents && IsCrowned(story, frame, spouse))
      AddBelievesInfidelity(story, frame, spouse, s.me, s.partnerFace, spouse);
  };
  if (sides[0].consents) {
    refuse(sides[1], sides[0]);
  } else if (sides[1].consents) {
    refuse(sides[0], sides[1]);
  } else {
    // The bride's side answers first when nobody consents.
    refuse(sides[1], sides[0]);
    refuse(sides[0], sides[1]);
  }
}

// ---- Step 60 ---------------------------------------------------------------------------------

void LoveScene(FrameContext& ctx) {
  const bool lovers = ctx.setting == Setting::LoveDay || ctx.setting == Setting::Affair ||
                      (ctx.setting == Setting::LoveNight && ctx.options.tunedForVideoRecording);
  if (!lovers) return;
  Story& story = ctx.story;
  const int frame = ctx.frame;
  // Only the two in the open take part; whoever hides in the Affair's bush watches.
  const ActorId l = FindChar(story, frame, AnchorType::OnLeft);
  const ActorId r = FindChar(story, frame, AnchorType::OnRight);
  if (l == ActorId::None || r == ActorId::None) return;
  for (ActorId x : {l, r}) {
    if (IsDistracted(story, frame, x) || IsVampire(story, frame, x)) return;
    if (!IsAlive(story, frame, x) && !IsGhost(story, frame, x)) return;  // a corpse ends the scene
  }
  if (IsGhost(story, frame, l) != IsGhost(story, frame, r)) return;

  struct Member {
    ActorId a, o, af, of;
  };
  const std::array<Member, 2> pair{{{l, r, ActorFace(story, frame, l), ActorFace(story, frame, r)},
                                    {r, l, ActorFace(story, frame, r), ActorFace(story, frame, l)}}};
  auto compat = [&](const Member& m) { return GetLoveCompatibility(story, frame, m.a, m.of); };

  for (const Member& m : pair)
    if (IsInLoveWith(story, frame, m.a, m.of) && !IsDead(story, frame, m.a) &&
        compat(m) != Compatibility::Compatible)
      Add(story, frame, ET::Stops_Loving, m.a, m.of);

  for (const Member& m : pair)
    if (!IsDead(story, frame, m.a) && !IsInLoveWith(story, frame, m.a, m.of) &&
        compat(m) == Compatibility::Compatible)
      Add(story, frame, ET::FallsInLoveWith, m.a, m.of);

  for (const Member& m : pair) {
    if (!IsInLoveWith(story, frame, m.a, m.of)) continue;
    // Ghosts only speak of a love that is returned.
    const bool ghosts = IsGhost(story, frame, m.a) || IsGhost(story, frame, m.o);
    if (!ghosts || IsInLoveWith(story, frame, m.o, m.af)) Add(story, frame, ET::DeclaresLove, m.a, m.of);
  }

  for (const Member& m : pair) {
    const Compatibility c = compat(m);
    if (c == Compatibility::Compatible || !IsAvailableAndAlive(story, frame, m.a)) continue;
    Event& e = Add(story, frame, ET::Rejects_Love, m.a, m.of);
    e.rejectionReason = c;
    if (c == Compatibility::Faithful) e.rejectedFor = HavingAnAffairWith(story, frame, m.a);
  }

  // Whom each lover was bound to before this frame's affair; the bush hides its only witness.
  const std::array<ActorSet, 2> boundBefore{HavingRomanticRelationshipWith(story, frame, l),
                                            HavingRomanticRelationshipWith(story, frame, r)};
  const ActorId watcher =
      ctx.setting == Setting::Affair ? FindChar(story, frame, AnchorType::Inside_Bush) : ActorId::None;

  for (std::size_t i = 0; i < pair.size(); ++i) {
    const Member& m = pair[i];
    const bool heard = HasEvent(story, frame, ET::DeclaresLove, m.o, m.a) ||
                       HasEvent(story, frame, ET::DeclaresLove, m.o, m.af);
    const bool said = HasEvent(story, frame, ET::DeclaresLove, m.a, m.o) ||
                      HasEvent(story, frame, ET::DeclaresLove, m.a, m.of);
    if (!heard || !said) continue;
    if (IsGhost(story, frame, m.a))
      AddExpression(story, frame, m.a, m.o, Expression::Having_Love_Affair);
    else
      Add(story, frame, ET::HasLoveAffairWith, m.a, m.of);
    if (hasTarget(AngryEvents(story, frame, m.a), m.o)) Add(story, frame, ET::Forgives, m.a, m.o);
    if (!IsGhost(story, frame, m.a)) BelieveInfidelity(story, frame, m.a, m.af, m.of, boundBefore[i], watcher);
  }
}

// ---- Step 63 ---------------------------------------------------------------------------------

void Heartbreaks(FrameContext& ctx) {
  Story& story = ctx.story;
  const int frame = ctx.frame;
  // What this step writes breaks no more hearts, so a frame without a heart-breaking event leaves
  // every heart whole (the plain way asks every character all the same).
  if (!AnswersThePlainWay(story) && !HasEventThat(story, frame, [](const Event& e) { return CanBreakHearts(e.type); }))
    return;
  for (ActorId x : ctx.toolboxChars) {
    if (IsDistracted(story, frame, x)) continue;
    // Taken afresh for each character: the heartbreaks of those before him are in it.
    for (const Event* e : EventsAt(story, frame)) {
      if (!CanBreakHearts(e->type)) continue;
      const ActorId sourceFace = ActorFace(story, frame, e->source);
      ActorId by = ActorId::None;
      HeartbreakReason reason = HeartbreakReason::None;
      switch (e->type) {
        case ET::Rejects_Love:
        case ET::Rejects_Marriage: {
          // A faithful partner who turns away her own lover in disguise has passed his test.
          const bool testPassed = IsMasked(story, frame, x) &&
                                  e->rejectionReason == Compatibility::Faithful && e->rejectedFor == x;
          if (IsAimedAt(story, frame, *e, x) && IsInLoveWith(story, frame, x, sourceFace) &&
              x != ActorId::Tim && !testPassed) {
            by = sourceFace;
            reason = HeartbreakReason::Rejection;
          }
          break;
        }
        case ET::DeclaresLove:
          if (IsInLoveWith(story, frame, x, sourceFace) && !IsMarriedWith(story, frame, x, sourceFace) &&
              !IsAimedAt(story, frame, *e, x) && IsActive(story, frame, x)) {
            by = sourceFace;
            reason = HeartbreakReason::LoveDeclaredSomeoneElse;
          } else if (const ActorId courted = JealousWatchersLover(ctx, *e, x); courted != ActorId::None) {
            by = courted;
            reason = HeartbreakReason::LoveDeclaredSomeoneElse;
          }
          break;
        case ET::BelievesCommittedInfidelity:
          if (e->source == x && IsInLoveWith(story, frame, x, e->target)) {
            by = ActorFace(story, frame, e->target);
            reason = HeartbreakReason::Infidelity;
          }
          break;
        case ET::Insults:
          if (IsAimedAt(story, frame, *e, x) && CaresAbout(story, frame, x, sourceFace)) {
            by = sourceFace;
            reason = HeartbreakReason::Insult;
          }
          break;
        case ET::Believes_Crimed:
          if (e->source == x && e->believesCrimed.victim == x && CaresAbout(story, frame, x, e->target)) {
            by = ActorFace(story, frame, e->target);
            reason = HeartbreakReason::LoveCagedMe;
          }
          break;
        case ET::Believes_Died: {
          const ActorId deadFace = ActorFace(story, frame, e->target);
          // A ghost still loves: one who sees his beloved laid in the grave grieves like the
          // living. A corpse feels nothing.
          const bool canGrieve =
              IsAlive(story, frame, x) || (IsGhost(story, frame, x) && deadFace != x);
          if (e->source == x && CaresAbout(story, frame, x, deadFace) && canGrieve &&
              !BelievesKilled(story, frame, x, e->target, x)) {
            by = deadFace;
            reason = HeartbreakReason::LoveDied;
          }
          break;
        }
        default:
          break;
      }
      if (reason == HeartbreakReason::None) continue;
      Add(story, frame, ET::Heartbroken_By, x, by).heartbreakReason = reason;
      // A crowned head whose own spouse broke his heart has the marriage dissolved, and it ends
      // for both of them; commoners stay married through any heartbreak.
      if (by != ActorId::None && IsCrowned(story, frame, x) && IsMarriedWith(story, frame, x, by)) {
        Add(story, frame, ET::Divorces, x, by);
        if (IsMarriedWith(story, frame, by, x)) Add(story, frame, ET::Divorces, by, x);
      }
    }
  }
}

// ---- Step 64 ---------------------------------------------------------------------------------

void FeelingHeartbroken(FrameContext& ctx) {
  for (const Event* e : EventsAt(ctx.story, ctx.frame, ET::Heartbroken_By))
    if (IsActive(ctx.story, ctx.frame, e->source))
      Add(ctx.story, ctx.frame, ET::FeelingHeartbroken, e->source, e->target);
}

}  // namespace qh::engine::Solver
