/*
 * Plays decoded clips through SDL_mixer, with one shared state for the device, the music and its
 * fade. Loading a clip opens the device if that has not been tried yet, and the outcome is
 * remembered until Close. The music's loudness comes from its own volume, the mute flag and the
 * mixer parameter, which ApplyMusicVolume combines, so it has to run after a change to them. A
 * fade advances only through Update.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/log.h"
#include "platform/resources.h"

namespace qh::platform {

namespace {

constexpr int kMusicChannel = 0;  // reserved, so effects never take the music's channel

struct AudioState {
  bool tried = false;
  bool open = false;
  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  AudioClip music;
  float musicVolume = 1;
  bool musicMuted = false;
  float fadeFrom = 0, fadeTo = 0, fadeDuration = 0, fadeElapsed = 0;
  bool fading = false;
  std::map<std::string, float> mixer{{"MusicVolume", 0.0f}};
};

// Never destroyed: textures and clips held in other statics outlive any function-local object.
AudioState& State() {
  static AudioState* state = new AudioState;
  return *state;
}

int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void ApplyMusicVolume() {
  AudioState& s = State();
  if (!s.open) return;
  const float db = std::clamp(s.mixer["MusicVolume"], -80.0f, 20.0f);
  // Every 20 dB is a factor of 10: at -20 dB the gain is 0.1, so a music volume of 0.5 becomes
  // 0.05 of the mixer's maximum. The lowest setting is made true silence.
  const float gain = db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
  Mix_Volume(kMusicChannel, s.musicMuted ? 0 : ToMixVolume(s.musicVolume * gain));
}

}  // namespace

struct AudioClip::Impl {
  Mix_Chunk* chunk = nullptr;  // null while silent: the clip exists but nothing plays it
  std::string name;
  float seconds = 0;
  ~Impl() {
    // A clip may outlive Close, and a chunk must not be handed to the mixer once its device is
    // closed.
    if (chunk && State().open) Mix_FreeChunk(chunk);
  }
};

AudioClip AudioClip::Load(const std::string& resourcePath) {
  AudioClip clip;
  const auto file = Resources::AudioFile(resourcePath);
  if (!file) {
    LogWarning("audio clip " + resourcePath + " does not exist");
    return clip;
  }
  auto impl = std::make_shared<Impl>();
  impl->name = resourcePath;
  // Without a device the clip still comes back non-empty, with its name, a null chunk and length
  // 0, so callers can tell silence from a missing file.
  if (Audio::Open()) {
    impl->chunk = Mix_LoadWAV(file->c_str());
    if (!impl->chunk) {
      LogWarning("audio clip " + resourcePath + " unreadable: " + Mix_GetError());
      return clip;
    }
    // The mixer converts a clip in a buffer many times its size and keeps all of it: give back
    // what the clip does not use (tens of megabytes over the whole catalogue).
    if (impl->chunk->allocated && impl->chunk->alen > 0)
      if (void* tight = SDL_realloc(impl->chunk->abuf, impl->chunk->alen)) impl->chunk->abuf = static_cast<Uint8*>(tight);
    const AudioState& s = State();
    // Samples are already in the device's format: 16-bit stereo at 44100 Hz takes 4 bytes a frame,
    // so 88200 bytes last 0.5 s.
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(s.format) / 8) * s.channels;
    impl->seconds = static_cast<float>(impl->chunk->alen) / static_cast<float>(bytesPerFrame * s.frequency);
  }
  clip.impl_ = std::move(impl);
  return clip;
}

const std::string& AudioClip::Name() const {
  static const std::string none;
  return impl_ ? impl_->name : none;
}
float AudioClip::LengthSeconds() const { return impl_ ? impl_->seconds : 0; }

namespace Audio {

bool Open() {
  AudioState& s = State();
  if (s.tried) return s.open;
  // Set before the attempt, so that a failure is neither retried nor logged again.
  s.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    LogWarning(std::string("no audio device, the game runs silent: ") + SDL_GetError());
    return false;
  }
  // The device may differ from what was asked for; Load needs the actual values to compute
  // lengths.
  Mix_QuerySpec(&s.frequency, &s.format, &s.channels);
  Mix_AllocateChannels(16);
  Mix_ReserveChannels(1);
  s.open = true;
  ApplyMusicVolume();
  return true;
}

void Close() {
  AudioState& s = State();
  if (s.open) {
    Mix_HaltChannel(-1);
    // Released while open is still true, or the clip's destructor would skip freeing its chunk.
    s.music = {};
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // This also clears tried, so a later Open tries the device again.
  s = AudioState{};
}

bool IsSilent() { return !State().open; }

void PlayEffect(const AudioClip& clip, float volume) {
  if (!State().open || !clip || !clip.impl_->chunk) return;
  const int channel = Mix_PlayChannel(-1, clip.impl_->chunk, 0);
  // A channel keeps the volume of its previous effect, so it is set for each one. The channel is
  // -1 when none is free, and the effect is dropped.
  if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

void PlayMusic(const AudioClip& clip, float volume, bool loop) {
  AudioState& s = State();
  s.music = clip;
  s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  s.fading = false;
  if (!s.open || !clip || !clip.impl_->chunk) return;
  Mix_PlayChannel(kMusicChannel, clip.impl_->chunk, loop ? -1 : 0);
  ApplyMusicVolume();
}

void StopMusic() {
  AudioState& s = State();
  if (s.open) Mix_HaltChannel(kMusicChannel);
  s.music = {};
  s.fading = false;
}

// When silent, music counts as playing from PlayMusic until StopMusic, even if it was not to loop.
bool IsMusicPlaying() { return State().music && (!State().open || Mix_Playing(kMusicChannel)); }
const std::string& CurrentMusic() { return State().music.Name(); }

void SetMusicVolume(float volume) {
  State().musicVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMusicVolume();
}
float MusicVolume() { return State().musicVolume; }

void SetMusicMute(bool mute) {
  State().musicMuted = mute;
  ApplyMusicVolume();
}

void FadeMusicTo(float volume, float seconds) {
  AudioState& s = State();
  if (seconds <= 0) {
    // A fade left running would overwrite this volume at the next Update.
    s.fading = false;
    SetMusicVolume(volume);
    return;
  }
  s.fadeFrom = s.musicVolume;
  s.fadeTo = std::clamp(volume, 0.0f, 1.0f);
  s.fadeDuration = seconds;
  s.fadeElapsed = 0;
  s.fading = true;
}

bool IsFading() { return State().fading; }

void SetMixerFloat(const std::string& name, float decibels) {
  State().mixer[name] = decibels;
  ApplyMusicVolume();
}

float GetMixerFloat(const std::string& name) {
  const auto& m = State().mixer;
  const auto it = m.find(name);
  return it == m.end() ? 0.0f : it->second;
}

void Update(float deltaSeconds) {
  AudioState& s = State();
  if (!s.fading) return;
  s.fadeElapsed += deltaSeconds;
  // Capped so that a long frame cannot overshoot. Fading from 1 to 0 over 2 s, after 0.5 s t is
  // 0.25 and the volume 0.75. The duration is above 0, as FadeMusicTo starts no fade otherwise.
  const float t = std::min(s.fadeElapsed / s.fadeDuration, 1.0f);
  s.musicVolume = s.fadeFrom + (s.fadeTo - s.fadeFrom) * t;
  if (t >= 1) s.fading = false;
  ApplyMusicVolume();
}

}  // namespace Audio
}  // namespace qh::platform
