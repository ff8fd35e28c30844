// The player's display, volume and language settings and their file, DATA_DIR/settings.json:
//
//   {
//       "version": 4,
//       "fullScreen": true,
//       "musicVolume": 0.5,
//       "sfxVolume": 1.0,
//       "language": "zh"
//   }
//
// A file that is missing gives the defaults. One that is not valid JSON, or holds a value of the
// wrong type, also gives the defaults, with a logged warning, and is renamed aside
// (settings.json.unreadable-<time>) so the player can still see what it said. Volumes are
// clamped to [0, 2] when read. The language came later than the other keys: a file without it
// reads as Chinese, and a language the game does not know ("fr", 3) falls back to Chinese with a
// warning but keeps the file's other values. Writes are atomic.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "levels/language.h"

namespace qh::shell {

inline constexpr int SettingsFileVersion = 4;

struct SettingsData {
  int version = SettingsFileVersion;
  bool fullScreen = true;
  float musicVolume = 0.5f;  // 0..2
  float sfxVolume = 1.0f;    // 0..2
  levels::Language language = levels::kDefaultLanguage;
  bool operator==(const SettingsData&) const = default;
};

// What the screen is asked to become.
struct ScreenRequest {
  bool fullScreen = true;
  int width = 0;
  int height = 0;
  int refreshRate = 60;
  bool operator==(const ScreenRequest&) const = default;
};

// Full screen: the display's current resolution. Windowed: 0.8 of the display's width, and the
// height that keeps the page camera's aspect ratio, both rounded half to even.
ScreenRequest ScreenRequestFor(bool fullScreen, int displayWidth, int displayHeight, float camera2dAspect);

// The platform's part of UpdateSettings: switch the screen to full screen or windowed (it builds
// the request with ScreenRequestFor from the display it has).
using ApplyScreen = std::function<void(bool fullScreen)>;

std::filesystem::path SettingsPath(const std::filesystem::path& dataDir);

// The file's text: the five keys in order, pretty-printed.
std::string SettingsToJson(const SettingsData& settings);
// Nullopt when the text is not a JSON object or a known key has the wrong type (`error` says
// which). Missing keys keep their defaults; volumes are clamped to [0, 2]; version becomes 4.
// An unknown language is no reason to refuse the rest: it reads as the default and `warning`
// says what was there.
std::optional<SettingsData> SettingsFromJson(std::string_view text, std::string* error = nullptr,
                                             std::string* warning = nullptr);

// Changes the screen only when forced or when full screen changes, then stores the volumes.
// Writes nothing to disk.
void UpdateSettings(SettingsData& settings, bool fullscreen, float musicVolume, float soundVolume,
                    bool forceChanges, const ApplyScreen& applyScreen);

// Reads the file (or takes the defaults) and applies it with UpdateSettings, forced.
void LoadSettings(const std::filesystem::path& settingsPath, SettingsData& settings, const ApplyScreen& applyScreen);

// Overwrites the file atomically. False (logged) when it could not be written.
bool SaveSettings(const SettingsData& settings, const std::filesystem::path& settingsPath);

}  // namespace qh::shell
