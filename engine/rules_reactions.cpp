/*
 * Turns what characters see and what happens in a frame into feelings, grudges and shocks, by
 * querying the story and appending new events to it. The steps share nothing but the frame
 * context, so a later step learns of an earlier one through the events it left. Frights written
 * while characters look at each other become shocks in the second step, and hatreds, whether from
 * sight or from the frame's events, are then read by the step that ends love. The step for the
 * lonely comes last because it asks whether anything at all has happened to a character in the
 * frame.
 */
#include "engine/rules_reactions.h"

#include <algorithm>

#include "story/queries.h"

namespace qh::engine::Solver {

using ListOfEventExtensions::has;

namespace {

bool IsOneOf(ActorId id, ActorId a, ActorId b) { return id == a || id == b; }

// The target is the face that frightened and lookingAt is the body behind it. When s wears the
// Dragon's face, the event names the Dragon and looks at s; ShockOfTheFrightened later judges by
// the face.
Event& AddFright(Story& story, int frame, ActorId frightened, ActorId byFace, ActorId lookingAt) {
  Event& e = Add(story, frame, ET::FrightenedBy, frightened, byFace);
  e.lookingAt = lookingAt;
  return e;
}

bool CuredInFrame(const Story& story, int frame, ActorId id) {
  return id != ActorId::None && HasEvent(story, frame, ET::CuredFromVampirism, id, ActorId::None);
}

// Both questions are asked of the same frame, so this relies on a vampire still counting as one
// after death.
bool IsDeadVampire(const Story& story, int frame, ActorId id) {
  return IsVampire(story, frame, id) && IsDead(story, frame, id);
}

// The characters standing in the frame, props left out.
ActorSet CharactersPresent(const Story& story, int frame) {
  // Collected afresh from the story at the time of the call, whereas the steps that loop over
  // ctx.activeChars use the frame's own list.
  ActorSet out;
  for (ActorId id : ActiveChars(story, frame))
    if (IsCharacter(id)) out.Add(id);
  return out;
}

}  // namespace

// ---- Step 26 ---------------------------------------------------------------------------------

void ReactionsToSight(FrameContext& ctx) {
  Story& story = ctx.story;
  const int frame = ctx.frame;
  // A copy, so the loop keeps to one fixed cast while its body appends events.
  const ActorSet present = ctx.activeChars;
  for (ActorId p : present) {
    // Only the one who looks must be available and alive. The one seen may be a corpse or a ghost,
    // which several tests below depend on.
    if (!IsAvailableAndAlive(story, frame, p)) continue;
    const ActorId pf = ActorFace(story, frame, p);
    for (ActorId s : CharsICanSee(story, frame, p)) {
      // Tests on sf ask about the mask, tests on s about the body under it. The tests below are
      // independent, so one sight can write several events.
      const ActorId sf = ActorFace(story, frame, s);

      // Shown only when the hatred is one-sided: if s hates p's face in return, neither of them
      // gets this event from the other.
      if (Hates(story, frame, p, sf) && !Hates(story, frame, s, pf)) {
        Add(story, frame, ET::BeHatin, p, sf).lookingAt = s;
        // Tim and the Queen glare so that whoever they hate notices.
        if (IsOneOf(p, ActorId::Tim, ActorId::Queen) && IsAvailableAndAlive(story, frame, s)) {
          // The outer test asked whether s hates p's face; this one asks about p in person, and
          // the two can differ when p is masked.
          const ET answer = Hates(story, frame, s, p) ? ET::BeHatin : ET::FrightenedBy;
          Add(story, frame, answer, s, p).lookingAt = p;
        }
      }

      if (CuredInFrame(story, frame, s) && !IsVampire(story, frame, p))
        Add(story, frame, ET::FeelingHappy, p, s);

      // A ghost resting in its grave frightens nobody.
      if (IsGhost(story, frame, s) && GetAnchorForActor(story, frame, s) != AnchorType::Inside_Grave)
        AddFright(story, frame, p, sf, s);

      // The face decides here, so anyone masked as the Dragon frightens too, unless caged or seen
      // by someone in love with the Dragon.
      if (sf == ActorId::Dragon && !IsCaged(story, frame, s) &&
          !IsInLoveWith(story, frame, p, ActorId::Dragon))
        AddFright(story, frame, p, sf, s);

      // The reverse of the test above: p is the one in disguise and s the one frightened, so the
      // love asked about is that of s.
      if (IsDisguised(story, frame, p) && !IsCaged(story, frame, p) &&
          !IsInLoveWith(story, frame, s, ActorId::Dragon))
        Add(story, frame, ET::DragonSuitFrights, p, s);

      // The killer knows what lies there; his own victim does not frighten him.
      if (IsCorpse(story, frame, s) && !IsFearless(story, frame, p) &&
          !BelievesKilled(story, frame, p, s, p))
        AddFright(story, frame, p, sf, s);

      // A viewer holding a stake skips the whole block: no fright, no new belief and no hissing.
      if (!IsVampire(story, frame, p) && IsVampire(story, frame, s) && IsAlive(story, frame, s) &&
          !HasStake(story, frame, p)) {
        AddFright(story, frame, p, sf, s);
        const std::vector<ActorId> believed = BelievesAreVampires(story, frame, p);
        // The belief names the body, not the face, and is added only if p does not hold it yet.
        if (std::find(believed.begin(), believed.end(), s) == believed.end())
          Add(story, frame, ET::BelievesIsVampire, p, s);
        if (IsAvailableAndAlive(story, frame, s) && ctx.setting == Setting::Marriage)
          AddExpression(story, frame, s, p, Expression::Vampire_Hissing);
      }

      if (IsDeadVampire(story, frame, s) && BelievesKilled(story, frame, p, s, p))
        Add(story, frame, ET::FeelingSad, p, s);

      if (p == ActorId::Dracula && IsDeadVampire(story, frame, s))
        Add(story, frame, ET::FeelingSad, p, s);

      // The Queen resents the wearer of the crown in person, and only while she has none herself.
      if (p == ActorId::Queen && !IsCrowned(story, frame, ActorId::Queen) && IsCrowned(story, frame, s))
        AddHate(story, frame, HateReason::You_Got_My_Crown, ActorId::Queen, s);

      if (IsDead(story, frame, s) && IsHeartbrokenBy(story, frame, p, s))
        Add(story, frame, ET::FeelingHeartbroken, p, s);
    }
  }
}

// ---- Step 54 ---------------------------------------------------------------------------------

void ShockOfTheFrightened(FrameContext& ctx) {
  Story& story = ctx.story;
  const int frame = ctx.frame;
  for (const Event* e : EventsAt(story, frame, ET::FrightenedBy)) {
    const ActorId me = e->source;
    const ActorId about = e->target;
    // Asked again because the fright may come from a much earlier step, and its victim may have
    // died or become unavailable since.
    if (!IsAvailableAndAlive(story, frame, me)) continue;
    // Both conditions are needed for heartbreak. A loved one lying dead unmasked gives Heartbreak;
    // a living Dragon gives Frightened, even to someone who cares about him.
    const Shock shock = CaresAbout(story, frame, me, about) && IsDead(story, frame, about)
                            ? Shock::Heartbreak
                            : Shock::Frightened;
    AddShock(story, frame, shock, me, about, about);
  }
}

// ---- Step 65 ---------------------------------------------------------------------------------

void HatredFromEvents(FrameContext& ctx) {
  Story& story = ctx.story;
  const int frame = ctx.frame;
  for (const Event* e : EventsAt(story, frame)) {
    const ActorId a = e->source;
    const ActorId b = e->target;
    // Who bears the grudge depends on the type: the source for beliefs, the target for refusals,
    // arrests, kidnappings and insults, and bystanders as well in some cases.
    switch (e->type) {
      case ET::BelievesCommittedInfidelity:
        if (IsInLoveWith(story, frame, a, b) && IsAvailableAndAlive(story, frame, a))
          Add(story, frame, ET::AngryAtInfidelity, a, b);
        break;

      case ET::Believes_Lost_Treasure:
        // A spouse married for the money blames the other for losing it.
        if (IsMarriedWith(story, frame, a, b) && !IsInLoveWith(story, frame, a, b))
          Add(story, frame, ET::AngryAtForLosingTreasure, a, b).lookingAt = ActorId::Treasure_Chest;
        break;

      case ET::Rejects_Love:
      case ET::Rejects_Marriage: {
        const Compatibility reason = e->rejectionReason;
        // Here a refused and b was refused. Anger needs a resentful b who declared love in this
        // very frame, and a refusal for kinship or mispairing angers nobody.
        if (!IsResentful(story, frame, b) || !HasEvent(story, frame, ET::DeclaresLove, b, ActorId::None) ||
            reason == Compatibility::Incestuous || reason == Compatibility::Mispaired)
          break;
        Add(story, frame, ET::AngryAtRejection, b, a);
        // A faithful refusal without a named rival leaves nobody to hate.
        const bool forSomeone = reason == Compatibility::AlreadyMarried || reason == Compatibility::Faithful;
        // If b declares to a, who is AlreadyMarried with rejectedFor set to c, then b is angry at
        // a and hates c while looking at a. The murder rules read both as jealousy.
        if (forSomeone && e->rejectedFor != ActorId::None)
          AddHate(story, frame, HateReason::Rejected_For_You, b, e->rejectedFor).lookingAt = a;
        break;
      }

      case ET::Murders: {
        const ActorId af = ActorFace(story, frame, a);
        // Written without asking whether the victim still lives, and aimed at the face the killer
        // showed.
        AddHate(story, frame, HateReason::Killed_Me, b, af);
        for (ActorId w : CharactersPresent(story, frame))
          if (w != a && w != b && CanSeeBody(story, frame, w, a) && CaresAbout(story, frame, w, af))
            AddHate(story, frame, HateReason::Killed_Someone_I_Care_About, w, af);
        break;
      }

      case ET::Heartbroken_By: {
        const ActorId af = ActorFace(story, frame, a);
        const ActorId bf = ActorFace(story, frame, b);
        // Here a is the heartbroken and b the cause. A resentful onlooker who sees a and cares for
        // a's face takes sides, unless b's face is dear to him too.
        for (ActorId w : CharactersPresent(story, frame))
          if (w != a && w != b && IsResentful(story, frame, w) && CanSeeBody(story, frame, w, a) &&
              CaresAbout(story, frame, w, af) && !CaresAbout(story, frame, w, bf))
            AddHate(story, frame, HateReason::Heartbroke_Someone_I_Care_About, w, bf);
        break;
      }

      case ET::Executes: {
        const ActorId af = ActorFace(story, frame, a);
        // Goes through the whole cast, not just those present, so friends of the executed bear the
        // grudge without having seen it.
        for (ActorId c : ctx.toolboxChars) {
          if (c == b) AddHate(story, frame, HateReason::Killed_Me, c, af);
          else if (CaresAbout(story, frame, c, b))
            AddHate(story, frame, HateReason::Killed_Someone_I_Care_About, c, af);
        }
        break;
      }

      case ET::Believes_Crimed: {
        const ActorId bf = ActorFace(story, frame, b);
        const BelievesCrimed& crime = e->believesCrimed;
        if (crime.crime == Crime::Murder) {
          // The believer must care about the victim and not be the criminal, since killers record
          // a belief about their own murder as well.
          if (CaresAbout(story, frame, a, crime.victim) && a != crime.criminal)
            AddHate(story, frame, HateReason::Killed_Someone_I_Care_About, a, bf);
        } else if (crime.crime == Crime::Theft) {
          // Theft is resented by its victim alone, and not if he forgives it within the same
          // frame.
          if (a == crime.victim && !HasEvent(story, frame, ET::Forgives, a, b))
            AddHate(story, frame, HateReason::Stole_My_Treasure, a, bf);
        }
        break;
      }

      case ET::Arrests:
        // The Knight holds no grudge over being arrested.
        if (b != ActorId::Knight)
          AddHate(story, frame, HateReason::Arrested_Me, b, ActorFace(story, frame, a));
        break;

      case ET::Kidnaps:
        AddHate(story, frame, HateReason::Kidnapped_Me, b, ActorFace(story, frame, a));
        break;

      case ET::Insults:
        AddHate(story, frame, HateReason::Insulted_Me, b, a);
        break;

      default:
        break;
    }
  }
}

// ---- Step 66 ---------------------------------------------------------------------------------

void WorryForTheSick(FrameContext& ctx) {
  Story& story = ctx.story;
  const int frame = ctx.frame;
  if (!MayHave(story, ET::BecomesIndigested)) return;  // nobody has been sick yet
  const ActorSet present = ctx.activeChars;
  for (ActorId p : present) {
    if (!IsAvailableAndAlive(story, frame, p)) continue;
    for (ActorId s : CharsICanSee(story, frame, p)) {
      const ActorId sf = ActorFace(story, frame, s);
      // Care goes by the face and sickness by the body, so a sick stranger wearing a loved one's
      // mask is worried over.
      if (CaresAbout(story, frame, p, sf) && IsSick(story, frame, s))
        Add(story, frame, ET::FeelingWorried, p, sf).lookingAt = s;
    }
  }
}

// ---- Step 67 ---------------------------------------------------------------------------------

void HatredEndsLove(FrameContext& ctx) {
  // Covers hatreds from any earlier step of the frame, so it must run after HatredFromEvents.
  for (const Event* e : EventsAt(ctx.story, ctx.frame, ET::Hates))
    if (e->source != ActorId::None && IsInLoveWith(ctx.story, ctx.frame, e->source, e->target))
      Add(ctx.story, ctx.frame, ET::Stops_Loving, e->source, e->target);
}

// ---- Step 68 ---------------------------------------------------------------------------------

void FeelingsOfTheLonely(FrameContext& ctx) {
  Story& story = ctx.story;
  const int frame = ctx.frame;
  // Only an anger or a heartbreak shows on one left alone.
  if (!MayHave(story, ET::AngryAtRejection) && !MayHave(story, ET::AngryAtInfidelity) &&
      !MayHave(story, ET::AngryAtForLosingTreasure) && !MayHave(story, ET::Heartbroken_By))
    return;
  const ActorSet present = ctx.activeChars;
  for (ActorId p : present) {
    if (!IsAvailableAndAlive(story, frame, p) || !CharsICanSee(story, frame, p).Empty()) continue;
    // Any event of the frame naming p on either side rules out brooding, including those this loop
    // has just added.
    const bool takesPart = HasEventThat(story, frame, [p](const Event& e) {
      return e.source == p || e.target == p;
    });
    if (takesPart) continue;
    // Anger hides heartbreak: an angry p gets a single event aimed at himself, and the heartbreaks
    // below are skipped.
    if (has(AngryEvents(story, frame, p))) {
      Add(story, frame, ET::FeelingAngry, p, p);
      continue;
    }
    // One event for each heartbreak, aimed at the one who caused it.
    for (const Event* h : HeartbrokenByEvents(story, frame, p))
      Add(story, frame, ET::FeelingHeartbroken, p, h->target);
  }
}

}  // namespace qh::engine::Solver
