// Evaluators and achievements on stories the rules engine plays out from real arrangements of
// their levels. Each row holds an arrangement that reaches the goal and the same arrangement
// less one actor, which must not: a change to the rules or to an evaluator that breaks either
// shows up here. The arrangements are as small as they could be made.
#include <gtest/gtest.h>

#include <string>

#include "engine/solver.h"
#include "levels/achievements.h"
#include "levels/campaign.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

// One goal of one level with two arrangements that hold it from both sides. If the rules or the
// evaluator grow too strict, the first arrangement no longer reaches the goal; if they grow too
// loose, the second one does. An evaluator that named its goal for every story would satisfy the
// first check alone.
struct GoalRow {
  LevelID level;
  // The id under which the level declares a goal or secret, not the description shown to the
  // player. Evaluation drops ids that the level doesn't declare, so a misspelled id makes the
  // `reaches` check fail. The `misses` check would pass with any misspelling, which is why it is
  // of use only together with the other.
  const char* goal;
  // Settings in frame order, separated by commas, then one placement after each bar: actor, frame,
  // position, both numbers counted from 0. In "Solitude,Marriage|Romeo,0,0|Juliet,1,0|Romeo,1,1"
  // frame 0 is Solitude with Romeo at position 0, and frame 1 is Marriage with Juliet at 0 and
  // Romeo at 1. Positions may leave gaps: the Greed row uses only position 1, and Dungeon frames
  // can hold Tim at 0 and Queen at 2.
  const char* reaches;
  // The same text less one placement, which need not remove the actor from the story. In the
  // Heartbreaks row for "edgar", Ligeia,0,0 is gone but Ligeia,1,1 stays: she still appears in the
  // Graveyard frame, while Edgar is alone in the Marriage frame before it. With everything else
  // equal, the goal is tied to that one placement; a text changed in two places wouldn't show
  // which change lost it.
  const char* misses;
};

// Rows may share their texts, since one story can reach several goals: both Demo_Death rows are
// the same but for the id, and so are the two Demo_Suitors rows. The placement left out is often
// the first but not always; Demo_Dracula_Seductor drops its last, Jonathan,3,1, and
// Demo_Dracula_DraculaLove drops Dracula,3,0 from the middle. The miss for "tragedy" in Demo_Video
// has no placements at all, so its text ends after the settings without a bar.
const GoalRow kGoalRows[] = {
    {LevelID::Envy, "eleonora_suicides",
     "Marriage,Empty,Empty,Marriage,Empty,Poison|Ligeia,0,0|Edgar,0,1|Edgar,3,0|"
     "Eleonora,3,1|Eleonora,5,0",
     "Marriage,Empty,Empty,Marriage,Empty,Poison|Edgar,0,1|Edgar,3,0|Eleonora,3,1|"
     "Eleonora,5,0"},
    {LevelID::Demo_Poison_Murder, "baron_steals_spouse",
     "Marriage,Marriage,Empty,Poison,Study,Marriage|Edgar,0,0|Eleonora,0,1|Edgar,1,0|"
     "Tim,1,1|Tim,3,0|Eleonora,4,0|Edgar,5,0|Tim,5,1",
     "Marriage,Marriage,Empty,Poison,Study,Marriage|Eleonora,0,1|Edgar,1,0|Tim,1,1|"
     "Tim,3,0|Eleonora,4,0|Edgar,5,0|Tim,5,1"},
    {LevelID::Demo_Poison_Murder, "afterlife_love",
     "Marriage,Marriage,Poison,Study,Poison,Marriage|Edgar,0,0|Eleonora,0,1|Tim,1,0|"
     "Edgar,1,1|Tim,2,0|Edgar,3,0|Eleonora,4,0|Eleonora,5,0|Edgar,5,1",
     "Marriage,Marriage,Poison,Study,Poison,Marriage|Eleonora,0,1|Tim,1,0|Edgar,1,1|"
     "Tim,2,0|Edgar,3,0|Eleonora,4,0|Eleonora,5,0|Edgar,5,1"},
    {LevelID::Demo_Poison_Murder_Video, "afterlife_love",
     "Marriage,Marriage,Poison,Study,Poison,Marriage|Edgar,0,0|Ligeia,0,1|Tim,1,0|"
     "Edgar,1,1|Tim,2,0|Edgar,3,0|Ligeia,4,0|Ligeia,5,0|Edgar,5,1",
     "Marriage,Marriage,Poison,Study,Poison,Marriage|Ligeia,0,1|Tim,1,0|Edgar,1,1|"
     "Tim,2,0|Edgar,3,0|Ligeia,4,0|Ligeia,5,0|Edgar,5,1"},
    {LevelID::Demo_Death, "double_suicide",
     "Marriage,Graveyard,Poison,Miracle,Poison,Empty|Eleonora,0,0|Edgar,0,1|"
     "Eleonora,1,1|Edgar,2,0|Edgar,3,0|Edgar,4,0",
     "Marriage,Graveyard,Poison,Miracle,Poison,Empty|Edgar,0,1|Eleonora,1,1|Edgar,2,0|"
     "Edgar,3,0|Edgar,4,0"},
    {LevelID::Demo_Death, "leave_me_dead",
     "Marriage,Graveyard,Poison,Miracle,Poison,Empty|Eleonora,0,0|Edgar,0,1|"
     "Eleonora,1,1|Edgar,2,0|Edgar,3,0|Edgar,4,0",
     "Marriage,Graveyard,Poison,Miracle,Poison,Empty|Edgar,0,1|Eleonora,1,1|Edgar,2,0|"
     "Edgar,3,0|Edgar,4,0"},
    {LevelID::Demo_RomeoJuliet_Heartbreak_Healed, "heartbreak_healed",
     "Marriage,Empty,Graveyard,Empty,Miracle,Marriage|Eleonora,0,0|Edgar,0,1|"
     "Eleonora,2,0|Edgar,2,1|Edgar,4,0|Eleonora,5,0|Edgar,5,1",
     "Marriage,Empty,Graveyard,Empty,Miracle,Marriage|Edgar,0,1|Eleonora,2,0|"
     "Edgar,2,1|Edgar,4,0|Eleonora,5,0|Edgar,5,1"},
    {LevelID::Demo_RomeoJuliet_Heartbreak_Healed, "zombie_lovers",
     "Graveyard,Graveyard,Miracle,Miracle,Marriage,Empty|Eleonora,0,1|Edgar,1,1|"
     "Eleonora,2,0|Edgar,3,0|Eleonora,4,0|Edgar,4,1",
     "Graveyard,Graveyard,Miracle,Miracle,Marriage,Empty|Edgar,1,1|Eleonora,2,0|"
     "Edgar,3,0|Eleonora,4,0|Edgar,4,1"},
    {LevelID::Demo_ThreeHeartbreaks, "3heartbreaks",
     "Marriage,Empty,Marriage,Empty,Marriage,Graveyard|Tim,0,0|Edgar,0,1|Tim,2,0|"
     "Eleonora,2,1|Ligeia,4,0|Tim,4,1|Edgar,5,0|Tim,5,1",
     "Marriage,Empty,Marriage,Empty,Marriage,Graveyard|Edgar,0,1|Tim,2,0|Eleonora,2,1|"
     "Ligeia,4,0|Tim,4,1|Edgar,5,0|Tim,5,1"},
    {LevelID::Demo_EveryoneHeartbreaks, "3heartbreaks",
     "Empty,Marriage,Graveyard,Miracle,Marriage,Graveyard|Ligeia,1,0|Edgar,1,1|"
     "Ligeia,2,0|Edgar,2,1|Edgar,3,0|Eleonora,4,0|Edgar,4,1|Edgar,5,0|Ligeia,5,1",
     "Empty,Marriage,Graveyard,Miracle,Marriage,Graveyard|Edgar,1,1|Ligeia,2,0|"
     "Edgar,2,1|Edgar,3,0|Eleonora,4,0|Edgar,4,1|Edgar,5,0|Ligeia,5,1"},
    {LevelID::Demo_RomeoJuliet_Murder, "serial_killer",
     "Empty,Empty,Marriage,Marriage,Graveyard,Graveyard|Maid,2,0|Romeo,2,1|Tim,3,0|"
     "Romeo,3,1|Tim,4,0|Romeo,4,1|Romeo,5,0|Tim,5,1",
     "Empty,Empty,Marriage,Marriage,Graveyard,Graveyard|Romeo,2,1|Tim,3,0|Romeo,3,1|"
     "Tim,4,0|Romeo,4,1|Romeo,5,0|Tim,5,1"},
    {LevelID::Demo_RomeoJuliet_Murder, "same_victim",
     "Marriage,Marriage,Empty,Graveyard,Miracle,Graveyard|Romeo,0,0|Maid,0,1|Tim,1,0|"
     "Romeo,1,1|Tim,3,0|Romeo,3,1|Romeo,4,0|Tim,5,0|Romeo,5,1",
     "Marriage,Marriage,Empty,Graveyard,Miracle,Graveyard|Maid,0,1|Tim,1,0|Romeo,1,1|"
     "Tim,3,0|Romeo,3,1|Romeo,4,0|Tim,5,0|Romeo,5,1"},
    {LevelID::Demo_RomeoJuliet_Poison, "suicide",
     "Marriage,Marriage,Poison|Eleonora,0,0|Edgar,0,1|Ligeia,1,0|Edgar,1,1|Ligeia,2,0",
     "Marriage,Marriage,Poison|Edgar,0,1|Ligeia,1,0|Edgar,1,1|Ligeia,2,0"},
    {LevelID::Vampires_1, "mina_jon_die_together",
     "LoveNight,LoveNight,LoveDay|Dracula,0,0|Mina,0,1|Jonathan,1,0|Mina,1,1|Mina,2,0|"
     "Jonathan,2,1",
     "LoveNight,LoveNight,LoveDay|Mina,0,1|Jonathan,1,0|Mina,1,1|Mina,2,0|Jonathan,2,1"},
    {LevelID::Vampires_1, "heartbreak",
     "LoveDay,LoveNight,LoveDay|Jonathan,0,0|Mina,0,1|Dracula,1,0|Mina,1,1|Mina,2,1",
     "LoveDay,LoveNight,LoveDay|Mina,0,1|Dracula,1,0|Mina,1,1|Mina,2,1"},
    {LevelID::Vampires_2, "vampirism_cured",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,Crypt|Mina,1,0|Jonathan,3,0|Dracula,3,1|"
     "Mina,4,0|Dracula,4,1|Jonathan,5,1",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,Crypt|Jonathan,3,0|Dracula,3,1|Mina,4,0|"
     "Dracula,4,1|Jonathan,5,1"},
    {LevelID::Vampires_2, "dracula_love",
     "LoveNight,LoveNight,Empty,Empty,Empty,Empty|Dracula,0,0|Mina,0,1|Dracula,1,0|Mina,1,1",
     "LoveNight,LoveNight,Empty,Empty,Empty,Empty|Dracula,0,0|Mina,0,1|Dracula,1,0"},
    {LevelID::Demo_Dracula_HeartbreakHealed, "heartbreak",
     "LoveNight,LoveNight,LoveDay|Dracula,0,0|Mina,0,1|Dracula,1,0|Mina,1,1|Dracula,2,0|Mina,2,1",
     "LoveNight,LoveNight,LoveDay|Dracula,0,0|Mina,0,1|Mina,1,1|Dracula,2,0|Mina,2,1"},
    {LevelID::Demo_Dracula_Seductor, "seductor",
     "LoveNight,LoveNight,LoveNight,LoveNight,Empty,Empty|Dracula,0,0|Mina,0,1|Dracula,1,0|"
     "Mina,1,1|Dracula,2,0|Jonathan,2,1|Dracula,3,0|Jonathan,3,1",
     "LoveNight,LoveNight,LoveNight,LoveNight,Empty,Empty|Dracula,0,0|Mina,0,1|Dracula,1,0|"
     "Mina,1,1|Dracula,2,0|Jonathan,2,1|Dracula,3,0"},
    // The lonely night between the two brides is where his grief shows.
    {LevelID::Demo_Dracula_DraculaLove, "dracula_love",
     "LoveNight,LoveNight,Dawn,LoveNight,LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Dracula,1,0|"
     "Mina,1,1|Mina,2,0|Dracula,3,0|Dracula,4,0|Jonathan,4,1|Dracula,5,0|Jonathan,5,1",
     "LoveNight,LoveNight,Dawn,LoveNight,LoveNight,LoveNight|Dracula,0,0|Mina,0,1|Dracula,1,0|"
     "Mina,1,1|Mina,2,0|Dracula,4,0|Jonathan,4,1|Dracula,5,0|Jonathan,5,1"},
    {LevelID::Demo_Dracula_EverybodyDies, "everybody_dies",
     "LoveNight,LoveNight,LoveNight,LoveDay,LoveDay,Empty|Dracula,0,0|Mina,0,1|Dracula,1,0|"
     "Mina,1,1|Dracula,2,0|Jonathan,2,1|Dracula,3,0|Mina,3,1|Dracula,4,0|Jonathan,4,1",
     "LoveNight,LoveNight,LoveNight,LoveDay,LoveDay,Empty|Dracula,0,0|Mina,0,1|Dracula,1,0|"
     "Dracula,2,0|Jonathan,2,1|Dracula,3,0|Mina,3,1|Dracula,4,0|Jonathan,4,1"},
    {LevelID::Vampires_2, "vanhelsing_laugh",
     "Empty,VanHelsing,Crypt,Empty,VanHelsing,Empty|Mina,1,0|Dracula,2,0|Mina,2,1|"
     "Dracula,4,0",
     "Empty,VanHelsing,Crypt,Empty,VanHelsing,Empty|Dracula,2,0|Mina,2,1|Dracula,4,0"},
    {LevelID::Demo_Video, "tragedy", "Empty,Graveyard,Empty,Empty,Empty,Empty|Tim,1,1",
     "Empty,Graveyard,Empty,Empty,Empty,Empty"},
    {LevelID::Demo_Video, "secret1",
     "Empty,Marriage,Graveyard,Empty,Empty,Empty|Tim,1,0|Romeo,1,1|Tim,2,1",
     "Empty,Marriage,Graveyard,Empty,Empty,Empty|Romeo,1,1|Tim,2,1"},
    {LevelID::Demo_Dracula_Heartbreak, "heartbreak",
     "LoveDay,LoveNight,LoveDay|Mina,0,0|Jonathan,0,1|Dracula,1,0|Mina,1,1|"
     "Jonathan,2,0|Mina,2,1",
     "LoveDay,LoveNight,LoveDay|Jonathan,0,1|Dracula,1,0|Mina,1,1|Jonathan,2,0|"
     "Mina,2,1"},
    {LevelID::Demo_Dracula_Sad, "sad",
     "LoveNight,Dawn,LoveNight|Dracula,0,0|Mina,0,1|Mina,1,0|Dracula,2,0|Mina,2,1",
     "LoveNight,Dawn,LoveNight|Mina,0,1|Mina,1,0|Dracula,2,0|Mina,2,1"},
    {LevelID::Demo_Dracula_CureVampirism, "vampirism_cured",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,Crypt|Mina,1,0|Jonathan,3,0|Dracula,3,1|"
     "Mina,4,0|Dracula,4,1|Jonathan,5,1",
     "Empty,VanHelsing,Empty,LoveNight,Crypt,Crypt|Jonathan,3,0|Dracula,3,1|Mina,4,0|"
     "Dracula,4,1|Jonathan,5,1"},
    {LevelID::Demo_Dracula_CureVampirism, "vanhelsing_cry",
     "Empty,LoveNight,Empty,VanHelsing,Crypt,VanHelsing|Mina,1,0|Dracula,1,1|"
     "Jonathan,3,0|Mina,4,0|Jonathan,4,1|Mina,5,0",
     "Empty,LoveNight,Empty,VanHelsing,Crypt,VanHelsing|Dracula,1,1|Jonathan,3,0|"
     "Mina,4,0|Jonathan,4,1|Mina,5,0"},
    {LevelID::Tragedy2, "tragedy", "Marriage,Empty,Graveyard|Romeo,0,0|Tim,0,1|Romeo,2,0|Tim,2,1",
     "Marriage,Empty,Graveyard|Tim,0,1|Romeo,2,0|Tim,2,1"},
    {LevelID::Demo_Suitors_Rescue, "main", "Empty,Empty,Marriage|Tim,2,0|Albert,2,1",
     "Empty,Empty,Marriage|Albert,2,1"},
    {LevelID::Demo_Suitors, "main",
     "Dungeon,Disguise,Dungeon,Marriage,Empty,Empty|Tim,0,0|Queen,0,2|Tim,1,0|Tim,2,0|"
     "Queen,3,0|Tim,3,1",
     "Dungeon,Disguise,Dungeon,Marriage,Empty,Empty|Queen,0,2|Tim,1,0|Tim,2,0|"
     "Queen,3,0|Tim,3,1"},
    {LevelID::Demo_Suitors, "dragon_king",
     "Dungeon,Disguise,Dungeon,Marriage,Empty,Empty|Tim,0,0|Queen,0,2|Tim,1,0|Tim,2,0|"
     "Queen,3,0|Tim,3,1",
     "Dungeon,Disguise,Dungeon,Marriage,Empty,Empty|Queen,0,2|Tim,1,0|Tim,2,0|"
     "Queen,3,0|Tim,3,1"},
    {LevelID::Demo_Suitors_Amnesia, "queen_marries",
     "Empty,Dungeon,Empty,Amnesia,Dungeon,Marriage|Tim,1,0|Queen,1,2|Queen,3,0|"
     "Tim,4,0|Tim,5,0|Queen,5,1",
     "Empty,Dungeon,Empty,Amnesia,Dungeon,Marriage|Queen,1,2|Queen,3,0|Tim,4,0|"
     "Tim,5,0|Queen,5,1"},
    {LevelID::Greed, "treasure_recovered",
     "Treasure,Graveyard,Treasure,Graveyard,Treasure,Empty|Tim,0,1|Tim,1,1|Queen,2,1|"
     "Queen,3,1|Tim,4,1",
     "Treasure,Graveyard,Treasure,Graveyard,Treasure,Empty|Tim,1,1|Queen,2,1|"
     "Queen,3,1|Tim,4,1"},
    {LevelID::Adam_Meets_Eve, "main",
     "Eden,Eden,Eden|EveGen,0,0|AdamGen,1,0|EveGen,2,0|AdamGen,2,1",
     "Eden,Eden,Eden|AdamGen,1,0|EveGen,2,0|AdamGen,2,1"},
    {LevelID::Demo_FirstLove, "main", "Solitude,Marriage|Romeo,0,0|Juliet,1,0|Romeo,1,1",
     "Solitude,Marriage|Juliet,1,0|Romeo,1,1"},
    {LevelID::Heartbreaks, "edgar",
     "Marriage,Graveyard,Marriage|Ligeia,0,0|Edgar,0,1|Edgar,1,0|Ligeia,1,1|"
     "Eleonora,2,0|Edgar,2,1",
     "Marriage,Graveyard,Marriage|Edgar,0,1|Edgar,1,0|Ligeia,1,1|Eleonora,2,0|"
     "Edgar,2,1"},
    {LevelID::Heartbreaks, "double",
     "Marriage,Marriage,Graveyard|Edgar,0,0|Ligeia,0,1|Eleonora,1,0|Edgar,1,1|"
     "Edgar,2,0|Ligeia,2,1",
     "Marriage,Marriage,Graveyard|Ligeia,0,1|Eleonora,1,0|Edgar,1,1|Edgar,2,0|"
     "Ligeia,2,1"},
    {LevelID::Demo_Heartbreaks_TwoDeaths, "heartbreak",
     "Marriage,Graveyard|Romeo,0,0|Juliet,0,1|Romeo,1,0|Juliet,1,1",
     "Marriage,Graveyard|Juliet,0,1|Romeo,1,0|Juliet,1,1"},
    {LevelID::Demo_Rejected, "rejection",
     "Marriage,Marriage|Tim,0,0|Romeo,0,1|Tim,1,0|Eleonora,1,1",
     "Marriage,Marriage|Romeo,0,1|Tim,1,0|Eleonora,1,1"},
    {LevelID::Demo_Heartbreaks_HeartbreakHealed, "heartbreak_healed",
     "Marriage,Graveyard,Marriage|Ligeia,0,0|Edgar,0,1|Edgar,1,0|Ligeia,1,1|"
     "Eleonora,2,0|Edgar,2,1",
     "Marriage,Graveyard,Marriage|Edgar,0,1|Edgar,1,0|Ligeia,1,1|Eleonora,2,0|"
     "Edgar,2,1"},
    {LevelID::Demo_Heartbreaks_HeartbreakHealed, "double",
     "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Ligeia,1,0|Edgar,1,1|"
     "Ligeia,2,0|Edgar,2,1",
     "Marriage,Marriage,Graveyard|Eleonora,0,1|Ligeia,1,0|Edgar,1,1|Ligeia,2,0|"
     "Edgar,2,1"},
    {LevelID::Demo_Heartbreaks_DoubleHeartbreak, "double",
     "Marriage,Marriage,Graveyard|Tim,0,0|Romeo,0,1|Tim,1,0|Juliet,1,1|Romeo,2,0|"
     "Tim,2,1",
     "Marriage,Marriage,Graveyard|Romeo,0,1|Tim,1,0|Juliet,1,1|Romeo,2,0|Tim,2,1"},
    {LevelID::Demo_Heartbreaks_Murder, "murder",
     "Marriage,Marriage,Graveyard|Edgar,0,0|Eleonora,0,1|Tim,1,0|Edgar,1,1|Tim,2,0|"
     "Edgar,2,1",
     "Marriage,Marriage,Graveyard|Eleonora,0,1|Tim,1,0|Edgar,1,1|Tim,2,0|Edgar,2,1"},
    {LevelID::Tragedy1, "tragedy",
     "Marriage,Graveyard|Eleonora,0,0|Romeo,0,1|Romeo,1,0|Eleonora,1,1",
     "Marriage,Graveyard|Romeo,0,1|Romeo,1,0|Eleonora,1,1"},
    {LevelID::Incest, "mother",
     "Empty,Empty,Marriage,Empty,Empty,Family|Albert,2,0|Bennett,2,1|Bennett,5,0|"
     "Albert,5,1",
     "Empty,Empty,Marriage,Empty,Empty,Family|Bennett,2,1|Bennett,5,0|Albert,5,1"},
    {LevelID::Incest, "grandma",
     "Empty,Empty,Empty,Family,Marriage,Family|Delila,3,0|Bennett,3,1|Albert,4,0|"
     "Delila,4,1|Bennett,5,0|Albert,5,1",
     "Empty,Empty,Empty,Family,Marriage,Family|Bennett,3,1|Albert,4,0|Delila,4,1|"
     "Bennett,5,0|Albert,5,1"},
    {LevelID::Incest, "aunt",
     "Empty,Family,Family,Marriage,Family,Empty|Delila,1,0|Albert,1,1|Cecilia,2,0|"
     "Delila,2,1|Albert,3,0|Bennett,3,1|Cecilia,4,0|Bennett,4,1",
     "Empty,Family,Family,Marriage,Family,Empty|Albert,1,1|Cecilia,2,0|Delila,2,1|"
     "Albert,3,0|Bennett,3,1|Cecilia,4,0|Bennett,4,1"},
    {LevelID::Incest, "sisters",
     "Family,Marriage,Marriage,Empty,Family,Empty|Cecilia,0,0|Albert,0,1|Albert,1,0|"
     "Bennett,1,1|Bennett,2,0|Albert,2,1|Cecilia,4,0|Bennett,4,1",
     "Family,Marriage,Marriage,Empty,Family,Empty|Albert,0,1|Albert,1,0|Bennett,1,1|"
     "Bennett,2,0|Albert,2,1|Cecilia,4,0|Bennett,4,1"},
    {LevelID::Demo_Incest, "father",
     "Family,Graveyard,Empty,Empty,Empty,Empty|King,0,0|Tim,0,1|Tim,1,0|King,1,1",
     "Family,Graveyard,Empty,Empty,Empty,Empty|Tim,0,1|Tim,1,0|King,1,1"},
    {LevelID::Demo_Incest, "older_brother",
     "Empty,Graveyard,Family,Empty,Empty,Family|Tim,1,0|King,1,1|Adam,2,0|King,2,1|"
     "Adam,5,0|Tim,5,1",
     "Empty,Graveyard,Family,Empty,Empty,Family|King,1,1|Adam,2,0|King,2,1|Adam,5,0|"
     "Tim,5,1"},
    {LevelID::Demo_Incest, "grandpa",
     "Family,Empty,Empty,Graveyard,Empty,Family|King,0,0|Adam,0,1|Tim,3,0|King,3,1|"
     "Adam,5,0|Tim,5,1",
     "Family,Empty,Empty,Graveyard,Empty,Family|Adam,0,1|Tim,3,0|King,3,1|Adam,5,0|"
     "Tim,5,1"},
    {LevelID::Demo_Incest, "uncle",
     "Empty,Family,Graveyard,Family,Empty,Family|Adam,1,0|Tim,1,1|Tim,2,0|King,2,1|"
     "Juliet,3,0|Adam,3,1|Juliet,5,0|King,5,1",
     "Empty,Family,Graveyard,Family,Empty,Family|Tim,1,1|Tim,2,0|King,2,1|Juliet,3,0|"
     "Adam,3,1|Juliet,5,0|King,5,1"},
    {LevelID::CrownSuitors, "queen_knight",
     "Dungeon,Empty,Dungeon,Empty,Marriage,Empty|Tim,0,0|Queen,0,2|Knight,2,0|"
     "Knight,4,0|Queen,4,1",
     "Dungeon,Empty,Dungeon,Empty,Marriage,Empty|Queen,0,2|Knight,2,0|Knight,4,0|"
     "Queen,4,1"},
    {LevelID::CrownSuitors, "queen_baron",
     "Dungeon,Empty,Disguise,Dungeon,Empty,Marriage|Tim,0,0|Queen,0,2|Tim,2,0|Tim,3,0|"
     "Queen,5,0|Tim,5,1",
     "Dungeon,Empty,Disguise,Dungeon,Empty,Marriage|Queen,0,2|Tim,2,0|Tim,3,0|"
     "Queen,5,0|Tim,5,1"},
    {LevelID::CrownSuitors, "dragon_king",
     "Dungeon,Empty,Disguise,Dungeon,Empty,Marriage|Tim,0,0|Queen,0,2|Tim,2,0|Tim,3,0|"
     "Queen,5,0|Tim,5,1",
     "Dungeon,Empty,Disguise,Dungeon,Empty,Marriage|Queen,0,2|Tim,2,0|Tim,3,0|"
     "Queen,5,0|Tim,5,1"},
    {LevelID::CrownExecutions, "queen_executes_baron",
     "Empty,Dungeon,Dungeon,Empty,Gallows,Empty|Tim,1,0|Queen,1,2|Knight,2,0|Queen,4,0",
     "Empty,Dungeon,Dungeon,Empty,Gallows,Empty|Queen,1,2|Knight,2,0|Queen,4,0"},
    {LevelID::CrownExecutions, "baron_executes_queen_knight",
     "Dungeon,Throne,Empty,Gallows,Empty,Gallows|Tim,0,0|Queen,0,2|Tim,1,0|Tim,3,0|"
     "Tim,5,0",
     "Dungeon,Throne,Empty,Gallows,Empty,Gallows|Queen,0,2|Tim,1,0|Tim,3,0|Tim,5,0"},
    {LevelID::Confession, "thief_jailed",
     "Dungeon,Empty,Empty,Empty,Empty,Empty|Queen,0,0|Thief,0,2",
     "Dungeon,Empty,Empty,Empty,Empty,Empty|Thief,0,2"},
    {LevelID::Genesis, "adam_eve_punished",
     "Eden,GenesisTree,Empty,GenesisTree,Judgment,Judgment|EveGen,0,0|AdamGen,0,1|"
     "EveGen,1,0|AdamGen,3,0|EveGen,4,0|AdamGen,5,0",
     "Eden,GenesisTree,Empty,GenesisTree,Judgment,Judgment|AdamGen,0,1|EveGen,1,0|"
     "AdamGen,3,0|EveGen,4,0|AdamGen,5,0"},
    {LevelID::Genesis, "empacho",
     "Eden,GenesisTree,GenesisTree,Empty,Eden,GenesisTree|AdamGen,0,0|EveGen,0,1|"
     "EveGen,1,0|AdamGen,2,0|AdamGen,4,0|EveGen,4,1|AdamGen,5,0",
     "Eden,GenesisTree,GenesisTree,Empty,Eden,GenesisTree|EveGen,0,1|EveGen,1,0|"
     "AdamGen,2,0|AdamGen,4,0|EveGen,4,1|AdamGen,5,0"},
    {LevelID::Aging, "remarriage",
     "Empty,Empty,Empty,Empty,Marriage,Marriage|Edgar,4,0|Ligeia,4,1|Edgar,5,0|"
     "Ligeia,5,1",
     "Empty,Empty,Empty,Empty,Marriage,Marriage|Ligeia,4,1|Edgar,5,0|Ligeia,5,1"},
    {LevelID::Aging, "afterlife",
     "Aging,Marriage,Aging,Aging,Aging,Marriage|Edgar,0,0|Ligeia,1,0|Edgar,1,1|"
     "Edgar,2,0|Ligeia,3,0|Ligeia,4,0|Edgar,5,0|Ligeia,5,1",
     "Aging,Marriage,Aging,Aging,Aging,Marriage|Ligeia,1,0|Edgar,1,1|Edgar,2,0|"
     "Ligeia,3,0|Ligeia,4,0|Edgar,5,0|Ligeia,5,1"},
    {LevelID::Aging, "age_difference",
     "Aging,Empty,Marriage,Empty,Empty,Empty|Edgar,0,0|Ligeia,2,0|Edgar,2,1",
     "Aging,Empty,Marriage,Empty,Empty,Empty|Ligeia,2,0|Edgar,2,1"},
    {LevelID::Rejects_Former_Spouse, "rejects",
     "Marriage,Amnesia,Marriage,Empty,Empty,Marriage|Eve,0,0|Adam,0,1|Eve,1,0|Eve,2,0|"
     "Bennett,2,1|Adam,5,0|Eve,5,1",
     "Marriage,Amnesia,Marriage,Empty,Empty,Marriage|Adam,0,1|Eve,1,0|Eve,2,0|"
     "Bennett,2,1|Adam,5,0|Eve,5,1"},
    {LevelID::Rejects_Former_Spouse, "3marriages",
     "Empty,Empty,Marriage,Empty,Marriage,Marriage|Adam,2,0|Eve,2,1|Adam,4,0|Eve,4,1|"
     "Adam,5,0|Eve,5,1",
     "Empty,Empty,Marriage,Empty,Marriage,Marriage|Eve,2,1|Adam,4,0|Eve,4,1|Adam,5,0|"
     "Eve,5,1"},
    {LevelID::Lie_Iago_Steals_Maria, "main",
     "Empty,Empty,Empty,Affair,Lie_Death,Affair|Maid,3,1|Adam,3,2|Adam,4,1|Maid,4,2|"
     "Maid,5,1|Iago,5,2",
     "Empty,Empty,Empty,Affair,Lie_Death,Affair|Adam,3,2|Adam,4,1|Maid,4,2|Maid,5,1|"
     "Iago,5,2"},
    {LevelID::Crying_Game, "main",
     "Marriage,Marriage,Empty,Graveyard|Princess,0,0|Priest,0,1|Priest,1,0|Tim,1,1|"
     "Tim,3,0|Priest,3,1",
     "Marriage,Marriage,Empty,Graveyard|Priest,0,1|Priest,1,0|Tim,1,1|Tim,3,0|"
     "Priest,3,1"},
    {LevelID::Stolen_Treasure_Returned, "main",
     "Empty,Empty,Treasure,Graveyard,Treasure,Empty|Eve,2,1|Eve,3,1|Eve,4,1",
     "Empty,Empty,Treasure,Graveyard,Treasure,Empty|Eve,3,1|Eve,4,1"},
    {LevelID::Waiting_For_Godot, "adam_leaves",
     "Castle,Castle,Castle,Castle,Castle,Castle|Adam,0,0|Tim,0,1|Tim,1,0|Tim,2,1|"
     "Tim,3,0|Adam,3,1|Tim,4,1|Adam,5,0|Tim,5,1",
     "Castle,Castle,Castle,Castle,Castle,Castle|Tim,0,1|Tim,1,0|Tim,2,1|Tim,3,0|"
     "Adam,3,1|Tim,4,1|Adam,5,0|Tim,5,1"},
    {LevelID::Waiting_For_Godot, "main",
     "Castle,Castle,Castle,Castle,Castle,Castle|Adam,0,0|Tim,0,1|Tim,1,0|Tim,2,1|"
     "Tim,3,0|Adam,3,1|Tim,4,1|Adam,5,0|Tim,5,1",
     "Castle,Castle,Castle,Castle,Castle,Castle|Tim,0,1|Tim,1,0|Tim,2,1|Tim,3,0|"
     "Adam,3,1|Tim,4,1|Adam,5,0|Tim,5,1"},
    {LevelID::Toxic_Love, "main", "Empty,Empty,Empty,Empty,Insult,Empty|Maid,4,0|Tim,4,1",
     "Empty,Empty,Empty,Empty,Insult,Empty|Tim,4,1"},
    {LevelID::Poverty, "queen_executes",
     "Treasure,Treasure,Marriage,Treasure,Gallows,Empty|Adam,0,1|Thief,1,1|Queen,2,0|"
     "Adam,2,1|Queen,3,1|Queen,4,0",
     "Treasure,Treasure,Marriage,Treasure,Gallows,Empty|Thief,1,1|Queen,2,0|Adam,2,1|"
     "Queen,3,1|Queen,4,0"},
    {LevelID::Poverty, "queen_marries_thief",
     "Empty,Empty,Treasure,Marriage,Empty,Empty|Thief,2,1|Queen,3,0|Thief,3,1",
     "Empty,Empty,Treasure,Marriage,Empty,Empty|Queen,3,0|Thief,3,1"},
    {LevelID::Dragon, "queen_marries_baron",
     "DragonsLair,Treasure,Marriage|Knight,0,0|Tim,1,1|Tim,2,0|Queen,2,1",
     "DragonsLair,Treasure,Marriage|Tim,1,1|Tim,2,0|Queen,2,1"},
    {LevelID::Demo_Rescue, "queen_rescued",
     "Dungeon,Dungeon,Marriage|Tim,0,0|Queen,0,2|Knight,1,0|Queen,2,0|Knight,2,1",
     "Dungeon,Dungeon,Marriage|Queen,0,2|Knight,1,0|Queen,2,0|Knight,2,1"},
    {LevelID::Werewolf, "suicide",
     "LoveNight,LoveDay,LoveDay,LoveNight,LoveNight,Poison|Eve,0,0|Bernard,0,1|"
     "Bernard,1,1|Eve,2,0|Bernard,2,1|Bernard,3,1|Bernard,4,0|Eve,4,1|Bernard,5,0",
     "LoveNight,LoveDay,LoveDay,LoveNight,LoveNight,Poison|Bernard,0,1|Bernard,1,1|"
     "Eve,2,0|Bernard,2,1|Bernard,3,1|Bernard,4,0|Eve,4,1|Bernard,5,0"},
    {LevelID::Quasi_Gets_Princess, "main",
     "Marriage,Graveyard,Marriage,Empty,Empty,Empty|Quasi,0,0|Tim,0,1|Tim,1,1|"
     "Princess,2,0|Quasi,2,1",
     "Marriage,Graveyard,Marriage,Empty,Empty,Empty|Tim,0,1|Tim,1,1|Princess,2,0|"
     "Quasi,2,1"},
};

// Works as GoalRow does, but for a condition that belongs to no single level. The level here only
// supplies what Sanitize and the solver need to play the arrangement; the achievement is then
// judged from the finished story alone, without the level or its evaluator having a say.
struct AchievementRow {
  LevelID level;
  Achievement achievement;
  const char* reaches;
  const char* misses;
};

// The misses keep the closing frames intact, so the ending by itself doesn't earn the achievement.
// Without EveGen,0,0 both EveGen and AdamGen still appear in a Judgment frame, 3 and 4, yet
// DUST_TO_DUST is lost. In the WERTHER row both texts end with Edgar alone in the Poison frame,
// and only Ligeia's place in the first Marriage differs. For ROMEO_AND_JULIET, Romeo and Juliet
// have separate Poison frames, 4 and 5, in both texts.
const AchievementRow kAchievementRows[] = {
    {LevelID::Genesis, Achievement::DUST_TO_DUST,
     "Eden,GenesisTree,GenesisTree,Judgment,Judgment,Eden|EveGen,0,0|AdamGen,0,1|"
     "EveGen,1,0|AdamGen,2,0|EveGen,3,0|AdamGen,4,0|AdamGen,5,0|EveGen,5,1",
     "Eden,GenesisTree,GenesisTree,Judgment,Judgment,Eden|AdamGen,0,1|EveGen,1,0|"
     "AdamGen,2,0|EveGen,3,0|AdamGen,4,0|AdamGen,5,0|EveGen,5,1"},
    {LevelID::Romeo_Juliet, Achievement::ROMEO_AND_JULIET,
     "Marriage,Empty,Graveyard,Miracle,Poison,Poison|Juliet,0,0|Romeo,0,1|Juliet,2,1|"
     "Juliet,3,0|Romeo,4,0|Juliet,5,0",
     "Marriage,Empty,Graveyard,Miracle,Poison,Poison|Romeo,0,1|Juliet,2,1|Juliet,3,0|"
     "Romeo,4,0|Juliet,5,0"},
    {LevelID::Demo_RomeoJuliet_Poison, Achievement::WERTHER,
     "Marriage,Marriage,Poison|Ligeia,0,0|Eleonora,0,1|Edgar,1,0|Ligeia,1,1|Edgar,2,0",
     "Marriage,Marriage,Poison|Eleonora,0,1|Edgar,1,0|Ligeia,1,1|Edgar,2,0"},
};

// Takes an arrangement from text to verdict: Solve parses it, fits it to its level and plays it
// out, then Reaches asks that level's evaluator, or Earns asks the global achievements. The
// fixture has no members of its own. Its helpers are static and look everything up in the loaded
// Campaign, so they work only between the suite's set-up and tear-down.
class SolvedEvaluators : public ::testing::Test {
 protected:
  // Runs once for the whole suite rather than before each test. That is enough because the tests
  // only read the campaign, so neither can disturb the other. A test added here that reloads,
  // resets or extends the campaign would change what later tests see, and should have a fixture
  // that loads for each test, as Catalogue does.
  static void SetUpTestSuite() { Campaign::LoadSpecs(); }
  // The campaign is global to the test program, so the specs would otherwise still be there for
  // suites that run later in the same process.
  static void TearDownTestSuite() { Campaign::Reset(); }

  // Plays one arrangement out and returns the resulting story. Both verdict helpers go through
  // here, so goals and achievements are judged on stories made in the same way, and a change to
  // how arrangements are prepared needs making only once.
  static story::Story Solve(LevelID id, const char* arrangement) {
    const LevelSpec* level = Campaign::Find(id);
    // ASSERT would not compile in a function that returns a value, so the failure is recorded here
    // and the next line leaves with an empty story. The failure counts against the running test
    // even if its other checks happen to pass.
    EXPECT_NE(level, nullptr);
    if (!level) return {};
    story::StoryConfig config = story::StoryConfig::FromText(arrangement);
    // Has to come before solving, so that the solver gets a configuration that obeys the level.
    // Fixed settings replace those in the text: on Demo_FirstLove any settings become Solitude,
    // Marriage. The rows for such levels therefore write out the settings that are fixed, as
    // Waiting_For_Godot does with its six Castles; other names there would be overwritten, and the
    // row would no longer describe the story that is played.
    config.Sanitize(level);
    return engine::Solver::Solve(config, *level);
  }

  static bool Reaches(LevelID id, const char* arrangement, const std::string& goal) {
    // Asks whether the goal is among those reached, not whether it is the only one, because an
    // arrangement may reach others on the way: the Waiting_For_Godot text serves both
    // "adam_leaves" and "main". The level named in the row has to be defined, since its spec is
    // used directly. Evaluation goes through the spec and not the bare evaluator function, so the
    // filter on declared ids applies as well.
    return Campaign::Find(id)->Evaluate(Solve(id, arrangement)).Has(goal);
  }

  static bool Earns(LevelID id, const char* arrangement, Achievement achievement) {
    // The result lists the achievements that this story earns, as pointers to specs held by the
    // campaign. They are compared by id within the loop and none is kept. Others may be in the
    // list too; a story that earns two still satisfies a row that names one of them.
    for (const SecretSpec* s : Campaign::EvaluateGlobalAchievements(Solve(id, arrangement)))
      if (s->id == achievement) return true;
    return false;
  }
};

// Solves twice per row, once for each arrangement, and builds each story afresh, so rows don't
// depend on one another or on their order in the table. A failure here can come from the rules
// engine as well as from an evaluator. The hand-written stories of the achievement tests help to
// tell these apart for achievements, as they don't depend on what an arrangement leads to.
TEST_F(SolvedEvaluators, ArrangementsOfTheLevelReachTheirGoals) {
  for (const GoalRow& row : kGoalRows) {
    // Both checks of a row sit on fixed source lines, so without this trace a failure would not
    // tell which row it belongs to. The level alone would not do either, as many levels have
    // several rows; Incest, for one, has four.
    SCOPED_TRACE(util::EnumName(row.level) + " " + row.goal);
    // EXPECT and not ASSERT, so one broken row doesn't hide the rest: a rule change often affects
    // several goals, and the full list of failing rows shows which. The arrangement is printed on
    // failure and can be searched for in the table, though long texts are split over two literals
    // there.
    EXPECT_TRUE(Reaches(row.level, row.reaches, row.goal)) << row.reaches;
    EXPECT_FALSE(Reaches(row.level, row.misses, row.goal)) << row.misses;
  }
}

// Same pair of checks as for goals, but through the campaign's declared achievements. It therefore
// also covers the link from declaration to condition: an achievement declared with the wrong
// condition could pass the direct tests of Achievements and still fail here.
TEST_F(SolvedEvaluators, ArrangementsEarnTheAchievements) {
  for (const AchievementRow& row : kAchievementRows) {
    SCOPED_TRACE(util::EnumName(row.achievement));
    EXPECT_TRUE(Earns(row.level, row.reaches, row.achievement)) << row.reaches;
    // Rules out a condition satisfied by the mere presence of the right characters. In each of
    // these rows the actor whose placement is dropped still appears in a later frame, so the cast
    // is the same as in the arrangement that earns the achievement, and only the course of events
    // differs.
    EXPECT_FALSE(Earns(row.level, row.misses, row.achievement)) << row.misses;
  }
}

}  // namespace
}  // namespace qh::levels
