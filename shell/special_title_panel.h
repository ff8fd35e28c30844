// The banner a level page raises when a story of the book's own canon has been told (an
// achievement): the work's title, for thirty seconds, however often the story is told again.
#pragma once

#include <string>
#include <vector>

#include "animation/game_animation.h"
#include "platform/scene.h"
#include "shell/book_services.h"

namespace qh::shell {

class SpecialTitlePanel {
 public:
  static constexpr float kShowSeconds = 30;

  // `panel` is the banner, `label` (inside it, or the panel itself) takes the words. Hidden until
  // shown.
  SpecialTitlePanel(platform::SceneObject& panel, platform::SceneObject& label, BookServices& services);

  // Shows `text` for thirty seconds from now; shown again, the thirty seconds start anew. Each
  // line of the text is a line of the banner, the block centred on the label's place.
  void Show(const std::string& text);
  // On the frame the time runs out the banner hides.
  void Update(float dt);
  bool IsShowing() const { return panel_.activeSelf; }
  const std::string& Text() const;

 private:
  platform::SceneObject& panel_;
  platform::SceneObject& label_;
  std::vector<platform::SceneObject*> moreLines_;  // below the label, made as the text needs them
  util::Vector3 labelPosition_;
  std::string text_;
  BookServices& services_;
  animation::GameTimer timer_;
};

}  // namespace qh::shell
