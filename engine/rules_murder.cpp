#include "engine/rules_murder.h"

#include <vector>

#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

struct Motive {
  MurderReason reason = MurderReason::None;
  ActorId thinkingAbout = ActorId::None;
};

bool IsJealousOf(const Story& story, int frame, ActorId k, ActorId vf) {
  const HateReason hate = GetHateReason(story, frame, k, vf);
  if (hate == HateReason::Rejected_Me || hate == HateReason::Rejected_For_You) return true;
  for (const Event* e : AngryEvents(story, frame, k))
    if (e->type == ET::AngryAtRejection && e->target == vf) return true;
  return false;
}

// Why killer k would stab the living victim v, or MurderReason::None. The grudges are held
// against the face the victim shows (a mask fools the killer); the crown is taken from the
// person. May take Tim's crown: that is part of his decision to kill for it.
Motive DecideMotive(FrameContext& ctx, ActorId k, ActorId v) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId vf = ActorFace(story, f, v);
  if (IsKidnapperOf(story, f - 1, k, vf)) return {MurderReason::MurderedCaptive, ActorId::None};
  if (Hates(story, f, k, vf) || IsAngryAt(story, f, k, vf)) {
    const bool jealous = IsJealousOf(story, f, k, vf);
    return {jealous ? MurderReason::Jealousy : MurderReason::Hate, ActorId::None};
  }
  if (EnviesRival(story, f, k, vf)) return {MurderReason::Jealousy, ActorId::None};
  if (EnviesTreasure(story, f, k, vf)) return {MurderReason::EnviesTreasure, ActorId::Treasure_Chest};
  if (k == ActorId::Tim && !IsCrowned(story, f, ActorId::Tim) && IsCrowned(story, f, v)) {
    Add(story, f, ET::Takes_Crown_From, ActorId::Tim, v);
    return {MurderReason::EnviesCrown, ActorId::None};
  }
  return {};
}

enum class Stabbing { Shown, Hidden };

void CommitMurder(FrameContext& ctx, ActorId k, ActorId v, const Motive& motive, Stabbing shown) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  const bool maskMistake = v != ActorFace(story, f, v);
  Event& murder = Add(story, f, ET::Murders, k, v);
  murder.murder_Reason = motive.reason;
  murder.murder_ThinkingAbout = motive.thinkingAbout;
  murder.murder_MaskMistake = maskMistake;
  // A knife through a vampire's heart is a stake all the same; ask before he is dead.
  const bool vampire = IsVampire(story, f, v);
  AddDied(story, f, v, vampire ? DeathCause::Staked : DeathCause::Stabbed);
  AddBelievesCrimed(story, f, Crime::Murder, k, v, k, k);
  AddBelievesCrimed(story, f, Crime::Murder, v, v, k, v);
  if (shown == Stabbing::Shown) AddExpression(story, f, v, k, Expression::BeingStabbed);
  if (IsInLoveWith(story, f, k, v)) Add(story, f, ET::Stops_Loving, k, v);
  if (maskMistake) AddShock(story, f, Shock::Horrified, k, v, ActorId::Grave);
}

// Drinking from the shelf out of heartbreak, for each who broke the drinker's heart, and the
// death it brings: the one place that says how such a death is written. Only the heartbroken
// and suicidal drink from the shelf, so the death is a suicide, for the same people and in the
// same order as the drinks (the tragedies' goals and the grave's icon read it so).
void DrinkFromShelf(FrameContext& ctx, ActorId me, const ActorSet& heartbreakers) {
  for (ActorId x : heartbreakers) Add(ctx.story, ctx.frame, ET::DrinksPoisonFromShelfFor, me, x);
  Event& died = AddDied(ctx.story, ctx.frame, me, DeathCause::Suicide);
  for (ActorId x : heartbreakers) died.suicidedFor.Add(x);
}

}  // namespace

void CommitMurderScene(FrameContext& ctx) {
  if (ctx.setting != Setting::Murder) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId k = FindChar(story, f, AnchorType::MurderKiller);
  if (k == ActorId::None) return;
  const ActorId v = FindChar(story, f, AnchorType::MurderVictim);
  if (v == ActorId::None) {
    AddExpression(story, f, k, k, Expression::MurdererBored);
    return;
  }
  if (!IsAlive(story, f, v)) return;
  const Motive motive = DecideMotive(ctx, k, v);
  if (motive.reason != MurderReason::None) {
    CommitMurder(ctx, k, v, motive, Stabbing::Shown);
  } else {
    AddExpression(story, f, k, k, Expression::MurdererHidingWeapon);
    AddExpression(story, f, v, v, Expression::Idle);
  }
}

void MurderAtTheGrave(FrameContext& ctx) {
  if (ctx.setting != Setting::Graveyard) return;
  const ActorId v = FindChar(ctx.story, ctx.frame, AnchorType::Inside_Grave);
  const ActorId k = FindChar(ctx.story, ctx.frame, AnchorType::Next_To_Grave);
  if (v == ActorId::None || k == ActorId::None || !IsAlive(ctx.story, ctx.frame, v)) return;
  // Without a motive the one in the grave is left to die there.
  const Motive motive = DecideMotive(ctx, k, v);
  if (motive.reason != MurderReason::None) CommitMurder(ctx, k, v, motive, Stabbing::Hidden);
}

void DrinkWineInStudy(FrameContext& ctx) {
  if (ctx.setting != Setting::Study) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId c = FindChar(story, f, AnchorType::StudyChair);
  if (c == ActorId::None || IsDistracted(story, f, c)) return;
  if (BelievesWineIsPoisoned(story, f, c)) {
    // The poisoner knows better than to drink.
    AddExpression(story, f, c, ActorId::CellarTable, Expression::Look_At_Poisoned_Wine_Suspiciously,
                  BalloonType::ThinkingAboutPoison, ActorId::None);
    return;
  }
  if (!IsAlive(story, f, c)) return;
  const CellarWineState wine = WineState(story, f);
  Add(story, f, ET::DrinksWine, c, c);
  if (wine.poisonedFor == ActorId::None) return;
  AddDied(story, f, c, DeathCause::Poisoning);
  Event& murder = Add(story, f, ET::Murders, wine.servedBy, c);
  murder.murders_byAccident = c != wine.poisonedFor;
  AddBelievesCrimed(story, f, Crime::Murder, c, c, wine.servedBy, c);
}

void TakePoison(FrameContext& ctx) {
  if (ctx.setting != Setting::Poison) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId me = FindChar(story, f, AnchorType::Taking_Poison);
  if (!IsAvailableAndAlive(story, f, me)) return;

  if (me == ActorId::Tim || me == ActorId::Ligeia) {
    // The poisoners would rather poison an enemy's wine than themselves; the wine needs a study
    // to be drunk in.
    std::vector<ActorId> enemies;
    for (ActorId c : ctx.toolboxChars)
      if ((Hates(story, f, me, c) || EnviesRival(story, f, me, c)) && BelievesIsAlive(story, f, me, c))
        enemies.push_back(c);
    if (!enemies.empty() && ToolboxHasSetting(ctx.levelSpec, Setting::Study)) {
      const ActorId t = enemies.back();
      Add(story, f, ET::PoisonsWineFor, me, t);
      AddBelievesCrimed(story, f, Crime::Murder, me, t, me, me);
      return;
    }
  }

  const ActorSet heartbreakers = HeartbrokenBy(story, f, me);
  if (!IsSuicidal(story, f, me) || heartbreakers.Empty()) {
    AddExpression(story, f, me, ActorId::CellarShelf, Expression::AfraidOfPoison);
    return;
  }
  DrinkFromShelf(ctx, me, heartbreakers);
}

}  // namespace qh::engine::Solver
