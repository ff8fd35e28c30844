#include "sound/sound_ids.h"

#include <cctype>

namespace qh::sound {

std::string SoundName(std::string_view memberName) {
  std::string s(memberName);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string MusicForLevel(story::LevelID level) { return "music_" + SoundName(level); }

std::set<std::string> ComposedSoundIds() {
  std::set<std::string> ids;
  for (story::LevelID level : util::EnumValues<story::LevelID>()) ids.insert(MusicForLevel(level));
  const auto expressions = util::EnumValues<story::Expression>();
  for (story::ActorId actor : util::EnumValues<story::ActorId>()) {
    const std::string a = SoundName(actor);
    ids.insert("placed_actor_" + a);
    ids.insert("placed_actor_" + a + "_ghost");
    ids.insert("pick_toolbox_" + a);
    ids.insert("pick_frame_" + a);
    for (story::Expression e : expressions) ids.insert(a + "_" + SoundName(e));
  }
  for (story::Setting setting : util::EnumValues<story::Setting>()) {
    const std::string s = SoundName(setting);
    ids.insert("placed_setting_toolbox_" + s);
    ids.insert("placed_setting_frame_" + s);
    ids.insert("pick_toolbox_" + s);
    ids.insert("pick_frame_" + s);
  }
  for (story::Expression e : expressions) ids.insert(SoundName(e));
  return ids;
}

std::set<std::string> EverySoundIdTheGameCanAskFor() {
  std::set<std::string> ids = ComposedSoundIds();
  for (SoundId id : util::EnumValues<SoundId>()) ids.insert(Id(id));
  return ids;
}

}  // namespace qh::sound
