// The book's first page: its title, and below it what the book is, in the reader's language.
#pragma once

#include <memory>

#include "levels/language.h"
#include "platform/scene.h"
#include "shell/page.h"

namespace qh::shell {

class TitlePage : public Page {
 public:
  // Lays the title out below `root`, the page's own object.
  // `frontispiece`: the picture on the left page, facing the title (none: a bare page).
  explicit TitlePage(platform::SceneObject& root, levels::Language language = levels::kDefaultLanguage,
                     std::shared_ptr<const platform::Sprite> frontispiece = nullptr);

  PageKind Kind() const override { return PageKind::Title; }
  // Nothing on the title page reacts to the pointer: the book and its arrows do.
  void Update(const QuillhavenInput&, float) override {}
};

}  // namespace qh::shell
