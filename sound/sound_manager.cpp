/*
 * Loads a text catalogue of sound variants, then turns requests by id into effects and music.
 * Effect requests are gathered during a frame and LateUpdate decides which are heard; a music
 * request starts a fade that lowers the old piece before the new one begins. Both draw a variant
 * through PickClip, whose index bag deals the variants in shuffled rounds. Update stores the
 * frame's delta for the fades and restarts music that has ended, so it and LateUpdate must both
 * keep running.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/game_time.h"
#include "platform/log.h"
#include "sound/sound_ids.h"
#include "platform/resources.h"
#include "util/combinatorics.h"
#include "util/enum.h"
#include "util/text.h"

namespace qh::sound {

namespace {

// Changes ASCII letters only, whatever the locale. Ids are lowered both when loaded and when
// requested, which makes lookups ignore case.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Pieces between separators, empty ones kept: "a::b" on ':' is three pieces.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Non-empty lines, split on carriage returns and line feeds alike.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      if (i > start) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

// The whole text must be a finite number: "80%" and "inf" give nullopt. A leading plus is removed
// first because std::from_chars does not accept one.
std::optional<float> ParseFloat(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  const std::string lower = Lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::string AssetName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class PlatformOutput final : public AudioOutput {
 public:
  void PlayEffect(const platform::AudioClip& clip, float volume) override { platform::Audio::PlayEffect(clip, volume); }
  void PlayMusic(const platform::AudioClip& clip, float volume) override {
    // Not looped, so that the piece ends and Update can draw the next variant.
    platform::Audio::PlayMusic(clip, volume, /*loop=*/false);
  }
  void StopMusic() override { platform::Audio::StopMusic(); }
  bool IsMusicPlaying() const override { return platform::Audio::IsMusicPlaying(); }
  void SetMusicVolume(float volume) override { platform::Audio::SetMusicVolume(volume); }
  void SetMixerFloat(const std::string& name, float decibels) override {
    platform::Audio::SetMixerFloat(name, decibels);
  }
  float GetMixerFloat(const std::string& name) const override { return platform::Audio::GetMixerFloat(name); }
};

}  // namespace

std::unique_ptr<AudioOutput> PlatformAudioOutput() { return std::make_unique<PlatformOutput>(); }

// ---- IndexBag ----

int IndexBag::GetRandomIndex(std::uint64_t frameNumber) {
  if (indexes.empty()) {
    platform::LogError("index bag is empty, should not happen!");
    assert(!"index bag is empty, should not happen!");
    return 0;
  }
  // The round is used up, or RemoveIndex has ended it, so a new one begins. With three variants, 2
  // 0 1 may be followed by 0 2 1 but not by 1 0 2, which would play variant 1 twice in a row.
  if (current >= static_cast<int>(indexes.size())) {
    if (indexes.size() >= 2) {
      const int previousLast = indexes.back();
      // Shuffles seeded alike repeat within a frame, but each starts from the order the one
      // before left, so two tries always settle it; the bound only guards that reasoning.
      for (int tries = 0; tries < 64; ++tries) {
        util::Shuffle(indexes, frameNumber);
        if (indexes.front() != previousLast) break;
      }
      if (indexes.front() == previousLast) std::swap(indexes.front(), indexes.back());
    }
    current = 0;
  }
  return indexes[static_cast<std::size_t>(current++)];
}

// Sorting first makes pop_back drop the largest index and not whichever the shuffle left last. The
// huge current forces a new round on the next draw.
void IndexBag::RemoveIndex() {
  if (indexes.empty()) return;
  std::sort(indexes.begin(), indexes.end());
  indexes.pop_back();
  current = INT_MAX;
}

// ---- SoundManager ----

SoundManager::SoundManager(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {
  assert(output_);
  restLevel_ = output_->GetMixerFloat(kMusicVolumeParameter);
}

SoundManager::~SoundManager() {
  fadeRoutines_.StopAll();
}

void SoundManager::Start() {
  if (auto text = platform::Resources::LoadText(kCatalogueResource)) {
    config = std::move(*text);
  } else {
    platform::LogWarning(std::string("sound catalogue ") + kCatalogueResource + " is missing; no sounds will play");
    config.clear();
  }
  LoadConfigAndSounds();
}

// The line "Page_Flip: Flip1, 80, 2, TRUE" becomes id page_flip, file flip1, volume 0.8, priority
// 2, always played. Without the last two fields the priority is 0 and the clip is not always
// played; a volume that cannot be read becomes 0, which is silent.
void SoundManager::LoadConfigAndSounds() {
  loading = true;
  std::set<std::string_view> seen;
  for (const std::string_view rawLine : Lines(config)) {
    // A line repeated word for word is one entry, not a second variant.
    if (!seen.insert(rawLine).second) continue;
    const std::string_view line = Trim(rawLine);
    if (line.empty() || line.front() == '#') continue;
    const auto halves = SplitKeepingEmpty(line, ':');
    if (halves.size() != 2) {
      platform::LogWarning("malformed line:\n" + std::string(line));
      continue;
    }
    const std::string eventId = Lower(Trim(halves[0]));
    const auto fields = SplitKeepingEmpty(Trim(halves[1]), ',');
    if (fields.size() < 2) {
      platform::LogWarning("malformed line:\n" + std::string(line));
      continue;
    }
    const std::string file = Lower(Trim(fields[0]));
    const float volume = ParseFloat(Trim(fields[1])).value_or(0.0f) / 100.0f;
    const int priority = fields.size() > 2 ? util::ParseInt(Trim(fields[2])).value_or(0) : 0;
    const bool alwaysPlay = fields.size() > 3 ? ParseBool(Trim(fields[3])).value_or(false) : false;
    LoadClip(eventId, file, volume, priority, alwaysPlay);
  }
  loading = false;
}

void SoundManager::LoadClip(const std::string& eventId, const std::string& file, float volume, int priority,
                            bool alwaysPlay) {
  // One clip file serves many lines (every level's music shares a few pieces): load it once.
  platform::AudioClip& clip = loadedClips_[file];
  if (!clip && platform::Resources::AudioFile(file)) clip = platform::AudioClip::Load(file);
  if (!clip) {
    platform::LogWarning("Failed to find audioclip named " + file);
    return;
  }
  // Reached only with a clip in hand, so an id whose files all failed stays unknown to PickClip.
  // Variants and bag grow together, because an index from the bag must be a position in the
  // variants.
  auto& variants = id2clip[eventId];
  IndexBag& bag = bags[eventId];
  variants.push_back(SoundClip{eventId, file, clip, volume, priority, alwaysPlay});
  bag.AddIndex();
}

void SoundManager::Note(std::string line) {
  lastSpecs.push_back(std::move(line));
  dirty = true;
}

std::optional<SoundClip> SoundManager::PickClip(const std::string& id) {
  const auto it = id2clip.find(id);
  if (it == id2clip.end()) {
    const std::string line = id + ": NOT FOUND";
    // Update asks for missing music again each frame while nothing plays; the search keeps that
    // from filling the log with one line.
    if (std::find(lastSpecs.begin(), lastSpecs.end(), line) == lastSpecs.end()) Note(line);
    return std::nullopt;
  }
  const int index = bags[id].GetRandomIndex(static_cast<std::uint64_t>(platform::Time::FrameCount()));
  const SoundClip& variant = it->second.at(static_cast<std::size_t>(index));
  // Rounded half to even, as the default floating-point rounding does.
  const long percent = std::lrint(variant.volume * 100.0f);
  Note(id + ": " + AssetName(variant.fullPath) + ", " + std::to_string(percent));
  return variant.Clone();
}

// Queues a clip for LateUpdate; nothing is heard yet. A second request for a queued id in the same
// frame returns true without drawing again. An id the catalogue lacks returns false, so the caller
// can try another.
bool SoundManager::PlaySfx(const std::string& eventId) {
  const std::string id = Lower(eventId);
  dirty = true;
  if (uniqueFrameSounds.count(id)) return true;
  auto clip = PickClip(id);
  if (!clip) return false;
  frameSounds.push_back(std::move(*clip));
  uniqueFrameSounds.insert(id);
  return true;
}

void SoundManager::PlaySoundClip(const SoundClip& clip) { output_->PlayEffect(clip.audioClip, clip.volume * sfxVolume_); }

void SoundManager::ClearSoundLog() {
  lastSpecs.clear();
  dirty = true;
}

// Plays the queued clips of the highest priority and those marked to play always: with priorities
// 5, 3 and 3, the last one marked, the first and third are heard. The stable sort keeps equal
// priorities in request order.
void SoundManager::LateUpdate() {
  if (frameSounds.empty()) return;
  std::stable_sort(frameSounds.begin(), frameSounds.end(),
                   [](const SoundClip& a, const SoundClip& b) { return a.priority > b.priority; });
  const int bar = frameSounds.front().priority;
  for (const SoundClip& clip : frameSounds)
    if (clip.alwaysPlay || clip.priority == bar) PlaySoundClip(clip);
  frameSounds.clear();
  uniqueFrameSounds.clear();
}

void SoundManager::Update(float delta) {
  delta_ = delta;
  // Fades started in an earlier frame advance first, so one started below waits for the next.
  fadeRoutines_.Update(delta);
  if (currentMusicId && !output_->IsMusicPlaying() && *currentMusicId != none) PlayMusicById(*currentMusicId);
}

void SoundManager::PlayMusicById(const std::string& rawId) {
  const std::string id = Lower(rawId);
  // During a fade the old piece still plays while currentMusicId already names the new one, so
  // asking for the new one again does not start a second fade.
  if (currentMusicId == id && output_->IsMusicPlaying()) return;
  currentMusicId = id;
  if (auto clip = PickClip(id)) fadeRoutines_.Start(Fade(std::move(*clip)), "music fade " + id);
}

void SoundManager::PlayMusicForLevel(story::LevelID level) {
  const std::string id = MusicForLevel(level);
  PlayMusicById(Has(id) ? id : none);
}

void SoundManager::StopMusic() {
  output_->StopMusic();
  // With the id still set, Update would start the music again.
  currentMusicId.reset();
  // A fade still running would start its piece later; silence means nothing restarts.
  if (fades_ > 0) {
    fadeRoutines_.StopAll();
    output_->SetMixerFloat(kMusicVolumeParameter, restLevel_);
  }
}

// The mixer goes back to its resting level first, since a finished fade leaves it near silence and
// the new piece would start inaudible. The clip's own volume is kept so that SetVolumes can
// rescale the piece while it plays.
void SoundManager::SwitchMusic(const SoundClip& clip) {
  output_->SetMixerFloat(kMusicVolumeParameter, restLevel_);
  currentMusicClipVolume_ = clip.volume;
  output_->PlayMusic(clip.audioClip, clip.volume * musicVolume_);
}

platform::Routine SoundManager::Fade(SoundClip clip) {
  // Tied to the coroutine's lifetime, so the count also drops when a fade is destroyed before its
  // end.
  struct Count {
    int& n;
    explicit Count(int& c) : n(c) { ++n; }
    ~Count() { --n; }
  } count(fades_);
  const float level = output_->GetMixerFloat(kMusicVolumeParameter);
  // Only a lone fade may take the current level as the resting one; with another under way the
  // level may already be lowered, and restoring to it would leave later music too quiet.
  if (fades_ == 1) restLevel_ = level;
  if (!output_->IsMusicPlaying()) {
    SwitchMusic(clip);
    co_return;
  }
  // Decibels become an amplitude so that the fade is linear in amplitude: from 0 dB, start is 1,
  // and halfway the amplitude is 0.50005, about -6 dB. The target is 0.0001, or -80 dB, and not 0,
  // whose logarithm is infinite.
  const float start = std::pow(10.0f, level / 20.0f);
  constexpr float target = 0.0001f;
  const float duration = musicFadeoutDuration;
  float time = 0;
  for (;;) {
    time = std::min(time + delta_, duration);
    const float ratio = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
    const float amplitude = start + ratio * (target - start);
    output_->SetMixerFloat(kMusicVolumeParameter, 20.0f * std::log10(amplitude));
    if (time >= duration) break;
    co_await platform::NextFrame{};
  }
  SwitchMusic(clip);
}

// The music volume reaches the playing piece at once, multiplied by its clip's own: 0.8 * 0.5 =
// 0.4. The effects volume counts from the next effect played. Negative values become 0.
void SoundManager::SetVolumes(float musicVolume, float sfxVolume) {
  if (musicVolume == musicVolume_ && sfxVolume == sfxVolume_) return;
  musicVolume_ = std::max(0.0f, musicVolume);
  sfxVolume_ = std::max(0.0f, sfxVolume);
  output_->SetMusicVolume(currentMusicClipVolume_ * musicVolume_);
}

}  // namespace qh::sound
