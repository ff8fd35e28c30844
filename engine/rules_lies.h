// How words change what characters believe and feel: Iago's lies, insults and fights, crimes
// reported to a listener, offences against a crowned character, confession, remorse,
// forgiveness and amnesia.
//
// Each function is one step of the frame table (frame_steps.cpp) and only appends events.
// Beliefs, grudges and remorse are read back through the story queries; lists a step walks are
// taken before it writes, so its own events never feed back into the same walk.
#pragma once

#include "engine/solver.h"

namespace qh::engine::Solver {

// Lie_Death: Iago tells the one on the right that the character in the balloon died, and is
// believed; with an empty balloon neither knows what to say.
void LieAboutDeath(FrameContext& ctx);
// Lie_Slander: Iago speaks ill of the character in the balloon, and the listener hates him.
void Slander(FrameContext& ctx);
// Fight: each fighter insults the other if he hates him.
void TradeInsults(FrameContext& ctx);
// Forgiveness: the confessing one asks forgiveness for each offence he believes he did the
// listener, honestly when remorseful, and is forgiven each time.
void AskForgiveness(FrameContext& ctx);
// Amnesia: the one at the anchor forgets.
void SufferAmnesia(FrameContext& ctx);
// Remorse: remorse about everyone the character believes he wronged; an infidelity only
// weighs on him when its victim broke his heart.
void FeelRemorse(FrameContext& ctx);
// Every frame, acting only in Report: each crowned character of the frame denounces to the
// receiver everybody he hates or is angry at, unless believed arrested or dead.
void DenounceOffencesAgainstTheCrown(FrameContext& ctx);
// Report: the reporter tells the receiver of the crimes he believes in, the lies told to him
// and the frights he suffered.
void ReportCrimes(FrameContext& ctx);
// Insult: the one insulting insults the face of the one on the right.
void DeliverInsult(FrameContext& ctx);
// Confession: the confessing one owns up to the hearer about his infidelities and his crimes
// against her; a returned theft is forgiven, any other theft is hated.
void ConfessToTheHearer(FrameContext& ctx);

}  // namespace qh::engine::Solver
