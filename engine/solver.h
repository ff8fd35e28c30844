// The rules engine's entry point and the working state every rule step is handed.
//
// Solve plays an arrangement out frame by frame into a fresh Story: toolbox facts first, then
// for each frame the ordered steps of frame_steps.h. Steps only append events, move actors of
// the frame being played, or (the last step) write that frame's expressions. Everything that
// carries from one frame to the next lives in the event log and is read back through the story
// queries, so a step sees what every earlier step wrote and nothing of the later ones.
//
// Solve is a pure function of its arguments: no state survives a call, the configuration and the
// level are never changed, and solving the same arrangement twice gives the same log.
#pragma once

#include <vector>

#include "levels/level_spec.h"
#include "story/actor_set.h"
#include "story/event_log.h"
#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::engine {

// The engine speaks the story vocabulary throughout.
using namespace qh::story;

namespace Solver {
using namespace story::Solver;

// How a solve is run. Plain values: nothing of this lives anywhere but in the caller's hands.
struct SolveOptions {
  // The variant of a few love and loneliness rules used when recording the game's trailer.
  bool tunedForVideoRecording = false;
  // For the tests that hold the fast solve to the plain one: the story's walks read every event
  // and every actor record, and no rule or query takes a shortcut, so each answer is computed
  // exactly as it is defined. The story told must be the same.
  bool plainWalks = false;
};

// The working state of the frame being played. One record is built per solve and updated as
// the frame loop advances; every step receives it.
struct FrameContext {
  // The call's inputs (read only).
  const StoryConfig& config;
  const levels::LevelSpec& levelSpec;
  const SolveOptions& options;
  // The level's cast: characters of the toolbox in toolbox order, VanHelsing appended when the
  // toolbox offers his setting (Solver::ToolboxChars).
  const std::vector<ActorId>& toolboxChars;

  // The story under construction; story.actors is the one list of actor records.
  Story& story;
  int frame = 0;                     // index of the frame being played, 0-based
  Setting setting = Setting::Empty;  // the configuration's setting of that frame
  // The characters standing in the frame, in the order they entered it. Its order decides the
  // tie-breaks of every walk over "the characters of the frame".
  ActorSet activeChars;
  int anchorIndex = -1;  // the anchor being prepared while props are fixed (AddFixed)
};

// Plays `config` out against `levelSpec` and returns the solved story.
Story Solve(const StoryConfig& config, const levels::LevelSpec& levelSpec,
            const SolveOptions& options = {});

// ---- Moving actors of the frame being played --------------------------------------------------

// Appends {id, frame, ctx.anchorIndex, fixed} to the story's actors; a character joins activeChars.
// Only for the fixed-props step, which sets ctx.anchorIndex.
void AddFixed(FrameContext& ctx, ActorId id);
// Moves id (its record in the frame, or a new one) to the first anchor of that type, fixed.
void AddActorAt(FrameContext& ctx, ActorId id, AnchorType anchorType);
// Player records of id in the frame get anchor -1; id stays active while a fixed twin stands.
void RemoveActor(FrameContext& ctx, ActorId id);

// ---- Event writers ----------------------------------------------------------------------------
// Each appends one event of `frame` to story.events, fills only the fields named and returns it.
// The reference stays valid while later events are appended (the log never moves its events).

// {type, source, target}.
Event& Add(Story& story, int frame, ET type, ActorId source, ActorId target);
// Died (corpse, corpse) with deathCause = cause.
Event& AddDied(Story& story, int frame, ActorId corpse, DeathCause cause);
// Hates (hater, hated) with hateReason = reason.
Event& AddHate(Story& story, int frame, HateReason reason, ActorId hater, ActorId hated);
// Shocked_By (me, about) with shocked_Type = shockType and lookingAt = lookAt.
Event& AddShock(Story& story, int frame, Shock shockType, ActorId me, ActorId about, ActorId lookAt);
// Believes_Died (believer, dead).
Event& AddBelievesDied(Story& story, int frame, ActorId believer, ActorId dead);
// Believes_Crimed (believer, criminal) with believesCrimed {crime, victim, criminal, reportedBy}.
Event& AddBelievesCrimed(Story& story, int frame, Crime crime, ActorId believer, ActorId victim,
                         ActorId criminal, ActorId reportedBy);
// Reports_Crime_To (reporter, receiver) with reportsCrime {crime, victim, criminal, firstReporter}.
Event& AddReport(Story& story, int frame, Crime crime, ActorId reporter, ActorId receiver,
                 ActorId victim, ActorId criminal, ActorId firstReporter);
// BelievesCommittedInfidelity (believer, unfaithful) with the lover and the legitimate spouse.
Event& AddBelievesInfidelity(Story& story, int frame, ActorId believer, ActorId unfaithful,
                             ActorId lover, ActorId legitimateSpouse);
// Envies (envier, envied) with envyReason = reason and lookingAt.
Event& AddEnvy(Story& story, int frame, ActorId envier, ActorId envied, EnvyReason reason,
               ActorId lookingAt);
// Kidnaps (kidnapper, victim); the kidnapper shows as the Dragon while in the dragon disguise.
Event& AddKidnap(Story& story, int frame, ActorId kidnapper, ActorId victim);
// ShowExpression (me, target): forces me's expression, balloon and balloon character this frame.
Event& AddExpression(Story& story, int frame, ActorId me, ActorId target, Expression expression,
                     BalloonType balloonType = BalloonType::None,
                     ActorId balloonCharacter = ActorId::None);
// ShowExpression (me, me) with I_Dont_Know and no balloon.
Event& AddConfusedExpression(Story& story, int frame, ActorId me);
// ShowExpression (sitting, sitting) with Sitting_On_Throne_Happy and no balloon.
Event& AddExpressionThroneHappy(Story& story, int frame, ActorId sitting);
// ShowExpression (sitting, sitting) with Sitting_On_Throne_Thinking, the balloon about thinkingAbout.
Event& AddExpressionThroneBalloon(Story& story, int frame, ActorId sitting, BalloonType balloonType,
                                  ActorId thinkingAbout);

}  // namespace Solver
}  // namespace qh::engine
