// The tables that compose picture ids: every actor's picture prefix, the body pictures of each
// expression, the Genesis pair's poses, the balloons, the settings' templates, backgrounds and
// toolbox icons, and the fixed pictures of the page. The specs (animations.h) read them to choose
// a picture; the art generator reads the same rows to know what to draw, so a row added here is
// drawn by the next build without anyone keeping a second list.
//
// No SDL here and nothing that touches files: plain data over the story vocabulary.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "story/vocabulary.h"
#include "util/enum.h"

namespace qh::presentation {

using story::ActorId;
using story::BalloonType;
using story::Expression;
using story::PupilState;
using story::Setting;

namespace PictureTables {

// ---- Actors -----------------------------------------------------------------------------------

// The picture prefix of an actor: several characters share a drawn figure ("adam" for Romeo,
// the Prince and Albert), every other id is its member name in lower case.
std::string ActorPrefix(ActorId id);

// Characters drawn through the ordinary expression table: every character except the Genesis
// pair, the Snake and the Dragon, whose pictures come from their own rows.
bool UsesExpressionTable(ActorId id);
// One id per distinct prefix, in ActorId order: the figures the art has to draw.
std::vector<ActorId> FigureActors();

// How a row's body is chosen when it is not a plain list of candidates.
enum class BodyRule : std::int32_t {
  Candidates,          // {a}_candidate, the first that has frames
  LoveVillain,         // Tim's own "love_villain" before the candidates
  StudyChairWasted,    // "drink_wasted" at a StudyChair slot, else the candidates
  MaskedFace,          // "masked_" + the member name of the face the mask shows
};

// One row of the ordinary characters' expression table. A row may stand for up to three
// expressions that share their pictures.
struct ExpressionRow {
  std::array<Expression, 3> expressions{};
  std::array<std::string_view, 4> candidates{};  // tried as {a}_ + candidate, in order
  BodyRule rule = BodyRule::Candidates;
  std::string_view absolute;           // used as written, no prefix, no candidates
  std::string_view disguisedAbsolute;  // used as written by the one in the dragon suit
  std::string_view emanata;            // shown only when the expression has no balloon...
  bool emanataAlways = false;          // ...unless this is set
  std::string_view sharedEmanata;      // drawn between the two, when facing right
  std::optional<PupilState> pupils;    // overrides "looks at whom it looks at"
  std::optional<int> zOffset;          // the whole actor's drawing order
  bool noAnimation = false;            // the body shows only its last picture
  bool sittingOnThrone = false;
  std::string_view bodyFront;          // an overlay in front of the body (the basket)
  int bodyFrontZ = 0;

  bool Covers(Expression e) const;
  int CandidateCount() const;
};

std::span<const ExpressionRow> ExpressionRows();
// The row of an expression, or null: such an expression keeps {a}_idle.
const ExpressionRow* FindExpressionRow(Expression e);

// The poses of an ordinary character standing in the bush.
struct BushRow {
  std::array<Expression, 3> expressions{};
  std::string_view pose;      // {a}_ + pose
  std::string_view emanata;
  bool emanataAlways = false;
  bool staringAtScreen = false;
};
std::span<const BushRow> BushRows();

// The Genesis pair (AdamGen, EveGen). Poses are {a}_ + pose, except where `tree` (the pair
// member stands in the tree: "appletree_" + {a} + pose) or `memberName` ({0} + pose with the
// ActorId member name as written) says otherwise.
enum class GenesisPlace : std::int32_t { Tree, Judgment, Anywhere };
struct GenesisRow {
  GenesisPlace place = GenesisPlace::Anywhere;
  std::array<Expression, 4> expressions{};
  std::string_view pose;          // for AdamGen, and for EveGen unless evePose is set
  std::string_view evePose;
  std::string_view secondApplePose;  // when the character has eaten two apples or more
  bool memberName = false;
  std::string_view emanata;
  bool emanataAlways = false;
  std::string_view sharedEmanata;
  bool staringAtFeet = false;
};
std::span<const GenesisRow> GenesisRows();

// ---- Balloons ---------------------------------------------------------------------------------

enum class BalloonFrame : std::int32_t { None, Dialog, Thought };

// The icon of a balloon: a fixed id, or "icon_" + {c} + characterSuffix for the character the
// balloon is about.
struct BalloonRow {
  BalloonType type = BalloonType::None;
  std::string_view icon;
  std::string_view characterSuffix;  // set: the icon is "icon_" + {c} + this
  BalloonFrame frame = BalloonFrame::None;
};
std::span<const BalloonRow> BalloonRows();
const BalloonRow* FindBalloonRow(BalloonType type);
std::string_view BalloonFrameId(BalloonFrame frame);

// ---- Props ------------------------------------------------------------------------------------

// Every picture each prop can show. The specs choose among them by the prop's state; the art
// draws them all.
struct PropPictures {
  ActorId prop = ActorId::None;
  std::array<std::string_view, 6> ids{};
};
std::span<const PropPictures> PropPictureRows();
// Per character prefix, the grave's corpse icons: "tomb_icon_" + {c} + one of these.
std::span<const std::string_view> TombIconSuffixes();
// The faces a mask can show: the rules hand out the Prince's mask only.
std::span<const ActorId> MaskFaces();

// ---- Settings ---------------------------------------------------------------------------------

struct SettingRow {
  Setting setting = Setting::Empty;
  std::string_view templateName;
  std::string_view background;
  std::string_view backgroundWhenLit;  // Miracle with a cure, LoveNight under Dracula's curse
  std::string_view toolIcon;
};
// One row per Setting, in Setting order.
std::span<const SettingRow> SettingRows();
// The layout suffixes in the order a missing one is replaced: the asked one first, then these.
std::span<const std::string_view> LayoutFallbacks();

// ---- The page's fixed pictures ----------------------------------------------------------------

// Pictures the level page and the book ask for by fixed names. "{s}" in an id stands for every
// layout suffix, "{n}" for a frame number 1 to 6, "{b}" for the page background suffixes.
#define QH_FIXED_PICTURES(X)                                                                      \
  X(error_sprite) X(empty_sprite) X(ui_anchormarker) X(grip_icon) X(hud_crown_empty)            \
  X(hud_crown_fill) X(hud_crown_active) X(hud_jester_empty) X(hud_jester_fill)                  \
  X(hud_jester_active) X(fx_erase) X(toolbox_adam_regular) X(dialog_balloon) X(thought_balloon) \
  X(trumpets) X(trumpets_wide) X(trumpets_throne) X(trumpets_throne_wide) X(dialog_insult)              \
  X(dialog_insult_both) X(dialog_insult_left) X(dialog_insult_right) X(dialog_parenthood) X(ui_mouse) \
  X(ui_hand) X(ui_hand_close) X(ui_hand_button) X(pupil_vampire) X(ui_message_box)                 \
  X(tutorial_hand_pointing) X(tutorial_drag_character) X(tutorial_drag_setting)                   \
  X(tutorial_right_click) X(tutorial_arrow_down) X(secret_decorator_left) X(secret_panel_background) \
  X(goal_strike) QH_BOOK_PICTURES(X)
// The book's own pages: contents, arrows, outro, ending.
#define QH_BOOK_PICTURES(X)                                                                        \
  X(page_paper_spread) X(illustration_title) X(illustration_map) X(illustration_arrive) X(illustration_stairs)          \
  X(index_checkbox_empty) X(index_checkbox_full) X(index_checkbox_fill) X(index_jester_empty)     \
  X(index_jester_full) X(index_jester_fill) X(index_jester_vibrating) X(index_ornament_left)      \
  X(index_ornament_right) X(index_title_panel) X(arrow_left_on) X(arrow_left_off) X(arrow_right_on) \
  X(arrow_right_off) X(outro_illustration) X(outro_crown) X(outro_jester) X(outro_jester_box)     \
  X(outro_arrow) X(ending_door) X(ending_wishlist_sign) X(parade_Romeo) X(parade_Juliet)         \
  X(parade_King) X(parade_Queen) X(parade_Dracula) X(parade_Knight) X(parade_Maid) X(parade_Tim)  \
  X(parade_Dragon)
#define QH_FIXED_PICTURE_NAME_(name) #name,
inline constexpr std::string_view kFixedPictures[] = {QH_FIXED_PICTURES(QH_FIXED_PICTURE_NAME_)};
#undef QH_FIXED_PICTURE_NAME_

// The families of the page, one pattern each.
inline constexpr std::string_view kPagePicturePatterns[] = {
    "frame_{n}_{s}", "set_placeholder_{s}", "set_empty_{s}", "framecontainer_shadow_{s}",
    "ingame_background_{b}"};
inline constexpr std::string_view kLayoutSuffixes[] = {"wide3", "wide6", "ipad3", "ipad6"};
inline constexpr std::string_view kPageBackgroundSuffixes[] = {"wide2", "wide3", "wide6",
                                                               "ipad2", "ipad3", "ipad6"};
// Expands the page patterns.
std::vector<std::string> PagePictures();

}  // namespace PictureTables
}  // namespace qh::presentation
