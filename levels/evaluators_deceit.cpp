// Goal evaluators of the levels about lies, masks and infidelity.
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels::Evaluators {

QH_EVALUATOR(Lie_Iago_Steals_Maria) {}  // not written yet

QH_EVALUATOR(Mask_Tim_Takes_Queen) {}  // not written yet

QH_EVALUATOR(Disguised_To_Cheat) {}  // not written yet

QH_EVALUATOR(Husband_Tests_Wife) {}  // not written yet

QH_EVALUATOR(Waiting_For_Godot) {}  // not written yet

}  // namespace qh::levels::Evaluators
