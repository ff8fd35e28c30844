/*
 * Plays an arrangement out into a Story and holds the helpers through which steps move actors and
 * write events. Solve copies settings and actor records, writes the starting facts at frame -1,
 * then runs the frame steps on one FrameContext that is refreshed for each frame. Events and actor
 * records stay in the Story from frame to frame, while the active characters are rebuilt from the
 * records. The actor helpers change records in place and keep activeChars in step with them. The
 * specialised event writers all end in Add and then fill in the fields their event type needs.
 */
#include "engine/solver.h"

#include <algorithm>
#include <cassert>

#include "engine/frame_steps.h"
#include "story/queries.h"

namespace qh::engine::Solver {

namespace {

bool Holds(const std::vector<ActorId>& cast, ActorId id) {
  return std::find(cast.begin(), cast.end(), id) != cast.end();
}

// The facts a level starts from, written at frame -1 so that every frame sees them: the royal
// couple crowned and married, the treasure's first owner, Dracula's curse and his feud.
void AddToolboxFacts(Story& story, const std::vector<ActorId>& cast) {
  constexpr int kBeforeFirstFrame = -1;
  // Each spouse writes only their own half, so the marriage is recorded in both directions when
  // both are in the cast. A King without a Queen still gets his crown, but no love and no
  // marriage.
  auto royal = [&](ActorId me, ActorId partner) {
    Add(story, kBeforeFirstFrame, ET::Takes_Crown_From, me, ActorId::None);
    if (Holds(cast, partner)) {
      Add(story, kBeforeFirstFrame, ET::FallsInLoveWith, me, partner);
      Add(story, kBeforeFirstFrame, ET::Marries, me, partner);
    }
  };
  for (ActorId id : cast) {
    switch (id) {
      case ActorId::King: royal(ActorId::King, ActorId::Queen); break;
      case ActorId::Queen: royal(ActorId::Queen, ActorId::King); break;
      case ActorId::Merchant:
      case ActorId::Dragon:
        Add(story, kBeforeFirstFrame, ET::Got_Treasure_From, id, ActorId::None);
        break;
      case ActorId::Dracula:
        Add(story, kBeforeFirstFrame, ET::DraculaPlacesCurseUponTheLand, ActorId::Dracula, ActorId::Dracula);
        Add(story, kBeforeFirstFrame, ET::BelievesIsVampire, ActorId::Dracula, ActorId::Dracula);
        // Unlike the royal marriage, this hatred is written without asking whether VanHelsing is
        // in the cast. The opposite direction comes from his own case below.
        Add(story, kBeforeFirstFrame, ET::Hates, ActorId::Dracula, ActorId::VanHelsing);
        break;
      case ActorId::VanHelsing:
        Add(story, kBeforeFirstFrame, ET::Hates, ActorId::VanHelsing, ActorId::Dracula);
        break;
      default:
        break;
    }
  }
}

// An undefined setting becomes Empty instead of being dropped, so later frames keep their index
// and the actor records still point at the right frame.
Setting SettingOrEmpty(Setting setting) { return util::IsDefined(setting) ? setting : Setting::Empty; }

}  // namespace

Story Solve(const StoryConfig& config, const levels::LevelSpec& levelSpec, const SolveOptions& options) {
  Story story;
  // Both walk modes are set before the first event or record is written, so one mode holds for the
  // whole solve.
  story.events.WalkEveryEvent(options.plainWalks);
  story.actors.WalkEveryRecord(options.plainWalks);
  story.settings.reserve(config.settings.size());
  for (Setting s : config.settings) story.settings.push_back(SettingOrEmpty(s));

  // The player's records, in their order: it is the order in which each frame's characters
  // first become active, and so the order of every tie-break.
  // Room for the props each frame fixes as well, so that the records are not moved as it grows.
  story.actors.reserve(config.placedChars.size() + 4 * config.settings.size());
  for (const Actor& a : config.placedChars) {
    // Ids outside the vocabulary cannot come from a sanitized arrangement; they would corrupt
    // every actor set, so they never enter the story.
    if (!util::IsDefined(a.id)) continue;
    // The fixed flag is copied as the configuration gives it, so a record can count as fixed
    // before any step has run.
    story.actors.push_back(Actor{a.id, a.frame, a.anchor, a.fixedToFrame});
  }

  // Room for an expression per actor record, without growing frame by frame.
  story.expressions.reserve(story.actors.capacity());

  const std::vector<ActorId> cast = ToolboxChars(levelSpec);
  AddToolboxFacts(story, cast);

  // The fields are filled by position and must follow the order of declaration in FrameContext. It
  // keeps references to cast and story, so both must outlive the loop.
  FrameContext ctx{config, levelSpec, options, cast, story, 0, Setting::Empty, {}, -1};
  for (int frame = 0; frame < story.FrameCount(); ++frame) {
    ctx.frame = frame;
    ctx.setting = story.settings[static_cast<std::size_t>(frame)];
    // The set is built afresh from the records, so changes made to it in the previous frame do not
    // carry over. The anchor index goes back to -1 to mark that no prop is being fixed yet.
    ctx.activeChars = ActiveCharsAt(story.actors, frame);
    ctx.anchorIndex = -1;
    RunFrameSteps(ctx);
  }

  // Sorting waits until the last frame, because record order decides tie-breaks during play.
  // Within a frame, records taken off their anchor (-1) come before anchor 0, and records with
  // equal frame and anchor keep their order.
  story.actors.StableSort([](const Actor& a, const Actor& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.anchor < b.anchor;
  });
  return story;
}

// ---- Moving actors ---------------------------------------------------------------------------

void AddFixed(FrameContext& ctx, ActorId id) {
  // Only the props step knows which anchor is being prepared.
  assert(ctx.anchorIndex >= 0 && "AddFixed outside the fixed-props step");
  // Where assert is compiled out, this still stops a fixed record from being written at anchor -1.
  if (ctx.anchorIndex < 0) return;
  ctx.story.actors.push_back(Actor{id, ctx.frame, ctx.anchorIndex, true});
  if (IsCharacter(id)) ctx.activeChars.Add(id);
}

void AddActorAt(FrameContext& ctx, ActorId id, AnchorType anchorType) {
  ActorList& actors = ctx.story.actors;
  const Actor* standing = Find(ctx.story, ctx.frame, id);
  // The position is kept as an index because the push_back below may move the records and leave
  // the pointer dangling. With 7 records, a character found at data() + 2 gives 2; one not found
  // gives 7, the slot the new record is about to take.
  std::size_t record = standing ? static_cast<std::size_t>(standing - actors.data()) : actors.size();
  if (!standing) actors.push_back(Actor{id, ctx.frame, -1, false});
  actors.SetFixed(record, true);
  actors.SetAnchor(record, FindAnchorIndex(ctx.setting, anchorType));
  if (IsCharacter(id)) ctx.activeChars.Add(id);
}

// Records are unhooked, never erased, so the indexes of the others stay valid. A record that
// AddActorAt has placed is fixed, so it stays put here.
void RemoveActor(FrameContext& ctx, ActorId id) {
  bool fixedTwin = false;
  ActorList& actors = ctx.story.actors;
  // Moving a record out of its slot leaves the frame's links as they are.
  actors.ForEachInFrame(ctx.frame, [&](std::size_t i, const Actor& a) {
    if (a.id != id) return;
    if (a.fixedToFrame) fixedTwin = true;
    else actors.SetAnchor(i, -1);
  });
  // Decided after the walk, since the fixed twin may come after the player's record. With a player
  // record at anchor 2 and a fixed one at 0, the first goes to -1 and id stays active.
  if (!fixedTwin) ctx.activeChars.Remove(id);
}

// ---- Event writers ---------------------------------------------------------------------------

Event& Add(Story& story, int frame, ET type, ActorId source, ActorId target) {
  return story.events.Append(frame, type, source, target);
}

Event& AddDied(Story& story, int frame, ActorId corpse, DeathCause cause) {
  // The corpse is both source and target, so this event names no killer. A killing needs its own
  // Murders event, which VisitCrypt writes just before.
  Event& e = Add(story, frame, ET::Died, corpse, corpse);
  e.deathCause = cause;
  return e;
}

Event& AddHate(Story& story, int frame, HateReason reason, ActorId hater, ActorId hated) {
  Event& e = Add(story, frame, ET::Hates, hater, hated);
  e.hateReason = reason;
  return e;
}

Event& AddShock(Story& story, int frame, Shock shockType, ActorId me, ActorId about, ActorId lookAt) {
  Event& e = Add(story, frame, ET::Shocked_By, me, about);
  e.shocked_Type = shockType;
  e.lookingAt = lookAt;
  return e;
}

Event& AddBelievesDied(Story& story, int frame, ActorId believer, ActorId dead) {
  return Add(story, frame, ET::Believes_Died, believer, dead);
}

Event& AddBelievesCrimed(Story& story, int frame, Crime crime, ActorId believer, ActorId victim,
                         ActorId criminal, ActorId reportedBy) {
  // The criminal is stored twice, as the event's target and in the crime details, and the two must
  // agree.
  Event& e = Add(story, frame, ET::Believes_Crimed, believer, criminal);
  e.believesCrimed.crime = crime;
  e.believesCrimed.victim = victim;
  e.believesCrimed.criminal = criminal;
  e.believesCrimed.reportedBy = reportedBy;
  return e;
}

Event& AddReport(Story& story, int frame, Crime crime, ActorId reporter, ActorId receiver,
                 ActorId victim, ActorId criminal, ActorId firstReporter) {
  Event& e = Add(story, frame, ET::Reports_Crime_To, reporter, receiver);
  e.reportsCrime.crime = crime;
  e.reportsCrime.victim = victim;
  e.reportsCrime.criminal = criminal;
  // The source is whoever speaks now, while reportedBy keeps the first reporter, who may be
  // someone else.
  e.reportsCrime.reportedBy = firstReporter;
  return e;
}

Event& AddBelievesInfidelity(Story& story, int frame, ActorId believer, ActorId unfaithful,
                             ActorId lover, ActorId legitimateSpouse) {
  Event& e = Add(story, frame, ET::BelievesCommittedInfidelity, believer, unfaithful);
  e.believesInfidelity_Lover = lover;
  e.believesInfidelity_Spouse = legitimateSpouse;
  return e;
}

Event& AddEnvy(Story& story, int frame, ActorId envier, ActorId envied, EnvyReason reason,
               ActorId lookingAt) {
  Event& e = Add(story, frame, ET::Envies, envier, envied);
  e.envyReason = reason;
  e.lookingAt = lookingAt;
  return e;
}

Event& AddKidnap(Story& story, int frame, ActorId kidnapper, ActorId victim) {
  // Asked before the event exists, so the kidnapping itself cannot change the answer.
  const bool inSuit = kidnapper != ActorId::None && CurrentDisguised(story, frame) == kidnapper;
  Event& e = Add(story, frame, ET::Kidnaps, kidnapper, victim);
  // Only the kidnapper's own disguise counts: if someone else wears the suit, the field stays
  // None. The source remains the real kidnapper either way.
  e.kidnaps_KidnapperDisguisedAs = inSuit ? ActorId::Dragon : ActorId::None;
  return e;
}

Event& AddExpression(Story& story, int frame, ActorId me, ActorId target, Expression expression,
                     BalloonType balloonType, ActorId balloonCharacter) {
  Event& e = Add(story, frame, ET::ShowExpression, me, target);
  e.showExpression = expression;
  e.showExpression_BalloonType = balloonType;
  e.showExpression_BalloonChar = balloonCharacter;
  return e;
}

Event& AddConfusedExpression(Story& story, int frame, ActorId me) {
  return AddExpression(story, frame, me, me, Expression::I_Dont_Know);
}

Event& AddExpressionThroneHappy(Story& story, int frame, ActorId sitting) {
  return AddExpression(story, frame, sitting, sitting, Expression::Sitting_On_Throne_Happy);
}

Event& AddExpressionThroneBalloon(Story& story, int frame, ActorId sitting, BalloonType balloonType,
                                  ActorId thinkingAbout) {
  return AddExpression(story, frame, sitting, sitting, Expression::Sitting_On_Throne_Thinking,
                       balloonType, thinkingAbout);
}

}  // namespace qh::engine::Solver
