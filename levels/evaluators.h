// The goal evaluator of every level: one function per level, named after it, that names the
// goals and secrets a solved story reaches. The campaign wraps each so that a level reports only
// the ids it declares; an evaluator may therefore name more ids than its own level has.
#pragma once

#include "levels/level_spec.h"
#include "story/records.h"

namespace qh::levels::Evaluators {

// Declares (and, followed by a body, defines) the evaluator of one level.
#define QH_EVALUATOR(Name)                                                                       \
  void Name([[maybe_unused]] const LevelSpec& level, [[maybe_unused]] const story::Story& story, \
            [[maybe_unused]] EvaluatorResult& result)

// Love, loneliness and heartbreak (evaluators_love.cpp)
QH_EVALUATOR(Demo_FirstLove);
QH_EVALUATOR(Adam_Meets_Eve);
QH_EVALUATOR(Demo_Heartbreaks_TwoDeaths);
QH_EVALUATOR(Demo_Rejected);
QH_EVALUATOR(Demo_Heartbreaks_HeartbreakHealed);
QH_EVALUATOR(Demo_RomeoJuliet_Heartbreak_Healed);
QH_EVALUATOR(Demo_EveryoneHeartbreaks);
QH_EVALUATOR(Demo_ThreeHeartbreaks);
QH_EVALUATOR(Heartbreaks);
QH_EVALUATOR(Demo_Heartbreaks_DoubleHeartbreak);
QH_EVALUATOR(Heartbreaks_Hard);
QH_EVALUATOR(Heartbreaker_Heartbroken);
QH_EVALUATOR(Demo_Heartbreaker_Heartbroken);
QH_EVALUATOR(Lust);
QH_EVALUATOR(Quasi_Gets_Princess);
QH_EVALUATOR(Tragedy1);
QH_EVALUATOR(Tragedy2);
QH_EVALUATOR(Aging);
QH_EVALUATOR(Apparitions);
QH_EVALUATOR(Rejects_Former_Spouse);
QH_EVALUATOR(Forgiveness);
QH_EVALUATOR(Toxic_Love);

// Murder, poison and death (evaluators_death.cpp)
QH_EVALUATOR(Demo_RomeoJuliet_Poison);
QH_EVALUATOR(Demo_Death);
QH_EVALUATOR(Demo_Heartbreaks_Murder);
QH_EVALUATOR(Demo_Poison_Murder);
QH_EVALUATOR(Envy);
QH_EVALUATOR(Demo_Poison_Murder_Video);
QH_EVALUATOR(Demo_RomeoJuliet_Murder);
QH_EVALUATOR(Demo_Video);
QH_EVALUATOR(Lie_Kills_Romeo_Juliet);
QH_EVALUATOR(Lie_Othello);
QH_EVALUATOR(Romeo_Juliet);
QH_EVALUATOR(Crying_Game);
QH_EVALUATOR(Sixth_Sense);

// Vampires, the werewolf and Eden (evaluators_monsters.cpp)
QH_EVALUATOR(Genesis);
QH_EVALUATOR(Demo_Dracula_Heartbreak);
QH_EVALUATOR(Demo_Dracula_CureVampirism);
QH_EVALUATOR(Demo_Dracula_HeartbreakHealed);
QH_EVALUATOR(Vampires_1);
QH_EVALUATOR(Vampires_2);
QH_EVALUATOR(Demo_Dracula_EverybodyDies);
QH_EVALUATOR(Demo_Dracula_DraculaLove);
QH_EVALUATOR(Demo_Dracula_Seductor);
QH_EVALUATOR(Demo_Dracula_Sad);
QH_EVALUATOR(Werewolf);

// The crown, the prison and the treasure (evaluators_crown.cpp)
QH_EVALUATOR(Demo_Suitors);
QH_EVALUATOR(Demo_Suitors_Rescue);
QH_EVALUATOR(Demo_Suitors_Amnesia);
QH_EVALUATOR(CrownSuitors);
QH_EVALUATOR(CrownExecutions);
QH_EVALUATOR(Confession);
QH_EVALUATOR(Greed);
QH_EVALUATOR(Stolen_Treasure_Returned);
QH_EVALUATOR(Salome);
QH_EVALUATOR(Poverty);
QH_EVALUATOR(Dragon);
QH_EVALUATOR(Demo_Rescue);
QH_EVALUATOR(Black_Widow);
QH_EVALUATOR(Happiness);
QH_EVALUATOR(Stockholm);

// Family ties (evaluators_family.cpp)
QH_EVALUATOR(Incest);
QH_EVALUATOR(Demo_Incest);
QH_EVALUATOR(Tim_Murders_Son);
QH_EVALUATOR(Inheritance);
QH_EVALUATOR(Oedipus);

// Lies, masks and infidelity (evaluators_deceit.cpp)
QH_EVALUATOR(Lie_Iago_Steals_Maria);
QH_EVALUATOR(Mask_Tim_Takes_Queen);
QH_EVALUATOR(Disguised_To_Cheat);
QH_EVALUATOR(Husband_Tests_Wife);
QH_EVALUATOR(Waiting_For_Godot);

}  // namespace qh::levels::Evaluators
