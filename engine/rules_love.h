// How characters fall in and out of love, declare it, marry or refuse, discover that they are
// family, and have their hearts broken. Love, marriage, affairs, heartbreak and kinship are
// read back from the events written here by the story queries; whether one can love or marry
// another is compatibility.h's answer, and a refusal records that answer as its reason.
//
// Most tests look at the face the other one shows: a character in love with the Prince is in
// love with whoever wears the Prince's mask.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// A freed prisoner falls for the rescuer, compatible or not, unless hating or suspecting him.
void LoveForRescuer(FrameContext& ctx);
// LoveDay: the two lovers smile at each other unless one fears the other.
void LoveDaySmiles(FrameContext& ctx);
// Family: the declarer becomes the other's parent unless already related; lovers and spouses
// who turn out to be kin are horrified.
void FamilyRevealed(FrameContext& ctx);
// Marriage: ghost lovers declare, kin recoil, the compatible fall in love, and each side
// consents or refuses; two consents make a marriage (and may pass a crown).
void MarriageCeremony(FrameContext& ctx);
// LoveDay and Affair (and LoveNight for the trailer): love lost, found, declared, refused, and
// the affair of two who declared to each other.
void LoveScene(FrameContext& ctx);
// Each cast member's heart broken by the frame's rejections, declarations to others, believed
// infidelities, insults, crimes and deaths.
void Heartbreaks(FrameContext& ctx);
// The heartbroken who stand in the frame show it.
void FeelingHeartbroken(FrameContext& ctx);

}  // namespace qh::engine::Solver
