// The book's first page: its title, in the two languages of the cover.
#pragma once

#include "platform/scene.h"
#include "shell/page.h"

namespace qh::shell {

class TitlePage : public Page {
 public:
  // Lays the title out below `root`, the page's own object.
  explicit TitlePage(platform::SceneObject& root);

  PageKind Kind() const override { return PageKind::Title; }
  // Nothing on the title page reacts to the pointer: the book and its arrows do.
  void Update(const QuillhavenInput&, float) override {}
};

}  // namespace qh::shell
