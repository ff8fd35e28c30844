// Dracula's curse and its cure, the bite at night, death by daylight, the crypt where vampires
// sleep and can be staked, Van Helsing's consultations, and Bernard the werewolf.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events.
// Vampirism, stakes and the werewolf's shape are read back through the story queries, so a bite
// written by an earlier step (or an earlier pass of the same step) counts at once.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Once Dracula is dead, every living vampire of the frame other than him is cured.
void CureVampiresOfDeadDracula(FrameContext& ctx);
// Those who see someone cured in this frame are happy for him.
void RejoiceAtCuredVampires(FrameContext& ctx);
// Dawn: the living one at OnDawn enjoys the sun, unless a vampire; Dracula hides from it unless
// his heart is already broken, any other vampire turns to ash.
void GreetTheDawn(FrameContext& ctx);
// LoveDay and Affair: a living vampire in the open burns in daylight (Dracula hides instead,
// unless his heart is already broken).
void BurnVampiresInDaylight(FrameContext& ctx);
// Crypt: a vampire sleeps; a stake-holder stakes the vampire across; two mortals fear the dark.
void VisitCrypt(FrameContext& ctx);
// LoveNight: a vampire bites a mortal partner, Dracula takes a living vampire partner as his
// love and lover; a mortal fears the dark while Dracula lives.
void PlayLoveNight(FrameContext& ctx);
// VanHelsing: he shows garlic to a vampire patient, or hears of vampires and hands out stakes.
void ConsultVanHelsing(FrameContext& ctx);
// LoveDay and LoveNight: Bernard changes shape with the night, and kills at the second night.
void ShiftWerewolf(FrameContext& ctx);

}  // namespace qh::engine::Solver
