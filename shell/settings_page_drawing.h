// The settings page as the book shows it: the texts of its controls on the right page, a bar
// under each volume that is as long as the volume is loud, and the full-screen switch's text,
// all laid out here and handed to the page's behaviour (SettingsPage) as its layout.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "shell/settings_page.h"

namespace qh::shell {

class DrawnSettingsPage : public Page {
 public:
  DrawnSettingsPage(SettingsPageHost& host, platform::SceneObject& root);

  PageKind Kind() const override { return PageKind::Settings; }
  void Update(const QuillhavenInput& input, float dt) override;
  const SettingsPage& Behaviour() const { return *page_; }
  // Both ends of each volume and where its bar starts, the full-screen and language switches,
  // the erase button.
  std::vector<PagePoint> Points() const override;

 private:
  void Draw();

  platform::SceneObject* musicBar_ = nullptr;
  platform::SceneObject* sfxBar_ = nullptr;
  platform::SceneObject* fullScreen_ = nullptr;
  platform::SceneObject* language_ = nullptr;
  platform::SceneObject* title_ = nullptr;
  platform::SceneObject* music_ = nullptr;
  platform::SceneObject* sfx_ = nullptr;
  platform::SceneObject* reset_ = nullptr;
  SettingsPageLayout layout_;
  float barLength_ = 1;
  std::unique_ptr<SettingsPage> page_;
};

}  // namespace qh::shell
