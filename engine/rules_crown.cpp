#include "engine/rules_crown.h"

#include <algorithm>
#include <vector>

#include "story/queries.h"

namespace qh::engine::Solver {

// ---- Dungeon ---------------------------------------------------------------------------------

namespace {

// The prisoner kept from earlier frames meets whoever stands outside the cage.
void MeetKeptPrisoner(FrameContext& ctx, ActorId p, ActorId g) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId gf = ActorFace(story, f, g);
  const BelievesCrimed kidnapBelief = BelievesKidnap(story, f, p);
  // Nobody opens the cage for the dragon, for the one he arrested himself, or when the prisoner
  // sees in him the face of her kidnapper.
  const bool frees = IsAvailableAndAlive(story, f, g) && !IsDisguised(story, f, p) &&
                     BelievesArrested(story, f, g) != p && gf != kidnapBelief.criminal;
  if (!frees) {
    Add(story, f, ET::Getting_Sick_In_Jail, p, p);
    return;
  }

  Add(story, f, ET::Frees, g, p);

  // The freed prisoner tells the rescuer who locked her up, unless he did it himself.
  const BelievesCrimed told = BelievesKidnap(story, f - 1, p);
  if (IsAvailableAndAlive(story, f, p) && told.victim == p) {
    const ActorId kidnapper = told.criminal;
    if (gf != kidnapper && BelievesKidnap(story, f, g).criminal != g) {
      AddBelievesCrimed(story, f, Crime::Kidnap, g, p, kidnapper, p);
      if (CaresAbout(story, f, g, p))
        AddHate(story, f, HateReason::Imprisoned_Someone_I_Care_About, g, kidnapper);
    }
  }

  if (p == ActorId::Queen && !IsCrowned(story, f, g) && !IsCrowned(story, f, ActorId::Queen))
    Add(story, f, ET::Takes_Crown_From, ActorId::Queen, ActorId::None);
}

void Arrest(Story& story, int f, ActorId g, ActorId p, ActorId pf) {
  Add(story, f, ET::Arrests, g, p);
  // The guard remembers whom he saw go in: a masked prisoner is arrested under the mask's face.
  Add(story, f, ET::BelievesArrested, g, pf);
}

// Someone the player put into the cage in this frame.
void MeetNewPrisoner(FrameContext& ctx, ActorId p, ActorId g) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  if (!IsAlive(story, f, p) || !IsAlive(story, f, g)) return;
  const ActorId pf = ActorFace(story, f, p);

  if (BelievesIsCriminal(story, f, g, pf) || IsWerewolf(story, f, pf) || IsVampire(story, f, p) ||
      IsDisguised(story, f, p)) {
    // Love looks away; it does not make a kidnapper or a king of the guard.
    if (!IsInLoveWith(story, f, g, pf)) Arrest(story, f, g, p, pf);
  } else if (g == ActorId::Tim) {
    AddKidnap(story, f, ActorId::Tim, p);
    if (pf != ActorId::Dragon) {
      AddBelievesCrimed(story, f, Crime::Kidnap, ActorId::Tim, pf, ActorId::Tim, ActorId::Tim);
      AddBelievesCrimed(story, f, Crime::Kidnap, p, p, ActorFace(story, f, ActorId::Tim), p);
    }
  } else if (IsCrowned(story, f, g) && !IsMarriedWith(story, f, g, pf)) {
    Arrest(story, f, g, p, pf);
  }
}

}  // namespace

void GuardTheCage(FrameContext& ctx) {
  if (ctx.setting != Setting::Dungeon) return;
  const ActorId p = FindChar(ctx.story, ctx.frame, AnchorType::Inside_Cage);
  if (p == ActorId::None) return;
  const ActorId g = FindChar(ctx.story, ctx.frame, AnchorType::Outside_Cage);
  if (p == CagedCharacter(ctx.story, ctx.frame)) MeetKeptPrisoner(ctx, p, g);
  else MeetNewPrisoner(ctx, p, g);
}

// ---- Gallows ---------------------------------------------------------------------------------

namespace {

struct Candidate {
  ActorId who;
  MurderReason reason;
  int score;
};

}  // namespace

void OrderExecution(FrameContext& ctx) {
  if (ctx.setting != Setting::Gallows) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId x = FindChar(story, f, AnchorType::Sitting_On_Throne);
  if (!IsAvailableAndAlive(story, f, x)) return;

  // Every grudge is one more entry, so the most resented come last and win ties; Tim wants
  // everybody dead.
  const ActorId caged = CagedCharacter(story, f);
  std::vector<Candidate> candidates;
  for (ActorId c : ctx.toolboxChars) {
    if (IsDead(story, f, c)) continue;
    const bool hated = Hates(story, f, x, c);
    const int score = c == caged ? (hated ? 150 : 100) : (hated ? 60 : 10);
    if (hated) candidates.push_back({c, MurderReason::Hate, score});
    if (IsAngryAt(story, f, x, c)) candidates.push_back({c, MurderReason::Hate, score});
    if (!hated && EnviesRival(story, f, x, c)) candidates.push_back({c, MurderReason::Jealousy, score});
    if (x == ActorId::Tim) candidates.push_back({c, MurderReason::MurderedCaptive, score});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score < b.score; });

  if (!IsCrowned(story, f, x)) {
    AddExpression(story, f, x, x, Expression::I_Dont_Know, BalloonType::Envy_Crown);
    return;
  }
  Add(story, f, ET::Sit_On_Throne, x, x);
  if (candidates.empty()) {
    if (x == ActorId::Knight && caged == ActorId::Queen)
      AddExpressionThroneBalloon(story, f, x, BalloonType::ThinkingAboutLovedCharacter, ActorId::Queen);
    else
      AddExpression(story, f, x, x, Expression::Sitting_On_Throne_Thinking, BalloonType::Confused);
    return;
  }
  const Candidate chosen = candidates.back();
  Event& execution = Add(story, f, ET::Executes, x, chosen.who);
  execution.murder_Reason = chosen.reason;
  AddDied(story, f, chosen.who, DeathCause::Beheading);
  AddExpressionThroneHappy(story, f, x);
  // The head lands in the basket whether or not the victim was in the picture.
  AddActorAt(ctx, chosen.who, AnchorType::Gallows_Victim);
}

// ---- Masks, knighthood, the dragon suit, the mirror --------------------------------------------

void PutOnPrinceMask(FrameContext& ctx) {
  if (ctx.setting != Setting::PrinceMask) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId w = FindChar(story, f, AnchorType::MaskWearer);
  if (w == ActorId::None || w == ActorId::Prince || IsDead(story, f, w) || IsDistracted(story, f, w))
    return;
  // There is one mask: it stays on its wearer until he dies.
  if (CurrentMaskWearer(story, f) != ActorId::None) return;
  Add(story, f, ET::Put_Mask_Of, w, ActorId::Prince);
}

void GrantKnighthood(FrameContext& ctx) {
  if (ctx.setting != Setting::Knighthood) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId r = FindChar(story, f, AnchorType::RoyaltyPlaceholder);
  const ActorId k = FindChar(story, f, AnchorType::Knighthood);
  if (!IsAvailableAndAlive(story, f, r) || !IsAvailableAndAlive(story, f, k)) return;
  ActorId granter = ActorId::None;
  ActorId knighted = ActorId::None;
  for (ActorId c : {r, k}) {
    if (IsCrowned(story, f, c)) granter = c;
    else if (knighted == ActorId::None || !IsKnight(story, f, knighted)) knighted = c;
  }
  if (granter != ActorId::None && knighted != ActorId::None)
    Add(story, f, ET::TurnIntoKnight, granter, knighted);
}

void TryOnDragonSuit(FrameContext& ctx) {
  if (ctx.setting != Setting::Disguise) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId c = FindChar(story, f, AnchorType::LookingAtDisguise);
  if (!IsAvailableAndAlive(story, f, c)) return;
  if (c != ActorId::Tim) {
    AddConfusedExpression(story, f, c);  // the suit is cut for Tim alone
    return;
  }
  const ActorId inSuit = CurrentDisguised(story, f);
  if (inSuit == ActorId::None) Add(story, f, ET::Put_On_Disguise, ActorId::Tim, ActorId::Tim);
  else if (inSuit == ActorId::Tim) Add(story, f, ET::Takes_Off_Disguise, ActorId::Tim, ActorId::Tim);
}

void LookInMirror(FrameContext& ctx) {
  if (ctx.setting != Setting::Mirror_Room) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::Looking_At_Mirror);
  if (IsAvailableAndAlive(ctx.story, ctx.frame, c)) {
    Add(ctx.story, ctx.frame, ET::LooksAtMirror, c, ActorId::Mirror_Reflection);
    return;
  }
  // A ghost who has forgotten his own death finds no reflection and is horrified at himself. A
  // ghost who knows he is dead expects nothing in the glass.
  if (c != ActorId::None && IsAvailable(ctx.story, ctx.frame, c) && IsGhost(ctx.story, ctx.frame, c) &&
      BelievesIsAlive(ctx.story, ctx.frame, c, c))
    AddShock(ctx.story, ctx.frame, Shock::Horrified, c, c, ActorId::Mirror_Reflection);
}

// ---- The crown -------------------------------------------------------------------------------

void DropCrownsOfTheDead(FrameContext& ctx) {
  // Only the deaths written so far: later steps' deaths are never looked at again.
  for (const Event* death : EventsAt(ctx.story, ctx.frame, ET::Died))
    if (IsCrowned(ctx.story, ctx.frame, death->source))
      Add(ctx.story, ctx.frame, ET::Loses_Crown, death->source, death->source);
}

void TakeTheThrone(FrameContext& ctx) {
  if (ctx.setting != Setting::Throne) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId c = FindChar(story, f, AnchorType::Sitting_On_Throne);
  if (!IsAvailableAndAlive(story, f, c)) return;

  if (!IsCrowned(story, f, c)) {
    ActorId firstFree = ActorId::None;
    ActorId firstCaged = ActorId::None;
    for (ActorId crowned : CrownedCharacters(story, f)) {
      ActorId& slot = IsCaged(story, f, crowned) ? firstCaged : firstFree;
      if (slot == ActorId::None) slot = crowned;
    }
    if (firstFree != ActorId::None) {
      AddExpressionThroneBalloon(story, f, c, BalloonType::ThinkingAbout, firstFree);
    } else if (firstCaged != ActorId::None) {
      // A prisoner cannot keep the crown from whoever sits on his throne.
      Add(story, f, ET::Loses_Crown, firstCaged, firstCaged);
      Add(story, f, ET::Takes_Crown_From, c, firstCaged);
    } else {
      Add(story, f, ET::Takes_Crown_From, c, ActorId::None);
    }
  }
  if (IsCrowned(story, f, c)) {
    Add(story, f, ET::Sit_On_Throne, c, c);
    AddExpressionThroneHappy(story, f, c);
  }
}

// ---- News ------------------------------------------------------------------------------------

void SpreadNewsOfFreedPrisoners(FrameContext& ctx) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  for (const Event* release : EventsAt(story, f, ET::Frees)) {
    const ActorId p = release->target;
    for (ActorId t : ctx.toolboxChars)
      if (BelievesIsCaged(story, f, t, p)) Add(story, f, ET::Believes_Was_Freed, t, p);
  }
}

}  // namespace qh::engine::Solver
