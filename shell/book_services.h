// The services the book's controller owns for the whole run and hands to its pages, cutscenes
// and animations by reference: the pictures, the scene templates, the sounds, the animations'
// link to both, the page's sorting layers, the tuning values, the routines that resume on later
// frames and the language the book is read in. Nothing here is a global; a test can make its own.
#pragma once

#include <memory>
#include <string>

#include "animation/game_animation.h"
#include "levelpage/z_layer.h"
#include "levels/language.h"
#include "platform/routines.h"
#include "presentation/animation_loader.h"
#include "presentation/scene_template.h"
#include "sound/sound_ids.h"
#include "sound/sound_manager.h"
#include "util/tweakable_variables.h"

namespace qh::shell {

class BookServices {
 public:
  BookServices() {
    animations.pictures = &pictures;
    animations.playSfx = [this](const std::string& id) { PlaySound(id); };
  }
  BookServices(const BookServices&) = delete;
  BookServices& operator=(const BookServices&) = delete;

  presentation::AnimationLoader pictures;
  presentation::SceneTemplateStore templates;  // scene templates read from the resource store
  animation::AnimationServices animations;  // pictures and sounds of this record
  std::unique_ptr<sound::SoundManager> sound;  // made late in start-up; none until then
  levelpage::ZLayer zLayer;
  util::TweakableVariables vars;
  platform::RoutineRunner routines;
  // The player's choice from the settings. A page reads it when it is made and shows every text
  // in it (levels::Texts for the book's texts, levels::LocalText for its own).
  levels::Language language = levels::kDefaultLanguage;

  // Through the sound manager; nothing before it exists.
  void PlaySound(const std::string& id) {
    if (sound) sound->PlaySfx(id);
  }
  void PlaySound(sound::SoundId id) { PlaySound(sound::Id(id)); }
  void PlayMusic(const std::string& id) {
    if (sound) sound->PlayMusicById(id);
  }
  void PlayMusic(sound::SoundId id) { PlayMusic(sound::Id(id)); }
};

}  // namespace qh::shell
