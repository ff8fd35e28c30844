// A level's page for a book that cannot play it here: the level's title and goals, written on
// the page, so that the book can still be travelled to every level and back.
#pragma once

#include "levels/language.h"
#include "platform/scene.h"
#include "shell/page.h"
#include "story/vocabulary.h"

namespace qh::shell {

class PlainLevelPage : public Page {
 public:
  PlainLevelPage(platform::SceneObject& root, story::LevelID level,
                 levels::Language language = levels::kDefaultLanguage);

  PageKind Kind() const override { return PageKind::Level; }
  void Update(const QuillhavenInput&, float) override {}
  story::LevelID Level() const { return level_; }

 private:
  story::LevelID level_;
};

}  // namespace qh::shell
