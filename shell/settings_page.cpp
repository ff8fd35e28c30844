/*
 * Turns presses on the settings page into changes made through the host, and keeps a view of the
 * settings for drawing. Each update tests the pointer against the layout's text bounds, has the
 * host change and save what was hit, and ends by copying the host's settings into the view. The
 * page keeps no settings of its own to fall out of step with the host's.
 */
#include "shell/settings_page.h"

#include <algorithm>
#include <cmath>

namespace qh::shell {

bool IsSettingsChapter(const levels::Chapter& chapter) { return chapter.chapterTitle == "settings"; }

std::string SettingsPageView::LanguageText() const {
  return language == levels::Language::en ? "language: English / 中文" : "语言：中文 / English";
}

SettingsPage::SettingsPage(SettingsPageHost& host, const SettingsPageLayout& layout) : host_(host), layout_(layout) {
  Refresh();
}

// The pointer's distance from positionX as a share of the text's width, held to [0, 1]: a text at
// 0.3 that is 0.8 wide, pressed at 0.7, gives (0.7 - 0.3) / 0.8 = 0.5.
float SettingsPage::VolumeAt(const SettingsPageText& text, float pointerX) {
  const float width = text.bounds.width;
  // A text laid out with no width would divide by zero; it cannot be pointed at anyway.
  if (!(width > 0.0f)) return 0.0f;
  const float v = (pointerX - text.positionX) / width;
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void SettingsPage::Refresh() {
  const SettingsData& s = host_.Settings();
  view_.musicBarScaleX = s.musicVolume;
  view_.sfxBarScaleX = s.sfxVolume;
  view_.fullScreenText = std::string("full screen ") + (s.fullScreen ? "on" : "off");
  view_.language = s.language;
}

void SettingsPage::Update(const QuillhavenInput& input, float) {
  Update(SettingsPageInput{{input.mouse2d.x, input.mouse2d.y}, input.mouseJustPressed, input.mousePressed});
}

void SettingsPage::Update(const SettingsPageInput& input) {
  const util::Vector2 p = input.mouse2d;
  if (input.mouseJustPressed && layout_.resetButton.bounds.Contains(p)) host_.EraseSavegame();
  if (input.mouseJustPressed && layout_.fullScreen.bounds.Contains(p)) {
    const SettingsData s = host_.Settings();
    host_.UpdateSettings(!s.fullScreen, s.musicVolume, s.sfxVolume, false);
    host_.SaveSettings();
  }
  if (input.mouseJustPressed && layout_.language.bounds.Contains(p)) {
    // The remainder wraps the last language round to the first: with two languages, 1 becomes 2 %
    // 2 = 0.
    const int next = (static_cast<int>(host_.Settings().language) + 1) % util::EnumCount<levels::Language>();
    host_.SetLanguage(static_cast<levels::Language>(next));
    host_.SaveSettings();
  }
  if (input.mousePressed) {
    // Only a change is written: holding the button still would otherwise rewrite the file
    // every frame.
    if (layout_.musicVolume.bounds.Contains(p)) {
      const SettingsData s = host_.Settings();
      const float v = VolumeAt(layout_.musicVolume, p.x);
      if (v != s.musicVolume) {
        host_.UpdateSettings(s.fullScreen, v, s.sfxVolume, false);
        host_.SaveSettings();
      }
    }
    if (layout_.sfxVolume.bounds.Contains(p)) {
      // Read afresh, because the music block above may have changed the settings, and an older
      // copy would put the old music volume back.
      const SettingsData s = host_.Settings();
      const float v = VolumeAt(layout_.sfxVolume, p.x);
      if (v != s.sfxVolume) {
        host_.UpdateSettings(s.fullScreen, s.musicVolume, v, false);
        host_.SaveSettings();
      }
    }
  }
  Refresh();
}

}  // namespace qh::shell
