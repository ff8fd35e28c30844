// The book's first page: its title, and below it what the book is, in the reader's language.
#pragma once

#include "levels/language.h"
#include "platform/scene.h"
#include "shell/page.h"

namespace qh::shell {

class TitlePage : public Page {
 public:
  // Lays the title out below `root`, the page's own object.
  explicit TitlePage(platform::SceneObject& root, levels::Language language = levels::kDefaultLanguage);

  PageKind Kind() const override { return PageKind::Title; }
  // Nothing on the title page reacts to the pointer: the book and its arrows do.
  void Update(const QuillhavenInput&, float) override {}
};

}  // namespace qh::shell
