// One shared record of tuning values, read by the level page, its panels and the actors.
#pragma once

#include "util/geometry.h"

namespace qh::util {

struct TweakableVariables {
  float eraseDuration = 0.5f;            // seconds an erased actor takes to fade out
  float actorFPS = 9;                    // frames per second of actor animations
  float UIAnimationsFPS = 24;            // frames per second of interface animations
  Color COLOR_GOAL_SOLVED_NOW{0, 1, 0, 1};
  Color COLOR_GOAL_EVER_SOLVED{0.5f, 0.5f, 0.5f, 1};
  Color COLOR_GOAL_NEVER_SOLVED{1, 0, 0, 1};
  Color COLOR_LOCKED_LEVEL{0.5f, 0.5f, 0.5f, 1};
  float dropToolShrinkScale = 0.75f;     // scale a dropped tool shrinks to
  float dropToolShrinkDuration = 0.02f;  // seconds
  float draggedActorShadowRatio = 0.3f;  // shadow size relative to the dragged actor
  float distanceToDeleteGrabbedFrame = 0.2f;  // page units a frame must be dragged off to clear it
  float dissolveDuration = 2;            // seconds
  float actorScale3 = 1.03f;             // actor scale on strips of up to three frames
  float actorScale6 = 0.82f;             // actor scale on strips of up to six frames, whose cells are 0.8 as tall
  float mainGoalScale3 = 2.7f;
  float mainGoalScale6 = 2.1f;
  float secretGoalScale3 = 1.7f;
  float secretGoalScale6 = 1.7f;
  float dialogBalloonScale = 1.4f;
  float toolboxSeparationWidth = 0.09f;  // page units between toolbox entries
};

}  // namespace qh::util
