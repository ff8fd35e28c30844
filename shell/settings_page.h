// The settings page (the page of a chapter titled "settings"): two volume bars, a full-screen
// switch, a language switch and the button that erases the progress. This is the page's
// behaviour only: what it shows (SettingsPageView) and what its controls change (through
// SettingsPageHost). The page system that draws it lays out the texts, hands their bounds in as
// SettingsPageLayout and, each frame after Update, draws View(): each bar scaled to (volume, 1, 1),
// the switches' texts as given, and the page's own labels in the view's language (which changes
// on this page at once when the player switches it; every other page follows when it is next
// made).
#pragma once

#include <string>

#include "levels/language.h"
#include "levels/level_spec.h"
#include "shell/page.h"
#include "shell/settings.h"
#include "util/geometry.h"

namespace qh::shell {

bool IsSettingsChapter(const levels::Chapter& chapter);

// What the page changes; the main controller provides it.
class SettingsPageHost {
 public:
  virtual ~SettingsPageHost() = default;
  virtual const SettingsData& Settings() const = 0;
  virtual void EraseSavegame() = 0;
  virtual void UpdateSettings(bool fullscreen, float musicVolume, float soundVolume, bool forceChanges) = 0;
  // Into the settings and wherever the pages read the language from.
  virtual void SetLanguage(levels::Language language) = 0;
  virtual void SaveSettings() = 0;
};

// A text of the page in 2D page units: its local bounds moved to its world position, and that
// position's x (where a volume of 0 sits).
struct SettingsPageText {
  util::Rect bounds;
  float positionX = 0;
};

struct SettingsPageLayout {
  SettingsPageText resetButton;
  SettingsPageText fullScreen;
  SettingsPageText musicVolume;
  SettingsPageText sfxVolume;
  SettingsPageText language = {};  // a click switches to the next language
};

// The part of the controller's input snapshot the page reads.
struct SettingsPageInput {
  util::Vector2 mouse2d;  // pointer on the page
  bool mouseJustPressed = false;
  bool mousePressed = false;
};

struct SettingsPageView {
  float musicBarScaleX = 0;
  float sfxBarScaleX = 0;
  std::string fullScreenText;  // "full screen on" / "full screen off"
  levels::Language language = levels::kDefaultLanguage;
  bool operator==(const SettingsPageView&) const = default;

  // The language switch's text: the current language first, then the other one in its own
  // words, so that a player who cannot read the current one still finds the way back.
  std::string LanguageText() const;
};

class SettingsPage : public Page {
 public:
  SettingsPage(SettingsPageHost& host, const SettingsPageLayout& layout);

  PageKind Kind() const override { return PageKind::Settings; }
  // The book's input, narrowed to what the page reads.
  void Update(const QuillhavenInput& input, float dt) override;
  void Update(const SettingsPageInput& input);
  // Drawing seam: the page system renders this after each Update.
  const SettingsPageView& View() const { return view_; }

 private:
  // The volume the pointer points at on a volume text, in [0, 1].
  static float VolumeAt(const SettingsPageText& text, float pointerX);
  void Refresh();

  SettingsPageHost& host_;
  SettingsPageLayout layout_;
  SettingsPageView view_;
};

}  // namespace qh::shell
