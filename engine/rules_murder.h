// Murder, poison and wine: who kills whom with a knife (in the murder scene and at the grave),
// who poisons the cellar's wine and who drinks it in the study, and who takes poison from the
// cellar shelf out of heartbreak.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Murder: the killer at MurderKiller (Tim, while he lives) stabs the living victim at
// MurderVictim when he has a motive, and hides the knife otherwise.
void CommitMurderScene(FrameContext& ctx);
// Graveyard: the one next to the grave kills the living one lying in it when he has a motive.
void MurderAtTheGrave(FrameContext& ctx);
// Study: the one in the chair drinks the cellar's wine, unless he poisoned it himself; poisoned
// wine kills whoever drinks it and makes its poisoner a murderer.
void DrinkWineInStudy(FrameContext& ctx);
// Poison: at Taking_Poison, Tim or Ligeia poison the wine for a living enemy when the level has
// a study; anybody else drinks from the shelf out of heartbreak, or fears the poison and lives.
void TakePoison(FrameContext& ctx);

}  // namespace qh::engine::Solver
