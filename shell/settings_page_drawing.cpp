#include "shell/settings_page_drawing.h"

#include <cstdint>
#include <vector>

#include "shell/page_drawing.h"

namespace qh::shell {

using platform::SceneObject;

namespace {

constexpr float kLeft = 0.3f;
constexpr float kTextSize = 0.1f;

// The bars are a stroke of ink: no picture, the page's own colour.
std::shared_ptr<const platform::Sprite> Stroke(util::Color color) {
  const auto to8 = [](float v) { return static_cast<std::uint32_t>(v * 255 + 0.5f); };
  const std::uint32_t ink = to8(color.r) | to8(color.g) << 8 | to8(color.b) << 16 | 0xFFu << 24;
  const std::vector<std::uint32_t> pixels(16, ink);
  return platform::Sprite::Whole(platform::Texture::FromPixels(4, 4, pixels, "ink stroke"), 4, {0, 0.5f});
}

// Where each volume's bar lies below its text.
constexpr float kBarDrop = 0.085f;
constexpr float kBarThickness = 0.018f;

// The page's own labels, in the language the page shows.
constexpr levels::LocalText kTitle{"设置", "Settings"};
constexpr levels::LocalText kMusic{"音乐音量", "Music volume"};
constexpr levels::LocalText kSound{"音效音量", "Sound volume"};
constexpr levels::LocalText kErase{"清除进度", "Erase the progress"};

SettingsPageText Control(const SceneObject& text) {
  const util::Rect r = TextRect(text);
  return {r, r.x};
}

// A volume is set by pressing on its words or on its bar: the control reaches down over the
// bar, which a player takes for the slider.
SettingsPageText VolumeControl(const SceneObject& text) {
  SettingsPageText c = Control(text);
  const float bottom = text.WorldPosition().y - kBarDrop - 0.03f;
  if (bottom < c.bounds.y) {
    c.bounds.height += c.bounds.y - bottom;
    c.bounds.y = bottom;
  }
  return c;
}

// A point `along` the way across the middle of a control.
util::Vector3 Across(const util::Rect& r, float along) { return {r.x + r.width * along, r.y + r.height / 2, 0}; }

}  // namespace

DrawnSettingsPage::DrawnSettingsPage(SettingsPageHost& host, SceneObject& root) {
  title_ = &AddPageText(root, "title", "", {0.846f, 0.72f, 0}, 0.15f);
  // The volume texts are the sliders: their width is the bar's full length, so they are laid
  // out at the longer of their two wordings.
  music_ = &AddPageText(root, "musicVolume", std::string(kMusic.en), {kLeft, 0.42f, 0}, kTextSize, kInk, {0, 0.5f});
  sfx_ = &AddPageText(root, "sfxVolume", std::string(kSound.en), {kLeft, 0.14f, 0}, kTextSize, kInk, {0, 0.5f});
  fullScreen_ = &AddPageText(root, "fullScreen", "full screen off", {kLeft, -0.14f, 0}, kTextSize, kInk, {0, 0.5f});
  language_ = &AddPageText(root, "language", "语言：中文 / English", {kLeft, -0.36f, 0}, kTextSize, kInk, {0, 0.5f});
  reset_ = &AddPageText(root, "resetButton", std::string(kErase.en), {kLeft, -0.66f, 0}, 0.075f, kFadedInk, {0, 0.5f});
  layout_ = {Control(*reset_), Control(*fullScreen_), VolumeControl(*music_), VolumeControl(*sfx_),
             Control(*language_)};
  barLength_ = layout_.musicVolume.bounds.width;
  const auto ink = Stroke(kInk), faded = Stroke(kFadedInk);
  auto bar = [&](const char* name, float y, const std::shared_ptr<const platform::Sprite>& stroke,
                 int order) -> SceneObject& {
    SceneObject& b = root.AddChild(name);
    b.localPosition = {kLeft, y - kBarDrop, 0};
    b.AddSprite(stroke).sortingOrder = order;
    return b;
  };
  // Each bar lies on a faint track as long as the loudest volume, so the player sees how far
  // it can go.
  for (const auto& [name, y] : {std::pair{"musicTrack", 0.42f}, std::pair{"sfxTrack", 0.14f}})
    bar(name, y, faded, 0).localScale = {barLength_, kBarThickness * 0.5f, 1};
  musicBar_ = &bar("musicBar", 0.42f, ink, 1);
  sfxBar_ = &bar("sfxBar", 0.14f, ink, 1);
  page_ = std::make_unique<SettingsPage>(host, layout_);
  Draw();
}

std::vector<PagePoint> DrawnSettingsPage::Points() const {
  // The volumes' ends: silent where the words begin, loudest where they end.
  const util::Rect& music = layout_.musicVolume.bounds;
  const util::Rect& sfx = layout_.sfxVolume.bounds;
  return {{"settings.music.silent", Across(music, 0)}, {"settings.music.loudest", Across(music, 1)},
          {"settings.sfx.silent", Across(sfx, 0)},     {"settings.sfx.loudest", Across(sfx, 1)},
          {"settings.fullscreen", Across(layout_.fullScreen.bounds, 0.5f)},
          {"settings.language", Across(layout_.language.bounds, 0.5f)},
          {"settings.erase", Across(layout_.resetButton.bounds, 0.5f)},
          {"settings.music.bar", musicBar_->WorldPosition()},  // the bars' silent ends
          {"settings.sfx.bar", sfxBar_->WorldPosition()}};
}

void DrawnSettingsPage::Draw() {
  const SettingsPageView& v = page_->View();
  // A volume of 0 still leaves a dot of ink, so the bar can be found again.
  musicBar_->localScale = {std::max(v.musicBarScaleX, 0.01f) * barLength_, kBarThickness, 1};
  sfxBar_->localScale = {std::max(v.sfxBarScaleX, 0.01f) * barLength_, kBarThickness, 1};
  fullScreen_->text->text = v.fullScreenText;
  language_->text->text = v.LanguageText();
  title_->text->text = kTitle.In(v.language);
  music_->text->text = kMusic.In(v.language);
  sfx_->text->text = kSound.In(v.language);
  reset_->text->text = kErase.In(v.language);
}

void DrawnSettingsPage::Update(const QuillhavenInput& input, float dt) {
  // Off the page the pointer's page position is stale; nothing there is a control.
  if (input.isMouseOverPage) page_->Update(input, dt);
  Draw();
}

}  // namespace qh::shell
