// The first couple, AdamGen and EveGen: love in Eden, the apple offered at the tree by Eve or by
// the Snake, Adam's temptation, God's judgment, loneliness in solitude and without love, and the
// indigestion of those who ate too many apples.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events. The
// apple, temptation, smiting and loneliness are read back through the story queries; the tree,
// God and whoever waits in the tree are props and characters fixed by the frame's first step.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Solitude: the lovers of the two great romances feel lonely there, dreaming of whom they love.
void FeelSolitude(FrameContext& ctx);
// Judgment: God praises the loving innocent, smites whoever ate the forbidden apple once, and
// is sad otherwise.
void JudgeBeforeGod(FrameContext& ctx);
// Eden: Adam and Eve fall in love, unless Eve ate the apple and now tempts Adam with it.
void PlayEden(FrameContext& ctx);
// In every frame, Adam and Eve without love are lonely (in the trailer's weddings, everyone is).
void FeelFirstCoupleLoneliness(FrameContext& ctx);
// GenesisTree: the Snake or Eve offers the apple to the witness, who may refuse it.
void OfferAppleAtTree(FrameContext& ctx);
// Three apples or more give indigestion, in every frame where the glutton is present.
void SufferAppleIndigestion(FrameContext& ctx);

}  // namespace qh::engine::Solver
