/*
 * Holds the slots of every setting in one constant table and answers questions about them. The
 * table is indexed directly by the numeric value of Setting, which is why its completeness and
 * order are checked while compiling. SettingAnchors is the one way into it; the other queries go
 * through that function and so share its handling of undefined settings. Whether a slot takes
 * characters is a separate matter, decided by type in IsPropOnlyAnchor.
 */
#include "story/vocabulary.h"

#include <array>
#include <initializer_list>
#include <iterator>

namespace qh::story {
namespace {

using A = AnchorType;
using S = Setting;

// A setting's slots, in slot order. Fixed capacity so that the whole table is a constant and
// its order can be checked while compiling.
struct AnchorRow {
  // The longest row now has three slots. A setting with more than six needs this raised.
  static constexpr std::size_t kCapacity = 6;
  Setting setting;
  // Places past count are zero, which is AnchorType::Invalid. They are kept out of the span
  // SettingAnchors returns, so callers never meet them.
  std::array<AnchorType, kCapacity> slots{};
  std::size_t count = 0;

  // Counts while copying, so count always equals the length of the written list and cannot drift
  // from it.
  constexpr AnchorRow(Setting s, std::initializer_list<AnchorType> anchors) : setting(s) {
    for (AnchorType a : anchors) slots[count++] = a;  // more than kCapacity does not compile
  }
};

// One row per setting, in Setting order; the static_asserts below keep it complete and in place.
constexpr AnchorRow kAnchorTable[] = {
    {S::Empty, {}},
    {S::Eden, {A::EdenLeft, A::EdenRight}},
    {S::Affair, {A::Inside_Bush, A::OnLeft, A::OnRight}},
    {S::Graveyard, {A::Next_To_Grave, A::Inside_Grave}},
    {S::Throne, {A::Sitting_On_Throne, A::Crown_Stand_Placeholder}},
    {S::Castle, {A::OnLeft, A::OnRight}},
    {S::Dungeon, {A::Outside_Cage, A::Cage_Lever_Placeholder, A::Inside_Cage}},
    {S::Miracle, {A::Miracle_Receiver}},
    {S::Insult, {A::Insulting, A::OnRight}},
    {S::Forgiveness, {A::Confessing, A::Listening_To_Confession}},
    {S::Report, {A::Reporting_Crime, A::Takes_Crime_Report}},
    {S::Family, {A::DeclaringFamily, A::OnRight}},
    {S::Amnesia, {A::Amnesiac}},
    {S::Remorse, {A::Remorseful}},
    {S::TimePasses, {A::HourglassPlaceholder}},
    {S::Mirror_Room, {A::Looking_At_Mirror, A::Inside_Mirror}},
    {S::Poison, {A::Taking_Poison, A::Poison_Placeholder}},
    {S::Lie_Death, {A::Liar, A::Inside_Lie_Balloon, A::OnRight}},
    {S::Lie_Slander, {A::Liar, A::Inside_Lie_Balloon, A::OnRight}},
    {S::Crypt, {A::CryptLeft, A::CryptRight}},
    {S::Treasure, {A::DragonPlaceholder, A::Next_To_Treasure, A::Treasure_Placeholder}},
    {S::Fight, {A::Fighting_Left, A::Fighting_Right}},
    {S::Gallows, {A::Sitting_On_Throne, A::Gallows_Victim, A::Gallows_Guillotine}},
    {S::GenesisTree, {A::TreeOfLifeWitness, A::TreeOfLifePlaceholder}},
    {S::Aging, {A::AgingCharacter}},
    {S::Judgment, {A::GodJudgmentLeft, A::God}},
    {S::Disguise, {A::LookingAtDisguise, A::Disguise_Placeholder}},
    {S::Marriage, {A::MarriageLeft, A::MarriageRight}},
    {S::Study, {A::StudyChair, A::CellarTablePlaceholder}},
    {S::VanHelsing, {A::VanHelsingPatient, A::VanHelsingPlaceholder}},
    {S::LoveDay, {A::OnLeft, A::OnRight}},
    {S::Dawn, {A::OnDawn}},
    {S::LoveNight, {A::OnLeft, A::OnRight}},
    {S::PrinceMask, {A::MaskWearer, A::Mask_Placeholder}},
    {S::DragonsLair, {A::DragonVictim, A::DragonPlaceholder}},
    {S::Confession, {A::Confessing, A::HearingConfession}},
    {S::Sickness, {A::Witness, A::Sick}},
    {S::Knighthood, {A::Knighthood, A::RoyaltyPlaceholder}},
    {S::Solitude, {A::Solitude}},
    {S::Murder, {A::MurderKiller, A::MurderVictim}},
};
// The order check below walks only the rows that exist and would pass with the last ones missing;
// this one catches that. Appending a Setting therefore means appending its row.
static_assert(std::size(kAnchorTable) == static_cast<std::size_t>(util::EnumCount<Setting>()),
              "one anchor row per setting");

// A row out of place would silently move every slot of the settings after it.
constexpr bool AnchorRowsInSettingOrder() {
  // Each row's setting must equal its index. If Eden (1) and Affair (2) changed places, index 1
  // would hold the value 2 and the build would stop. A row entered twice fails in the same way.
  for (std::size_t i = 0; i < std::size(kAnchorTable); ++i)
    if (static_cast<std::size_t>(kAnchorTable[i].setting) != i) return false;
  return true;
}
static_assert(AnchorRowsInSettingOrder(), "anchor rows follow the Setting order");

// The list decides, not the name: RoyaltyPlaceholder is not in it and so can hold a character. A
// newly added anchor type also counts as able to hold characters until it is listed here. The
// answer goes by type alone, so DragonPlaceholder is closed in both Treasure and DragonsLair.
bool IsPropOnlyAnchor(AnchorType type) {
  switch (type) {
    case A::Crown_Stand_Placeholder: case A::Cage_Lever_Placeholder: case A::Wine_Barrel_Placeholder:
    case A::Poison_Placeholder: case A::Treasure_Placeholder: case A::Gallows_Guillotine:
    case A::God: case A::Gallows_Victim: case A::Disguise_Placeholder:
    case A::CellarShelfPlaceholder: case A::CellarTablePlaceholder: case A::VanHelsingPlaceholder:
    case A::DragonPlaceholder: case A::DragonTreasure: case A::Inside_Mirror: case A::Mask_Placeholder:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace Solver {

std::span<const AnchorType> SettingAnchors(Setting setting) {
  // A number that is no Setting would index past the table, so it gets an empty row, just as
  // Setting::Empty does.
  if (!util::IsDefined(setting)) return {};
  const AnchorRow& row = kAnchorTable[static_cast<std::size_t>(setting)];
  // The span points into the constant table, so callers may keep it for as long as the program
  // runs.
  return {row.slots.data(), row.count};
}

// Valid anchor indices run from 0 to one less than this, so 0 means that nobody can be placed.
int GetAnchorQuantity(Setting setting) { return static_cast<int>(SettingAnchors(setting).size()); }

AnchorType GetAnchorType(Setting setting, int anchorIndex) {
  const auto row = SettingAnchors(setting);
  // In Dungeon, index 2 gives Inside_Cage, while 3 and -1 both give Invalid. Negative values must
  // be caught before the cast below, which would make them huge.
  if (anchorIndex < 0 || anchorIndex >= static_cast<int>(row.size())) return AnchorType::Invalid;
  return row[static_cast<std::size_t>(anchorIndex)];
}

int FindAnchorIndex(Setting setting, AnchorType type) {
  const auto row = SettingAnchors(setting);
  // No row lists Invalid, so asking for it gives -1 like any other type the setting lacks.
  for (std::size_t i = 0; i < row.size(); ++i)
    if (row[i] == type) return static_cast<int>(i);
  return -1;
}

bool CanAnchorTypeHoldCharacters(Setting setting, int anchorIndex) {
  const AnchorType type = GetAnchorType(setting, anchorIndex);
  // Invalid is not in the prop-only list and must be ruled out separately, or an index outside the
  // row would pass. In Dungeon, 0 (Outside_Cage) can hold a character and 1
  // (Cage_Lever_Placeholder) cannot.
  return type != AnchorType::Invalid && !IsPropOnlyAnchor(type);
}

}  // namespace Solver

}  // namespace qh::story
