/*
 * Checks the settings from their JSON text up to the page that edits them. The first tests cover
 * writing and reading the text, the window size, and when a change reaches the screen, then
 * loading and saving in a temporary folder. The page tests feed pointer input to a SettingsPage,
 * whose changes go through a fake host; the host applies them with the real UpdateSettings and
 * records screen calls, saves and erasures. That way a test sees both the resulting values and how
 * often the page asked for something.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/preferences.h"
#include "shell/settings_page.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::shell {
namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using qh::testing::LogCapture;
using qh::testing::TempDir;

// The complete text is compared, so a new key, another default or a changed order of keys has to
// be entered here too.
TEST(SettingsFile, WritesTheKeysInOrder) {
  EXPECT_EQ(SettingsToJson(SettingsData{}),
            "{\n"
            "    \"version\": 4,\n"
            "    \"fullScreen\": true,\n"
            "    \"musicVolume\": 0.5,\n"
            "    \"sfxVolume\": 1.0,\n"
            "    \"language\": \"zh\"\n"
            "}\n");
  // A float volume is written as the short number the player set, not its double expansion.
  EXPECT_NE(SettingsToJson(SettingsData{4, false, 0.8f, 0.3f}).find("\"musicVolume\": 0.8,"), std::string::npos);
}

TEST(SettingsFile, ReadsValuesClampsVolumesAndRefusesWrongTypes) {
  struct Case {
    const char* name;
    const char* json;
    // Without a value the text is refused as a whole; no half-read settings are returned.
    std::optional<SettingsData> want;
  };
  // Volumes are limited to the range 0 to 2: 7 becomes 2 and -0.5 becomes 0. The version in the
  // text is checked to be a whole number, then replaced by 4. 1e400 does not fit into a double, so
  // it is refused and not limited to 2.
  const Case cases[] = {
      {"plain", R"({"version":4,"fullScreen":false,"musicVolume":0.25,"sfxVolume":1.5})", SettingsData{4, false, 0.25f, 1.5f}},
      {"clamped, version replaced", R"({"version":1,"fullScreen":true,"musicVolume":7,"sfxVolume":-0.5})",
       SettingsData{4, true, 2.0f, 0.0f}},
      {"huge number", R"({"musicVolume":1e400})", std::nullopt},
      {"missing keys keep their defaults", R"({"sfxVolume":0.75})", SettingsData{4, true, 0.5f, 0.75f}},
      {"unknown keys ignored", R"({"fullScreen":false,"colour":"red"})", SettingsData{4, false, 0.5f, 1.0f}},
      {"volume as text", R"({"musicVolume":"loud"})", std::nullopt},
      {"full screen as a number", R"({"fullScreen":1})", std::nullopt},
      {"version as a fraction", R"({"version":4.5})", std::nullopt},
      {"an array", R"([4,true,0.5,1.0])", std::nullopt},
      {"cut short", R"({"version":4,"fullScr)", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto got = SettingsFromJson(c.json, &error);
    EXPECT_EQ(got, c.want);
    // An error text is given exactly when the settings are refused.
    EXPECT_EQ(error.empty(), c.want.has_value()) << error;
  }
}

TEST(SettingsFile, TheLanguageIsReadWithoutEverCostingTheOtherValues) {
  using levels::Language;
  struct Case {
    const char* name;
    const char* json;
    // Not optional, unlike in the test above: a language that cannot be used falls back to zh and
    // leaves the other values as read.
    SettingsData want;
    const char* warningNames;  // what the warning quotes; null when there is none
  };
  const Case cases[] = {
      {"English", R"({"fullScreen":false,"language":"en"})", {4, false, 0.5f, 1.0f, Language::en}, nullptr},
      {"Chinese", R"({"language":"zh","sfxVolume":0.5})", {4, true, 0.5f, 0.5f, Language::zh}, nullptr},
      {"typed in capitals", R"({"language":"EN"})", {4, true, 0.5f, 1.0f, Language::en}, nullptr},
      // Files written before the game spoke English have no language at all.
      {"a file from before", R"({"version":4,"fullScreen":false,"musicVolume":0.25,"sfxVolume":1.5})",
       {4, false, 0.25f, 1.5f, Language::zh}, nullptr},
      {"unknown code", R"({"musicVolume":0.75,"language":"fr"})", {4, true, 0.75f, 1.0f, Language::zh}, "\"fr\""},
      {"a number", R"({"fullScreen":false,"language":3})", {4, false, 0.5f, 1.0f, Language::zh}, "3"},
      {"null", R"({"language":null,"sfxVolume":2})", {4, true, 0.5f, 2.0f, Language::zh}, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error, warning;
    // Two separate outputs: the error means that the text was refused, the warning that it was
    // accepted with another language than it asked for.
    EXPECT_EQ(SettingsFromJson(c.json, &error, &warning), c.want);
    EXPECT_EQ(error, "");
    if (c.warningNames) {
      EXPECT_NE(warning.find(c.warningNames), std::string::npos) << warning;
      // Besides the rejected value, the warning has to name the language taken in its place.
      EXPECT_NE(warning.find("zh"), std::string::npos) << warning;
    } else {
      EXPECT_EQ(warning, "");
    }
  }
  // What is written reads back.
  const SettingsData english{4, false, 0.8f, 0.3f, Language::en};
  EXPECT_EQ(SettingsFromJson(SettingsToJson(english)), english);
}

TEST(SettingsFile, ScreenRequestKeepsTheCameraAspectAndRoundsHalfToEven) {
  // Full screen takes the display's size unchanged and ignores the camera aspect.
  EXPECT_EQ(ScreenRequestFor(true, 1920, 1080, 1.692f), (ScreenRequest{true, 1920, 1080, 60}));
  // A window gets 0.8 of the display's width: 1920 x 0.8 = 1536. Its height follows from the
  // aspect: 1536 / 1.692 is about 907.8, rounded to 908.
  EXPECT_EQ(ScreenRequestFor(false, 1920, 1080, 1.692f), (ScreenRequest{false, 1536, 908, 60}));
  // 25 x 0.8 = 20 wide; 20 / 8 = 2.5 high, which rounds to 2, not 3.
  EXPECT_EQ(ScreenRequestFor(false, 25, 20, 8.0f), (ScreenRequest{false, 20, 2, 60}));
  // No camera aspect yet: the display's own.
  EXPECT_EQ(ScreenRequestFor(false, 1000, 500, 0.0f), (ScreenRequest{false, 800, 400, 60}));
}

// Keeps the flag of each call, so a test sees how often the screen was set as well as to what.
struct ScreenSpy {
  std::vector<bool> calls;
  ApplyScreen Fn() {
    // The function holds a pointer to this spy, so the spy must outlive it and stay where it is.
    return [this](bool fs) { calls.push_back(fs); };
  }
};

TEST(SettingsFile, UpdateTouchesTheScreenOnlyWhenForcedOrChanged) {
  SettingsData s;
  ScreenSpy screen;
  // Full screen is already true and nothing is forced, so only the volumes change.
  UpdateSettings(s, true, 0.1f, 0.2f, false, screen.Fn());
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(s, (SettingsData{4, true, 0.1f, 0.2f}));
  // The same values again, but forced: this gives the first recorded call. The next update is not
  // forced and gives the second one, because the flag changes.
  UpdateSettings(s, true, 0.1f, 0.2f, true, screen.Fn());
  UpdateSettings(s, false, 0.3f, 0.4f, false, screen.Fn());
  EXPECT_EQ(screen.calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(s, (SettingsData{4, false, 0.3f, 0.4f}));
}

TEST(SettingsFile, LoadWithoutAFileTakesTheDefaultsAndForcesTheScreen) {
  TempDir dir;
  // Differs from the defaults in three values, so the comparison below shows that loading really
  // set them.
  SettingsData s{4, false, 0, 0};
  ScreenSpy screen;
  LogCapture log;
  LoadSettings(SettingsPath(dir.path()), s, screen.Fn());
  EXPECT_EQ(s, SettingsData{});
  EXPECT_EQ(screen.calls, std::vector<bool>{true});
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(fs::exists(SettingsPath(dir.path())));  // nothing written by loading
}

TEST(SettingsFile, SaveThenLoadGivesTheSameSettings) {
  TempDir dir;
  // The folder "nested" does not exist yet, so saving has to create it.
  const fs::path path = SettingsPath(dir.path() / "nested");
  // The sound volume of 1.25 is above what the page can set but within the limit for reading, so
  // it must come back unchanged.
  const SettingsData saved{4, false, 0.8f, 1.25f};
  ASSERT_TRUE(SaveSettings(saved, path));
  SettingsData loaded;
  ScreenSpy screen;
  LoadSettings(path, loaded, screen.Fn());
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(screen.calls, std::vector<bool>{false});
}

TEST(SettingsFile, ABadFileGivesTheDefaultsWithAWarningAndIsKeptAside) {
  TempDir dir;
  const fs::path path = SettingsPath(dir.path());
  // One text is valid JSON with a wrong type, the other is no JSON at all; both must take the same
  // way out. The path is free again for the second round because the first bad file has been moved
  // away.
  for (const char* bad : {"{\"musicVolume\": \"loud\"}", "not json at all"}) {
    SCOPED_TRACE(bad);
    { std::ofstream(path) << bad; }
    SettingsData s{4, false, 0, 0};
    ScreenSpy screen;
    LogCapture log;
    LoadSettings(path, s, screen.Fn());
    EXPECT_EQ(s, SettingsData{});
    EXPECT_EQ(screen.calls, std::vector<bool>{true});
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("settings.json.unreadable-")) << log.lines[0].second;
    // The bad file is moved and not copied, so a later load finds no file and takes the defaults
    // without another warning.
    EXPECT_FALSE(fs::exists(path));
    // The copy is found by its content, since the end of its name is not fixed. In the second
    // round the folder holds the copies of both rounds.
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir.path()))
      kept |= platform::ReadWholeFile(e.path()) == std::string(bad);
    EXPECT_TRUE(kept);
  }
}

// The counterpart of the test above: the text is valid apart from its language, so the volume of
// 0.2 and the window mode are used and only a warning is logged.
TEST(SettingsFile, AFileWithAnUnknownLanguageKeepsItsValuesAndStaysWhereItIs) {
  TempDir dir;
  const fs::path path = SettingsPath(dir.path());
  const std::string text = R"({"version": 4, "fullScreen": false, "musicVolume": 0.2, "language": "klingon"})";
  { std::ofstream(path) << text; }
  SettingsData s;
  ScreenSpy screen;
  LogCapture log;
  LoadSettings(path, s, screen.Fn());
  EXPECT_EQ(s, (SettingsData{4, false, 0.2f, 1.0f, levels::Language::zh}));
  EXPECT_EQ(screen.calls, std::vector<bool>{false});
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("\"klingon\"")) << log.lines[0].second;
  // The warning also gives the path, so that the player knows which file to correct.
  EXPECT_TRUE(log.Contains(path.string())) << log.lines[0].second;
  // Nothing was wrong enough to set the file aside; the next save writes a language it knows.
  EXPECT_EQ(platform::ReadWholeFile(path), text);
}

// --- The settings page -------------------------------------------------------------------------

struct FakeHost : SettingsPageHost {
  // Settings returns a reference to this, so the page sees a change as soon as the host has made
  // it.
  SettingsData settings;
  int erased = 0;
  int saved = 0;
  std::vector<bool> screen;
  const SettingsData& Settings() const override { return settings; }
  void EraseSavegame() override { ++erased; }
  void UpdateSettings(bool fullscreen, float music, float sfx, bool force) override {
    // Qualified with shell:: because the member function of the same name would otherwise hide the
    // free one.
    shell::UpdateSettings(settings, fullscreen, music, sfx, force, [this](bool fs) { screen.push_back(fs); });
  }
  void SetLanguage(levels::Language language) override { settings.language = language; }
  // Only counts and writes no file; the tests use the count to see when the page wants to save.
  void SaveSettings() override { ++saved; }
};

// From top to bottom the boxes are erase, full screen, music and sound, starting at y 0.6, 0.4,
// 0.2 and 0, each 0.5 wide and 0.1 high. A point such as (0.1, 0.65) therefore hits erase. The
// language gets its box only in its own test.
class SettingsPageTest : public ::testing::Test {
 protected:
  // Texts in a column; the volume texts have their position at the left edge (x 0).
  SettingsPageLayout layout{
      {{0, 0.6f, 0.5f, 0.1f}, 0},
      {{0, 0.4f, 0.5f, 0.1f}, 0},
      {{0, 0.2f, 0.5f, 0.1f}, 0},
      {{0, 0.0f, 0.5f, 0.1f}, 0},
  };
  FakeHost host;

  // A click also counts as held, as the button is down in the frame in which it is pressed. Hold
  // stands for the frames after that.
  static SettingsPageInput Click(float x, float y) { return {{x, y}, true, true}; }
  static SettingsPageInput Hold(float x, float y) { return {{x, y}, false, true}; }
};

TEST_F(SettingsPageTest, ShowsTheSettingsItWasCreatedWith) {
  // Set before the page is created, because the page is not updated before its view is checked.
  // The sound bar shows 1.5 as it is, without a limit at 1.
  host.settings = {4, false, 0.25f, 1.5f};
  SettingsPage page(host, layout);
  EXPECT_EQ(page.View(), (SettingsPageView{0.25f, 1.5f, "full screen off"}));
}

TEST_F(SettingsPageTest, ClicksEraseAndSwitchFullScreen) {
  SettingsPage page(host, layout);
  page.Update(Hold(0.1f, 0.65f));  // held, not clicked: nothing
  EXPECT_EQ(host.erased, 0);
  page.Update(Click(0.1f, 0.65f));
  EXPECT_EQ(host.erased, 1);
  // Erasing the progress does not change the settings, so nothing is saved for it.
  EXPECT_EQ(host.saved, 0);

  page.Update(Click(0.2f, 0.45f));
  EXPECT_FALSE(host.settings.fullScreen);
  EXPECT_EQ(host.screen, std::vector<bool>{false});
  EXPECT_EQ(host.saved, 1);
  EXPECT_EQ(page.View().fullScreenText, "full screen off");
  page.Update(Click(0.2f, 0.45f));
  EXPECT_EQ(page.View().fullScreenText, "full screen on");

  // The box ends at x 0.5, so this click hits nothing and the count stays at the two saves of the
  // switches before.
  page.Update(Click(0.9f, 0.45f));  // beside the text
  EXPECT_EQ(host.saved, 2);
}

TEST_F(SettingsPageTest, HoldingOverAVolumeSetsItFromThePointer) {
  SettingsPage page(host, layout);
  // The volume is the pointer's distance from the text's position divided by the width: 0.1 / 0.5
  // = 0.2. For the sound below it is 0.4 / 0.5 = 0.8.
  page.Update(Hold(0.1f, 0.25f));
  EXPECT_FLOAT_EQ(host.settings.musicVolume, 0.2f);
  EXPECT_FLOAT_EQ(page.View().musicBarScaleX, 0.2f);
  EXPECT_EQ(host.saved, 1);
  // Without this check, holding the button still would save the settings again in each frame.
  page.Update(Hold(0.1f, 0.25f));  // the same volume again: nothing to write
  EXPECT_EQ(host.saved, 1);
  page.Update(Hold(0.4f, 0.05f));
  EXPECT_FLOAT_EQ(host.settings.sfxVolume, 0.8f);
  EXPECT_FLOAT_EQ(page.View().sfxBarScaleX, 0.8f);
  EXPECT_FLOAT_EQ(host.settings.musicVolume, 0.2f);
  page.Update({{0.3f, 0.25f}, false, false});  // not held
  EXPECT_FLOAT_EQ(host.settings.musicVolume, 0.2f);
  // Volume changes are passed on without forcing, so the screen is not set again while the pointer
  // drags.
  EXPECT_TRUE(host.screen.empty());
}

TEST_F(SettingsPageTest, VolumeIsClampedToZeroAndOne) {
  // Position in the middle of the text: its left half gives negative values.
  layout.musicVolume = {{0, 0.2f, 0.5f, 0.1f}, 0.25f};
  // A position left of the box gives values above 1: (0.45 + 0.5) / 0.5 = 1.9, cut to 1. For the
  // music it is (0.1 - 0.25) / 0.5 = -0.3, raised to 0. The page stops at 1 although a settings
  // file may hold up to 2.
  layout.sfxVolume = {{0, 0.0f, 0.5f, 0.1f}, -0.5f};
  SettingsPage page(host, layout);
  page.Update(Hold(0.1f, 0.25f));
  EXPECT_EQ(host.settings.musicVolume, 0.0f);
  page.Update(Hold(0.45f, 0.05f));
  EXPECT_EQ(host.settings.sfxVolume, 1.0f);
}

TEST_F(SettingsPageTest, AClickOnTheLanguageSwitchesItAndShowsItAtOnce) {
  using levels::Language;
  // Set before the page is created, since the page receives the layout in its constructor.
  layout.language = {{0, 0.8f, 0.5f, 0.1f}, 0};
  host.settings.language = Language::en;
  SettingsPage page(host, layout);
  EXPECT_EQ(page.View().language, Language::en);
  // The current language comes first and the label is written in it, so the text changes
  // completely with a click.
  EXPECT_EQ(page.View().LanguageText(), "language: English / 中文");

  page.Update(Hold(0.1f, 0.85f));  // held, not clicked: nothing
  EXPECT_EQ(host.settings.language, Language::en);
  EXPECT_EQ(host.saved, 0);

  page.Update(Click(0.1f, 0.85f));
  EXPECT_EQ(host.settings.language, Language::zh);
  EXPECT_EQ(host.saved, 1);
  EXPECT_EQ(page.View().language, Language::zh);
  EXPECT_EQ(page.View().LanguageText(), "语言：中文 / English");
  page.Update(Click(0.1f, 0.85f));
  EXPECT_EQ(page.View().language, Language::en);
  EXPECT_EQ(host.saved, 2);

  // The other controls leave the language alone, and it leaves them alone.
  page.Update(Click(0.2f, 0.45f));
  EXPECT_EQ(host.settings.language, Language::en);
  EXPECT_EQ(page.View().fullScreenText, "full screen off");
  EXPECT_EQ(host.settings.musicVolume, 0.5f);
  EXPECT_EQ(host.erased, 0);
}

// The title is compared with its case, so a chapter called "Settings" stays an ordinary one.
TEST(SettingsPageKind, RecognisedByTheChapterTitle) {
  EXPECT_TRUE(IsSettingsChapter(levels::Chapter{"settings", "x", std::nullopt, {}, false, false}));
  EXPECT_FALSE(IsSettingsChapter(levels::Chapter{"Settings", "x", std::nullopt, {}, false, false}));
}

}  // namespace
}  // namespace qh::shell
