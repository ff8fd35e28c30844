// Death, graves, ghosts and time: who dies of age, sickness or burial, how the dead come back
// into later frames (as ghosts or as corpses), how a miracle undoes a death, and how the living
// learn of deaths and of returns from the dead.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events (the
// grave also sends vampires out of the frame). Being dead, a ghost or old is read back through
// the story queries, so a death written by an earlier step counts for every later step of the
// same frame.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Aging: the one at AgingCharacter grows old, or dies of old age when already old. Vampires
// and the dead are untouched.
void GrowOld(FrameContext& ctx);
// Graveyard: whoever lies at Inside_Grave is put into it, dead or alive; a vampire cannot be
// and leaves the frame instead.
void PutIntoGrave(FrameContext& ctx);
// Every frame but Miracle: the dead placed again rise as ghosts, unless buried in this frame
// or left with nothing to rise (ash, staked, beheaded, smitten).
void RaiseGhosts(FrameContext& ctx);
// Every frame but Miracle: the dead who are no ghosts lie as corpses, unless the frame has a
// burial.
void ShowCorpses(FrameContext& ctx);
// The living whom a ghost can see see it; a ghost frightens those it hates.
void SeeGhosts(FrameContext& ctx);
// Graveyard, after a murder at the grave: whoever still lies alive in the grave dies there.
void DieInGrave(FrameContext& ctx);
// Miracle: the dead receiver is brought back to life; a living one ignores the miracle.
void WorkMiracle(FrameContext& ctx);
// The deaths, corpses, burials and ghost sightings written so far in the frame become beliefs:
// a death is known to the whole cast, a body or a ghost to those in the frame.
void SpreadNewsOfDeaths(FrameContext& ctx);
// Seeing alive one believed dead corrects the belief; a murderer meeting his victim again is
// horrified and afraid.
void MeetTheLivingDead(FrameContext& ctx);
// Sickness: the sick one at Sick dies of it; a healthy one falls sick (indigestion).
void SufferSickness(FrameContext& ctx);
// TimePasses: the whole cast used so far ages; the old die first.
void PassTime(FrameContext& ctx);

}  // namespace qh::engine::Solver
