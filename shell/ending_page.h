// The book's last page, open once every secret is solved: a parade of the book's characters
// walking across the page and, when the build names a store page, a button that opens it.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "shell/book_services.h"
#include "shell/book_types.h"
#include "shell/page.h"

namespace qh::shell {

class EndingPageHost {
 public:
  virtual ~EndingPageHost() = default;
  virtual GameState State() const = 0;
  virtual void SetCursor(CursorType type) = 0;
  // The store page this build links to; empty: the book shows no store button.
  virtual const std::string& StoreLink() const = 0;
  // Opens the store page and leaves the game.
  virtual void RequestWishlistAndQuit() = 0;
};

class DemoEndingPage : public Page {
 public:
  static constexpr float kParadeSpeed = 0.18f;  // page units per second

  DemoEndingPage(EndingPageHost& host, BookServices& services, platform::SceneObject& root);

  PageKind Kind() const override { return PageKind::Ending; }
  // The parade walks only while the book rests open here, so a flip or a zoom never shows it
  // jump.
  void Update(const QuillhavenInput& input, float dt) override;

  float ParadeTimer() const { return paradeTimer_; }
  bool ShowsStoreButton() const { return wishlistButton_ != nullptr; }
  // "wishlist" at the middle of the store's sign, while the book has a store link.
  std::vector<PagePoint> Points() const override;

 private:
  void PlaceParade();

  EndingPageHost& host_;
  platform::SceneObject* scrollingCharacters_ = nullptr;
  std::vector<platform::SceneObject*> walkers_;
  float paradeWidth_ = 0;
  platform::SceneObject* wishlistButton_ = nullptr;
  util::Rect wishlistRect_;
  float paradeTimer_ = 0;
};

}  // namespace qh::shell
