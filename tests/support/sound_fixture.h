// A sound manager over a recording output and a folder of tiny clips, for tests of what plays
// when; scene tests only.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_time.h"
#include "platform/resources.h"
#include "sound/sound_manager.h"
#include "sound/wav_file.h"
#include "support/temp_dir.h"

namespace qh::testing {

// Records what the sound manager asks of its sources; the music "plays" until a test ends it.
class RecordingAudioOutput : public sound::AudioOutput {
 public:
  struct Played {
    std::string clip;  // the clip's resource path
    float volume;
  };
  std::vector<Played> effects;
  std::vector<Played> musicStarts;
  bool musicPlaying = false;
  float musicVolume = 1;
  std::map<std::string, float> mixer{{"MusicVolume", 0.0f}};

  void PlayEffect(const platform::AudioClip& clip, float volume) override { effects.push_back({clip.Name(), volume}); }
  void PlayMusic(const platform::AudioClip& clip, float volume) override {
    musicStarts.push_back({clip.Name(), volume});
    musicPlaying = true;
    musicVolume = volume;
  }
  void StopMusic() override { musicPlaying = false; }
  bool IsMusicPlaying() const override { return musicPlaying; }
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  void SetMixerFloat(const std::string& name, float decibels) override { mixer[name] = decibels; }
  float GetMixerFloat(const std::string& name) const override {
    const auto it = mixer.find(name);
    return it == mixer.end() ? 0.0f : it->second;
  }
  std::vector<std::string> EffectClips() const {
    std::vector<std::string> out;
    for (const auto& e : effects) out.push_back(e.clip);
    return out;
  }
};

// Clips "t/<name>" (a few milliseconds of a tone each) under a temporary asset root, and a
// sound manager reading `catalogue` over a RecordingAudioOutput.
class SoundFixture {
 public:
  explicit SoundFixture(const std::vector<std::string>& clipNames) {
    previousRoot_ = platform::Resources::Root();
    platform::Resources::SetRoot(dir_.path().string());
    for (const auto& name : clipNames) {
      std::vector<float> samples(200);
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
      sound::WriteWav(dir_ / ("t/" + name + ".wav"), samples, 22050);
    }
    platform::Time::Reset();
  }
  ~SoundFixture() {
    manager.reset();
    platform::Resources::SetRoot(previousRoot_);
    platform::Time::Reset();
  }

  sound::SoundManager& Load(const std::string& catalogue) {
    auto out = std::make_unique<RecordingAudioOutput>();
    output = out.get();
    manager = std::make_unique<sound::SoundManager>(std::move(out));
    manager->config = catalogue;
    manager->LoadConfigAndSounds();
    return *manager;
  }
  // One engine frame of the sound manager at the fixed step: upkeep and fades, then the mix.
  void Frame() {
    platform::Time::BeginFrame(platform::Time::kFixedStep);
    manager->Update(platform::Time::kFixedStep);
    manager->LateUpdate();
  }

  RecordingAudioOutput* output = nullptr;
  std::unique_ptr<sound::SoundManager> manager;

 private:
  TempDir dir_;
  std::string previousRoot_;
};

}  // namespace qh::testing
