/*
 * Applies the story's apple, love and loneliness rules by appending events to the current frame,
 * each public function guarding itself by setting or by who is present. The functions share no
 * state of their own: what one writes, a later one learns only by querying the story, so the order
 * in which they run matters. OfferAppleAtTree in particular needs the loneliness events to be in
 * the frame already. Within a function, too, events are written in the order they happen, since
 * later queries may depend on earlier ones.
 */
#include "engine/rules_eden.h"

#include <vector>

#include "engine/compatibility.h"
#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

bool IsFirstCouple(ActorId id) { return id == ActorId::AdamGen || id == ActorId::EveGen; }

bool FeelsSolitude(ActorId id) {
  return id == ActorId::Romeo || id == ActorId::Juliet || IsFirstCouple(id);
}

bool LovesNobody(const FrameContext& ctx, ActorId id) {
  return InLoveWith(ctx.story, ctx.frame, id) == ActorId::None;
}

// Both fall in love when each finds the other compatible; the one who was declared to answers
// with an affair when the love is mutual, with a reasoned rejection otherwise.
void FallInLoveInEden(FrameContext& ctx, ActorId first, ActorId second) {
  // Index 1 - i picks the other one, so each pass handles first toward second, then second toward
  // first.
  const ActorId pair[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    const ActorId x = pair[i], y = pair[1 - i];
    if (GetLoveCompatibility(ctx.story, ctx.frame, x, y) != Compatibility::Compatible) continue;
    Add(ctx.story, ctx.frame, ET::FallsInLoveWith, x, y);
    Add(ctx.story, ctx.frame, ET::DeclaresLove, x, y);
  }
  // A separate pass, because an answer depends on both declarations being written. If only Adam
  // finds Eve compatible, the first pass writes his love and declaration; here Adam is skipped,
  // having heard nothing, and Eve rejects him. If neither is compatible, nothing is written at
  // all.
  for (int i = 0; i < 2; ++i) {
    const ActorId x = pair[i], y = pair[1 - i];
    if (!HasEvent(ctx.story, ctx.frame, ET::DeclaresLove, y, x)) continue;
    // Love alone is not enough: x may love y from an earlier frame yet have stayed silent in this
    // one, and then x still rejects.
    if (IsInLoveWith(ctx.story, ctx.frame, x, y) && HasEvent(ctx.story, ctx.frame, ET::DeclaresLove, x, y)) {
      Add(ctx.story, ctx.frame, ET::HasLoveAffairWith, x, y);
    } else {
      Event& e = Add(ctx.story, ctx.frame, ET::Rejects_Love, x, y);
      e.rejectionReason = GetLoveCompatibility(ctx.story, ctx.frame, x, y);
    }
  }
}

}  // namespace

void FeelSolitude(FrameContext& ctx) {
  if (ctx.setting != Setting::Solitude) return;
  const ActorSet present = ctx.activeChars;
  for (ActorId x : present) {
    if (!FeelsSolitude(x) || IsDistracted(ctx.story, ctx.frame, x) || IsDead(ctx.story, ctx.frame, x))
      continue;
    const ActorId l = InLoveWith(ctx.story, ctx.frame, x);
    // Loving someone only adds the thought balloon; the loneliness below is written either way.
    if (l != ActorId::None)
      AddExpression(ctx.story, ctx.frame, x, x, Expression::Happy_At_Myself, BalloonType::ThinkingAbout, l);
    Add(ctx.story, ctx.frame, ET::FeelingLonely, x, x);
  }
}

void JudgeBeforeGod(FrameContext& ctx) {
  if (ctx.setting != Setting::Judgment) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::GodJudgmentLeft);
  if (c == ActorId::None) return;
  // The order of the tests decides the verdict: love counts only for one who never ate, and a past
  // smiting is checked before a new one, so nobody is smitten here twice.
  if (!HasEatenForbiddenApple(ctx.story, ctx.frame, c)) {
    const bool loves = !LovesNobody(ctx, c);
    Add(ctx.story, ctx.frame, loves ? ET::GodJudgesGood : ET::GodIsSad, ActorId::God, c);
  } else if (HasBeenSmitten(ctx.story, ctx.frame, c)) {
    // The sin was punished once already.
    Add(ctx.story, ctx.frame, ET::GodIsSad, ActorId::God, c);
  } else {
    Add(ctx.story, ctx.frame, ET::GodJudgesBad, ActorId::God, c);
    Add(ctx.story, ctx.frame, ET::SmittenByGod, c, c);
    AddDied(ctx.story, ctx.frame, c, DeathCause::SmittenByGod);
  }
}

void PlayEden(FrameContext& ctx) {
  if (ctx.setting != Setting::Eden) return;
  const ActorId l = FindChar(ctx.story, ctx.frame, AnchorType::EdenLeft);
  const ActorId r = FindChar(ctx.story, ctx.frame, AnchorType::EdenRight);
  // One empty place still gets past this test; the couple test below turns it away.
  if (l == ActorId::None && r == ActorId::None) return;
  if (IsDead(ctx.story, ctx.frame, l) || IsDead(ctx.story, ctx.frame, r)) return;
  // Eden is only about the first couple, standing together.
  const bool couple = (l == ActorId::AdamGen && r == ActorId::EveGen) ||
                      (l == ActorId::EveGen && r == ActorId::AdamGen);
  if (!couple) return;

  constexpr ActorId adam = ActorId::AdamGen, eve = ActorId::EveGen;
  // Broader than its name: the love scene also plays when Eve ate but Adam was already tempted, or
  // she was already smitten. Only an Eve who ate and is unpunished, facing an untempted Adam, goes
  // on to the offer.
  const bool innocent = !HasEatenForbiddenApple(ctx.story, ctx.frame, eve) ||
                        HasBeenTempted(ctx.story, ctx.frame, adam) ||
                        HasBeenSmitten(ctx.story, ctx.frame, eve);
  if (innocent) {
    FallInLoveInEden(ctx, l, r);
    return;
  }
  // Eve has the apple and Adam has not been tempted yet; a man sick of apples wants no more.
  if (HasEverGotIndigestedWithApples(ctx.story, ctx.frame, adam)) return;
  // Adam's love decides his answer: he takes the apple if he loves Eve and rejects the temptation
  // otherwise.
  const bool loves = IsInLoveWith(ctx.story, ctx.frame, adam, eve);
  Add(ctx.story, ctx.frame, ET::Offers_Apple, eve, adam);
  Add(ctx.story, ctx.frame, loves ? ET::Takes_Apple_From : ET::RejectsTemptationFrom, adam, eve);
}

void FeelFirstCoupleLoneliness(FrameContext& ctx) {
  const bool trailerWedding = ctx.options.tunedForVideoRecording && ctx.setting == Setting::Marriage;
  const ActorSet present = ctx.activeChars;
  for (ActorId x : present) {
    if (IsDead(ctx.story, ctx.frame, x) || !LovesNobody(ctx, x)) continue;
    if (IsFirstCouple(x)) Add(ctx.story, ctx.frame, ET::FeelingLonely, x, x);
    if (trailerWedding) Add(ctx.story, ctx.frame, ET::FeelingLonely, x, x);
  }
}

void OfferAppleAtTree(FrameContext& ctx) {
  if (ctx.setting != Setting::GenesisTree) return;
  const ActorId w = FindChar(ctx.story, ctx.frame, AnchorType::TreeOfLifeWitness);
  const ActorId t = FindChar(ctx.story, ctx.frame, AnchorType::TreeOfLifePlaceholder);
  if (!IsAlive(ctx.story, ctx.frame, w) || !IsAlive(ctx.story, ctx.frame, t)) return;
  // The lonely are not tempted (their loneliness was written earlier in this frame).
  if (IsFeelingLonely(ctx.story, ctx.frame, w)) return;
  // Anyone else waiting in the tree offers nothing.
  if (t != ActorId::EveGen && t != ActorId::Snake) return;
  if (HasBeenSmitten(ctx.story, ctx.frame, t)) return;
  Add(ctx.story, ctx.frame, ET::Offers_Apple, t, w);
  // Adam refuses the Snake but not Eve, while past indigestion makes any witness refuse either of
  // them.
  const bool refuses = (w == ActorId::AdamGen && t == ActorId::Snake) ||
                       HasEverGotIndigestedWithApples(ctx.story, ctx.frame, w);
  Add(ctx.story, ctx.frame, refuses ? ET::Rejects_Apple_From : ET::Takes_Apple_From, w, t);
}

// The count is checked again in each frame: two apples do nothing, three or more add the event.
void SufferAppleIndigestion(FrameContext& ctx) {
  const ActorSet present = ctx.activeChars;
  for (ActorId x : present)
    if (GetApplesEaten(ctx.story, ctx.frame, x) >= 3) Add(ctx.story, ctx.frame, ET::BecomesIndigested, x, x);
}

}  // namespace qh::engine::Solver
