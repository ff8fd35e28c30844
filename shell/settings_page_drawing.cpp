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

SettingsPageText Control(const SceneObject& text) {
  const util::Rect r = TextRect(text);
  return {r, r.x};
}

}  // namespace

DrawnSettingsPage::DrawnSettingsPage(SettingsPageHost& host, SceneObject& root) {
  AddPageText(root, "title", "设置", {0.846f, 0.72f, 0}, 0.15f);
  SceneObject& music = AddPageText(root, "musicVolume", "音乐音量  music", {kLeft, 0.4f, 0}, kTextSize, kInk, {0, 0.5f});
  SceneObject& sfx = AddPageText(root, "sfxVolume", "音效音量  sound", {kLeft, 0.1f, 0}, kTextSize, kInk, {0, 0.5f});
  fullScreen_ = &AddPageText(root, "fullScreen", "full screen off", {kLeft, -0.2f, 0}, kTextSize, kInk, {0, 0.5f});
  SceneObject& reset = AddPageText(root, "resetButton", "清除进度  erase progress", {kLeft, -0.6f, 0}, 0.075f,
                                   kFadedInk, {0, 0.5f});
  SettingsPageLayout layout{Control(reset), Control(*fullScreen_), Control(music), Control(sfx)};
  barLength_ = layout.musicVolume.bounds.width;
  auto bar = [&](const char* name, float y) -> SceneObject& {
    SceneObject& b = root.AddChild(name);
    b.localPosition = {kLeft, y, 0};
    b.AddSprite(InkStroke());
    return b;
  };
  musicBar_ = &bar("musicBar", 0.4f - 0.085f);
  sfxBar_ = &bar("sfxBar", 0.1f - 0.085f);
  page_ = std::make_unique<SettingsPage>(host, layout);
  Draw();
}

void DrawnSettingsPage::Draw() {
  const SettingsPageView& v = page_->View();
  // A volume of 0 still leaves a dot of ink, so the bar can be found again.
  musicBar_->localScale = {std::max(v.musicBarScaleX, 0.01f) * barLength_, 0.012f, 1};
  sfxBar_->localScale = {std::max(v.sfxBarScaleX, 0.01f) * barLength_, 0.012f, 1};
  fullScreen_->text->text = v.fullScreenText;
}

void DrawnSettingsPage::Update(const QuillhavenInput& input, float dt) {
  // Off the page the pointer's page position is stale; nothing there is a control.
  if (input.isMouseOverPage) page_->Update(input, dt);
  Draw();
}

}  // namespace qh::shell
