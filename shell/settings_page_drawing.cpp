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
std::shared_ptr<const platform::Sprite> InkStroke() {
  static const std::shared_ptr<const platform::Sprite> stroke = [] {
    const auto to8 = [](float v) { return static_cast<std::uint32_t>(v * 255 + 0.5f); };
    const std::uint32_t ink = to8(kInk.r) | to8(kInk.g) << 8 | to8(kInk.b) << 16 | 0xFFu << 24;
    const std::vector<std::uint32_t> pixels(16, ink);
    return platform::Sprite::Whole(platform::Texture::FromPixels(4, 4, pixels, "ink stroke"), 4, {0, 0.5f});
  }();
  return stroke;
}

// The page's own labels, in the language the page shows.
constexpr levels::LocalText kTitle{"设置", "Settings"};
constexpr levels::LocalText kMusic{"音乐音量", "Music volume"};
constexpr levels::LocalText kSound{"音效音量", "Sound volume"};
constexpr levels::LocalText kErase{"清除进度", "Erase the progress"};

SettingsPageText Control(const SceneObject& text) {
  const util::Rect r = TextRect(text);
  return {r, r.x};
}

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
  SettingsPageLayout layout{Control(*reset_), Control(*fullScreen_), Control(*music_), Control(*sfx_),
                            Control(*language_)};
  barLength_ = layout.musicVolume.bounds.width;
  auto bar = [&](const char* name, float y) -> SceneObject& {
    SceneObject& b = root.AddChild(name);
    b.localPosition = {kLeft, y, 0};
    b.AddSprite(InkStroke());
    return b;
  };
  musicBar_ = &bar("musicBar", 0.42f - 0.085f);
  sfxBar_ = &bar("sfxBar", 0.14f - 0.085f);
  page_ = std::make_unique<SettingsPage>(host, layout);
  Draw();
}

void DrawnSettingsPage::Draw() {
  const SettingsPageView& v = page_->View();
  // A volume of 0 still leaves a dot of ink, so the bar can be found again.
  musicBar_->localScale = {std::max(v.musicBarScaleX, 0.01f) * barLength_, 0.018f, 1};
  sfxBar_->localScale = {std::max(v.sfxBarScaleX, 0.01f) * barLength_, 0.018f, 1};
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
