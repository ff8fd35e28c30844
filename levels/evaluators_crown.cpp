// Goal evaluators of the levels about the crown, the prison and the treasure.
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels::Evaluators {

QH_EVALUATOR(Demo_Suitors) {}  // not written yet

QH_EVALUATOR(Demo_Suitors_Rescue) {}  // not written yet

QH_EVALUATOR(Demo_Suitors_Amnesia) {}  // not written yet

QH_EVALUATOR(CrownSuitors) {}  // not written yet

QH_EVALUATOR(CrownExecutions) {}  // not written yet

QH_EVALUATOR(Confession) {}  // not written yet

QH_EVALUATOR(Greed) {}  // not written yet

QH_EVALUATOR(Stolen_Treasure_Returned) {}  // not written yet

QH_EVALUATOR(Salome) {}  // not written yet

QH_EVALUATOR(Poverty) {}  // not written yet

QH_EVALUATOR(Dragon) {}  // not written yet

QH_EVALUATOR(Demo_Rescue) {}  // not written yet

QH_EVALUATOR(Black_Widow) {}  // not written yet

QH_EVALUATOR(Happiness) {}  // not written yet

QH_EVALUATOR(Stockholm) {}  // not written yet

}  // namespace qh::levels::Evaluators
