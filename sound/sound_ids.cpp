/*
 * Composes sound ids from lower-case vocabulary names and lists the ones the game can request.
 * Each request function returns its specific id first and its generic one last. ForEveryRequest
 * calls those functions with the vocabulary's values and the set builders gather the results, so a
 * composed id is listed by the same code that asks for it.
 */
#include "sound/sound_ids.h"

#include <cctype>

namespace qh::sound {

std::string SoundName(std::string_view memberName) {
  std::string s(memberName);
  // std::tolower is undefined for negative values other than EOF, so a char, which may be signed,
  // goes through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string MusicForLevel(story::LevelID level) { return "music_" + SoundName(level); }

namespace {
const char* Source(bool fromToolbox) { return fromToolbox ? "toolbox" : "frame"; }

// Every request the page can make, each made with every value it can take.
template <typename Visit>
void ForEveryRequest(Visit&& visit) {
  // A new request function must be visited here too, or its ids stay out of the sets built from
  // this walk.
  const auto expressions = util::EnumValues<story::Expression>();
  for (bool fromToolbox : {true, false}) {
    for (story::ActorId actor : util::EnumValues<story::ActorId>())
      for (story::Gender gender : util::EnumValues<story::Gender>()) visit(PickActorSound(fromToolbox, actor, gender));
    for (story::Setting setting : util::EnumValues<story::Setting>()) {
      visit(PlacedSettingSound(fromToolbox, setting));
      visit(PickSettingSound(fromToolbox, setting));
    }
  }
  for (story::ActorId actor : util::EnumValues<story::ActorId>()) {
    visit(PlacedActorSound(actor, false));
    visit(PlacedActorSound(actor, true));
    for (story::Expression e : expressions)
      if (e != story::Expression::None) visit(ExpressionSound(actor, e));
  }
}
}  // namespace

SoundChoices PlacedActorSound(story::ActorId actor, bool ghost) {
  const std::string tail = ghost ? "_ghost" : "";
  return {"placed_actor_" + SoundName(actor) + tail, "placed_actor" + tail};
}

// The source appears only in the specific id: both sources share one generic sound, unlike the
// picking requests, whose generic ids name the source as well.
SoundChoices PlacedSettingSound(bool fromToolbox, story::Setting setting) {
  return {"placed_setting_" + std::string(Source(fromToolbox)) + "_" + SoundName(setting), Id(SoundId::placed_setting_generic)};
}

SoundChoices PickActorSound(bool fromToolbox, story::ActorId actor, story::Gender gender) {
  const std::string pick = std::string("pick_") + Source(fromToolbox) + "_";
  return {pick + SoundName(actor), pick + "actor_" + SoundName(gender) + "_generic"};
}

SoundChoices PickSettingSound(bool fromToolbox, story::Setting setting) {
  const std::string pick = std::string("pick_") + Source(fromToolbox) + "_";
  return {pick + SoundName(setting), pick + "setting_generic"};
}

SoundChoices ExpressionSound(story::ActorId actor, story::Expression expression) {
  return {SoundName(actor) + "_" + SoundName(expression), SoundName(expression)};
}

std::set<std::string> FallbackSoundIds() {
  std::set<std::string> ids;
  // Relies on each request putting its generic id last; the set folds the many repeats into one.
  ForEveryRequest([&](const SoundChoices& c) { ids.insert(c.back()); });
  return ids;
}

std::set<std::string> ComposedSoundIds() {
  std::set<std::string> ids;
  // Music has no generic second choice, so it is added here and not through ForEveryRequest.
  for (story::LevelID level : util::EnumValues<story::LevelID>()) ids.insert(MusicForLevel(level));
  ForEveryRequest([&](const SoundChoices& c) { ids.insert(c.begin(), c.end()); });
  return ids;
}

std::set<std::string> EverySoundIdTheGameCanAskFor() {
  std::set<std::string> ids = ComposedSoundIds();
  for (SoundId id : util::EnumValues<SoundId>()) ids.insert(Id(id));
  return ids;
}

}  // namespace qh::sound
