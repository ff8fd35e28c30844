// Goal evaluators of the levels about murder, poison and death.
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels::Evaluators {

QH_EVALUATOR(Demo_RomeoJuliet_Poison) {}  // not written yet

QH_EVALUATOR(Demo_Death) {}  // not written yet

QH_EVALUATOR(Demo_Heartbreaks_Murder) {}  // not written yet

QH_EVALUATOR(Demo_Poison_Murder) {}  // not written yet

QH_EVALUATOR(Envy) {}  // not written yet

QH_EVALUATOR(Demo_Poison_Murder_Video) {}  // not written yet

QH_EVALUATOR(Demo_RomeoJuliet_Murder) {}  // not written yet

QH_EVALUATOR(Demo_Video) {}  // not written yet

QH_EVALUATOR(Lie_Kills_Romeo_Juliet) {}  // not written yet

QH_EVALUATOR(Lie_Othello) {}  // not written yet

QH_EVALUATOR(Romeo_Juliet) {}  // not written yet

QH_EVALUATOR(Crying_Game) {}  // not written yet

QH_EVALUATOR(Sixth_Sense) {}  // not written yet

}  // namespace qh::levels::Evaluators
