// Goal evaluators of the levels about vampires, the werewolf and Eden.
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels::Evaluators {

QH_EVALUATOR(Genesis) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_Heartbreak) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_CureVampirism) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_HeartbreakHealed) {}  // not written yet

QH_EVALUATOR(Vampires_1) {}  // not written yet

QH_EVALUATOR(Vampires_2) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_EverybodyDies) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_DraculaLove) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_Seductor) {}  // not written yet

QH_EVALUATOR(Demo_Dracula_Sad) {}  // not written yet

QH_EVALUATOR(Werewolf) {}  // not written yet

}  // namespace qh::levels::Evaluators
