// The book's content: every level in definition order, the chapters of the index in both forms
// (the normal book and the one tuned for video recording), and the global achievements.
//
// Toolbox entries are listed settings first, then characters; the level page sorts them that
// way anyway. Goal descriptions are written in English and stored translated by AddGoal.
#include <initializer_list>

#include "levels/achievements.h"
#include "levels/campaign.h"
#include "levels/evaluators.h"

namespace qh::levels {
namespace {

using namespace Campaign;

// Appends to the toolbox of the open level in the order given, so it belongs between Begin and
// End; outside them AddSetting throws.
void Settings(std::initializer_list<Setting> settings) {
  for (Setting s : settings) AddSetting(s);
}

// Works like Settings for characters. Calling it second is what puts the characters after the
// settings in each toolbox.
void Actors(std::initializer_list<ActorId> actors) {
  for (ActorId a : actors) AddActor(a);
}

// Defines each level on its own, with no state carried from one to the next except the campaign's
// lists. Only some of these levels are later placed in a chapter; the others are still found by
// Campaign::Find. Within a block, the string ids are the link to the evaluator: an id that the
// evaluator reports but the block does not declare is dropped by SetMulti's filter.
void DefineLevels() {
  Begin(LevelID::Editor_Level, 6);
  Settings({Setting::Marriage,    Setting::Affair,      Setting::Graveyard, Setting::Gallows,
            Setting::Dungeon,     Setting::GenesisTree, Setting::Eden,      Setting::Judgment,
            Setting::Aging,       Setting::Disguise,    Setting::Amnesia,   Setting::Remorse,
            Setting::Throne,      Setting::Family,      Setting::Insult,    Setting::Miracle,
            Setting::Forgiveness, Setting::Report,      Setting::Poison,    Setting::Lie_Death,
            Setting::Crypt,       Setting::Lie_Slander, Setting::LoveDay,   Setting::LoveNight});
  Actors({ActorId::AdamGen, ActorId::EveGen, ActorId::Adam, ActorId::Juliet, ActorId::Edgar,
          ActorId::Eleonora, ActorId::Ligeia, ActorId::Tim, ActorId::Queen, ActorId::Knight,
          ActorId::Maid, ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  // Takes the place of both AddGoal and SetMulti: it adds the "nogoal" entry itself, sets the
  // goals type to None and installs an evaluator that does nothing. The 24 settings and 14
  // characters above are thus free to combine without anything being scored.
  SetEvalEditor();
  End();

  Begin(LevelID::Envy, 6);
  Settings({Setting::Marriage, Setting::Study, Setting::Poison});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia});
  // The first string is the key matched against the evaluator's result and the second is the text
  // for the reader. Changing the key here alone would make the goal unreachable if the evaluator
  // still reports the old one.
  AddGoal("ligeia_steals_edgar", "Ligeia Steals Edgar");
  AddGoal("eleonora_suicides", "Eleonora Poisons Herself");
  // A secret passes the same filter as a goal, but is kept in a list of its own and without a
  // translation.
  AddSecret("edgar_kills", "Edgar Murders Someone");
  SetMulti(Evaluators::Envy);
  End();

  Begin(LevelID::Demo_Poison_Murder, 6);
  Settings({Setting::Marriage, Setting::Study, Setting::Poison});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Tim});
  AddGoal("baron_steals_spouse", "Baron Steals Spouse");
  AddSecret("afterlife_love", "Afterlife Love");
  SetMulti(Evaluators::Demo_Poison_Murder);
  End();

  Begin(LevelID::Demo_Poison_Murder_Video, 6);
  Settings({Setting::Marriage, Setting::Study, Setting::Poison});
  Actors({ActorId::Edgar, ActorId::Ligeia, ActorId::Tim});
  // The key names Eleonora although the toolbox holds Edgar, Ligeia and Tim. It is only an
  // identifier, and the text for the reader speaks of a spouse.
  AddGoal("baron_steals_eleonora", "Spouse Is Stolen");
  AddSecret("afterlife_love", "Afterlife Love");
  SetMulti(Evaluators::Demo_Poison_Murder_Video);
  End();

  Begin(LevelID::Demo_Death, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Poison, Setting::Miracle});
  Actors({ActorId::Edgar, ActorId::Eleonora});
  AddGoal("double_suicide", "Double Self-Poisoning");
  // This secret narrows the goal above it, and both may be reported for one story, since a result
  // collects any number of ids.
  AddSecret("leave_me_dead", "Double Self-Poisoning: Same Person");
  SetMulti(Evaluators::Demo_Death);
  End();

  Begin(LevelID::Demo_RomeoJuliet_Heartbreak_Healed, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Miracle});
  Actors({ActorId::Edgar, ActorId::Eleonora});
  AddGoal("heartbreak_healed", "Heartbreak is Healed");
  AddSecret("zombie_lovers", "Revived Lovers");
  SetMulti(Evaluators::Demo_RomeoJuliet_Heartbreak_Healed);
  End();

  // With three frames the level starts as three Empty settings, which Begin fills in; no starting
  // settings need to be given.
  Begin(LevelID::Demo_Dracula_HeartbreakHealed, 3);
  Settings({Setting::LoveNight, Setting::LoveDay});
  Actors({ActorId::Dracula, ActorId::Mina});
  AddGoal("heartbreak", "Vampire Heartbreaks");
  SetMulti(Evaluators::Demo_Dracula_HeartbreakHealed);
  End();

  Begin(LevelID::Demo_ThreeHeartbreaks, 6);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia, ActorId::Tim});
  // The number in the key counts heartbroken characters. The toolbox has four, so three are the
  // goal and all four the secret.
  AddGoal("3heartbreaks", "Three People Heartbreak");
  AddSecret("4heartbreaks", "Everyone Heartbreaks");
  SetMulti(Evaluators::Demo_ThreeHeartbreaks);
  End();

  Begin(LevelID::Demo_EveryoneHeartbreaks, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Miracle});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia});
  // The same key as in the level before, with another text: this toolbox has three characters, so
  // three are everyone. Keys are compared within one level only, and the two do not clash.
  AddGoal("3heartbreaks", "Everyone Heartbreaks");
  SetMulti(Evaluators::Demo_EveryoneHeartbreaks);
  End();

  Begin(LevelID::Demo_RomeoJuliet_Murder, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Miracle});
  Actors({ActorId::Romeo, ActorId::Juliet, ActorId::Tim, ActorId::Maid});
  // The secret below is a special case in its text: the same victim again, for which the toolbox
  // includes Miracle.
  AddGoal("serial_killer", "Multiple Murder");
  AddSecret("same_victim", "Won't Stay Dead");
  SetMulti(Evaluators::Demo_RomeoJuliet_Murder);
  End();

  // Three frames and no secret, so the filter lets through "suicide" and nothing else.
  Begin(LevelID::Demo_RomeoJuliet_Poison, 3);
  Settings({Setting::Marriage, Setting::Poison});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia});
  AddGoal("suicide", "Drinks Poison out of Heartbreak");
  SetMulti(Evaluators::Demo_RomeoJuliet_Poison);
  End();

  Begin(LevelID::Vampires_1, 3);
  Settings({Setting::LoveNight, Setting::LoveDay});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  AddGoal("mina_jon_die_together", "Mina and Jonathan die together");
  // "heartbreak" is a secret here but the goal of Demo_Dracula_Heartbreak. Which of the two it is
  // depends only on the list it was added to, not on the key.
  AddSecret("heartbreak", "A Heartbreak");
  SetMulti(Evaluators::Vampires_1);
  End();

  Begin(LevelID::Vampires_2, 6);
  Settings({Setting::LoveNight, Setting::Crypt, Setting::VanHelsing});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  // Two goals of equal standing. Neither call marks one as the main goal; they differ only in
  // their order in the list.
  AddGoal("vampirism_cured", "Vampirism is Cured");
  AddGoal("dracula_love", "Dracula finds Love");
  // Both secrets concern the professor, who is not in the character list; the VanHelsing setting
  // is the entry that carries the name.
  AddSecret("vanhelsing_laugh", "Professor Laughes");
  AddSecret("vanhelsing_cry", "Professor Cries");
  SetMulti(Evaluators::Vampires_2);
  End();

  // The same toolbox as Vampires_1 with twice the frames, and with one goal in place of a goal and
  // a secret.
  Begin(LevelID::Demo_Dracula_EverybodyDies, 6);
  Settings({Setting::LoveNight, Setting::LoveDay});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  AddGoal("everybody_dies", "Everybody Dies");
  SetMulti(Evaluators::Demo_Dracula_EverybodyDies);
  End();

  Begin(LevelID::Demo_Video, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Poison});
  Actors({ActorId::Tim, ActorId::Juliet, ActorId::Romeo});
  AddGoal("tragedy", "Story of a Tragedy");
  // Secrets skip the translation, so these English texts fill both text fields of the four
  // entries.
  AddSecret("secret1", "This is a secret");
  AddSecret("secret2", "This another secret");
  AddSecret("secret3", "And yet another one");
  AddSecret("secret4", "a fourth one because");
  SetMulti(Evaluators::Demo_Video);
  End();

  Begin(LevelID::Demo_Dracula_DraculaLove, 6);
  Settings({Setting::LoveNight, Setting::Dawn});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  AddGoal("dracula_love", "Dracula Heals from Heartbreak");
  SetMulti(Evaluators::Demo_Dracula_DraculaLove);
  End();

  Begin(LevelID::Demo_Dracula_Seductor, 6);
  Settings({Setting::LoveNight, Setting::LoveDay});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  AddGoal("seductor", "Dracula Seduces Mina and Jonathan");
  SetMulti(Evaluators::Demo_Dracula_Seductor);
  End();

  // The same toolbox entries as Demo_Dracula_Seductor, with the settings listed the other way
  // round, half the frames and another goal.
  Begin(LevelID::Demo_Dracula_Heartbreak, 3);
  Settings({Setting::LoveDay, Setting::LoveNight});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  AddGoal("heartbreak", "Heartbreak");
  SetMulti(Evaluators::Demo_Dracula_Heartbreak);
  End();

  Begin(LevelID::Demo_Dracula_Sad, 3);
  Settings({Setting::LoveNight, Setting::Dawn});
  Actors({ActorId::Dracula, ActorId::Mina});
  AddGoal("sad", "Dracula Becomes Sad");
  SetMulti(Evaluators::Demo_Dracula_Sad);
  End();

  // The same toolbox as Vampires_2, reduced to one goal and one secret. Both keys are also used
  // there, so a story idea can be followed from one level to the other by its key.
  Begin(LevelID::Demo_Dracula_CureVampirism, 6);
  Settings({Setting::LoveNight, Setting::Crypt, Setting::VanHelsing});
  Actors({ActorId::Dracula, ActorId::Mina, ActorId::Jonathan});
  AddGoal("vampirism_cured", "Cured from Vampirism");
  AddSecret("vanhelsing_cry", "Professor Cries");
  SetMulti(Evaluators::Demo_Dracula_CureVampirism);
  End();

  Begin(LevelID::Tragedy2, 3);
  // Fills the three frames with Marriage at the start without touching fixedSettings, and the
  // toolbox still offers both settings. The list has one entry per frame, so the resize in
  // SetStartingSettings changes nothing.
  SetStartingSettings({Setting::Marriage, Setting::Marriage, Setting::Marriage});
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Romeo, ActorId::Eleonora, ActorId::Tim});
  AddGoal("tragedy", "Story of a Tragedy");
  SetMulti(Evaluators::Tragedy2);
  End();

  Begin(LevelID::Lust, 6);
  // Needs the frame count that Begin stored: six frames give a list of six Affairs, used as both
  // fixed and starting settings. With the settings fixed, the toolbox lists characters only.
  SetFixedSetting(Setting::Affair);
  Actors({ActorId::King, ActorId::Albert, ActorId::Bennett, ActorId::Cecilia, ActorId::Delila});
  AddGoal("orgy", "Everyone has a love affair but King ends up heartbroken");
  SetMulti(Evaluators::Lust);
  End();

  Begin(LevelID::Demo_Suitors_Rescue, 3);
  Settings({Setting::Dungeon, Setting::Marriage});
  Actors({ActorId::Queen, ActorId::Albert, ActorId::Tim});
  // Using "main" with SetMulti has the same result as SetSingle with this text, which adds the
  // goal under that key and then calls SetMulti.
  AddGoal("main", "The Queen Marries");
  SetMulti(Evaluators::Demo_Suitors_Rescue);
  End();

  Begin(LevelID::Demo_Suitors, 6);
  Settings({Setting::Marriage, Setting::Dungeon, Setting::Disguise});
  Actors({ActorId::Queen, ActorId::Tim});
  AddGoal("main", "The Queen Marries");
  // The secret is the reason to keep the key apart from the text: the goal is "main" whatever its
  // wording, while the secret needs a name of its own.
  AddSecret("dragon_king", "Dragon King");
  SetMulti(Evaluators::Demo_Suitors);
  End();

  Begin(LevelID::Demo_Suitors_Amnesia, 6);
  Settings({Setting::Marriage, Setting::Dungeon, Setting::Amnesia});
  Actors({ActorId::Queen, ActorId::Tim});
  // The text equals the "main" goal of Demo_Suitors, so AddGoal looks up the same Chinese text for
  // both; the keys play no part in the translation.
  AddGoal("queen_marries", "The Queen Marries");
  SetMulti(Evaluators::Demo_Suitors_Amnesia);
  End();

  Begin(LevelID::Greed, 6);
  Settings({Setting::Treasure, Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Tim, ActorId::Queen});
  AddGoal("treasure_recovered", "Treasure is Recovered");
  SetMulti(Evaluators::Greed);
  End();

  Begin(LevelID::Adam_Meets_Eve, 3);
  // Three frames of Eden. The characters are AdamGen and EveGen, which are separate ids from the
  // Adam and Eve used in other levels.
  SetFixedSetting(Setting::Eden);
  Actors({ActorId::AdamGen, ActorId::EveGen});
  AddGoal("main", "Adam and Eve start lonely but end up in love");
  SetMulti(Evaluators::Adam_Meets_Eve);
  End();

  Begin(LevelID::Demo_FirstLove, 2);
  // One setting for each of the two frames, in frame order: Solitude first, then Marriage.
  // SetFixedSettings neither pads nor cuts, so a change of the frame count in Begin must be
  // matched here.
  SetFixedSettings({Setting::Solitude, Setting::Marriage});
  Actors({ActorId::Romeo, ActorId::Juliet});
  AddGoal("main", "Lonely Person finds Love");
  SetMulti(Evaluators::Demo_FirstLove);
  End();

  Begin(LevelID::Heartbreaks, 3);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia});
  AddGoal("edgar", "Edgar Heals from a Heartbreak");
  // "double" is one of two goals here, a secret in Demo_Heartbreaks_HeartbreakHealed and the
  // single goal in Demo_Heartbreaks_DoubleHeartbreak.
  AddGoal("double", "Two Hearts Broken");
  SetMulti(Evaluators::Heartbreaks);
  End();

  Begin(LevelID::Demo_Heartbreaks_TwoDeaths, 2);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Romeo, ActorId::Juliet});
  AddGoal("heartbreak", "Story of a Heartbreak");
  SetMulti(Evaluators::Demo_Heartbreaks_TwoDeaths);
  End();

  Begin(LevelID::Demo_Rejected, 2);
  // A toolbox with a single setting. It is not a fixed setting: both frames start Empty, and
  // fixedSettings is left as it was.
  Settings({Setting::Marriage});
  Actors({ActorId::Romeo, ActorId::Eleonora, ActorId::Tim});
  AddGoal("rejection", "Someone is Rejected");
  SetMulti(Evaluators::Demo_Rejected);
  End();

  // Frames and toolbox equal those of Heartbreaks. The difference lies in the entries below and in
  // the evaluator, so a change to one level's toolbox does not reach the other.
  Begin(LevelID::Demo_Heartbreaks_HeartbreakHealed, 3);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia});
  AddGoal("heartbreak_healed", "A Heartbreak is Healed");
  AddSecret("double", "Double Heartbreak");
  SetMulti(Evaluators::Demo_Heartbreaks_HeartbreakHealed);
  End();

  Begin(LevelID::Demo_Heartbreaks_DoubleHeartbreak, 3);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Romeo, ActorId::Juliet, ActorId::Tim});
  AddGoal("double", "Double Heartbreak");
  SetMulti(Evaluators::Demo_Heartbreaks_DoubleHeartbreak);
  End();

  Begin(LevelID::Demo_Heartbreaks_Murder, 3);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Tim});
  AddGoal("murder", "Murder of Jealousy");
  SetMulti(Evaluators::Demo_Heartbreaks_Murder);
  End();

  // Two frames against three in Tragedy2, with the same goal key and text. Solitude is offered
  // here, and no starting settings are given, so both frames begin Empty.
  Begin(LevelID::Tragedy1, 2);
  Settings({Setting::Solitude, Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Romeo, ActorId::Eleonora});
  AddGoal("tragedy", "Story of a Tragedy");
  SetMulti(Evaluators::Tragedy1);
  End();

  Begin(LevelID::Incest, 6);
  Settings({Setting::Marriage, Setting::Family});
  Actors({ActorId::Albert, ActorId::Bennett, ActorId::Cecilia, ActorId::Delila});
  // Four goals on one evaluator. Each is filtered separately, so a story may reach one, several or
  // none of them.
  AddGoal("mother", "Albert marries mother");
  AddGoal("grandma", "Albert marries grandmother");
  AddGoal("aunt", "Albert marries aunt");
  AddGoal("sisters", "Albert marries both sisters");
  SetMulti(Evaluators::Incest);
  End();

  Begin(LevelID::Demo_Incest, 6);
  Settings({Setting::Family, Setting::Graveyard});
  Actors({ActorId::Tim, ActorId::King, ActorId::Juliet, ActorId::Adam});
  AddGoal("father", "Baron Murders Father");
  // This text and the two after it continue the sentence begun by the first goal, "Baron Murders
  // Father". They read properly only while that goal stays first in the list.
  AddGoal("older_brother", "... Oldest Brother");
  AddGoal("grandpa", "...Grandfather");
  AddGoal("uncle", "...Uncle");
  SetMulti(Evaluators::Demo_Incest);
  End();

  // The toolbox of Heartbreaks with six frames in place of three. The extra frames come with a
  // harder demand: everyone, where Heartbreaks asks for two.
  Begin(LevelID::Heartbreaks_Hard, 6);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Edgar, ActorId::Eleonora, ActorId::Ligeia});
  AddGoal("everyone", "Everyone Heartbreaks");
  SetMulti(Evaluators::Heartbreaks_Hard);
  End();

  Begin(LevelID::Heartbreaker_Heartbroken, 3);
  // Three frames give a list of three Affairs, and the toolbox again holds characters only.
  SetFixedSetting(Setting::Affair);
  Actors({ActorId::Knight, ActorId::Maid, ActorId::Eve});
  AddGoal("maid", "Heartbreaker Maid gets Heartbroken");
  AddGoal("knight", "Heartbreaker Knight gets Heartbroken");
  SetMulti(Evaluators::Heartbreaker_Heartbroken);
  End();

  Begin(LevelID::Demo_Heartbreaker_Heartbroken, 3);
  SetFixedSetting(Setting::Affair);
  Actors({ActorId::Casanova, ActorId::Juliet, ActorId::Cecilia, ActorId::Albert});
  // A general goal followed by two named ones. The keys "maid" and "knight" and their texts match
  // those of Heartbreaker_Heartbroken.
  AddGoal("heartbreaker_heartbroken", "Heartbreaker Heartbroken");
  AddGoal("maid", "Heartbreaker Maid gets Heartbroken");
  AddGoal("knight", "Heartbreaker Knight gets Heartbroken");
  SetMulti(Evaluators::Demo_Heartbreaker_Heartbroken);
  End();

  Begin(LevelID::CrownSuitors, 6);
  Settings({Setting::Marriage, Setting::Dungeon, Setting::Disguise});
  Actors({ActorId::Queen, ActorId::Tim, ActorId::Knight});
  // Two goals that exclude neither each other nor the secrets in the filter; whether one story can
  // reach both is decided by the evaluator and the six frames.
  AddGoal("queen_knight", "Queen Marries Knight");
  AddGoal("queen_baron", "Queen Marries Baron");
  AddSecret("dragon_king", "Dragon King");
  AddSecret("gay_knight", "Knight falls for Baron");
  SetMulti(Evaluators::CrownSuitors);
  End();

  Begin(LevelID::CrownExecutions, 6);
  Settings({Setting::Dungeon, Setting::Gallows, Setting::Throne});
  // The same three characters as in CrownSuitors; the settings and the evaluator make it a
  // different level.
  Actors({ActorId::Queen, ActorId::Tim, ActorId::Knight});
  AddGoal("queen_executes_baron", "Queen Executes Baron");
  AddGoal("baron_executes_queen_knight", "Baron Executes Everyone");
  // Kept as a secret although its text is built like the goals above, so it goes untranslated
  // while they are looked up.
  AddSecret("queen_executes_knight", "Queen Executes Knight");
  SetMulti(Evaluators::CrownExecutions);
  End();

  Begin(LevelID::Confession, 6);
  Settings({Setting::Treasure, Setting::Confession, Setting::Dungeon});
  Actors({ActorId::Thief, ActorId::Queen});
  AddGoal("thief_jailed", "Thief Gets Jailed");
  AddGoal("queen_forgives", "Queen Forgives Thief");
  SetMulti(Evaluators::Confession);
  End();

  Begin(LevelID::Genesis, 6);
  Settings({Setting::Eden, Setting::GenesisTree, Setting::Judgment});
  // DustToDust looks for these two ids. Among the toolboxes here, only this one, Adam_Meets_Eve
  // and the editor's offer both.
  Actors({ActorId::AdamGen, ActorId::EveGen});
  AddGoal("adam_eve_punished", "Adam and Eve Die");
  AddSecret("empacho", "Indigestion");
  SetMulti(Evaluators::Genesis);
  End();

  Begin(LevelID::Aging, 6);
  Settings({Setting::Marriage, Setting::Aging});
  Actors({ActorId::Edgar, ActorId::Ligeia, ActorId::Eleonora});
  AddGoal("remarriage", "Remarriage");
  // The key and text appear again in Apparitions, whose toolbox has the same three characters but
  // Graveyard in place of Aging.
  AddGoal("afterlife", "Afterlife Love");
  AddSecret("age_difference", "Age Difference");
  SetMulti(Evaluators::Aging);
  End();

  Begin(LevelID::Rejects_Former_Spouse, 6);
  Settings({Setting::Marriage, Setting::Amnesia});
  Actors({ActorId::Eve, ActorId::Adam, ActorId::Bennett});
  AddGoal("rejects", "Eve rejects her own husband");
  // A key may start with a digit, since it is only a string compared for equality.
  AddGoal("3marriages", "Three Marriages");
  SetMulti(Evaluators::Rejects_Former_Spouse);
  End();

  Begin(LevelID::Lie_Kills_Romeo_Juliet, 6);
  Settings({Setting::Marriage, Setting::Lie_Death, Setting::Poison, Setting::Graveyard});
  Actors({ActorId::Iago, ActorId::Romeo, ActorId::Juliet});
  // Adds the goal under the key "main" and installs the evaluator in one call, so the block needs
  // no AddGoal of its own.
  SetSingle("Iago gets Romeo and Juliet dead", Evaluators::Lie_Kills_Romeo_Juliet);
  End();

  Begin(LevelID::Lie_Iago_Steals_Maria, 6);
  Settings({Setting::Affair, Setting::Lie_Death});
  Actors({ActorId::Iago, ActorId::Adam, ActorId::Eve, ActorId::Maid});
  // Added before SetSingle, so the list runs "lies_to_adam", then "main". The headline goal of
  // such a level has to be found by its key, not by taking the first entry.
  AddGoal("lies_to_adam", "lies to Adam");
  SetSingle("Adam loses Maria to Iago", Evaluators::Lie_Iago_Steals_Maria);
  End();

  // The one level with four frames; Begin gives it four Empty starting settings.
  Begin(LevelID::Crying_Game, 4);
  Settings({Setting::Marriage, Setting::Mirror_Room, Setting::Confession, Setting::Graveyard});
  Actors({ActorId::Priest, ActorId::Tim, ActorId::Princess});
  SetSingle("Priest gets murdered", Evaluators::Crying_Game);
  End();

  Begin(LevelID::Sixth_Sense, 3);
  Settings({Setting::Graveyard, Setting::Amnesia, Setting::Mirror_Room});
  // A single character is enough here, as the goal is something Adam does to himself. Only the
  // list length changes; the helper is called in the same way.
  Actors({ActorId::Adam});
  AddGoal("shock", "Adam shocks Himself");
  SetMulti(Evaluators::Sixth_Sense);
  End();

  Begin(LevelID::Mask_Tim_Takes_Queen, 3);
  SetFixedSetting(Setting::Empty);
  Settings({Setting::Marriage, Setting::Mirror_Room, Setting::Insult});
  Actors({ActorId::Tim, ActorId::King, ActorId::Queen});
  SetSingle("Tim marries the Queen", Evaluators::Mask_Tim_Takes_Queen);
  End();

  Begin(LevelID::Stolen_Treasure_Returned, 6);
  Settings(
      {Setting::Treasure, Setting::Report, Setting::Remorse, Setting::Dungeon, Setting::Graveyard});
  Actors({ActorId::Tim, ActorId::Adam, ActorId::Eve});
  // This text and the next complete the headline "Treasure is Recovered", which SetSingle appends
  // after them under "main".
  AddGoal("hero", "...thanks to hero");
  AddGoal("haunted", "...by ghost murder");
  SetSingle("Treasure is Recovered", Evaluators::Stolen_Treasure_Returned);
  End();

  // Three frames, four characters and no goal besides "main", so any other id the evaluator
  // reports is filtered out.
  Begin(LevelID::Disguised_To_Cheat, 3);
  Settings({Setting::Affair, Setting::Mirror_Room});
  Actors({ActorId::Tim, ActorId::Adam, ActorId::Eve, ActorId::Maid});
  SetSingle("Undiscovered Infidelity", Evaluators::Disguised_To_Cheat);
  End();

  Begin(LevelID::Husband_Tests_Wife, 3);
  Settings({Setting::Mirror_Room, Setting::Affair, Setting::Graveyard});
  Actors({ActorId::Tim, ActorId::Adam, ActorId::Eve, ActorId::Maid});
  // The two outcomes of the test have a key each, beside the "main" goal for the test itself. All
  // three can be declared because the filter does not treat goals as alternatives.
  AddGoal("succeeds", "she passes");
  AddGoal("fails", "she fails");
  SetSingle("Tim tests his wife's fidelity", Evaluators::Husband_Tests_Wife);
  End();

  Begin(LevelID::Waiting_For_Godot, 6);
  // Six frames of Castle, set as fixed and as starting settings; the toolbox adds no further
  // setting.
  SetFixedSetting(Setting::Castle);
  Actors({ActorId::Tim, ActorId::Adam});
  AddGoal("adam_leaves", "Adam leaves but comes back");
  SetSingle("Waiting for Godot", Evaluators::Waiting_For_Godot);
  End();

  Begin(LevelID::Toxic_Love, 6);
  Settings({Setting::Insult, Setting::Marriage, Setting::Forgiveness});
  Actors({ActorId::Tim, ActorId::Maid});
  // These lower-case texts name variants of the headline that SetSingle adds below, "Toxic
  // Marriage".
  AddGoal("mutual", "mutual toxicity");
  AddGoal("circle", "vicious circle");
  SetSingle("Toxic Marriage", Evaluators::Toxic_Love);
  End();

  Begin(LevelID::Tim_Murders_Son, 6);
  Settings({Setting::Affair, Setting::Graveyard, Setting::Family, Setting::Throne});
  Actors({ActorId::Tim, ActorId::Eve, ActorId::Adam});
  // The text is also what GetChineseTranslation is asked for, so rewording it can leave the
  // Chinese book with the English sentence unless the table is changed with it.
  SetSingle("Tim murders heirs", Evaluators::Tim_Murders_Son);
  End();

  Begin(LevelID::Inheritance, 6);
  Settings({Setting::Treasure, Setting::Family, Setting::Graveyard});
  Actors({ActorId::King, ActorId::Tim, ActorId::Knight});
  AddGoal("brother", "Brother Murdered Over Inheritance");
  // "grandpa" is a secret here and a goal in Demo_Incest, where its text begins with dots to
  // continue another goal's sentence.
  AddSecret("grandpa", "Grandfather");
  SetMulti(Evaluators::Inheritance);
  End();

  Begin(LevelID::Salome, 6);
  Settings({Setting::Family, Setting::Affair, Setting::Dungeon, Setting::Gallows});
  Actors({ActorId::King, ActorId::Ligeia, ActorId::Priest});
  // Written out with AddGoal and SetMulti, this equals a SetSingle call with the text "Execution".
  AddGoal("main", "Execution");
  SetMulti(Evaluators::Salome);
  End();

  Begin(LevelID::Poverty, 6);
  Settings({Setting::Marriage, Setting::Treasure, Setting::Gallows});
  Actors({ActorId::Queen, ActorId::Adam, ActorId::Thief});
  AddGoal("queen_executes", "Queen Executes Husband");
  // The thief is in the toolbox as a character, next to Treasure as a setting; the goal and this
  // secret each pair the Queen with a different man.
  AddSecret("queen_marries_thief", "Queen Marries Thief");
  SetMulti(Evaluators::Poverty);
  End();

  Begin(LevelID::Dragon, 3);
  Settings({Setting::Marriage, Setting::Treasure, Setting::DragonsLair});
  Actors({ActorId::Queen, ActorId::Tim, ActorId::Knight});
  // CrownSuitors has the same text under the key "queen_baron". The translation goes by the text
  // and the scoring by the key, so only the first is shared.
  AddGoal("queen_marries_baron", "Queen Marries Baron");
  SetMulti(Evaluators::Dragon);
  End();

  Begin(LevelID::Demo_Rescue, 3);
  Settings({Setting::Marriage, Setting::Dungeon});
  Actors({ActorId::Queen, ActorId::Tim, ActorId::Knight});
  // The key speaks of a rescue and the text of a marriage; only the key takes part in the scoring.
  AddGoal("queen_rescued", "Queen Marries Knight");
  SetMulti(Evaluators::Demo_Rescue);
  End();

  Begin(LevelID::Black_Widow, 6);
  Settings({Setting::Affair, Setting::Dungeon, Setting::Gallows, Setting::Marriage});
  Actors({ActorId::King, ActorId::Queen, ActorId::Maid});
  // Two goals over six frames. The toolbox includes Marriage as well as Affair, and both goals
  // name a marital state.
  AddGoal("widower", "Widower Queen");
  AddGoal("marriage", "King Marries Maid");
  SetMulti(Evaluators::Black_Widow);
  End();

  // Six frames with two characters. The settings LoveDay and LoveNight are also those of the
  // Dracula levels, joined here by Poison.
  Begin(LevelID::Werewolf, 6);
  Settings({Setting::LoveDay, Setting::LoveNight, Setting::Poison});
  Actors({ActorId::Bernard, ActorId::Eve});
  AddGoal("suicide", "Bernard Dies of Remorse");
  SetMulti(Evaluators::Werewolf);
  End();

  Begin(LevelID::Apparitions, 6);
  Settings({Setting::Marriage, Setting::Graveyard});
  Actors({ActorId::Edgar, ActorId::Ligeia, ActorId::Eleonora});
  AddGoal("afterlife", "Afterlife Love");
  // The text "Murder of Jealousy" and its key are those of Demo_Heartbreaks_Murder, but this level
  // asks for it beside a second goal and with other characters.
  AddGoal("murder", "Murder of Jealousy");
  SetMulti(Evaluators::Apparitions);
  End();

  Begin(LevelID::Happiness, 3);
  Settings({Setting::Marriage, Setting::Knighthood, Setting::DragonsLair});
  Actors({ActorId::Queen, ActorId::Adam});
  AddGoal("marriage", "Marriage");
  // The only accepted id is "marriage"; the Knighthood and DragonsLair settings are offered
  // without a goal or secret naming them.
  SetMulti(Evaluators::Happiness);
  End();

  Begin(LevelID::Stockholm, 6);
  Settings({Setting::Marriage, Setting::Dungeon, Setting::Amnesia, Setting::Gallows});
  Actors({ActorId::Queen, ActorId::Tim});
  // One goal for each of the two characters, so a story that executes both can have both reported.
  AddGoal("execution_queen", "Queen gets Executed");
  AddGoal("execution_baron", "Baron gets Executed");
  AddSecret("divorce", "Royal Divorce");
  SetMulti(Evaluators::Stockholm);
  End();

  Begin(LevelID::Lie_Othello, 6);
  // Five settings for six frames. Lie_Slander is a separate setting from the Lie_Death used in the
  // other two levels with Iago.
  Settings({Setting::Lie_Slander, Setting::Marriage, Setting::Graveyard, Setting::Remorse,
            Setting::Poison});
  Actors({ActorId::Othello, ActorId::Maid, ActorId::Iago});
  SetSingle("Othello and Maria die horribly", Evaluators::Lie_Othello);
  End();

  Begin(LevelID::Oedipus, 6);
  Settings({Setting::Family, Setting::Graveyard, Setting::DragonsLair, Setting::Knighthood,
            Setting::Marriage});
  Actors({ActorId::Tim, ActorId::King, ActorId::Queen});
  // Both deeds are named in one goal, so there is a single key for the pair and no partial result
  // to report.
  AddGoal("main", "Baron kills father and marries mother");
  SetMulti(Evaluators::Oedipus);
  End();

  Begin(LevelID::Quasi_Gets_Princess, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Dungeon});
  Actors({ActorId::Quasi, ActorId::Princess, ActorId::Tim});
  // The level scores only "main"; a recovery for another character would need a goal of its own to
  // be shown.
  SetSingle("Quasi recovers from heartbreak", Evaluators::Quasi_Gets_Princess);
  End();

  Begin(LevelID::Romeo_Juliet, 6);
  Settings({Setting::Marriage, Setting::Graveyard, Setting::Miracle, Setting::Poison});
  Actors({ActorId::Romeo, ActorId::Juliet});
  // This level's evaluator is separate from the global RomeoAndJuliet test, which runs in any
  // level and asks for mutual love and poison, not for these two characters.
  SetSingle("Romeo and Juliet", Evaluators::Romeo_Juliet);
  End();

  Begin(LevelID::Forgiveness, 6);
  Settings({Setting::Marriage, Setting::Forgiveness});
  Actors({ActorId::Queen, ActorId::King, ActorId::Maid});
  // The last definition. A new level can be added after it without disturbing anything, as
  // chapters refer to levels by id and not by position.
  SetSingle("Queen remarries the King after a breakup", Evaluators::Forgiveness);
  End();
}

// Builds the index in reading order: the intro, three chapters, the outro and the ending, six
// entries in either form of the book. It needs DefineLevels to have run, because AddLevel throws
// for an id that has no spec.
void DefineChapters(bool tunedForVideoRecording) {
  // The one entry marked as the starting chapter; the two special chapters at the end pass false.
  AddSpecialChapter("intro", true);

  BeginChapter("第一章", "爱与失去", std::string("illustration_map"), "Chapter One", "Love and Loss");
  // The tutorial type is written to the level's spec and replaces what was there, so it belongs to
  // the level wherever it is opened from.
  AddLevel(LevelID::Demo_FirstLove, "初恋", TutorialType::FirstLevel, "First Love");
  AddLevel(LevelID::Demo_Heartbreaks_TwoDeaths, "心碎", TutorialType::DragSettings, "Heartbreak");
  AddLevel(LevelID::Demo_Rejected, "被拒之心", TutorialType::None, "A Heart Refused");
  AddLevel(LevelID::Demo_Heartbreaks_HeartbreakHealed, "治愈之心", TutorialType::None, "A Heart Mended");
  EndChapter();

  BeginChapter("第二章", "哥特悲剧", std::string("illustration_arrive"), "Chapter Two", "Gothic Tragedies");
  // The title comes from this entry alone. The level's goals know nothing of it, which lets the
  // same level appear under another name elsewhere.
  AddLevel(LevelID::Demo_EveryoneHeartbreaks, "戏剧", TutorialType::ManySolutions, "Drama");
  AddLevel(LevelID::Demo_RomeoJuliet_Poison, "毒药", TutorialType::None, "Poison");
  AddLevel(LevelID::Demo_Death, "悲剧恋人", TutorialType::None, "Star-Crossed Lovers");
  AddLevel(LevelID::Demo_Heartbreaks_Murder, "男爵一世", TutorialType::TimMurderer, "The Baron, Part One");
  // The two Baron levels are separate definitions with separate evaluators; only their titles and
  // their places here make them a sequence.
  AddLevel(LevelID::Demo_Poison_Murder, "男爵二世", TutorialType::FewerFrames, "The Baron, Part Two");
  EndChapter();

  // The recorded demo tells the same four levels as a different story, in another order.
  if (tunedForVideoRecording) {
    BeginChapter("演示第九章", "禁忌之恋", std::string("illustration_arrive"), "Demo Chapter Nine", "Forbidden Love");
    // Only the title is new: the id still opens Genesis with its own toolbox, goals and evaluator.
    // Here Demo_Dracula_CureVampirism comes before Demo_Dracula_Heartbreak, the reverse of the
    // normal book.
    AddLevel(LevelID::Genesis, "罗密欧与朱丽叶", TutorialType::None, "Romeo and Juliet");
    AddLevel(LevelID::Demo_Dracula_CureVampirism, "不忠", TutorialType::None, "Infidelity");
    AddLevel(LevelID::Demo_Dracula_Heartbreak, "维特", TutorialType::None, "Werther");
    AddLevel(LevelID::Demo_Suitors, "俄狄浦斯", TutorialType::None, "Oedipus");
  } else {
    BeginChapter("第三章", "怪物", std::string("illustration_stairs"), "Chapter Three", "Monsters");
    AddLevel(LevelID::Genesis, "创世纪", TutorialType::None, "Genesis");
    AddLevel(LevelID::Demo_Dracula_Heartbreak, "吸血鬼一世", TutorialType::None, "The Vampire, Part One");
    AddLevel(LevelID::Demo_Dracula_CureVampirism, "吸血鬼二世", TutorialType::None, "The Vampire, Part Two");
    AddLevel(LevelID::Demo_Suitors, "王冠追求者", TutorialType::None, "Suitors for the Crown");
  }
  // Closes whichever chapter the branch above opened. Without it the next AddSpecialChapter would
  // replace the open chapter, and its four levels would be lost from the index.
  EndChapter();

  AddSpecialChapter("outro", false);
  AddSpecialChapter("ending", false);
}

}  // namespace

void Campaign::LoadSpecs(bool tunedForVideoRecording, const AchievementAuthors& authors) {
  // Clearing first keeps a second load from appending every level, chapter and achievement again.
  // The order after it matters too: chapters look up the defined levels, while the achievements
  // depend on neither and need only come after the reset.
  Reset();
  DefineLevels();
  DefineChapters(tunedForVideoRecording);
  Achievements::DeclareAll(authors);
}

}  // namespace qh::levels
