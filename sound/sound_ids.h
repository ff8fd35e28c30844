// Every sound id the game can ask for, in one place: the ids asked for by name (SoundId, one
// list) and the families composed from the vocabulary's names (music per level, a character's
// or a setting's own placing and picking sounds, an expression's sound). The code asks through
// these, the catalogue provides them, and the catalogue's test walks them, so a misspelt id
// cannot hide in any of the three.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "story/vocabulary.h"
#include "util/enum.h"

namespace qh::sound {

#define QH_SOUND_IDS(X)                                                                       \
  X(music_intro) X(music_menu) X(music_ending)                                                \
  X(ui_poked_book) X(open_book) X(clicked_bookmark) X(clicked_bookmark_closing_book)          \
  X(close_book) X(level_to_menu) X(ui_failed_to_flip_page) X(page_flip_next) X(page_flip_prev) \
  X(page_flip_multiple_next) X(page_flip_multiple_prev) X(bookmark_put_on_page)              \
  X(bookmark_put_on_table) X(index_level_solved) X(index_secret_solved)                      \
  X(ui_entered_index_title) X(ui_clicked_index_title) X(ui_grabbed_jester)                   \
  X(ui_dropped_jester_on_box) X(ui_dropped_jester_on_crown)                                  \
  X(goal_solved) X(goal_solved_first_time) X(secret_solved) X(secret_solved_first_time)      \
  X(placed_actor) X(placed_actor_ghost) X(placed_setting_generic) X(removed_actor)           \
  X(clear_frame) X(placed_frame) X(picked_frame) X(pick_toolbox_actor_male_generic)          \
  X(pick_toolbox_actor_female_generic) X(pick_toolbox_actor_other_generic)                   \
  X(pick_frame_actor_male_generic) X(pick_frame_actor_female_generic)                        \
  X(pick_frame_actor_other_generic) X(pick_toolbox_setting_generic)                          \
  X(pick_frame_setting_generic) X(seen_ghost_for_the_first_time)                             \
  X(ui_dropped_setting_outside_frames) X(ui_did_something_wrong)                             \
  X(ui_dropped_actor_outside_frames) X(cage_lever_closing)
QH_ENUM(SoundId, QH_SOUND_IDS)

// The id's text, as the catalogue writes it.
inline std::string Id(SoundId id) { return util::EnumName(id); }

// A vocabulary name as it appears inside sound ids: lower case.
std::string SoundName(std::string_view memberName);
template <util::NamedEnum E>
std::string SoundName(E e) {
  return SoundName(util::EnumNameView(e));
}

// The level's own music: "music_" + the level's name.
std::string MusicForLevel(story::LevelID level);

// ---- What the level page asks for ----
// One request: the ids in the order they are tried; the first the catalogue has plays. The
// specific id comes first, so the catalogue may give one character, setting or expression a
// sound of its own and leave the rest to the generic one.
using SoundChoices = std::vector<std::string>;

// "placed_actor_{a}[_ghost]", then "placed_actor[_ghost]".
SoundChoices PlacedActorSound(story::ActorId actor, bool ghost);
// "placed_setting_{toolbox|frame}_{s}", then "placed_setting_generic".
SoundChoices PlacedSettingSound(bool fromToolbox, story::Setting setting);
// "pick_{toolbox|frame}_{a}", then "pick_{toolbox|frame}_actor_{gender}_generic".
SoundChoices PickActorSound(bool fromToolbox, story::ActorId actor, story::Gender gender);
// "pick_{toolbox|frame}_{s}", then "pick_{toolbox|frame}_setting_generic".
SoundChoices PickSettingSound(bool fromToolbox, story::Setting setting);
// "{a}_{expression}", then "{expression}".
SoundChoices ExpressionSound(story::ActorId actor, story::Expression expression);

// The last choice of every request above, for every value it can be made with: a sound the
// catalogue must have, or the page stays silent for that event. (No expression is None.)
std::set<std::string> FallbackSoundIds();

// Every id of the composed families: music per level and every choice of the requests above.
std::set<std::string> ComposedSoundIds();

// The SoundId list and the composed families together: whatever the game can ask for.
std::set<std::string> EverySoundIdTheGameCanAskFor();

}  // namespace qh::sound
