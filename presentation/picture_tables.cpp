/*
 * Holds the constant tables that turn story state (actor, expression, balloon, setting, prop) into
 * picture ids, and the small functions that read them. Callers build an id from two parts: a
 * prefix from ActorPrefix and a pose or suffix from a row; absolute ids and icons are used as
 * written. The rows are constexpr data handed out as spans or pointers, so nothing is loaded,
 * changed or freed at run time. Lookups walk their table from the top and return the first match,
 * or null when no row fits. Compile-time checks tie the settings table to the Setting enum, and
 * PagePictures expands the name patterns of the page.
 */
#include "presentation/picture_tables.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace qh::presentation::PictureTables {

using E = Expression;
using story::IsCharacter;

// The cases list the ids whose prefix is not their own lower-case name; the rest fall through to
// the conversion below. Romeo gives "adam", so his sad pose is "adam_sad". AdamGen has no case and
// becomes "adamgen", which keeps the Genesis pictures apart from the "adam" figure. Moving an id
// to another prefix changes every id composed from it, and also which actor FigureActors keeps for
// that figure.
std::string ActorPrefix(ActorId id) {
  switch (id) {
    case ActorId::Romeo:
    case ActorId::Prince:
    case ActorId::Albert: return "adam";
    case ActorId::Juliet:
    case ActorId::Delila: return "eve";
    case ActorId::Maid:
    case ActorId::Mary: return "maria";
    case ActorId::Lucas: return "tim";
    case ActorId::Elizabeth: return "queen";
    case ActorId::Bennett: return "jonathan";
    case ActorId::Cecilia: return "mina";
    case ActorId::Casanova: return "merchant";
    default: break;
  }
  // Reached by props as well as characters, because the switch does not test the kind of id.
  // Underscores in a member name survive: Cage_Lever becomes "cage_lever".
  std::string name = util::EnumName(id);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold on some platforms.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// IsCharacter is tested first, so a prop gives false without needing to be named here. The Dragon
// and the Snake get their pictures from kPropPictures and the Genesis pair from kGenesisRows; a
// new character with rows of its own has to be excluded here too.
bool UsesExpressionTable(ActorId id) {
  return IsCharacter(id) && id != ActorId::AdamGen && id != ActorId::EveGen && id != ActorId::Snake &&
         id != ActorId::Dragon;
}

// Does not apply UsesExpressionTable, so a caller that wants only figures drawn through the
// expression table has to filter the result itself.
std::vector<ActorId> FigureActors() {
  std::vector<ActorId> out;
  std::set<std::string> seen;
  // insert().second is true only the first time a prefix turns up, so of Romeo, Prince and Albert,
  // all "adam", the one that comes first in the enum stands for the figure. The short circuit
  // matters: a prop is turned away before its prefix reaches the set, so it cannot claim a prefix
  // that a later character needs.
  for (ActorId id : util::EnumValues<ActorId>())
    if (IsCharacter(id) && seen.insert(ActorPrefix(id)).second) out.push_back(id);
  return out;
}

// A row with fewer than three expressions leaves value-initialised slots in the array. The None
// test keeps a request for None from matching such a slot where it holds that value, so None finds
// no row.
bool ExpressionRow::Covers(Expression e) const {
  return e != E::None && std::find(expressions.begin(), expressions.end(), e) != expressions.end();
}

// Counts the slots in use, not the pictures that exist. The Rejecting row gives 3 ("paki",
// "reject", "envy"), while the Skeleton row and the two masked rows give 0 because their body
// comes from `absolute` or from the rule. The count works as a loop bound only while candidates
// are filled from the front without gaps, so keep new rows that way.
int ExpressionRow::CandidateCount() const {
  return static_cast<int>(std::count_if(candidates.begin(), candidates.end(), [](std::string_view c) { return !c.empty(); }));
}

namespace {

// Rows name only the fields they set; every other field keeps its default on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

constexpr std::string_view kHeartBroken = "emanata_heart_broken";
// Used only as a sharedEmanata, in the ordinary rows and in the Genesis row for Marrying; the
// broken heart serves both as one actor's emanata and as a shared one.
constexpr std::string_view kBigHeart = "emanata_bigheart";
// Doubles as a balloon icon: the Confused balloon shows the same picture that floats over a
// character with the "ke" pose.
constexpr std::string_view kQuestion = "emanata_question";

// Candidates in the order they are tried; the first that has frames is shown.
constexpr ExpressionRow kExpressionRows[] = {
    {.expressions = {E::Idle_Vampire}, .candidates = {"idle_vampire"}},
    {.expressions = {E::Heartbreaking}, .candidates = {"sad"}, .emanata = kHeartBroken},
    {.expressions = {E::Rejecting}, .candidates = {"paki", "reject", "envy"}},
    {.expressions = {E::Rejecting_Horrified}, .candidates = {"shock_scared"}},
    {.expressions = {E::Rejecting_Angry}, .candidates = {"resentful", "reject_hate", "angry"}},
    {.expressions = {E::Sad_At_Self, E::Heartbroken_At_Self}, .candidates = {"sad"},
     .pupils = PupilState::Staring_At_Feet},
    {.expressions = {E::Marrying}, .candidates = {"love"}, .rule = BodyRule::LoveVillain, .sharedEmanata = kBigHeart},
    {.expressions = {E::FallingInLove}, .candidates = {"impressed"}},
    {.expressions = {E::Murdering}, .candidates = {"kills"}},
    {.expressions = {E::Murdering_By_Ghost_Fright}, .candidates = {"ghost_kills"}},
    {.expressions = {E::Murdering_Stake}, .candidates = {"murdering_stake"}, .zOffset = 1},
    {.expressions = {E::Envious_At}, .candidates = {"envy", "angry"}},
    {.expressions = {E::Talking, E::Revealing_As_Relative}, .candidates = {"talk"}},
    {.expressions = {E::Insulting}, .candidates = {"reject_hate"}},
    {.expressions = {E::Sad_At, E::Worried, E::Confessing}, .candidates = {"sad"}},
    {.expressions = {E::Ghost_Frightening}, .candidates = {"ghost_angry", "ghost_kills"}},
    {.expressions = {E::Happy_At_Myself}, .candidates = {"love_start", "shock_happy"}},
    {.expressions = {E::Marrying_Someone_I_Despise}, .candidates = {"lovenhate", "angry"}},
    {.expressions = {E::AngryAtSelf}, .candidates = {"angry_alone"}},
    {.expressions = {E::FrowningAt}, .candidates = {"angry", "rejected"}},
    {.expressions = {E::AngryAt}, .candidates = {"angry", "rejected"}, .emanata = "emanata_angry"},
    {.expressions = {E::HatingAt}, .candidates = {"resentful", "angry"}},
    {.expressions = {E::Refuses_To_Forgive}, .candidates = {"balcony_resentful"}},
    {.expressions = {E::Forgiving}, .candidates = {"balcony_forgives"}},
    {.expressions = {E::Kidnapping, E::Arresting}, .candidates = {"lever_up"}},
    {.expressions = {E::Freeing_Victim_Horrified}, .candidates = {"lever_down"}},
    {.expressions = {E::Freeing_Victim_Remorseful}, .candidates = {"release"}},
    {.expressions = {E::Remorseful}, .candidates = {"remorse"}, .pupils = PupilState::Staring_At_Feet},
    {.expressions = {E::Being_Kidnapped, E::Being_Arrested},
     .candidates = {"kidnapped", "arrested", "shocked_horrified", "shock_scared"}},
    {.expressions = {E::Being_Kidnapped_Heartbroken}, .candidates = {"kidnapped", "shocked_horrified", "shock_scared"},
     .emanata = kHeartBroken},
    {.expressions = {E::I_Dont_Know}, .candidates = {"ke"}, .emanata = kQuestion, .pupils = PupilState::Staring_At_Screen},
    {.expressions = {E::DontCare}, .candidates = {"ke"}, .pupils = PupilState::Staring_At_Screen},
    {.expressions = {E::Amnesiac}, .candidates = {"amnesia"}},
    {.expressions = {E::Resurrecting}, .candidates = {"miracle"}},
    {.expressions = {E::Being_Forgiven}, .candidates = {"penitent_forgived"}},
    {.expressions = {E::Being_Not_Forgiven}, .candidates = {"penitent_denied"}},
    {.expressions = {E::Drinking}, .candidates = {"drink_wine"}, .zOffset = -1},
    {.expressions = {E::Reporting_Crime, E::Reporting_Arrest}, .candidates = {"report"}},
    {.expressions = {E::Wearing_Mask_Idle}, .rule = BodyRule::MaskedFace},
    {.expressions = {E::Wearing_Mask_Horrified}, .rule = BodyRule::MaskedFace, .emanata = "emanata_gasp",
     .emanataAlways = true},
    {.expressions = {E::Got_Treasure, E::Shocked_Happy}, .candidates = {"shock_happy"}},
    {.expressions = {E::Returns_Treasure}, .candidates = {"rejected"}},
    {.expressions = {E::Stole_Treasure}, .candidates = {"duel"}},
    {.expressions = {E::Suspicious_At}, .candidates = {"suspicious", "resentful"}},
    {.expressions = {E::Skeleton}, .absolute = "bones"},
    {.expressions = {E::Sick_In_Jail}, .candidates = {"sickinjail"}},
    {.expressions = {E::Severed_Head}, .candidates = {"head_basket", "head"}, .disguisedAbsolute = "dragon_head_basket",
     .bodyFront = "basket", .bodyFrontZ = 1},
    {.expressions = {E::Executes}, .candidates = {"angry"}},
    {.expressions = {E::Sitting_On_Throne_Happy}, .candidates = {"throne_crowned"},
     .disguisedAbsolute = "dragon_throne_crowned", .sittingOnThrone = true},
    {.expressions = {E::Sitting_On_Throne_Thinking}, .candidates = {"throne_crownless"},
     .disguisedAbsolute = "dragon_throne_crownless", .sittingOnThrone = true},
    {.expressions = {E::Traumatized}, .candidates = {"sick"}},
    {.expressions = {E::Died_Of_Fright}, .candidates = {"heartattack", "shocked_horrified", "shock_scared"}},
    {.expressions = {E::Died_Of_Poisoning_Sitting}, .candidates = {"drink_poison"}, .zOffset = -1},
    {.expressions = {E::Drinks_Poison_From_Shelf}, .candidates = {"suicide"}},
    {.expressions = {E::Grabs_Poison_From_Shelf}, .candidates = {"poison_bottle"}},
    {.expressions = {E::Drunk_Sleeping}, .candidates = {"sleep"}, .rule = BodyRule::StudyChairWasted},
    {.expressions = {E::Uneasy_At}, .candidates = {"unease"}},
    {.expressions = {E::Rejecting_Sad}, .candidates = {"reject_sad"}},
    {.expressions = {E::Infecting_Vampirism}, .candidates = {"infecting_vampirism"}},
    {.expressions = {E::Being_Infected_Vampirism}, .candidates = {"being_infected_vampirism"}},
    {.expressions = {E::Turning_To_Ash}, .candidates = {"stone"}},
    {.expressions = {E::Turned_To_Ash}, .candidates = {"stone"}, .noAnimation = true},
    {.expressions = {E::Sick_From_Garlic}, .candidates = {"scared_angry"}},
    {.expressions = {E::Showing_Garlic}, .candidates = {"onion"}},
    {.expressions = {E::Receiving_Stake, E::Reporting_Vampire_Scared}, .candidates = {"reporting_vampire"}},
    {.expressions = {E::Giving_Stake}, .candidates = {"stake"}},
    {.expressions = {E::Vampire_Sleeping}, .candidates = {"sleep"}},
    {.expressions = {E::Dracula_Avoiding_Sun}, .candidates = {"avoiding_sun"}},
    {.expressions = {E::Dracula_Avoiding_Sun_Heartbroken}, .candidates = {"avoiding_sun"}, .emanata = kHeartBroken},
    {.expressions = {E::Reporting_Vampire_Sad}, .candidates = {"report_sad", "reporting_vampire"}},
    {.expressions = {E::Vampire_Being_Staked}, .candidates = {"staked"}},
    {.expressions = {E::Reporting_Death, E::Reporting_Death_Sad}, .candidates = {"report_sad"}},
    {.expressions = {E::Afraid_Alone}, .candidates = {"scared_crypt"}},
    {.expressions = {E::Afraid_Together}, .candidates = {"scared_together"}},
    {.expressions = {E::Happy_At}, .candidates = {"shock_happy", "happy"}},
    {.expressions = {E::Giving_Stake_Sad}, .candidates = {"stake_sad"}},
    {.expressions = {E::Laughing_At}, .candidates = {"laugh"}},
    {.expressions = {E::Showing_Garlic_Sad}, .candidates = {"onion_sad"}},
    {.expressions = {E::Putting_On_Dragon_Disguise}, .absolute = "dragon_dress"},
    {.expressions = {E::Taking_Off_Disguise}, .candidates = {"undress"}},
    {.expressions = {E::Crying_At}, .candidates = {"cry"}},
    {.expressions = {E::Defiant}, .candidates = {"defiant"}},
    {.expressions = {E::Breaking_Up}, .candidates = {"sad"}, .sharedEmanata = kHeartBroken},
    {.expressions = {E::Recovering_From_Vampirism}, .candidates = {"cured_vampirism"}},
    {.expressions = {E::Afraid_But_Smiling}, .candidates = {"afraid_but_smiling"}},
    {.expressions = {E::Having_Love_Affair}, .candidates = {"love"}, .sharedEmanata = kBigHeart},
    {.expressions = {E::Shocked_Horrified, E::Shocked_Frightened},
     .candidates = {"shocked_horrified", "shock_scared", "shock_sad", "kidnapped"}},
    {.expressions = {E::Shocked_Happy_And_In_Love}, .candidates = {"shock_happy", "love"}, .sharedEmanata = kBigHeart},
    {.expressions = {E::Shocked_Angry}, .candidates = {"hate"}},
    {.expressions = {E::Shocked_Heartbroken}, .candidates = {"shocked_horrified", "shock_sad", "shock_scared"},
     .emanata = kHeartBroken},
    {.expressions = {E::Shocked_Angry_Heartbroken}, .candidates = {"rejected"}, .emanata = kHeartBroken},
    {.expressions = {E::Shocked_Sad}, .candidates = {"shock_sad", "shocked_horrified", "shock_scared"}},
    {.expressions = {E::TurningIntoMonster, E::TurningIntoHuman}, .candidates = {"transforming"}},
    {.expressions = {E::Divorcing}, .candidates = {"paki", "reject_hate", "reject"}, .sharedEmanata = kHeartBroken},
    {.expressions = {E::Fearing}, .candidates = {"shocked_horrified", "shock_sad", "shock_scared"}},
    {.expressions = {E::AfraidOfPoison}, .candidates = {"ke"}, .emanata = kQuestion},
};

// The pose already carries its "bush_" part, so Romeo's Heartbreaking becomes "adam_bush_sad".
// That row sets emanataAlways, unlike the ordinary Heartbreaking row, so here the broken heart
// does not depend on whether there is a balloon. AngryAt and Shocked_Angry_Heartbroken share
// "bush_hate" and differ only in the emanata.
constexpr BushRow kBushRows[] = {
    {.expressions = {E::Heartbreaking}, .pose = "bush_sad", .emanata = kHeartBroken, .emanataAlways = true},
    {.expressions = {E::AngryAt, E::HatingAt, E::Shocked_Angry}, .pose = "bush_hate"},
    {.expressions = {E::I_Dont_Know}, .pose = "bush_ke", .emanata = kQuestion, .staringAtScreen = true},
    {.expressions = {E::Shocked_Horrified}, .pose = "bush_shock_scared"},
    {.expressions = {E::Shocked_Happy}, .pose = "bush_shock_happy"},
    {.expressions = {E::Shocked_Angry_Heartbroken}, .pose = "bush_hate", .emanata = kHeartBroken},
};

using G = GenesisPlace;
// A row without `place` gets Anywhere from the struct's default. Some expressions occur both under
// a place and under Anywhere: Offers_Apple_Refused is "offering" in the Tree but "offeringapple"
// elsewhere, and Sad_At_Self is "small_sad" at Judgment but "sad" elsewhere. The rows for a place
// stand before the general ones, so a search that takes the first fit finds the special pose; keep
// that order when adding rows. For Ashamed_At, AdamGen shows "shame_sad" and EveGen "shame".
constexpr GenesisRow kGenesisRows[] = {
    {.place = G::Tree, .expressions = {E::Idle}, .pose = "idle"},
    {.place = G::Tree, .expressions = {E::Offers_Apple_Successfully, E::Offers_Apple_Refused}, .pose = "offering"},
    {.place = G::Tree, .expressions = {E::Offers_Apple_Indigestion}, .pose = "shock"},
    {.place = G::Tree, .expressions = {E::Offers_Apple_Ashamed}, .pose = "shock_idle"},
    {.place = G::Judgment, .expressions = {E::BeingSmittenByGod}, .pose = "small_electrocuted"},
    {.place = G::Judgment, .expressions = {E::BeingPraisedByGod}, .pose = "small_happy"},
    {.place = G::Judgment, .expressions = {E::CorpseSmittenByGod}, .pose = "dead"},
    {.place = G::Judgment, .expressions = {E::Sad_At_Self}, .pose = "small_sad", .staringAtFeet = true},
    {.expressions = {E::Heartbreaking}, .pose = "sad", .emanata = kHeartBroken, .emanataAlways = true},
    {.expressions = {E::Rejecting, E::Rejecting_Angry, E::Suspicious_At, E::Rejecting_Temptation}, .pose = "suspicious"},
    {.expressions = {E::Sad_At_Self}, .pose = "sad", .staringAtFeet = true},
    {.expressions = {E::Marrying, E::Having_Love_Affair}, .pose = "happy", .sharedEmanata = kBigHeart},
    {.expressions = {E::AngryAt}, .pose = "angry"},
    {.expressions = {E::Ashamed_At}, .pose = "shame_sad", .evePose = "shame"},
    {.expressions = {E::Ashamed_Angry_At}, .pose = "shame_angry"},
    {.expressions = {E::Taking_Apple_From_Tree}, .pose = "eats", .secondApplePose = "eats_second"},
    {.expressions = {E::Offers_Apple_Successfully}, .pose = "offering"},
    {.expressions = {E::Offers_Apple_Refused}, .pose = "offeringapple"},
    {.expressions = {E::Offers_Apple_Indigestion, E::Shocked_Horrified, E::Shocked_Heartbroken}, .pose = "shock"},
    {.expressions = {E::Offers_Apple_Ashamed, E::Worried}, .pose = "guilty"},
    {.expressions = {E::Happy_At}, .pose = "happy"},
    {.expressions = {E::CorpseSmittenByGod}, .pose = "dead"},
    {.expressions = {E::Being_Tempted}, .pose = "tempted", .memberName = true},
    {.expressions = {E::Tempting}, .pose = "tempting_apple", .memberName = true},
    {.expressions = {E::Indigested}, .pose = "sick_idle"},
    {.expressions = {E::IndigestedWithApples}, .pose = "sick"},
};

using B = BalloonType;
using F = BalloonFrame;
// Fields are positional: type, fixed icon, character suffix, frame. A row sets the icon or the
// suffix, not both; Insulting sets neither and has no frame. Reject_For about a character with the
// prefix "adam" gives "icon_adam_love" in a dialog balloon, while Envy_Crown shows "icon_crown" in
// a thought balloon whoever it is about. Remorseful_About does have an icon but no frame, so a
// frame of None does not mean there is nothing to show.
constexpr BalloonRow kBalloonRows[] = {
    {B::Reject_For, {}, "_love", F::Dialog},
    {B::Reporting_Offender, {}, "_kidnapper", F::Dialog},
    {B::Reporting_Victim, {}, "_scared", F::Dialog},
    {B::Remorseful_About, {}, "_idle", F::None},
    {B::Reject_I_Like_Men, "icon_reject_likesmen", {}, F::Dialog},
    {B::Reject_I_Like_Women, "icon_reject_likeswomen", {}, F::Dialog},
    {B::Reject_I_Want_King, "icon_reject_noking", {}, F::Dialog},
    {B::Reject_I_Hate_You, "balloon_icon_hate", {}, F::Dialog},
    {B::Reject_I_Hate_You_Kidnapper, "icon_jail", {}, F::Dialog},
    {B::Reject_You_Broke_My_Heart, kHeartBroken, {}, F::Dialog},
    {B::Asking_For_Forgiveness, {}, "_idle", F::Dialog},
    {B::TalkingAbout, {}, "_idle", F::Dialog},
    {B::Envy_Crown, "icon_crown", {}, F::Thought},
    {B::Kill_Because_King, "icon_crown", {}, F::Thought},
    {B::Kill_Because_Jealousy, {}, "_idle", F::Thought},
    {B::ThinkingAbout, {}, "_idle", F::Thought},
    {B::Kill_Because_Heartbreak, kHeartBroken, {}, F::Thought},
    {B::Heartbreak, "icon_heartbreak", {}, F::Thought},
    {B::Insulting, {}, {}, F::None},
    {B::Confused, kQuestion, {}, F::Thought},
    {B::ThinkingAboutPoison, "icon_poison", {}, F::Thought},
    {B::ThinkingAboutLovedDeadCharacter, {}, "_dead_heartbreak", F::Thought},
    {B::ThinkingAboutDeadCharacter, {}, "_dead", F::Thought},
    {B::ThinkingAboutEmptyCage, "icon_jail", {}, F::Thought},
    {B::ReportingVampire, {}, "_vampire", F::Dialog},
    {B::ReportingDeath, {}, "_dead", F::Dialog},
    {B::TemptingWithApple, "icon_apple", {}, F::Dialog},
    {B::ArrestedDragon, "icon_jail_dragon", {}, F::Dialog},
    {B::Lonely, "icon_heart_empty", {}, F::Dialog},
    {B::ThinkingAboutLovedCharacter, {}, "_love", F::Thought},
    {B::Kill_Because_Treasure, "icon_chest_open", {}, F::Thought},
};

using A = ActorId;
// The id array has six slots and no row fills them all, so the rest are empty views that a reader
// has to skip. Ids are not unique across rows: "dragondresser_empty" belongs to both
// Disguise_Dresser and MaskHolder, and the Grave lists "emanata_heart_broken", which expression
// rows use as well. Whoever collects these ids must drop duplicates. The array size in
// PropPictures has to grow before a prop can have a seventh picture.
constexpr PropPictures kPropPictures[] = {
    {A::Dragon, {"realdragon_idle", "realdragon_dead"}},
    {A::Picture, {"painting_empty"}},
    {A::Cage_Lever, {"lever_down", "lever_down_idle", "lever_up", "lever_up_idle"}},
    {A::Grave, {"tomb_clean", "emanata_heart_broken"}},
    {A::Cage, {"cage", "cage_floor", "cage_close_back"}},
    {A::Bush, {"bush", "bush_top"}},
    {A::Crown_Stand, {"stand_empty", "stand_with_crown"}},
    {A::Throne, {"throne"}},
    {A::Mirror, {"mirror", "mirror_body_front"}},
    {A::CellarShelf, {"poisonstand_idle", "poisonstand_paranormalactivity", "poisonstand_empty"}},
    {A::Forgiveness_Stand, {"prayerchair"}},
    {A::Forgiveness_Balcony, {"balcony"}},
    {A::Wine_Barrel, {"cask_empty", "cask_full"}},
    {A::Lie_Death_Balloon, {"lie_balloon_death"}},
    {A::Lie_Slander_Balloon, {"lie_balloon"}},
    {A::Treasure_Chest, {"treasure_closed", "treasure_open", "treasure_empty"}},
    {A::God, {"god_neutral", "god_sad_left", "god_angry_left", "god_disappointed", "god_happy"}},
    {A::Hourglass, {"clock"}},
    {A::TreeOfLife, {"appletree_empty"}},
    {A::Snake, {"appletree_eaten", "appletree_laugh", "appletree_idle"}},
    {A::Guillotine, {"guillotine_kill", "guillotine_up"}},
    {A::Basket, {"basket"}},
    {A::Disguise_Dresser, {"dragondresser_undress", "dragondresser_full", "dragondresser_empty"}},
    {A::MaskHolder, {"dragondresser_empty"}},
    {A::Bones, {"bones"}},
    {A::CellarTable, {"drinktable_poison_drunk", "drinktable_poison_idle", "drinktable_wine_idle"}},
    {A::StudyChair, {"studychair"}},
};

#pragma GCC diagnostic pop

// The leading underscore is part of the suffix, since the parts are joined without a separator:
// "tomb_icon_" + "adam" + "_killed" gives "tomb_icon_adam_killed".
constexpr std::string_view kTombIconSuffixes[] = {"_killed", "_scared", "_suicide", "_normal"};
// The MaskedFace rule builds its pose from the member name and not from ActorPrefix, so this entry
// leads to "masked_Prince", not "masked_adam".
constexpr ActorId kMaskFaces[] = {ActorId::Prince};

using S = Setting;
// A row's position must equal the numeric value of its Setting, which the two assertions below
// enforce. The other columns do not identify a setting: Lie_Death and Lie_Slander share the
// template "Lie", Knighthood uses "Confession", and Throne and Treasure share the background
// "set_throne". Only Miracle and LoveNight fill backgroundWhenLit; an empty view there means the
// setting has a single background. Backgrounds are written without a layout suffix.
constexpr SettingRow kSettingRows[] = {
    {S::Empty, "Empty", "set_empty", {}, "toolbox_setting_empty"},
    {S::Eden, "Eden", "set_garden", {}, "toolbox_setting_lovex2"},
    {S::Affair, "Affair", "set_gardenbush", {}, "toolbox_setting_lovex3"},
    {S::Graveyard, "Graveyard", "set_cementeryrain", {}, "toolbox_setting_graveyard"},
    {S::Throne, "Throne", "set_throne", {}, "toolbox_setting_throne"},
    {S::Castle, "Castle", "set_castle", {}, "toolbox_setting_castle"},
    {S::Dungeon, "Dungeon", "set_dungeon", {}, "toolbox_setting_dungeon"},
    {S::Miracle, "Miracle", "set_miracle_off", "set_miracle", "toolbox_setting_miracle"},
    {S::Insult, "Insult", "set_insult", {}, "toolbox_setting_insult"},
    {S::Forgiveness, "Forgiveness", "set_church", {}, "toolbox_setting_forgive"},
    {S::Report, "Report", "set_report", {}, "toolbox_setting_report"},
    {S::Family, "Parenthood", "set_parenthood", {}, "toolbox_setting_parenthood"},
    {S::Amnesia, "Amnesia", "set_amnesia", {}, "toolbox_setting_amnesia"},
    {S::Remorse, "Remorse", "set_remorse", {}, "toolbox_setting_remorse"},
    {S::TimePasses, "Time", "set_time", {}, "toolbox_setting_time"},
    {S::Mirror_Room, "Mirror", "set_mirror", {}, "toolbox_setting_mirror"},
    {S::Poison, "Poison", "set_cellar", {}, "toolbox_setting_poison"},
    {S::Lie_Death, "Lie", "set_liedeath", {}, "toolbox_setting_insult"},
    {S::Lie_Slander, "Lie", "set_lieslander", {}, "toolbox_setting_insult"},
    {S::Crypt, "Crypt", "set_crypt", {}, "toolbox_setting_crypt"},
    {S::Treasure, "Treasure", "set_throne", {}, "toolbox_setting_treasure"},
    {S::Fight, "Fight", "set_insult", {}, "toolbox_setting_insult"},
    {S::Gallows, "Gallows", "set_guillotine", {}, "toolbox_setting_gallows"},
    {S::GenesisTree, "TreeOfLife", "set_appletree", {}, "toolbox_setting_apple"},
    {S::Aging, "Aging", "set_time", {}, "toolbox_setting_time"},
    {S::Judgment, "Judgment", "set_god", {}, "toolbox_setting_god"},
    {S::Disguise, "Disguise", "set_dragondresser", {}, "toolbox_setting_disguise"},
    {S::Marriage, "Marriage", "set_royalmarriage", {}, "toolbox_setting_royalmarriage"},
    {S::Study, "Study", "set_drinkroom", {}, "toolbox_setting_drink"},
    {S::VanHelsing, "VanHelsing", "set_vanhelsing", {}, "toolbox_setting_vanhelsing"},
    {S::LoveDay, "LoveDay", "set_day", {}, "toolbox_setting_day"},
    {S::Dawn, "Dawn", "set_day", {}, "toolbox_setting_day"},
    {S::LoveNight, "LoveNight", "set_night", "set_night_cursed", "toolbox_setting_night"},
    {S::PrinceMask, "PrinceMask", "set_time", {}, "toolbox_setting_night"},
    {S::DragonsLair, "Dragon", "set_dragon", {}, "toolbox_setting_night"},
    {S::Confession, "Confession", "set_church", {}, "toolbox_setting_forgive"},
    {S::Sickness, "Sickness", "set_dragondresser", {}, "toolbox_setting_poison"},
    {S::Knighthood, "Confession", "set_castle", {}, "toolbox_setting_castle"},
    {S::Solitude, "Solitude", "set_god", {}, "toolbox_setting_day"},
    {S::Murder, "Murder", "set_crypt", {}, "toolbox_setting_graveyard"},
};
// Stops the build when a Setting is added without a row, or a row without a Setting. The count
// alone would still accept two swapped rows, hence the order check that follows.
static_assert(std::size(kSettingRows) == static_cast<std::size_t>(util::EnumCount<Setting>()));

// Compares each row's enum value with its index, which requires the Setting values to run from 0
// without gaps. Empty must sit at 0, Eden at 1, Affair at 2 and so on.
constexpr bool SettingRowsInOrder() {
  for (std::size_t i = 0; i < std::size(kSettingRows); ++i)
    if (static_cast<std::size_t>(kSettingRows[i].setting) != i) return false;
  return true;
}
// If Eden and Affair traded places, the count would still match, but index 1 would hold the value
// 2 and the build would fail here. With both assertions passing,
// SettingRows()[static_cast<std::size_t>(setting)] is the row of that setting and no search is
// needed.
static_assert(SettingRowsInOrder());

// Holds the same four suffixes as kLayoutSuffixes in an order of preference: the "6" layouts
// before the "3" ones, and wide before ipad within each. If "ipad3" is asked for and missing,
// "wide6" is the next to try. The "wide2" and "ipad2" suffixes exist only for page backgrounds and
// have no place here.
constexpr std::string_view kLayoutFallbacks[] = {"wide6", "ipad6", "wide3", "ipad3"};

}  // namespace

// The span looks straight into a constexpr array with static storage, so it and the views in its
// rows stay valid for the whole run and nobody owns or frees them. The same holds for the other
// accessors below.
std::span<const ExpressionRow> ExpressionRows() { return kExpressionRows; }

// A linear search in which the first row covering the expression wins, so an expression repeated
// further down would never be reached. Heartbroken_At_Self, for example, finds the row it shares
// with Sad_At_Self: the pose "sad" with the pupils on the feet. The pointer leads into the static
// table and may be kept; null is an ordinary answer that callers have to handle.
const ExpressionRow* FindExpressionRow(Expression e) {
  for (const ExpressionRow& row : kExpressionRows)
    if (row.Covers(e)) return &row;
  return nullptr;
}

std::span<const BushRow> BushRows() { return kBushRows; }
std::span<const GenesisRow> GenesisRows() { return kGenesisRows; }
std::span<const BalloonRow> BalloonRows() { return kBalloonRows; }

// BalloonType::None has no row, so it gives null, as does a type added to the vocabulary before it
// gets a row here. Test the pointer before reading the frame or the icon.
const BalloonRow* FindBalloonRow(BalloonType type) {
  for (const BalloonRow& row : kBalloonRows)
    if (row.type == type) return &row;
  return nullptr;
}

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a frame kind is added. None leaves the switch and gets "empty_sprite", so the caller
// receives a real picture id in every case and needs no test for an empty one. All three ids are
// also listed in kFixedPictures.
std::string_view BalloonFrameId(BalloonFrame frame) {
  switch (frame) {
    case BalloonFrame::Dialog: return "dialog_balloon";
    case BalloonFrame::Thought: return "thought_balloon";
    case BalloonFrame::None: break;
  }
  return "empty_sprite";
}

std::span<const PropPictures> PropPictureRows() { return kPropPictures; }
std::span<const std::string_view> TombIconSuffixes() { return kTombIconSuffixes; }
std::span<const ActorId> MaskFaces() { return kMaskFaces; }
std::span<const SettingRow> SettingRows() { return kSettingRows; }
std::span<const std::string_view> LayoutFallbacks() { return kLayoutFallbacks; }

// Covers only the patterned families; the names in kFixedPictures are not included. The present
// patterns give 42 ids: 24 for "frame_{n}_{s}" (6 numbers by 4 layouts), 4 for each of the three
// with only "{s}", and 6 for the page backgrounds. "set_empty" is also the background of
// Setting::Empty, so these ids can overlap with those built from the settings.
std::vector<std::string> PagePictures() {
  std::vector<std::string> out;
  // Replaces the first occurrence of the key only, giving one string per value. For
  // "frame_{n}_{s}" and "{n}" the key is found at 6, so the text before it is "frame_", the text
  // from 9 on is "_{s}", and the value "1" gives "frame_1_{s}".
  auto expand = [&](std::string_view pattern, std::string_view key, std::span<const std::string_view> values) {
    std::vector<std::string> next;
    const std::string p(pattern);
    const auto at = p.find(key);
    // A pattern without this key passes through once, unchanged, which lets the loops below run
    // all three expansions on every pattern. Without this test, npos plus the key length would
    // wrap around to 2, and each value would yield the whole pattern, the value and a stray tail.
    // The type is spelled out because a lambda's return type cannot be deduced from a bare braced
    // list.
    if (at == std::string::npos) return std::vector<std::string>{p};
    for (std::string_view v : values) next.push_back(p.substr(0, at) + std::string(v) + p.substr(at + key.size()));
    return next;
  };
  // Kept as text so that the frame numbers fit the same span parameter as the suffix lists.
  static constexpr std::string_view kFrameNumbers[] = {"1", "2", "3", "4", "5", "6"};
  // Each level feeds its partly expanded strings to the next, so the last key varies fastest:
  // "frame_1_wide3", "frame_1_wide6" and so on before "frame_2_wide3". The vector returned by each
  // expand call lives until its loop ends, so the references a, b and c stay valid. A new kind of
  // placeholder needs a loop of its own here, or its braces would end up in the finished id.
  for (std::string_view pattern : kPagePicturePatterns)
    for (const std::string& a : expand(pattern, "{n}", kFrameNumbers))
      for (const std::string& b : expand(a, "{s}", kLayoutSuffixes))
        for (const std::string& c : expand(b, "{b}", kPageBackgroundSuffixes)) out.push_back(c);
  return out;
}

}  // namespace qh::presentation::PictureTables
