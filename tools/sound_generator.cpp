// Writes the game's sounds: every clip the sound catalogue names, synthesised, plus the
// catalogue itself, under OUT/sounds and OUT/music. Deterministic: the same catalogue gives
// the same bytes (no clock, noise from a hash of the clip's name).
//
//   sound_generator CATALOGUE OUT_DIR
//
// The catalogue's folder decides the family of timbres, the clip's name the variation:
//   sounds/place/  wooden knocks (something put down)
//   sounds/pick/   soft rising blips (something lifted)
//   sounds/story/  bell motifs, one mood per name prefix (love_, sad_, crime_, goal_, ...),
//                  and the moments a listener should know at once by their own sounds: the
//                  goal's brass fanfare, a kiss, a heart that cracks, a death knell, a stab
//   sounds/ui/     paper, book and little bells (pages, bookmark, index, mistakes)
//   music/         calm loops that join end to start
// A clip path in any other folder is an error, so the catalogue cannot name a sound that
// nothing makes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "sound/wav_file.h"

namespace {

namespace fs = std::filesystem;
constexpr float kPi = std::numbers::pi_v<float>;
// Rates as low as each family's brightest partials allow: the clips ship with the game.
constexpr int kEffectRate = 22050;
constexpr int kBellRate = 16000;
constexpr int kMusicRate = 11025;

std::uint64_t Hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Noise and choices from the clip's name only.
struct Random {
  std::uint64_t state;
  explicit Random(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }  // [0, 1)
  float Noise() { return Uniform() * 2 - 1; }
  int Pick(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

float Semitones(float root, float steps) { return root * std::pow(2.0f, steps / 12.0f); }

struct Clip {
  int rate;
  std::vector<float> samples;

  explicit Clip(int r, float seconds) : rate(r), samples(static_cast<std::size_t>(seconds * static_cast<float>(r)), 0.0f) {}
  int Index(float t) const { return static_cast<int>(t * static_cast<float>(rate)); }
  float Time(int i) const { return static_cast<float>(i) / static_cast<float>(rate); }
  void Ensure(float seconds) {
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate)) + 1;
    if (samples.size() < n) samples.resize(n, 0.0f);
  }
};

struct Partial {
  float ratio;
  float gain;
  float decayScale = 1;  // higher partials die sooner
};

// One struck note: partials with a soft attack and an exponential decay, cut off smoothly.
void Strike(Clip& c, float start, float freq, float amp, const std::vector<Partial>& partials, float decay,
            float attack = 0.004f, float vibratoDepth = 0, float vibratoRate = 5) {
  const float length = std::min(decay * 6.0f, 6.0f);
  c.Ensure(start + length);
  const int i0 = c.Index(start);
  const int n = c.Index(length);
  std::vector<float> phase(partials.size(), 0.0f);
  for (int k = 0; k < n; ++k) {
    const float t = c.Time(k);
    const float env = (1 - std::exp(-t / attack)) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.02f);
    const float wobble = 1 + vibratoDepth * std::sin(2 * kPi * vibratoRate * t);
    float v = 0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      phase[p] += 2 * kPi * freq * partials[p].ratio * wobble / static_cast<float>(c.rate);
      v += partials[p].gain * std::sin(phase[p]) * std::exp(-t * (partials[p].decayScale - 1) / decay);
    }
    c.samples[static_cast<std::size_t>(i0 + k)] += amp * env * v;
  }
}

// A tone whose pitch glides from f0 to f1 over `glide` seconds.
void Glide(Clip& c, float start, float f0, float f1, float glide, float amp, float decay, float second = 0.2f) {
  const float length = std::min(decay * 6.0f, 3.0f);
  c.Ensure(start + length);
  const int i0 = c.Index(start);
  const int n = c.Index(length);
  float phase = 0;
  for (int k = 0; k < n; ++k) {
    const float t = c.Time(k);
    const float g = std::min(1.0f, t / glide);
    const float f = f0 * std::pow(f1 / f0, g * (2 - g));  // eases into the target
    phase += 2 * kPi * f / static_cast<float>(c.rate);
    const float env = (1 - std::exp(-t / 0.003f)) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.02f);
    c.samples[static_cast<std::size_t>(i0 + k)] += amp * env * (std::sin(phase) + second * std::sin(2 * phase));
  }
}

// Filtered noise: a band between two one-pole filters whose centre moves from `from` to `to`.
void Swish(Clip& c, Random& rng, float start, float length, float from, float to, float amp, float attackShare = 0.3f) {
  c.Ensure(start + length);
  const int i0 = c.Index(start);
  const int n = c.Index(length);
  float low = 0, lower = 0;
  for (int k = 0; k < n; ++k) {
    const float x = static_cast<float>(k) / static_cast<float>(n);
    const float centre = from * std::pow(to / from, x);
    const float a = 1 - std::exp(-2 * kPi * centre * 1.6f / static_cast<float>(c.rate));
    const float b = 1 - std::exp(-2 * kPi * centre / 1.6f / static_cast<float>(c.rate));
    const float noise = rng.Noise();
    low += a * (noise - low);
    lower += b * (noise - lower);
    const float env = x < attackShare ? x / attackShare : std::pow((1 - x) / (1 - attackShare), 1.5f);
    c.samples[static_cast<std::size_t>(i0 + k)] += amp * env * (low - lower) * 2.5f;
  }
}

// A dull thump: a low sine dropping in pitch, with a breath of noise.
void Thump(Clip& c, Random& rng, float start, float freq, float amp, float decay) {
  Glide(c, start, freq * 1.6f, freq, 0.03f, amp, decay, 0.1f);
  Swish(c, rng, start, 0.05f, 300, 150, amp * 0.6f, 0.1f);
}

// A brass note: every harmonic, the upper ones opening up during the attack (the "blare"), a
// little vibrato once it sounds, and a soft release.
void Brass(Clip& c, float start, float freq, float amp, float length, float attack = 0.035f) {
  const float release = 0.12f;
  c.Ensure(start + length + release);
  const int i0 = c.Index(start);
  const int n = c.Index(length + release);
  const int harmonics = std::max(1, std::min(10, static_cast<int>(0.45f * static_cast<float>(c.rate) / freq)));
  float phase = 0;
  for (int k = 0; k < n; ++k) {
    const float t = c.Time(k);
    const float rise = 1 - std::exp(-t / attack);
    const float env = rise * (t < length ? 1.0f - 0.25f * t / length : std::max(0.0f, 1 - (t - length) / release) * 0.75f);
    const float vibrato = 1 + 0.004f * std::min(1.0f, t / 0.2f) * std::sin(2 * kPi * 5.5f * t);
    phase += 2 * kPi * freq * vibrato / static_cast<float>(c.rate);
    const float bright = 0.35f + 0.65f * rise;  // the bell of the horn opens
    float v = 0;
    for (int h = 1; h <= harmonics; ++h)
      v += std::pow(bright, static_cast<float>(h - 1)) * std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
    c.samples[static_cast<std::size_t>(i0 + k)] += amp * env * v;
  }
}

// A short burst of bright noise: lips parting, a blade, a crack.
void Click(Clip& c, Random& rng, float start, float length, float amp) {
  c.Ensure(start + length);
  const int i0 = c.Index(start);
  const int n = std::max(1, c.Index(length));
  float last = 0;
  for (int k = 0; k < n; ++k) {
    const float x = static_cast<float>(k) / static_cast<float>(n);
    const float noise = rng.Noise();
    const float high = noise - last;  // first difference: the highs only
    last = noise;
    c.samples[static_cast<std::size_t>(i0 + k)] += amp * (1 - x) * (1 - x) * high;
  }
}

const std::vector<Partial> kWood = {{1, 1, 1}, {3.9f, 0.3f, 3}, {9.2f, 0.08f, 6}};
const std::vector<Partial> kBell = {{1, 1, 1}, {2, 0.45f, 1.4f}, {3, 0.18f, 2}, {4.16f, 0.1f, 3}};
const std::vector<Partial> kGlass = {{1, 1, 1}, {2.76f, 0.35f, 2}, {5.4f, 0.12f, 4}};
const std::vector<Partial> kMetal = {{1, 1, 1}, {2.32f, 0.6f, 1.5f}, {4.08f, 0.4f, 2.5f}, {6.8f, 0.2f, 4}};
const std::vector<Partial> kPad = {{1, 1, 1}, {1.003f, 0.8f, 1}, {2, 0.25f, 1.2f}, {3, 0.06f, 1.5f}};
// A church bell's partials: the hum an octave below, the minor third that makes it mourn.
const std::vector<Partial> kKnell = {{0.5f, 0.6f, 0.7f}, {1, 1, 1}, {1.19f, 0.5f, 1.3f}, {1.5f, 0.3f, 1.6f},
                                     {2, 0.35f, 2}, {2.52f, 0.12f, 3}};

// The pentatonic degrees a clip's root is chosen from, so every variant stays in tune with the
// others and with the music.
float PentatonicRoot(Random& rng, float base) {
  static const float steps[] = {0, 2, 4, 7, 9};
  return Semitones(base, steps[rng.Pick(5)]);
}

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// ---- sounds/place ----
void MakePlace(Clip& c, const std::string& name, Random& rng) {
  const float root = PentatonicRoot(rng, 196.0f);  // around G3
  if (Has(name, "ghost")) {
    Strike(c, 0, root * 2, 0.5f, kGlass, 0.5f, 0.06f, 0.012f, 5.5f);
    Swish(c, rng, 0, 0.5f, 900, 2400, 0.25f, 0.5f);
    if (Has(name, "dracula")) Strike(c, 0.05f, root * 1.5f, 0.4f, kGlass, 0.45f, 0.05f, 0.02f, 6);
  } else if (Has(name, "dragon")) {
    Thump(c, rng, 0, 70, 0.8f, 0.18f);
    Swish(c, rng, 0.02f, 0.4f, 200, 500, 0.5f, 0.4f);
  } else if (Has(name, "dracula")) {
    Strike(c, 0, root * 0.75f, 0.7f, kWood, 0.16f);
    Strike(c, 0.09f, root * 0.75f * 1.0595f, 0.5f, kGlass, 0.35f);
  } else if (Has(name, "tim")) {  // the murderer: a knock and a low, uneasy half step
    Strike(c, 0, root * 0.5f, 0.7f, kWood, 0.14f);
    Strike(c, 0.08f, root * 0.5f * 1.0595f, 0.45f, kMetal, 0.3f);
  } else if (Has(name, "snake")) {
    Strike(c, 0, root, 0.6f, kWood, 0.12f);
    Swish(c, rng, 0.05f, 0.35f, 3000, 5000, 0.35f, 0.2f);
  } else if (Has(name, "setting")) {
    // A board laid down: two knocks, the second a fifth above.
    const float low = root * 0.5f;
    Strike(c, 0, low, 0.8f, kWood, 0.2f);
    Strike(c, 0.07f, low * 1.5f, 0.55f, kWood, 0.18f);
    if (Has(name, "graveyard")) Strike(c, 0.16f, low * 0.94f, 0.4f, kBell, 0.6f);
    if (Has(name, "marriage")) Strike(c, 0.14f, low * 4, 0.35f, kBell, 0.5f);
    if (Has(name, "dungeon")) Strike(c, 0.14f, low * 1.2f, 0.45f, kMetal, 0.25f);
    if (Has(name, "poison")) {  // a phial set down, and what bubbles in it
      Strike(c, 0.13f, low * 6, 0.35f, kGlass, 0.15f);
      for (int k = 0; k < 3; ++k) Glide(c, 0.2f + 0.06f * static_cast<float>(k), 500 + 150 * rng.Uniform(), 900, 0.03f, 0.25f, 0.03f, 0);
    }
    if (Has(name, "miracle"))
      for (int k = 0; k < 4; ++k) Strike(c, 0.12f + 0.05f * static_cast<float>(k), Semitones(low * 4, 4.0f * static_cast<float>(k)), 0.3f, kGlass, 0.35f);
    if (Has(name, "study")) Swish(c, rng, 0.12f, 0.18f, 1200, 2800, 0.3f, 0.3f);  // a page turned
    if (Has(name, "eden"))  // two birds
      for (int k = 0; k < 2; ++k) Glide(c, 0.14f + 0.12f * static_cast<float>(k), 2200, 3000, 0.04f, 0.25f, 0.05f, 0);
    if (Has(name, "night")) Glide(c, 0.14f, low * 3, low * 2.4f, 0.2f, 0.3f, 0.2f, 0.1f);
  } else if (Has(name, "frame_clear")) {
    for (int k = 0; k < 3; ++k) Strike(c, 0.06f * static_cast<float>(k), Semitones(root, -3.0f * static_cast<float>(k)), 0.6f, kWood, 0.12f);
    Swish(c, rng, 0, 0.25f, 1500, 600, 0.3f, 0.2f);
  } else if (Has(name, "frame")) {
    Swish(c, rng, 0, 0.18f, 700, 2200, 0.4f, 0.4f);
    Strike(c, 0.12f, root * 0.5f, 0.7f, kWood, 0.16f);
  } else if (Has(name, "removed")) {
    Strike(c, 0, root, 0.6f, kWood, 0.1f);
    Strike(c, 0.07f, Semitones(root, -5), 0.5f, kWood, 0.12f);
  } else {
    Strike(c, 0, root, 0.8f, kWood, 0.14f + 0.06f * rng.Uniform());
    Swish(c, rng, 0, 0.03f, 2500, 1500, 0.25f, 0.1f);
  }
}

// ---- sounds/pick ----
void MakePick(Clip& c, const std::string& name, Random& rng) {
  float base = 330;
  if (Has(name, "female")) base = 494;
  if (Has(name, "other")) base = 392;
  if (Has(name, "setting")) base = 247;
  if (Has(name, "dragon")) base = 110;
  const float root = PentatonicRoot(rng, base);
  const bool fromFrame = Has(name, "frame");
  const float rise = fromFrame ? 1.33f : 1.5f;
  Glide(c, 0, root, root * rise, fromFrame ? 0.04f : 0.07f, 0.6f, 0.08f);
  if (Has(name, "setting")) Glide(c, 0.06f, root * 1.5f, root * 2, 0.05f, 0.4f, 0.07f);
  if (Has(name, "dragon")) Swish(c, rng, 0, 0.3f, 250, 600, 0.4f, 0.3f);
  Swish(c, rng, 0, 0.04f, 1800, 3500, 0.12f, 0.2f);
}

// ---- sounds/story ----
struct Motif {
  std::vector<float> steps;  // semitones from the root
  float spacing;             // seconds between notes
  float base;                // frequency the root is chosen around
  const std::vector<Partial>* timbre;
  float decay;
  float vibrato = 0;
};

Motif MoodMotif(const std::string& mood) {
  if (mood == "love") return {{0, 4, 7, 12}, 0.12f, 392, &kBell, 0.5f, 0.004f};
  if (mood == "sad") return {{7, 3, 0, -5}, 0.18f, 294, &kBell, 0.6f};
  if (mood == "anger") return {{0, 1, 0, 1, -2}, 0.07f, 147, &kMetal, 0.15f};
  if (mood == "crime") return {{0, 6, 0}, 0.14f, 131, &kMetal, 0.3f};
  if (mood == "death") return {{0, -2, -5, -9}, 0.22f, 196, &kBell, 0.8f};
  if (mood == "magic") return {{0, 7, 12, 16, 19, 24}, 0.05f, 523, &kGlass, 0.5f, 0.01f};
  if (mood == "joy") return {{0, 4, 7, 4, 12}, 0.09f, 392, &kBell, 0.35f};
  if (mood == "fear") return {{0, 1, 0, 1, 0, 1}, 0.05f, 440, &kGlass, 0.2f, 0.02f};
  if (mood == "goal") return {{0, 7, 12}, 0.1f, 523, &kBell, 0.7f};
  if (mood == "secret") return {{0, 5, 10, 12}, 0.09f, 587, &kGlass, 0.6f, 0.006f};
  if (mood == "ghost") return {{0, 3, 7, 6}, 0.2f, 440, &kGlass, 0.7f, 0.015f};
  return {{0, 5}, 0.1f, 330, &kBell, 0.4f};
}

// The moments that carry a story, each with a sound of its own.
void Fanfare(Clip& c, bool secret) {
  // Trumpets: a call up the chord, a held top note over the chord, sharper for the jester.
  const float root = secret ? 349.2f : 392.0f;  // F4 or G4
  const float steps[] = {0, 4, 7, 12};
  float t = 0;
  for (int k = 0; k < 3; ++k, t += 0.13f) Brass(c, t, Semitones(root, steps[k]), 0.45f, 0.09f, 0.02f);
  Brass(c, t, Semitones(root, steps[3]), 0.55f, 0.75f);
  for (float s : {0.0f, 4.0f, 7.0f}) Brass(c, t + 0.02f, Semitones(root * 0.5f, s), 0.2f, 0.7f, 0.06f);
  if (secret) Strike(c, t, Semitones(root * 2, 5), 0.25f, kGlass, 0.6f, 0.004f, 0.006f);
  else Strike(c, t, root * 4, 0.2f, kBell, 0.7f);
}

void Kiss(Clip& c, const std::string& name, Random& rng) {
  // Lips part (a tiny click), a "mwah" that rises and falls, and a sparkle of bells above it.
  Click(c, rng, 0, 0.012f, 0.6f);
  Glide(c, 0.01f, 620, 930, 0.05f, 0.35f, 0.05f, 0.3f);
  Glide(c, 0.07f, 930, 700, 0.06f, 0.2f, 0.04f, 0.2f);
  const float root = PentatonicRoot(rng, 784);
  Strike(c, 0.12f, root, 0.3f, kGlass, 0.35f, 0.004f, 0.004f);
  Strike(c, 0.2f, Semitones(root, 7), 0.25f, kGlass, 0.45f, 0.004f, 0.004f);
  if (Has(name, "wedding"))  // and the church bells for the couple
    for (int k = 0; k < 3; ++k) Strike(c, 0.3f + 0.16f * static_cast<float>(k), Semitones(523.3f, k == 1 ? 4.0f : 0.0f), 0.4f, kBell, 0.6f);
}

void Heartbreak(Clip& c, Random& rng) {
  // A crack, two halves of a glass note pulling apart, then the heart sinks.
  Click(c, rng, 0, 0.03f, 0.8f);
  Click(c, rng, 0.045f, 0.02f, 0.5f);
  const float root = PentatonicRoot(rng, 660);
  Strike(c, 0.01f, root, 0.35f, kGlass, 0.25f);
  Strike(c, 0.01f, root * 1.06f, 0.3f, kGlass, 0.25f);
  Strike(c, 0.2f, Semitones(root * 0.5f, 3), 0.45f, kBell, 0.45f);
  Strike(c, 0.38f, Semitones(root * 0.5f, -2), 0.45f, kBell, 0.6f);
  Glide(c, 0.55f, Semitones(root * 0.5f, -2), Semitones(root * 0.5f, -7), 0.4f, 0.25f, 0.25f, 0.1f);
}

void Knell(Clip& c, Random& rng) {
  // A deep bell tolls twice, the second a step lower, each with the clang of its clapper.
  const float root = PentatonicRoot(rng, 196);
  for (int k = 0; k < 2; ++k) {
    const float t = 0.45f * static_cast<float>(k);
    const float f = k == 0 ? root : Semitones(root, -2);
    Strike(c, t, f, k == 0 ? 0.7f : 0.55f, kKnell, 0.7f + 0.1f * static_cast<float>(k), 0.006f);
    Strike(c, t, f * 4.2f, 0.12f, kMetal, 0.05f, 0.001f);
  }
}

void Stab(Clip& c, Random& rng) {
  // A blade through the air, its hit, a dull blow, and a sting a tritone wide that trembles.
  Swish(c, rng, 0, 0.09f, 1500, 6000, 0.6f, 0.8f);
  Click(c, rng, 0.085f, 0.015f, 0.9f);
  const float root = PentatonicRoot(rng, 247);
  Strike(c, 0.09f, root * 2, 0.45f, kMetal, 0.12f);
  Thump(c, rng, 0.09f, 62, 0.7f, 0.14f);
  Strike(c, 0.2f, root, 0.35f, kMetal, 0.45f, 0.004f, 0.03f, 11);
  Strike(c, 0.2f, Semitones(root, 6), 0.3f, kMetal, 0.45f, 0.004f, 0.03f, 11);
}

void MakeStory(Clip& c, const std::string& name, Random& rng) {
  const std::string mood = name.substr(0, name.find('_'));
  if (Has(name, "fanfare")) return Fanfare(c, mood == "secret");
  if (mood == "kiss") return Kiss(c, name, rng);
  if (mood == "heartbreak") return Heartbreak(c, rng);
  if (mood == "knell") return Knell(c, rng);
  if (mood == "stab") return Stab(c, rng);
  if (mood == "calm") {  // someone just standing there: a single soft note
    Strike(c, 0, PentatonicRoot(rng, 262), 0.4f, kPad, 0.25f, 0.02f);
    return;
  }
  if (mood == "talk") {  // a murmur of two or three syllables
    const int n = 2 + rng.Pick(2);
    float f = PentatonicRoot(rng, 220);
    for (int k = 0; k < n; ++k) {
      const float f1 = f * (rng.Pick(2) ? 1.12f : 0.9f);
      Glide(c, 0.1f * static_cast<float>(k), f, f1, 0.06f, 0.4f, 0.045f, 0.5f);
      f = f1;
    }
    return;
  }
  if (mood == "drink") {  // bubbles
    const int n = 5 + rng.Pick(3);
    for (int k = 0; k < n; ++k) {
      const float f = 400 + 500 * rng.Uniform();
      Glide(c, 0.05f * static_cast<float>(k) + 0.03f * rng.Uniform(), f, f * 1.8f, 0.03f, 0.35f, 0.03f, 0);
    }
    return;
  }
  if (mood == "prop") {
    if (Has(name, "thunder")) {
      Swish(c, rng, 0, 1.4f, 120, 60, 0.9f, 0.08f);
      Thump(c, rng, 0, 55, 0.5f, 0.4f);
      return;
    }
    // Levers and cages: a metal clank and its rattle.
    const float root = PentatonicRoot(rng, 220);
    Strike(c, 0, root, 0.6f, kMetal, 0.12f);
    Strike(c, 0.09f, root * 1.12f, 0.45f, kMetal, 0.18f);
    Swish(c, rng, 0, 0.15f, 2500, 1200, 0.3f, 0.1f);
    return;
  }
  Motif m = MoodMotif(mood);
  const float root = mood == "goal" || mood == "secret" ? m.base : PentatonicRoot(rng, m.base);
  const float spacing = m.spacing * (0.9f + 0.2f * rng.Uniform());
  float t = 0;
  for (std::size_t k = 0; k < m.steps.size(); ++k, t += spacing) {
    const bool last = k + 1 == m.steps.size();
    Strike(c, t, Semitones(root, m.steps[k]), last ? 0.7f : 0.55f, *m.timbre, last ? m.decay * 1.4f : m.decay, 0.004f,
           m.vibrato);
  }
  if (mood == "crime" || mood == "death") Thump(c, rng, 0, 65, 0.4f, 0.2f);
  if (mood == "magic" || mood == "ghost") Swish(c, rng, 0, 0.8f, 2000, 6000, 0.15f, 0.3f);
  if (Has(name, "dragon")) Swish(c, rng, 0, 0.7f, 180, 400, 0.6f, 0.25f);
}

// ---- sounds/ui ----
void MakeUi(Clip& c, const std::string& name, Random& rng) {
  const float lean = rng.Uniform();
  if (Has(name, "page_flip")) {
    const bool up = Has(name, "_1") || Has(name, "_3") || Has(name, "_4");
    Swish(c, rng, 0, 0.32f + 0.08f * lean, up ? 700 : 2600, up ? 2600 : 700, 0.7f, 0.35f);
    Swish(c, rng, 0.28f, 0.07f, 400, 250, 0.35f, 0.1f);
  } else if (Has(name, "page_riffle")) {
    for (int k = 0; k < 6; ++k) Swish(c, rng, 0.055f * static_cast<float>(k), 0.14f, 900, 2800, 0.45f, 0.3f);
  } else if (Has(name, "book_open")) {
    Thump(c, rng, 0, 80, 0.6f, 0.12f);
    Swish(c, rng, 0.05f, 0.55f, 500, 1800, 0.5f, 0.4f);
    Strike(c, 0.3f, 523, 0.2f, kBell, 0.6f);
  } else if (Has(name, "book_close")) {
    Swish(c, rng, 0, 0.2f, 1800, 600, 0.4f, 0.6f);
    Thump(c, rng, 0.18f, 70, 0.9f, 0.15f);
  } else if (Has(name, "book_poke")) {
    Strike(c, 0, PentatonicRoot(rng, 110), 0.8f, kWood, 0.09f);
  } else if (Has(name, "page_zoom_out")) {
    Swish(c, rng, 0, 0.45f, 2400, 500, 0.5f, 0.5f);
    Strike(c, 0.2f, 392, 0.25f, kBell, 0.5f);
  } else if (Has(name, "bookmark")) {
    Swish(c, rng, 0, 0.12f, 900, 500, 0.45f, 0.3f);
    const float f = Has(name, "table") ? 90 : Has(name, "close") ? 100 : 150;
    Thump(c, rng, 0.06f, f, 0.6f, 0.08f);
    if (Has(name, "click")) Strike(c, 0.05f, 880, 0.25f, kGlass, 0.12f);
  } else if (Has(name, "chime")) {
    const bool jester = Has(name, "jester");
    const float root = jester ? 659 : 587;
    Strike(c, 0, root, 0.55f, jester ? kGlass : kBell, 0.5f);
    Strike(c, 0.11f, Semitones(root, jester ? 5 : 7), 0.6f, jester ? kGlass : kBell, 0.7f);
  } else if (Has(name, "tick")) {
    Strike(c, 0, 1760, 0.5f, kGlass, 0.015f, 0.001f);
  } else if (Has(name, "click")) {
    Strike(c, 0, 1320, 0.45f, kGlass, 0.02f, 0.001f);
    Strike(c, 0.01f, 330, 0.5f, kWood, 0.06f);
  } else if (Has(name, "jingle")) {
    const float root = 880;
    const bool down = Has(name, "box");
    const int n = Has(name, "crown") ? 5 : 3;
    for (int k = 0; k < n; ++k) {
      const float step = static_cast<float>(k) * (down ? -3.0f : 4.0f);
      Strike(c, 0.045f * static_cast<float>(k), Semitones(root, step), 0.35f, kGlass, 0.18f);
      Strike(c, 0.045f * static_cast<float>(k) + 0.01f, Semitones(root, step + 0.4f), 0.2f, kMetal, 0.1f);
    }
  } else if (Has(name, "wrong")) {
    const float root = Has(name, "soft") ? 262 : 208;
    Strike(c, 0, root, 0.6f, kWood, 0.12f);
    Strike(c, 0.1f, Semitones(root, -5), 0.6f, kWood, 0.2f);
  } else if (Has(name, "drop_away")) {
    Swish(c, rng, 0, 0.3f, Has(name, "setting") ? 1200 : 1800, 300, 0.6f, 0.15f);
    Glide(c, 0, 440, 262, 0.2f, 0.25f, 0.1f, 0);
  } else {
    Strike(c, 0, PentatonicRoot(rng, 440), 0.5f, kGlass, 0.2f);
  }
}

// ---- music ----
struct Track {
  float key;                              // the root's frequency
  std::vector<std::vector<float>> chords;  // one chord per bar, semitones from the key
  std::vector<float> melodyScale;
  float seconds;  // whole loop
  float pad;      // loudness of the held chords
};

Track TrackFor(const std::string& name) {
  const std::vector<float> major = {0, 2, 4, 7, 9, 12};
  const std::vector<float> minor = {0, 3, 5, 7, 10, 12};
  if (name == "arrival") return {146.8f, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}, major, 12, 0.25f};
  if (name == "index") return {174.6f, {{0, 4, 7}, {9, 12, 16}, {2, 5, 9}, {7, 11, 14}}, major, 12, 0.22f};
  if (name == "ending") return {130.8f, {{5, 9, 12}, {7, 11, 14}, {4, 7, 11}, {9, 12, 16}}, major, 12, 0.28f};
  if (name == "level_garden") return {196.0f, {{0, 4, 7}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}}, major, 12, 0.2f};
  if (name == "level_court") return {220.0f, {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}}, minor, 12, 0.2f};
  if (name == "level_night") return {164.8f, {{0, 3, 7}, {5, 8, 12}, {0, 3, 7}, {7, 11, 14}}, minor, 12, 0.22f};
  return {196.0f, {{0, 4, 7}, {5, 9, 12}}, major, 12, 0.2f};
}

void MakeMusic(Clip& c, const std::string& name, Random& rng) {
  const Track track = TrackFor(name);
  const float bar = track.seconds / static_cast<float>(track.chords.size());
  const int eighths = 6;  // three beats of two eighths
  const float eighth = bar / eighths;
  for (std::size_t b = 0; b < track.chords.size(); ++b) {
    const float t0 = bar * static_cast<float>(b);
    const auto& chord = track.chords[b];
    // Held chord, swelling in and out across the bar.
    for (float s : chord) Strike(c, t0, Semitones(track.key, s), track.pad, kPad, bar * 0.55f, bar * 0.25f);
    Strike(c, t0, Semitones(track.key * 0.5f, chord[0]), track.pad * 1.2f, kPad, bar * 0.5f, 0.08f);
    // A gentle broken chord, with a note of the scale now and then for a tune.
    for (int e = 0; e < eighths; ++e) {
      const float t = t0 + eighth * static_cast<float>(e);
      float step = chord[static_cast<std::size_t>(e) % chord.size()] + 12;
      if (e == 3 || (e == 5 && rng.Pick(2) == 0)) step = track.melodyScale[static_cast<std::size_t>(rng.Pick(6))] + 12;
      Strike(c, t, Semitones(track.key, step), e == 0 ? 0.3f : 0.2f, kBell, 0.45f, 0.006f);
    }
  }
  // What rings past the end belongs to the start, so the loop joins without a click.
  const auto n = static_cast<std::size_t>(track.seconds * static_cast<float>(c.rate));
  for (std::size_t i = n; i < c.samples.size(); ++i) c.samples[i % n] += c.samples[i];
  c.samples.resize(n);
  // The next piece starts a frame after this one ends: meet that gap at silence, not with a step.
  const std::size_t edge = static_cast<std::size_t>(c.rate / 100);
  for (std::size_t i = 0; i < edge; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(edge);
    c.samples[i] *= g;
    c.samples[n - 1 - i] *= g;
  }
}

void Normalise(Clip& c, float peak) {
  float top = 0;
  for (float s : c.samples) top = std::max(top, std::fabs(s));
  if (top <= 0) return;
  for (float& s : c.samples) s *= peak / top;
}

// Trims the tail below -36 dB of the peak left by the generous note lengths, and keeps an
// effect within `maxSeconds`; the last 0.2 s fade out, so a cut tail never clicks.
void TrimTail(Clip& c, float maxSeconds) {
  std::size_t end = c.samples.size();
  float top = 0;
  for (float s : c.samples) top = std::max(top, std::fabs(s));
  while (end > 0 && std::fabs(c.samples[end - 1]) < top * 0.015f) --end;
  end = std::min(end, static_cast<std::size_t>(maxSeconds * static_cast<float>(c.rate)));
  c.samples.resize(std::max<std::size_t>(end, static_cast<std::size_t>(c.rate / 20)));
  const std::size_t fade = std::min(c.samples.size() / 2, static_cast<std::size_t>(c.rate / 5));
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    c.samples[c.samples.size() - 1 - i] *= g * g;
  }
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string Lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

// The clip paths of the catalogue's well-formed lines (the game logs the others).
std::vector<std::string> ClipPaths(const std::string& catalogue) {
  std::vector<std::string> paths;
  std::set<std::string> seen;
  std::string line;
  for (std::size_t i = 0; i <= catalogue.size(); ++i) {
    if (i < catalogue.size() && catalogue[i] != '\n' && catalogue[i] != '\r') {
      line += catalogue[i];
      continue;
    }
    const std::string t = Trim(line);
    line.clear();
    if (t.empty() || t[0] == '#') continue;
    const auto colon = t.find(':');
    if (colon == std::string::npos || t.find(':', colon + 1) != std::string::npos) continue;
    const std::string rest = t.substr(colon + 1);
    const auto comma = rest.find(',');
    if (comma == std::string::npos) continue;
    const std::string path = Lower(Trim(rest.substr(0, comma)));
    if (seen.insert(path).second) paths.push_back(path);
  }
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_generator CATALOGUE OUT_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sound_generator: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string catalogue((std::istreambuf_iterator<char>(in)), {});
  const fs::path out = argv[2];
  std::error_code ec;
  fs::remove_all(out / "sounds", ec);
  fs::remove_all(out / "music", ec);

  struct Family {
    const char* folder;
    int rate;
    float peak;
    float maxSeconds;  // effects only
    std::function<void(Clip&, const std::string&, Random&)> make;
  };
  const Family families[] = {
      {"sounds/place/", kEffectRate, 0.85f, 0.6f, MakePlace},
      {"sounds/pick/", kEffectRate, 0.7f, 0.5f, MakePick},
      {"sounds/story/", kBellRate, 0.85f, 1.2f, MakeStory},
      {"sounds/ui/", kEffectRate, 0.8f, 0.9f, MakeUi},
      {"music/", kMusicRate, 0.7f, 0, MakeMusic},
  };

  std::vector<std::string> written;
  std::uintmax_t bytes = 0;
  for (const std::string& path : ClipPaths(catalogue)) {
    const Family* family = nullptr;
    for (const Family& f : families)
      if (path.starts_with(f.folder)) family = &f;
    const std::string name = family ? path.substr(std::string(family->folder).size()) : "";
    if (!family || name.empty() || name.find('/') != std::string::npos) {
      std::fprintf(stderr, "sound_generator: no family of sounds makes %s\n", path.c_str());
      return 1;
    }
    Random rng(Hash(path));
    Clip clip(family->rate, 0.05f);
    family->make(clip, name, rng);
    Normalise(clip, family->peak);
    // A fanfare holds its last note longer than any reaction may.
    if (family->maxSeconds > 0) TrimTail(clip, name.find("fanfare") != std::string::npos ? 2.0f : family->maxSeconds);
    const fs::path file = out / (path + ".wav");
    if (!qh::sound::WriteWav(file, clip.samples, clip.rate)) {
      std::fprintf(stderr, "sound_generator: cannot write %s\n", file.string().c_str());
      return 1;
    }
    bytes += fs::file_size(file, ec);
    written.push_back(path + ".wav");
  }
  fs::create_directories(out / "sounds", ec);
  {
    std::ofstream copy(out / "sounds/catalogue.txt", std::ios::binary);
    copy << catalogue;
    if (!copy) return 1;
  }
  std::ofstream manifest(out / "sounds/manifest.txt");
  for (const auto& w : written) manifest << w << "\n";
  std::printf("sound_generator: %zu clips, %.1f MB\n", written.size(), static_cast<double>(bytes) / 1e6);
  return manifest ? 0 : 1;
}
