// Symbolic sound ids ("open_book", "page_flip_next", "music_menu", ...) turned into audio. A
// text catalogue maps each id to one or more clips, each with a volume, a priority and an
// always-play flag:
//
//   # comment
//   event_id: clip/resource/path, volume percent[, priority[, always play]]
//
// Effects requested during an engine frame are mixed once, late in the frame: each id sounds
// at most once, and only the highest priority present plays, plus the always-play clips, so a
// burst of requests never piles up voices. Music plays one id at a time; a new id fades the
// old piece out through the mixer's "MusicVolume" parameter, and an id whose piece ended
// starts its next variant at once (several variants make a playlist, one loops). Variants of
// an id are picked by a shuffle bag: catalogue order first, then shuffled, never the same
// variant twice in a row.
//
// Ids missing from the catalogue are skipped and noted in the sound log; malformed catalogue
// lines and missing clip files are logged and skipped. The player's music and effects volumes
// scale everything that plays.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/routines.h"
#include "story/vocabulary.h"

namespace qh::sound {

struct SoundClip {
  std::string eventId;   // lower case
  std::string fullPath;  // resource path of the clip, lower case
  platform::AudioClip audioClip;
  float volume = 0;  // 0..1: catalogue percent / 100
  int priority = 0;
  bool alwaysPlay = false;

  bool IsMusic() const { return eventId.starts_with("music_"); }
  SoundClip Clone() const { return *this; }
};

// A shuffle bag over the positions 0..n-1 of an id's variants.
class IndexBag {
 public:
  std::vector<int> indexes;
  int current = 0;

  void AddIndex() { indexes.push_back(static_cast<int>(indexes.size())); }
  // The next position: the first pass in order, later passes shuffled (seeded with
  // `frameNumber`) so that the first of a pass is never the last of the one before. Asserts
  // and answers 0 when the bag is empty.
  int GetRandomIndex(std::uint64_t frameNumber);
  // Drops the largest position; the next pick reshuffles.
  void RemoveIndex();
};

// Where the sound manager's audio goes: the effects source, the music source and the mixer.
// The game plays through the platform's audio; tests put a recorder here.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void PlayEffect(const platform::AudioClip& clip, float volume) = 0;
  // Once, not looping: the manager starts the next piece when this one ends.
  virtual void PlayMusic(const platform::AudioClip& clip, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetMixerFloat(const std::string& name, float decibels) = 0;
  virtual float GetMixerFloat(const std::string& name) const = 0;
};

std::unique_ptr<AudioOutput> PlatformAudioOutput();

class SoundManager {
 public:
  static constexpr const char* kCatalogueResource = "sounds/catalogue";
  static constexpr const char* kMusicVolumeParameter = "MusicVolume";

  explicit SoundManager(std::unique_ptr<AudioOutput> output = PlatformAudioOutput());
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;

  // The music id that stands for "no level music": it has no catalogue entry, and the music
  // upkeep never restarts it.
  std::string none = "none";
  float musicFadeoutDuration = 2;
  std::string config;  // the catalogue text
  bool dirty = false;  // the sound log or the frame's requests changed
  bool loading = false;
  std::map<std::string, IndexBag> bags;
  std::map<std::string, std::vector<SoundClip>> id2clip;
  std::deque<std::string> lastSpecs;  // the sound log: picks and ids not found
  std::vector<SoundClip> frameSounds;
  std::set<std::string> uniqueFrameSounds;
  std::optional<std::string> currentMusicId;

  // ---- Engine callbacks ----
  // Reads the catalogue resource into `config` (a missing one is logged) and loads it.
  void Start();
  // Early in the frame: music upkeep, then the running fades advance by `delta`.
  void Update(float delta);
  // After all other per-frame work: mixes the effects requested during the frame.
  void LateUpdate();

  // ---- Effects ----
  // Queues the id's next variant for the end of this frame; false when the catalogue lacks it.
  bool PlaySfx(const std::string& eventId);
  bool Has(const std::string& eventId) const { return id2clip.count(eventId) != 0; }
  bool HasClipsFor(const std::string& id) const { return Has(id); }
  void PlaySoundClip(const SoundClip& clip);
  void ClearSoundLog();
  // A copy of the id's next variant; nullopt (noted in the sound log) when there is none.
  std::optional<SoundClip> PickClip(const std::string& id);

  // ---- Music ----
  void PlayMusicById(const std::string& id);
  // "music_" + the level's name; the `none` id when the catalogue has no music for it.
  void PlayMusicForLevel(story::LevelID level);
  void StopMusic();
  bool IsFadingMusic() const { return fades_ > 0; }

  // ---- Catalogue ----
  void LoadConfigAndSounds();
  void LoadClip(const std::string& eventId, const std::string& file, float volume, int priority, bool alwaysPlay);

  // ---- The player's volumes (settings, 0..2) ----
  void SetVolumes(float musicVolume, float sfxVolume);
  float musicVolume() const { return musicVolume_; }
  float sfxVolume() const { return sfxVolume_; }

  AudioOutput& output() { return *output_; }

 private:
  platform::Routine Fade(SoundClip clip);
  void SwitchMusic(const SoundClip& clip);
  void Note(std::string line);

  std::unique_ptr<AudioOutput> output_;
  std::map<std::string, platform::AudioClip> loadedClips_;  // by resource path
  float delta_ = 0;
  int fades_ = 0;
  // The mixer level before the running fades began; every fade returns to it, so a fade
  // started during another does not take the lowered level for the normal one.
  float restLevel_ = 0;
  float musicVolume_ = 1, sfxVolume_ = 1;
  float currentMusicClipVolume_ = 1;
  // Last, so that the fades (which count themselves off) end before anything they touch.
  platform::RoutineRunner fadeRoutines_;
};

}  // namespace qh::sound
