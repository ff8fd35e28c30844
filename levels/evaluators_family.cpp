// Goal evaluators of the levels about family ties.
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels::Evaluators {

QH_EVALUATOR(Incest) {}  // not written yet

QH_EVALUATOR(Demo_Incest) {}  // not written yet

QH_EVALUATOR(Tim_Murders_Son) {}  // not written yet

QH_EVALUATOR(Inheritance) {}  // not written yet

QH_EVALUATOR(Oedipus) {}  // not written yet

}  // namespace qh::levels::Evaluators
