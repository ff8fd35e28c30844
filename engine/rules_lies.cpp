#include "engine/rules_lies.h"

#include "story/queries.h"

namespace qh::engine::Solver {

using ListOfEventExtensions::hasTarget;

// ---- Iago's lies -----------------------------------------------------------------------------

namespace {

enum class Lie { Death, Slander };

// Both lie settings share their anchors; only what is said, and what it does, differs.
void TellLie(FrameContext& ctx, Lie lie) {
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId i = FindChar(story, f, AnchorType::Liar);
  const ActorId a = FindChar(story, f, AnchorType::Inside_Lie_Balloon);
  const ActorId t = FindChar(story, f, AnchorType::OnRight);
  if (i == ActorId::None || t == ActorId::None) return;
  if (a == ActorId::None) {
    Add(story, f, ET::I_Dont_Know_Man, i, i);
    Add(story, f, ET::I_Dont_Know_Man, t, t);
    return;
  }
  const bool hurtful = CaresAbout(story, f, t, a);
  Event& told = Add(story, f, lie == Lie::Death ? ET::Lies_About_Death : ET::Slanders, i, t);
  told.liedAbout = a;
  told.hurtfulLie = hurtful;
  if (lie == Lie::Death) {
    // The listener takes the news as true: the belief is written like any other news of a
    // death, so marriages, affairs and heartbreak follow from it as they would from a real one.
    if (!BelievesIsDead(story, f, t, a)) AddBelievesDied(story, f, t, a);
  } else {
    AddHate(story, f, HateReason::Someone_Spoke_Bad_About_Them, t, a);
  }
}

}  // namespace

void LieAboutDeath(FrameContext& ctx) {
  if (ctx.setting == Setting::Lie_Death) TellLie(ctx, Lie::Death);
}

void Slander(FrameContext& ctx) {
  if (ctx.setting == Setting::Lie_Slander) TellLie(ctx, Lie::Slander);
}

// ---- Fights and insults ----------------------------------------------------------------------

void TradeInsults(FrameContext& ctx) {
  if (ctx.setting != Setting::Fight) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId l = FindChar(story, f, AnchorType::Fighting_Left);
  const ActorId r = FindChar(story, f, AnchorType::Fighting_Right);
  if (l == ActorId::None || r == ActorId::None) return;
  if (Hates(story, f, l, r)) Add(story, f, ET::Insults, l, r);
  if (Hates(story, f, r, l)) Add(story, f, ET::Insults, r, l);
}

void DeliverInsult(FrameContext& ctx) {
  if (ctx.setting != Setting::Insult) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId i = FindChar(story, f, AnchorType::Insulting);
  const ActorId t = FindChar(story, f, AnchorType::OnRight);
  if (i != ActorId::None && t != ActorId::None) {
    // Glaring at the one you insult is part of the insult.
    if (!IsDistractedBeyondGrudge(story, f, i, ActorFace(story, f, t)) &&
        !IsDistractedBeyondGrudge(story, f, t, ActorFace(story, f, i)))
      Add(story, f, ET::Insults, i, ActorFace(story, f, t));
  } else if (i != ActorId::None) {
    Add(story, f, ET::I_Dont_Know_Man, i, i);
  } else if (t != ActorId::None) {
    Add(story, f, ET::I_Dont_Know_Man, t, t);
  }
}

// ---- Forgiveness, amnesia, remorse -----------------------------------------------------------

void AskForgiveness(FrameContext& ctx) {
  if (ctx.setting != Setting::Forgiveness) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId c = FindChar(story, f, AnchorType::Confessing);
  const ActorId l = FindChar(story, f, AnchorType::Listening_To_Confession);
  if (c == ActorId::None || l == ActorId::None) return;
  if (IsDead(story, f, c) || IsDead(story, f, l)) return;
  // The grudge between the two is what they came to settle; it does not keep them busy.
  if (IsDistractedBeyondGrudge(story, f, c, ActorFace(story, f, l)) ||
      IsDistractedBeyondGrudge(story, f, l, ActorFace(story, f, c)))
    return;
  for (const Event* offence : BelievesOffendedEvents(story, f, c, l)) {
    // Asked afresh for every offence: each forgiveness also eases the remorse it answers.
    const bool honest = hasTarget(RemorsefulAbout(story, f, c), l);
    Add(story, f, honest ? ET::Asks_For_Forgiveness_Honest : ET::Asks_For_Forgiveness_Dishonest, c, l);
    Add(story, f, ET::Forgives, l, c).forgivingOffenseType = offence->type;
  }
}

void SufferAmnesia(FrameContext& ctx) {
  if (ctx.setting != Setting::Amnesia) return;
  const ActorId c = FindChar(ctx.story, ctx.frame, AnchorType::Amnesiac);
  if (c != ActorId::None) Add(ctx.story, ctx.frame, ET::Suffers_Amnesia, c, c);
}

void FeelRemorse(FrameContext& ctx) {
  if (ctx.setting != Setting::Remorse) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId c = FindChar(story, f, AnchorType::Remorseful);
  if (c == ActorId::None || IsDistracted(story, f, c)) return;
  bool felt = false;
  for (ActorId p : UsedCharsUntil(story, f)) {
    if (p == c) continue;
    for (const Event* offence : BelievesOffendedEvents(story, f, c, p)) {
      // Cheating on someone only weighs on the cheater once that someone broke his heart.
      if (offence->type == ET::BelievesCommittedInfidelity && !IsHeartbrokenBy(story, f, c, p)) continue;
      Add(story, f, ET::Remorseful_About, c, p);
      felt = true;
    }
  }
  if (!felt) Add(story, f, ET::I_Dont_Know_Man, c, c);
}

// ---- Reports ---------------------------------------------------------------------------------

void DenounceOffencesAgainstTheCrown(FrameContext& ctx) {
  // Only a Report frame has anyone to denounce to; elsewhere nothing would come of the list.
  if (ctx.setting != Setting::Report) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorSet walk = ctx.activeChars;
  for (ActorId k : walk) {
    if (IsDistracted(story, f, k) || !IsCrowned(story, f, k)) continue;
    ActorSet offenders;
    for (const Event* e : HatesEvents(story, f, k)) offenders.Add(e->target);
    for (const Event* e : AngryEvents(story, f, k)) offenders.Add(e->target);
    offenders.Remove(k);
    const ActorSet listed = offenders;
    for (ActorId x : listed)
      if (BelievesIsArrested(story, f, k, x) || BelievesIsDead(story, f, k, x)) offenders.Remove(x);
    if (offenders.Empty()) continue;

    const ActorId r = FindChar(story, f, AnchorType::Takes_Crime_Report);
    if (r == ActorId::None || IsDistracted(story, f, r) || !IsAlive(story, f, r)) continue;
    const ActorId victim = ActorFace(story, f, k);
    for (ActorId x : offenders) AddReport(story, f, Crime::OffendedKing, k, r, victim, x, k);
  }
}

void ReportCrimes(FrameContext& ctx) {
  if (ctx.setting != Setting::Report) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId p = FindChar(story, f, AnchorType::Reporting_Crime);
  const ActorId r = FindChar(story, f, AnchorType::Takes_Crime_Report);
  if (p == ActorId::None || r == ActorId::None) return;
  if (IsDistracted(story, f, p) || IsDistracted(story, f, r) || !IsAlive(story, f, r)) return;
  const ActorId rf = ActorFace(story, f, r);

  for (const Event* belief : BelievesAreCriminals(story, f, p)) {
    const BelievesCrimed& crime = belief->believesCrimed;
    const ActorId x = crime.criminal;
    const ActorId v = crime.victim;
    // Nobody reports a criminal to his face, one already behind bars, or one the receiver
    // already knows about.
    if (rf == x || BelievesIsArrested(story, f, p, x) || BelievesIsCriminal(story, f, r, x)) continue;
    // Giving oneself up takes remorse about the victim.
    if (x == p && !hasTarget(RemorsefulAbout(story, f, p), v)) continue;
    AddReport(story, f, crime.crime, p, r, v, x, crime.reportedBy);
    AddBelievesCrimed(story, f, crime.crime, r, v, x, p);
    AddShock(story, f, Shock::Horrified, r, x, p);
  }
  for (const Event* lie : BelievesLiedByEvents(story, f, p))
    if (rf != lie->target) AddReport(story, f, Crime::Lie, p, r, p, lie->target, p);
  for (const Event* fright : FrightEvents(story, f, p))
    if (rf != fright->target) AddReport(story, f, Crime::Fright, p, r, p, fright->target, p);
}

// ---- Confession ------------------------------------------------------------------------------

void ConfessToTheHearer(FrameContext& ctx) {
  if (ctx.setting != Setting::Confession) return;
  Story& story = ctx.story;
  const int f = ctx.frame;
  const ActorId c = FindChar(story, f, AnchorType::Confessing);
  const ActorId h = FindChar(story, f, AnchorType::HearingConfession);
  // As for forgiveness: the hearer's grudge against the confessor is what the confession answers.
  auto ready = [&](ActorId who, ActorId other) {
    return IsCharacter(who) && IsActive(story, f, who) && IsAlive(story, f, who) &&
           !IsDistractedBeyondGrudge(story, f, who, ActorFace(story, f, other));
  };
  if (!ready(c, h) || !ready(h, c)) return;

  for (const Event* offence : BelievesOffendedEvents(story, f, c, h)) {
    if (offence->type != ET::BelievesCommittedInfidelity) continue;
    const ActorId lover = offence->believesInfidelity_Lover;
    Add(story, f, ET::ConfessesOffense, c, h).confesses_infidelityWith = lover;
    AddBelievesInfidelity(story, f, h, c, lover, h);
  }

  for (const Event* belief : BelievesAreCriminals(story, f, c)) {
    const BelievesCrimed& crime = belief->believesCrimed;
    if (crime.criminal != c || crime.victim != h) continue;
    Add(story, f, ET::Remorseful_About, c, h);
    AddReport(story, f, crime.crime, c, h, h, c, crime.reportedBy);
    // Whatever was confessed, the hearer files it as a theft.
    AddBelievesCrimed(story, f, Crime::Theft, h, h, c, c);
    if (crime.crime != Crime::Theft) continue;
    if (BelievesReturnedTreasureTo(story, f, c, h)) Add(story, f, ET::Forgives, h, c);
    else AddHate(story, f, HateReason::Stole_My_Treasure, h, c);
  }
}

}  // namespace qh::engine::Solver
