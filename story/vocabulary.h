// The story vocabulary: every character and prop, setting, anchor slot, event type, expression,
// balloon, reason, trait, level and input kind.
//
// Values run from 0 in list order and are stored and compared as numbers (ranges of ActorId,
// tables keyed by Setting), so a member may only ever be appended at the end of its list.
// Member names are written into arrangement texts, savegames and asset ids: they are spelled
// exactly as the game has always spelled them, odd ones (`LaughesAt`, `BeHatin`) included.
#pragma once

#include <cstdint>
#include <span>

#include "util/enum.h"

namespace qh::story {

// Each list is a macro that applies X to its members in turn, so the names are written once and
// can be used for both the values and their text. Here None is 0, Princess 17, Dragon 37 and
// Casanova 65. Props and characters are mixed, and IsCharacter tells them apart by these numbers
// alone: inserting a name in the middle would shift every later one and make it misjudge them
// without any error. The backslash must be the last character of each continued line, and no line
// comment may stand inside the list.
#define QH_ACTOR_ID_MEMBERS(X) \
  X(None) X(Picture) X(Cage_Lever) X(Grave) X(Cage) X(Bush) X(Crown_Stand) X(Throne) X(Mirror) \
  X(CellarShelf) X(Mirror_Reflection) X(Forgiveness_Stand) X(Forgiveness_Balcony) X(Wine_Barrel) \
  X(Lie_Death_Balloon) X(Lie_Slander_Balloon) X(Treasure_Chest) X(Princess) X(King) X(Executioner) \
  X(Queen) X(Knight) X(Quasi) X(Romeo) X(Juliet) X(Merchant) X(Memento) X(Othello) X(Iago) \
  X(Priest) X(Dracula) X(AdamGen) X(EveGen) X(God) X(Hourglass) X(TreeOfLife) X(Snake) X(Dragon) \
  X(Guillotine) X(Basket) X(Disguise_Dresser) X(MaskHolder) X(Edgar) X(Ligeia) X(Eleonora) X(Bones) \
  X(CellarTable) X(StudyChair) X(Mina) X(VanHelsing) X(Jonathan) X(Tim) X(Eve) X(Adam) X(Maid) \
  X(Prince) X(Mary) X(Lucas) X(Elizabeth) X(Bernard) X(Albert) X(Bennett) X(Cecilia) X(Delila) \
  X(Thief) X(Casanova)
// Makes the enum from the list above; the lists that follow are used in the same way. Code
// elsewhere depends on what comes with it: ToText writes members with util::EnumName, FromText
// reads them with util::ParseEnum and a fallback for unknown names, and util::EnumCount gives the
// size of arrays and tables. An appended member therefore changes those sizes too, and for Setting
// the build then stops until kAnchorTable has a row for it.
QH_ENUM(ActorId, QH_ACTOR_ID_MEMBERS)

#define QH_SETTING_MEMBERS(X) \
  X(Empty) X(Eden) X(Affair) X(Graveyard) X(Throne) X(Castle) X(Dungeon) X(Miracle) X(Insult) \
  X(Forgiveness) X(Report) X(Family) X(Amnesia) X(Remorse) X(TimePasses) X(Mirror_Room) X(Poison) \
  X(Lie_Death) X(Lie_Slander) X(Crypt) X(Treasure) X(Fight) X(Gallows) X(GenesisTree) X(Aging) \
  X(Judgment) X(Disguise) X(Marriage) X(Study) X(VanHelsing) X(LoveDay) X(Dawn) X(LoveNight) \
  X(PrinceMask) X(DragonsLair) X(Confession) X(Sickness) X(Knighthood) X(Solitude) X(Murder)
QH_ENUM(Setting, QH_SETTING_MEMBERS)

#define QH_ANCHOR_TYPE_MEMBERS(X) \
  X(Invalid) X(Inside_Bush) X(Inside_Grave) X(Inside_Cage) X(Inside_Picture) X(Sitting_On_Throne) \
  X(Amnesiac) X(Remorseful) X(Crown_Stand_Placeholder) X(DeclaringFamily) X(Outside_Cage) \
  X(Miracle_Receiver) X(Next_To_Grave) X(Getting_Drunk) X(Cage_Lever_Placeholder) X(Insulting) \
  X(Confessing) X(Listening_To_Confession) X(Reporting_Crime) X(Takes_Crime_Report) \
  X(Contemplating) X(Mask_Placeholder) X(Looking_At_Mirror) X(Inside_Mirror) X(Taking_Poison) \
  X(Poison_Placeholder) X(Wine_Barrel_Placeholder) X(Port_Floor) X(Port_Boat) X(Accident_Witness) \
  X(Accident_Victim) X(Liar) X(Inside_Lie_Balloon) X(Next_To_Treasure) X(Treasure_Placeholder) \
  X(Fighting_Left) X(Fighting_Right) X(TreeOfLifePlaceholder) X(TreeOfLifeWitness) \
  X(GodJudgmentLeft) X(GodJudgmentRight) X(God) X(HourglassPlaceholder) X(AgingCharacter) \
  X(EdenLeft) X(EdenRight) X(Disguise_Placeholder) X(LookingAtDisguise) X(MarriageLeft) \
  X(MarriageRight) X(Gallows_Victim) X(Gallows_Guillotine) X(CellarTablePlaceholder) \
  X(CellarShelfPlaceholder) X(StudyChair) X(VanHelsingPlaceholder) X(VanHelsingPatient) \
  X(CryptRight) X(CryptLeft) X(MaskWearer) X(OnLeft) X(OnRight) X(DragonVictim) \
  X(DragonPlaceholder) X(HearingConfession) X(Seducer) X(Sick) X(Witness) X(RoyaltyPlaceholder) \
  X(Knighthood) X(DragonTreasure) X(Solitude) X(OnDawn) X(MurderVictim) X(MurderKiller)
QH_ENUM(AnchorType, QH_ANCHOR_TYPE_MEMBERS)

#define QH_ET_MEMBERS(X) \
  X(None) X(AfraidOfTheDark) X(SmilingAt) X(FeelingAngry) X(FeelingLonely) X(FeelingSick) \
  X(FeelingWorried) X(FeelingSad) X(FeelingHappy) X(BeHatin) X(LooksAtMirror) \
  X(DraculaPlacesCurseUponTheLand) X(Fears) X(Envies) X(BelievesCommittedInfidelity) \
  X(Takes_Crown_From) X(Loses_Crown) X(Sobers) X(PlacedIntoGrave) X(FallsInLoveWith) \
  X(DeclaresLove) X(Reveals_As_Relative) X(Stops_Loving) X(Vampire_Frights) X(Rejects_Love) \
  X(Rejects_Marriage) X(Getting_Sick_In_Jail) X(Heartbroken_By) X(Turns_Into_Ghost) X(Forgives) \
  X(HasLoveAffairWith) X(Marries) X(ConfessesOffense) X(Believes_Is_Alive) X(Believes_Died) \
  X(Believes_Crimed) X(Believes_Was_Freed) X(Believes_Has_Treasure) X(Believes_Lost_Treasure) \
  X(Believes_Committed_Incest_With) X(BelievesArrested) X(BelievesSomeoneStoleMyTreasure) \
  X(Believes_Returned_Treasure_To) X(Remorseful_About) X(Reports_Crime_To) X(Divorces) X(Hates) \
  X(FeelingHeartbroken) X(Sees_Ghost_Of) X(FrightenedBy) X(Shocked_By) X(GhostFrights) \
  X(DragonSuitFrights) X(AngryAtRejection) X(AngryAtInfidelity) X(AngryAtForLosingTreasure) \
  X(Rescues) X(Arrests) X(Kidnaps) X(Insults) X(Frees) X(Character_Ages) X(Received_Miracle_Cure) \
  X(Ignoring_Miracle) X(Asks_For_Forgiveness_Honest) X(Asks_For_Forgiveness_Dishonest) \
  X(Refuses_To_Forgive) X(Suffers_Amnesia) X(Put_Mask_Of) X(Remove_Mask_Of) X(I_Dont_Know_Man) \
  X(Believes_Lied_By) X(Returns_Treasure_To) X(Got_Treasure_From) X(Steals_Treasure_From) \
  X(Loses_Treasure_Claim) X(Lies_About_Death) X(Slanders) X(Declare_Relatives) X(Reveals_Mask) \
  X(Time_Passed) X(Takes_Apple_From) X(GodJudgesGood) X(GodJudgesBad) X(Rejects_Apple_From) \
  X(Offers_Apple) X(BecomesIndigested) X(Put_On_Disguise) X(Takes_Off_Disguise) X(Sit_On_Throne) \
  X(PlacedCorpse) X(DrunkSleeping) X(BuriesInTomb) X(PoisonsWineFor) X(DrinksWine) \
  X(DrinksPoisonFromShelfFor) X(GotDrunk) X(VampireSleeps) X(InfectingVampirism) X(ShowGarlicTo) \
  X(GivesStakeTo) X(CuredFromVampirism) X(ReportingVampireTo) X(VampireAvoidingSun) \
  X(BelievesIsVampire) X(LaughesAt) X(CriesAt) X(TakesBath) X(Tempts) X(RejectsTemptationFrom) \
  X(TemptedBy) X(TreeDried) X(Died) X(Murders) X(Executes) X(GodIsSad) X(SlainDragon) \
  X(BeboteandoPara) X(TurnsIntoMonster) X(TurnsIntoHuman) X(TurnIntoKnight) X(SmittenByGod) \
  X(ShowExpression)
QH_ENUM(ET, QH_ET_MEMBERS)

#define QH_EXPRESSION_MEMBERS(X) \
  X(None) X(Idle) X(Idle_Vampire) X(Invisible) X(Heartbreaking) X(Rejecting) X(Rejecting_Horrified) \
  X(Rejecting_Angry) X(Sad_At_Self) X(Heartbroken_At_Self) X(Marrying) X(FallingInLove) \
  X(Murdering) X(Murdering_By_Ghost_Fright) X(Murdering_Stake) X(Envious_At) X(Talking) \
  X(Insulting) X(Sad_At) X(Ghost_Frightening) X(Happy_At_Myself) X(Marrying_Someone_I_Despise) \
  X(Turning_Into_Frog) X(Casting_Spell) X(Turned_Back_Into_Human_From_Frog) \
  X(Point_At_Picture_Angry) X(AngryAtSelf) X(FrowningAt) X(AngryAt) X(HatingAt) \
  X(Refuses_To_Forgive) X(Forgiving) X(Kidnapping) X(Arresting) X(Freeing_Victim_Horrified) \
  X(Freeing_Victim_Remorseful) X(Proud_At) X(Remorseful) X(Being_Kidnapped) \
  X(Being_Kidnapped_Heartbroken) X(Being_Arrested) X(I_Dont_Know) X(DontCare) X(Dying_Of_Poison) \
  X(Amnesiac) X(Resurrecting) X(Being_Forgiven) X(Being_Not_Forgiven) X(Drinking) \
  X(Reporting_Crime) X(Revealing_As_Relative) X(Wearing_Mask_Idle) X(Wearing_Mask_Horrified) \
  X(Got_Treasure) X(Returns_Treasure) X(Stole_Treasure) X(BeingSmittenByGod) X(BeingPraisedByGod) \
  X(Ashamed_At) X(Ashamed_Angry_At) X(Taking_Apple_From_Tree) X(Offers_Apple_Successfully) \
  X(Offers_Apple_Refused) X(Offers_Apple_Indigestion) X(Offers_Apple_Ashamed) X(Suspicious_At) \
  X(Skeleton) X(Sick_In_Jail) X(Severed_Head) X(Executes) X(Sitting_On_Throne_Happy) \
  X(Sitting_On_Throne_Thinking) X(Worried) X(Traumatized) X(Died_Of_Fright) \
  X(Sittin_On_Study_Chair_Happy) X(Died_Of_Poisoning_Sitting) X(Drinks_Poison_From_Shelf) \
  X(Grabs_Poison_From_Shelf) X(Poisons_Drink) X(Gets_Drunk) X(Drunk_Sleeping) X(Uneasy_At) \
  X(Rejecting_Sad) X(Infecting_Vampirism) X(Being_Infected_Vampirism) X(Turning_To_Ash) \
  X(Turned_To_Ash) X(Sick_From_Garlic) X(Showing_Garlic) X(Receiving_Stake) X(Giving_Stake) \
  X(Look_Lovingly) X(Vampire_Sleeping) X(Dracula_Avoiding_Sun) X(Dracula_Avoiding_Sun_Heartbroken) \
  X(Reporting_Vampire_Scared) X(Reporting_Vampire_Sad) X(Vampire_Being_Staked) X(Reporting_Death) \
  X(Reporting_Death_Sad) X(Afraid_Alone) X(Afraid_Together) X(Happy_At) X(Giving_Stake_Sad) \
  X(Laughing_At) X(Showing_Garlic_Sad) X(Bathing) X(Putting_On_Dragon_Disguise) \
  X(Taking_Off_Disguise) X(Taking_Bath) X(Van_Helsing_Attacking) X(CorpseSmittenByGod) \
  X(Rejecting_Temptation) X(Being_Tempted) X(Tempting) X(Crying_At) X(Defiant) X(Reporting_Arrest) \
  X(Look_At_Poisoned_Wine_Suspiciously) X(Breaking_Up) X(Recovering_From_Vampirism) \
  X(Afraid_But_Smiling) X(Stand_With_Crown) X(Stand_Without_Crown) X(Cage_Lever_Closing) \
  X(Cage_Lever_Closed) X(Cage_Lever_Opening) X(Cage_Lever_Open) X(God_Neutral) X(God_Sad) \
  X(God_Angry) X(God_Disappointed) X(God_Happy) X(Guillotine_Killing) X(Inside_Grave) X(Confessing) \
  X(Smug) X(Dragon_Dead) X(Dying_Of_Dragon_Breath) X(Having_Love_Affair) X(Seducing) \
  X(Seduced_In_Bush) X(Shocked_Horrified) X(Shocked_Happy) X(Shocked_Happy_And_In_Love) \
  X(Shocked_Angry) X(Shocked_Heartbroken) X(Shocked_Angry_Heartbroken) X(Shocked_Sad) \
  X(Shocked_Frightened) X(TurningIntoMonster) X(TurningIntoHuman) X(Dying_Of_Sickness) X(Divorcing) \
  X(Dying_Of_Monster_Mauling) X(Fearing) X(GrantingKnighthood) X(Table_PoisonBeingDrunk) \
  X(Table_WineBeingDrunk) X(Table_PoisonIdle) X(AfraidOfPoison) X(Vampire_Hissing) \
  X(CaptorGloating) X(Rejecting_As_Vampire) X(IgnoringMiracle) X(LearningAboutRelative) \
  X(DragonSuitBeingScary) X(DragonSuitLeverDown) X(DragonSuitLeverUp) X(DragonSuitSickInJail) \
  X(DragonSuitIdle) X(CageOpen) X(CageOpening) X(CageClosed) X(CageClosing) X(SmilingAt) \
  X(Dresser_Taking_Off_Suit) X(Dresser_Putting_On_Suit) X(Dresser_Empty) X(Dresser_With_Suit) \
  X(MurdererHidingWeapon) X(MurdererBored) X(BeingStabbed) X(Indigested) X(IndigestedWithApples)
QH_ENUM(Expression, QH_EXPRESSION_MEMBERS)

#define QH_BALLOON_TYPE_MEMBERS(X) \
  X(None) X(Reject_For) X(Reporting_Offender) X(Reporting_Victim) X(Remorseful_About) \
  X(Reject_I_Like_Men) X(Reject_I_Like_Women) X(Reject_I_Want_King) X(Reject_I_Hate_You) \
  X(Reject_I_Hate_You_Kidnapper) X(Reject_You_Broke_My_Heart) X(Asking_For_Forgiveness) \
  X(Envy_Crown) X(Kill_Because_King) X(Kill_Because_Jealousy) X(Kill_Because_Heartbreak) \
  X(Heartbreak) X(Insulting) X(ThinkingAbout) X(Confused) X(ThinkingAboutPoison) \
  X(ThinkingAboutLovedDeadCharacter) X(ThinkingAboutDeadCharacter) X(ThinkingAboutEmptyCage) \
  X(ReportingVampire) X(ReportingDeath) X(TemptingWithApple) X(ArrestedDragon) X(Lonely) \
  X(ThinkingAboutLovedCharacter) X(TalkingAbout) X(Kill_Because_Treasure)
QH_ENUM(BalloonType, QH_BALLOON_TYPE_MEMBERS)

#define QH_DEATH_CAUSE_MEMBERS(X) \
  X(None) X(Natural) X(Imprisonment) X(Stabbed) X(TurnedToAsh) X(Staked) X(Beheading) X(Fright) \
  X(OldAge) X(Alcohol) X(Suicide) X(Abroad) X(Accident) X(Poisoning) X(BuriedAlive) X(SmittenByGod) \
  X(Slaying) X(Calcinated) X(Sickness) X(MauledByMonster)
QH_ENUM(DeathCause, QH_DEATH_CAUSE_MEMBERS)

#define QH_HATE_REASON_MEMBERS(X) \
  X(None) X(Rejected_Me) X(Infidelity) X(Stole_My_Spouse) X(Killed_Me) \
  X(Killed_Someone_I_Care_About) X(Kidnapped_Me) X(Arrested_Me) X(Insulted_Me) \
  X(Declared_To_My_Spouse) X(Heartbroke_Someone_I_Care_About) X(Got_Away_With_A_Crime) \
  X(Lied_To_Me) X(Stole_My_Treasure) X(Someone_Spoke_Bad_About_Them) X(You_Tricked_Me) \
  X(I_Fear_You) X(Rejected_For_You) X(You_Got_My_Crown) X(You_Chose_Someone_Else) \
  X(Imprisoned_Someone_I_Care_About)
QH_ENUM(HateReason, QH_HATE_REASON_MEMBERS)

#define QH_HEARTBREAK_REASON_MEMBERS(X) \
  X(None) X(LoveDied) X(Rejection) X(Insult) X(Infidelity) X(LoveDeclaredSomeoneElse) \
  X(LoveCagedMe)
QH_ENUM(HeartbreakReason, QH_HEARTBREAK_REASON_MEMBERS)

#define QH_MURDER_REASON_MEMBERS(X) \
  X(None) X(Hate) X(EnviesCrown) X(EnviesTreasure) X(Infidelity) X(MurderedCaptive) X(RejectedMe) \
  X(InsultedMe) X(StakedVampire) X(IMADragon) X(Jealousy)
QH_ENUM(MurderReason, QH_MURDER_REASON_MEMBERS)

#define QH_ENVY_REASON_MEMBERS(X) \
  X(None) X(Has_Crown) X(Has_Treasure)
QH_ENUM(EnvyReason, QH_ENVY_REASON_MEMBERS)

#define QH_RELATION_MEMBERS(X) \
  X(None) X(Child) X(Parent) X(Sibling) X(Uncle) X(Cousin) X(Niece) X(GParent) X(GChild) \
  X(GGParent) X(GGChild) X(Descendant_Except_Children) X(Ascendant_Except_Parents)
QH_ENUM(Relation, QH_RELATION_MEMBERS)

#define QH_COMPATIBILITY_MEMBERS(X) \
  X(Compatible) X(AlreadyMarried) X(Faithful) X(WantsCrown) X(Unimpressed) X(HateYou) X(FearYou) \
  X(Incestuous) X(Mispaired)
QH_ENUM(Compatibility, QH_COMPATIBILITY_MEMBERS)

#define QH_CRIME_MEMBERS(X) \
  X(None) X(Murder) X(Kidnap) X(Theft) X(Lie) X(OffendedKing) X(Fright)
QH_ENUM(Crime, QH_CRIME_MEMBERS)

#define QH_SHOCK_MEMBERS(X) \
  X(None) X(Frightened) X(Horrified) X(Happy) X(HappyAndInLove) X(Angry) X(Heartbreak)
QH_ENUM(Shock, QH_SHOCK_MEMBERS)

#define QH_GENDER_MEMBERS(X) \
  X(Other) X(Male) X(Female)
QH_ENUM(Gender, QH_GENDER_MEMBERS)

#define QH_SEXUAL_ORIENTATION_MEMBERS(X) \
  X(Asexual) X(Heterosexual) X(Homosexual) X(Bisexual)
QH_ENUM(SexualOrientation, QH_SEXUAL_ORIENTATION_MEMBERS)

#define QH_ACTOR_AGE_MEMBERS(X) \
  X(Young) X(Old) X(Immortal)
QH_ENUM(ActorAge, QH_ACTOR_AGE_MEMBERS)

#define QH_CAGE_STATE_MEMBERS(X) \
  X(Open) X(Closed) X(Closing) X(Opening)
QH_ENUM(CageState, QH_CAGE_STATE_MEMBERS)

#define QH_PUPIL_STATE_MEMBERS(X) \
  X(Staring_At_Front) X(Staring_At_Screen) X(Staring_At_Feet) X(Staring_At_Actor)
QH_ENUM(PupilState, QH_PUPIL_STATE_MEMBERS)

#define QH_LEVEL_ID_MEMBERS(X) \
  X(Invalid) X(Sixth_Sense) X(Tim_Murders_Son) X(Inheritance) X(Poverty) X(Editor_Level) \
  X(Waiting_For_Godot) X(Toxic_Love) X(Mask_Tim_Takes_Queen) X(Husband_Tests_Wife) \
  X(Disguised_To_Cheat) X(Stolen_Treasure_Returned) X(Forgiveness) X(Romeo_Juliet) \
  X(Quasi_Gets_Princess) X(Oedipus) X(Crying_Game) X(Lie_Iago_Steals_Maria) \
  X(Lie_Kills_Romeo_Juliet) X(Lie_Othello) X(Rejects_Former_Spouse) X(Genesis_Creation) X(Genesis) \
  X(Aging) X(CrownSuitors) X(CrownExecutions) X(Envy) X(Vampires_1) X(Vampires_2) X(Heartbreaks) \
  X(Heartbreaks_Hard) X(Adam_Meets_Eve) X(Incest) X(Heartbreaker_Heartbroken) X(Black_Widow) \
  X(Werewolf) X(Apparitions) X(Stockholm) X(Happiness) X(Lust) X(Greed) X(Confession) X(Salome) \
  X(Dragon) X(Demo_FirstLove) X(Demo_Heartbreaks_TwoDeaths) X(Demo_Heartbreaks_HeartbreakHealed) \
  X(Demo_Heartbreaks_DoubleHeartbreak) X(Demo_Heartbreaks_Murder) X(Demo_Rescue) X(Demo_Death) \
  X(Demo_Suitors) X(Demo_Heartbreaker_Heartbroken) X(Demo_Suitors_Amnesia) X(Demo_Video) \
  X(Demo_RomeoJuliet_Heartbreak_Healed) X(Demo_RomeoJuliet_Murder) X(Demo_Poison_Murder) \
  X(Demo_RomeoJuliet_Poison) X(Demo_ThreeHeartbreaks) X(Demo_Dracula_Seductor) \
  X(Demo_Dracula_EverybodyDies) X(Demo_Dracula_DraculaLove) X(Demo_Dracula_HeartbreakHealed) \
  X(Demo_Dracula_Heartbreak) X(Demo_Dracula_CureVampirism) X(Demo_Incest) X(Demo_Suitors_Rescue) \
  X(Demo_Dracula_Sad) X(Tragedy1) X(Tragedy2) X(Demo_EveryoneHeartbreaks) \
  X(Demo_Poison_Murder_Video) X(Demo_Rejected)
QH_ENUM(LevelID, QH_LEVEL_ID_MEMBERS)

#define QH_TUTORIAL_TYPE_MEMBERS(X) \
  X(None) X(FirstLevel) X(DragSettings) X(FewerFrames) X(IndependentLevel) X(ManySolutions) \
  X(TimMurderer)
QH_ENUM(TutorialType, QH_TUTORIAL_TYPE_MEMBERS)

#define QH_GOALS_TYPE_MEMBERS(X) \
  X(None) X(MultiTitle)
QH_ENUM(GoalsType, QH_GOALS_TYPE_MEMBERS)

#define QH_ACHIEVEMENT_MEMBERS(X) \
  X(INVALID) X(ROMEO_AND_JULIET) X(WERTHER) X(DUST_TO_DUST)
QH_ENUM(Achievement, QH_ACHIEVEMENT_MEMBERS)

#define QH_INPUT_EVENT_TYPE_MEMBERS(X) \
  X(PlacedActor) X(PlacedSetting) X(RemovedActor) X(PickedActorFromToolbox) X(PickedActorFromFrame) \
  X(PickedSettingFromToolbox) X(PickedSettingFromFrame) X(ClearFrame) X(ReplaceTargetFrameWith) \
  X(PickedFrame)
QH_ENUM(InputEventType, QH_INPUT_EVENT_TYPE_MEMBERS)

// True for the 39 characters; every other ActorId, None included, is a prop that the rules
// place as part of a setting. Inline: the rules ask it of every actor record they read.
constexpr bool IsCharacter(ActorId id) {
  // The ranges below compare plain numbers, so the value is converted once. The function is
  // constexpr and reads no table, so it can also be used in constant expressions.
  const int v = static_cast<int>(id);
  // The four groups are Princess to EveGen (17 to 32), Snake and Dragon (36 and 37), Edgar to
  // Eleonora (42 to 44) and Mina to Casanova (48 to 65), which makes 16 + 2 + 3 + 18 = 39. The
  // gaps are props: 33 to 35 are God, Hourglass and TreeOfLife, 38 to 41 run from Guillotine to
  // MaskHolder, and 45 to 47 from Bones to StudyChair. An appended ActorId would be 66 and count
  // as a prop until the last range is extended, which would leave it out of CharsICanSee.
  return (v >= 17 && v <= 32) || v == 36 || v == 37 || (v >= 42 && v <= 44) || (v >= 48 && v <= 65);
}

namespace Solver {
using story::IsCharacter;

// The anchor slots of a setting, in anchor-index order. The index into this row is what an
// Actor's `anchor` and a saved arrangement store, so the order is binding.
std::span<const AnchorType> SettingAnchors(Setting setting);

// The length of the setting's row, prop-only slots included: Dungeon gives 3 although its lever
// slot takes no character. To count the places open to characters, ask CanAnchorTypeHoldCharacters
// about each index from 0 up to this number. Empty and undefined settings give 0.
int GetAnchorQuantity(Setting setting);
// `Invalid` for an index outside the setting's row.
AnchorType GetAnchorType(Setting setting, int anchorIndex);
// The first index of that type in the setting's row, or -1.
int FindAnchorIndex(Setting setting, AnchorType type);
// False for the prop-only placeholders and for an index outside the row.
bool CanAnchorTypeHoldCharacters(Setting setting, int anchorIndex);
}  // namespace Solver

}  // namespace qh::story
