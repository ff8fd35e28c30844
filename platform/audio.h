// Sound output: one effects source that plays clips over each other, one music source with a
// volume and fades, and the mixer's "MusicVolume" parameter (decibels, 0 = full). When no
// audio device opens the game runs silent: one warning, and every call below does nothing.
#pragma once

#include <memory>
#include <string>

namespace qh::platform {

// A decoded clip; copies share the samples. Empty when the file was missing or unreadable.
class AudioClip {
 public:
  AudioClip() = default;
  // By resource path ("sounds/ui_poked_book"); logged and empty when it cannot be read.
  static AudioClip Load(const std::string& resourcePath);
  explicit operator bool() const { return impl_ != nullptr; }
  const std::string& Name() const;
  float LengthSeconds() const;

  struct Impl;
  std::shared_ptr<Impl> impl_;
};

namespace Audio {

// Opens the device once; false (with one warning) when there is none: the game stays silent.
bool Open();
void Close();
bool IsSilent();

// Effects: fire and forget, volume 0..1.
void PlayEffect(const AudioClip& clip, float volume);

// Music: one clip at a time, looping.
void PlayMusic(const AudioClip& clip, float volume, bool loop = true);
void StopMusic();
bool IsMusicPlaying();
const std::string& CurrentMusic();
void SetMusicVolume(float volume);  // the source's own volume, 0..1
float MusicVolume();
void SetMusicMute(bool mute);
// Moves the music volume to `volume` over `seconds` of game time (advanced by Update).
void FadeMusicTo(float volume, float seconds);
bool IsFading();
// The mixer parameter "MusicVolume" in decibels (-80 .. 0), multiplying the source's volume.
void SetMixerFloat(const std::string& name, float decibels);
float GetMixerFloat(const std::string& name);
// Once per engine frame: advances fades.
void Update(float deltaSeconds);

}  // namespace Audio
}  // namespace qh::platform
