// Goal evaluators of the levels about love, loneliness and heartbreak.
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels::Evaluators {

QH_EVALUATOR(Demo_FirstLove) {}  // not written yet

QH_EVALUATOR(Adam_Meets_Eve) {}  // not written yet

QH_EVALUATOR(Demo_Heartbreaks_TwoDeaths) {}  // not written yet

QH_EVALUATOR(Demo_Rejected) {}  // not written yet

QH_EVALUATOR(Demo_Heartbreaks_HeartbreakHealed) {}  // not written yet

QH_EVALUATOR(Demo_RomeoJuliet_Heartbreak_Healed) {}  // not written yet

QH_EVALUATOR(Demo_EveryoneHeartbreaks) {}  // not written yet

QH_EVALUATOR(Demo_ThreeHeartbreaks) {}  // not written yet

QH_EVALUATOR(Heartbreaks) {}  // not written yet

QH_EVALUATOR(Demo_Heartbreaks_DoubleHeartbreak) {}  // not written yet

QH_EVALUATOR(Heartbreaks_Hard) {}  // not written yet

QH_EVALUATOR(Heartbreaker_Heartbroken) {}  // not written yet

QH_EVALUATOR(Demo_Heartbreaker_Heartbroken) {}  // not written yet

QH_EVALUATOR(Lust) {}  // not written yet

QH_EVALUATOR(Quasi_Gets_Princess) {}  // not written yet

QH_EVALUATOR(Tragedy1) {}  // not written yet

QH_EVALUATOR(Tragedy2) {}  // not written yet

QH_EVALUATOR(Aging) {}  // not written yet

QH_EVALUATOR(Apparitions) {}  // not written yet

QH_EVALUATOR(Rejects_Former_Spouse) {}  // not written yet

QH_EVALUATOR(Forgiveness) {}  // not written yet

QH_EVALUATOR(Toxic_Love) {}  // not written yet

}  // namespace qh::levels::Evaluators
