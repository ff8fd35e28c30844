// The goal evaluator of every level: one function per level, named after it, that names the
// goals and secrets a solved story reaches. The campaign wraps each so that a level reports only
// the ids it declares; an evaluator may therefore name more ids than its own level has.
//
// An evaluator marked "not written yet" is empty: it reaches nothing until it is filled in.
#pragma once

#include "levels/level_spec.h"
#include "story/records.h"

namespace qh::levels::Evaluators {

// Declares (and, followed by a body, defines) the evaluator of one level.
#define QH_EVALUATOR(Name)                                                                       \
  void Name([[maybe_unused]] const LevelSpec& level, [[maybe_unused]] const story::Story& story, \
            [[maybe_unused]] EvaluatorResult& result)

// Love, loneliness and heartbreak (evaluators_love.cpp)
QH_EVALUATOR(Demo_FirstLove);                      // not written yet
QH_EVALUATOR(Adam_Meets_Eve);                      // not written yet
QH_EVALUATOR(Demo_Heartbreaks_TwoDeaths);          // not written yet
QH_EVALUATOR(Demo_Rejected);                       // not written yet
QH_EVALUATOR(Demo_Heartbreaks_HeartbreakHealed);   // not written yet
QH_EVALUATOR(Demo_RomeoJuliet_Heartbreak_Healed);  // not written yet
QH_EVALUATOR(Demo_EveryoneHeartbreaks);            // not written yet
QH_EVALUATOR(Demo_ThreeHeartbreaks);               // not written yet
QH_EVALUATOR(Heartbreaks);                         // not written yet
QH_EVALUATOR(Demo_Heartbreaks_DoubleHeartbreak);   // not written yet
QH_EVALUATOR(Heartbreaks_Hard);                    // not written yet
QH_EVALUATOR(Heartbreaker_Heartbroken);            // not written yet
QH_EVALUATOR(Demo_Heartbreaker_Heartbroken);       // not written yet
QH_EVALUATOR(Lust);                                // not written yet
QH_EVALUATOR(Quasi_Gets_Princess);                 // not written yet
QH_EVALUATOR(Tragedy1);                            // not written yet
QH_EVALUATOR(Tragedy2);                            // not written yet
QH_EVALUATOR(Aging);                               // not written yet
QH_EVALUATOR(Apparitions);                         // not written yet
QH_EVALUATOR(Rejects_Former_Spouse);               // not written yet
QH_EVALUATOR(Forgiveness);                         // not written yet
QH_EVALUATOR(Toxic_Love);                          // not written yet

// Murder, poison and death (evaluators_death.cpp)
QH_EVALUATOR(Demo_RomeoJuliet_Poison);   // not written yet
QH_EVALUATOR(Demo_Death);                // not written yet
QH_EVALUATOR(Demo_Heartbreaks_Murder);   // not written yet
QH_EVALUATOR(Demo_Poison_Murder);        // not written yet
QH_EVALUATOR(Envy);                      // not written yet
QH_EVALUATOR(Demo_Poison_Murder_Video);  // not written yet
QH_EVALUATOR(Demo_RomeoJuliet_Murder);   // not written yet
QH_EVALUATOR(Demo_Video);                // not written yet
QH_EVALUATOR(Lie_Kills_Romeo_Juliet);    // not written yet
QH_EVALUATOR(Lie_Othello);               // not written yet
QH_EVALUATOR(Romeo_Juliet);              // not written yet
QH_EVALUATOR(Crying_Game);               // not written yet
QH_EVALUATOR(Sixth_Sense);               // not written yet

// Vampires, the werewolf and Eden (evaluators_monsters.cpp)
QH_EVALUATOR(Genesis);                        // not written yet
QH_EVALUATOR(Demo_Dracula_Heartbreak);        // not written yet
QH_EVALUATOR(Demo_Dracula_CureVampirism);     // not written yet
QH_EVALUATOR(Demo_Dracula_HeartbreakHealed);  // not written yet
QH_EVALUATOR(Vampires_1);                     // not written yet
QH_EVALUATOR(Vampires_2);                     // not written yet
QH_EVALUATOR(Demo_Dracula_EverybodyDies);     // not written yet
QH_EVALUATOR(Demo_Dracula_DraculaLove);       // not written yet
QH_EVALUATOR(Demo_Dracula_Seductor);          // not written yet
QH_EVALUATOR(Demo_Dracula_Sad);               // not written yet
QH_EVALUATOR(Werewolf);                       // not written yet

// The crown, the prison and the treasure (evaluators_crown.cpp)
QH_EVALUATOR(Demo_Suitors);              // not written yet
QH_EVALUATOR(Demo_Suitors_Rescue);       // not written yet
QH_EVALUATOR(Demo_Suitors_Amnesia);      // not written yet
QH_EVALUATOR(CrownSuitors);              // not written yet
QH_EVALUATOR(CrownExecutions);           // not written yet
QH_EVALUATOR(Confession);                // not written yet
QH_EVALUATOR(Greed);                     // not written yet
QH_EVALUATOR(Stolen_Treasure_Returned);  // not written yet
QH_EVALUATOR(Salome);                    // not written yet
QH_EVALUATOR(Poverty);                   // not written yet
QH_EVALUATOR(Dragon);                    // not written yet
QH_EVALUATOR(Demo_Rescue);               // not written yet
QH_EVALUATOR(Black_Widow);               // not written yet
QH_EVALUATOR(Happiness);                 // not written yet
QH_EVALUATOR(Stockholm);                 // not written yet

// Family ties (evaluators_family.cpp)
QH_EVALUATOR(Incest);           // not written yet
QH_EVALUATOR(Demo_Incest);      // not written yet
QH_EVALUATOR(Tim_Murders_Son);  // not written yet
QH_EVALUATOR(Inheritance);      // not written yet
QH_EVALUATOR(Oedipus);          // not written yet

// Lies, masks and infidelity (evaluators_deceit.cpp)
QH_EVALUATOR(Lie_Iago_Steals_Maria);  // not written yet
QH_EVALUATOR(Mask_Tim_Takes_Queen);   // not written yet
QH_EVALUATOR(Disguised_To_Cheat);     // not written yet
QH_EVALUATOR(Husband_Tests_Wife);     // not written yet
QH_EVALUATOR(Waiting_For_Godot);      // not written yet

}  // namespace qh::levels::Evaluators
