#include "shell/title_page.h"

#include <string>

namespace qh::shell {

namespace {

// Ink on paper: the page's own brown, not black.
constexpr util::Color kInk{0.3f, 0.2f, 0.12f, 1};

constexpr levels::LocalText kSubtitle{"故事之书", "A Book of Stories"};

}  // namespace

TitlePage::TitlePage(platform::SceneObject& root, levels::Language language,
                     std::shared_ptr<const platform::Sprite> frontispiece) {
  if (frontispiece) {
    platform::SceneObject& picture = root.AddChild("frontispiece");
    // A plate in the upper half of the page, as old books set theirs, paper below it.
    picture.localPosition = {-0.846f, 0.48f, 0};
    picture.localScale = {0.9f, 0.9f, 1};
    picture.AddSprite(std::move(frontispiece));
  }
  // On the right-hand page, where a reader looks first.
  platform::SceneObject& title = root.AddChild("title");
  title.localPosition = {0.846f, 0.25f, 0};
  platform::TextRenderer& t = title.AddText("Quillhaven");
  t.characterSize = 0.22f;
  t.color = kInk;
  platform::SceneObject& subtitle = root.AddChild("subtitle");
  subtitle.localPosition = {0.846f, -0.05f, 0};
  platform::TextRenderer& s = subtitle.AddText(std::string(kSubtitle.In(language)));
  s.characterSize = 0.14f;
  s.color = kInk;
}

}  // namespace qh::shell
