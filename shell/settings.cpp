/*
 * Reads, checks, applies and writes the game's settings as a small JSON file. LoadSettings starts
 * from defaults, replaces them if SettingsFromJson accepts the file, and then applies the result
 * through UpdateSettings, so the screen is set up even without a usable file. SaveSettings writes
 * the text from SettingsToJson. Apart from the screen callback and the log, the functions work on
 * the values passed to them.
 */
#include "shell/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/preferences.h"

namespace qh::shell {
namespace fs = std::filesystem;

namespace {

// Anything bigger is not a settings file; refusing it keeps a stray huge file from stalling start-up.
constexpr std::uintmax_t kMaxSettingsFileSize = 64 * 1024;

float ClampVolume(double v, float fallback) {
  // NaN must be caught first: its comparisons are false, so clamp would hand it back unchanged.
  // Other values are limited, 3.5 to 2 and -1 to 0.
  if (std::isnan(v)) return fallback;
  return static_cast<float>(std::clamp(v, 0.0, 2.0));
}

// The shortest text that reads back as the same float, as a double: 0.8f is written "0.8",
// not "0.800000011920929".
double ShortestDouble(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  // The plain widened value remains the answer if the conversion to text fails.
  double d = f;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

// Under the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfToEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

ScreenRequest ScreenRequestFor(bool fullScreen, int displayWidth, int displayHeight, float camera2dAspect) {
  if (fullScreen) return ScreenRequest{true, displayWidth, displayHeight, 60};
  // Written as !(x > 0) so that NaN is caught along with zero and negatives. The display's own
  // shape is used instead, or a square if its height is not positive.
  if (!(camera2dAspect > 0.0f) || !std::isfinite(camera2dAspect))
    camera2dAspect = displayHeight > 0 ? static_cast<float>(displayWidth) / static_cast<float>(displayHeight) : 1.0f;
  // A window takes 80% of the display's width, and its height follows from the aspect: 1920 wide
  // at 1.6 gives 1536 by 960.
  const float w = static_cast<float>(displayWidth) * 0.8f;
  return ScreenRequest{false, RoundHalfToEven(w), RoundHalfToEven(w / camera2dAspect), 60};
}

fs::path SettingsPath(const fs::path& dataDir) { return dataDir / "settings.json"; }

std::string SettingsToJson(const SettingsData& settings) {
  // The ordered type writes the keys in the order they are added here.
  nlohmann::ordered_json j;
  j["version"] = settings.version;
  j["fullScreen"] = settings.fullScreen;
  j["musicVolume"] = ShortestDouble(settings.musicVolume);
  j["sfxVolume"] = ShortestDouble(settings.sfxVolume);
  j["language"] = std::string(levels::LanguageCode(settings.language));
  return j.dump(4) + "\n";
}

std::optional<SettingsData> SettingsFromJson(std::string_view text, std::string* error, std::string* warning) {
  const auto fail = [&](std::string why) -> std::optional<SettingsData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions switched off, bad text comes back as a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("not a JSON object");

  // Starts with the defaults, so a missing key keeps its default. A key of the wrong type refuses
  // the whole file, except for the language, which only produces a warning.
  SettingsData s;
  if (auto it = j.find("version"); it != j.end() && !it->is_number_integer())
    return fail("\"version\" is not an integer");
  if (auto it = j.find("fullScreen"); it != j.end()) {
    if (!it->is_boolean()) return fail("\"fullScreen\" is not true or false");
    s.fullScreen = it->get<bool>();
  }
  if (auto it = j.find("musicVolume"); it != j.end()) {
    if (!it->is_number()) return fail("\"musicVolume\" is not a number");
    s.musicVolume = ClampVolume(it->get<double>(), s.musicVolume);
  }
  if (auto it = j.find("sfxVolume"); it != j.end()) {
    if (!it->is_number()) return fail("\"sfxVolume\" is not a number");
    s.sfxVolume = ClampVolume(it->get<double>(), s.sfxVolume);
  }
  if (auto it = j.find("language"); it != j.end()) {
    const auto language = it->is_string() ? levels::LanguageFromCode(it->get<std::string>()) : std::nullopt;
    if (language) {
      s.language = *language;
    } else if (warning) {
      *warning = "\"language\" " + it->dump() + " is not a language of the game (zh or en); using " +
                 std::string(levels::LanguageCode(s.language));
    }
  }
  s.version = SettingsFileVersion;  // whatever the file said: it is rewritten in this version
  return s;
}

void UpdateSettings(SettingsData& settings, bool fullscreen, float musicVolume, float soundVolume,
                    bool forceChanges, const ApplyScreen& applyScreen) {
  // The screen callback runs only on a change of mode or when forced, so moving a volume slider
  // does not reset the screen. The volumes are stored as given, without clamping.
  if (forceChanges || fullscreen != settings.fullScreen) {
    settings.fullScreen = fullscreen;
    if (applyScreen) applyScreen(fullscreen);
  }
  settings.musicVolume = musicVolume;
  settings.sfxVolume = soundVolume;
}

void LoadSettings(const fs::path& settingsPath, SettingsData& settings, const ApplyScreen& applyScreen) {
  SettingsData loaded;
  std::error_code ec;
  if (fs::exists(settingsPath, ec)) {
    const std::string name = "settings file " + settingsPath.string();
    const auto size = fs::file_size(settingsPath, ec);
    std::optional<std::string> text;
    // The size is checked before reading: 65536 bytes are accepted, 65537 are not.
    if (!ec && size <= kMaxSettingsFileSize) text = platform::ReadWholeFile(settingsPath);
    // An empty `why` together with no text means that the file could not be read. A reason means
    // it was too large or refused, and this decides below whether it is moved.
    std::string why = ec || size <= kMaxSettingsFileSize ? "" : "is too large for a settings file";
    std::optional<SettingsData> parsed;
    std::string warning;
    if (text) {
      parsed = SettingsFromJson(*text, &why, &warning);
      if (!parsed) why = "is unusable (" + why + ")";
    }
    if (parsed) {
      loaded = *parsed;
      if (!warning.empty()) platform::LogWarning(name + ": " + warning);
    } else if (why.empty()) {
      // Not readable at all: leave it where it is for the player to fix.
      platform::LogWarning(name + " cannot be read; using the default settings");
    } else {
      const fs::path folder = settingsPath.parent_path();
      const fs::path aside = folder / platform::AsideName(folder, settingsPath.filename().string());
      // The rename reports through `ec`, which the message then uses to say whether the file was
      // kept.
      fs::rename(settingsPath, aside, ec);
      platform::LogWarning(name + " " + why + "; using the default settings; " +
                           (ec ? "it could not be moved aside" : "it was kept as " + aside.string()));
    }
  }
  settings = loaded;
  settings.version = SettingsFileVersion;
  // Forced, because `settings` already holds the loaded mode and a comparison would find no change
  // to apply.
  UpdateSettings(settings, loaded.fullScreen, loaded.musicVolume, loaded.sfxVolume, true, applyScreen);
}

bool SaveSettings(const SettingsData& settings, const fs::path& settingsPath) {
  std::string error;
  if (platform::WriteFileAtomic(settingsPath, SettingsToJson(settings), &error)) return true;
  // The reason goes to the log here; the caller learns only that saving failed.
  platform::LogError("settings could not be saved: " + error);
  return false;
}

}  // namespace qh::shell
