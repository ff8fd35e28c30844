// The steps played in every frame, in their one binding order.
//
// A step is a function of the frame's working state. Steps that belong to one setting test the
// setting themselves and do nothing elsewhere; the others apply to every frame. The order is the
// game: each step sees the events of the steps before it in the same frame and none after it.
// Every entry has its function.
#pragma once

#include <span>
#include <string_view>

#include "engine/solver.h"

namespace qh::engine::Solver {

using FrameStepFn = void (*)(FrameContext&);

struct FrameStep {
  int number;             // 1-based position in the frame
  std::string_view name;  // short name, for logs and debugging tools
  FrameStepFn run;        // never null
};

// The whole table, steps 1 to 69 in order.
std::span<const FrameStep> FrameSteps();

// Runs every step of the table, in order, on the frame in ctx.
void RunFrameSteps(FrameContext& ctx);

// Steps of the driver itself.
void FixFrameProps(FrameContext& ctx);          // 1: the setting's props into their anchors
void RemoveMisplacedActors(FrameContext& ctx);  // 2: player records where they may not stand
void KeepCagedCharacter(FrameContext& ctx);     // 3: the prisoner in the cage, out of other scenes

}  // namespace qh::engine::Solver
