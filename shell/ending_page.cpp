/*
 * Builds the closing spread once, then drives the parade from a single clock, paradeTimer_.
 * PlaceParade works out each walker's position from that clock and its place in the line, so the
 * parade freezes when the clock stops and goes on from the same spot when it runs again. Without a
 * store link the constructor leaves wishlistButton_ null, which Update and Points both take to
 * mean there is nothing to click.
 */
#include "shell/ending_page.h"

#include <cmath>

#include "levels/language.h"
#include "shell/page_drawing.h"
#include "story/vocabulary.h"

namespace qh::shell {

using platform::SceneObject;

namespace {

// Who walks in the parade, in marching order.
constexpr story::ActorId kParade[] = {story::ActorId::Romeo, story::ActorId::Juliet, story::ActorId::King,
                                      story::ActorId::Queen, story::ActorId::Dracula, story::ActorId::Knight,
                                      story::ActorId::Maid, story::ActorId::Tim, story::ActorId::Dragon};
constexpr float kWalkerGap = 0.42f;
constexpr float kWalkerHeight = 0.5f;
constexpr levels::LocalText kEnd{"终", "The End"};
constexpr levels::LocalText kThanks{"谢谢你读完这本书", "Thank you for reading this book"};
constexpr levels::LocalText kWishlist{"加入愿望单", "Add to wish list"};

}  // namespace

DemoEndingPage::DemoEndingPage(EndingPageHost& host, BookServices& services, SceneObject& root) : host_(host) {
  AddPageText(root, "title", std::string(kEnd.In(services.language)), {-0.846f, 0.55f, 0}, 0.3f);
  AddPageText(root, "thanks", std::string(kThanks.In(services.language)), {-0.846f, 0.15f, 0}, 0.1f);
  // The way out of the book, on the right page; the sign on it leads to the store.
  AddPagePicture(root, services, "door", "ending_door", {0.846f, 0.08f, 0}, -1);
  // The parade crosses both pages in a band, cut off at the page edges.
  scrollingCharacters_ = &root.AddChild("scrollingCharacters");
  scrollingCharacters_->localPosition = {0, -0.35f, 0};
  scrollingCharacters_->mask = util::Rect{-1.6f, -0.35f, 3.2f, 0.7f};
  for (story::ActorId a : kParade) {
    const std::string id = util::EnumName(a);
    SceneObject& w = scrollingCharacters_->AddChild(id);
    auto picture = BookPicture(services, "parade_" + id);
    // A character without a parade picture falls back to the one under its plain id; with neither,
    // the walker still keeps its place in the line.
    if (!picture) picture = BookPicture(services, id);
    platform::SpriteRenderer& s = w.AddSprite(picture);
    s.visibleInsideMask = true;
    if (picture && picture->Size().y > 0) {
      const float k = kWalkerHeight / picture->Size().y;
      w.localScale = {k, k, 1};
    }
    walkers_.push_back(&w);
  }
  // Nine walkers at 0.42 make a loop 3.78 wide against the mask's 3.2, so a walker wraps with its
  // centre 0.29 beyond the mask's edge. This must be set before PlaceParade, which uses it as the
  // divisor in fmod.
  paradeWidth_ = kWalkerGap * static_cast<float>(walkers_.size());
  PlaceParade();

  if (!host_.StoreLink().empty()) {
    SceneObject& sign = AddPagePicture(root, services, "wishlistSign", "ending_wishlist_sign", {0.846f, 0.72f, 0});
    sign.localScale = {1.5f, 1.5f, 1};
    wishlistButton_ = &AddPageText(sign, "wishlistButton", std::string(kWishlist.In(services.language)), {0, -0.117f, 0},
                                   0.05f, {0.25f, 0.12f, 0.05f, 1});
    wishlistButton_->text->sortingOrder = 1;
    wishlistRect_ = SpriteRect(sign);
  }
}

void DemoEndingPage::PlaceParade() {
  // Each walker marches left and comes back in on the right, bobbing in step.
  for (std::size_t i = 0; i < walkers_.size(); ++i) {
    const float start = static_cast<float>(i) * kWalkerGap;
    // fmod keeps the sign of its dividend, so a negative result needs one width added. At timer 1
    // the first walker has 0 - 0.18 = -0.18, becomes 3.60 and stands at 3.60 - 1.89 = 1.71, on the
    // right.
    float x = std::fmod(start - paradeTimer_ * kParadeSpeed, paradeWidth_);
    if (x < 0) x += paradeWidth_;
    // The whole number i shifts the sine by half turns, which fabs cancels, so all walkers rise
    // together, 2.5 times a second.
    const float step = std::fabs(std::sin((paradeTimer_ * 2.5f + static_cast<float>(i)) * 3.14159265f));
    walkers_[i]->localPosition = {x - paradeWidth_ / 2, 0.02f * step, 0};
  }
  if (scrollingCharacters_->sprite) scrollingCharacters_->sprite->material.SetFloat("_ParadeTimer", paradeTimer_);
}

std::vector<PagePoint> DemoEndingPage::Points() const {
  if (!wishlistButton_) return {};
  return {{"wishlist", {wishlistRect_.x + wishlistRect_.width / 2, wishlistRect_.y + wishlistRect_.height / 2, 0}}};
}

void DemoEndingPage::Update(const QuillhavenInput& input, float dt) {
  if (host_.State() != GameState::OpenOnPage) return;
  PlaceParade();
  // Advanced after placing, so the first frame repeats the constructor's layout at timer 0.
  paradeTimer_ += dt;
  if (!wishlistButton_ || !input.isMouseOverPage) return;
  if (!wishlistRect_.Contains({input.mouse2d.x, input.mouse2d.y})) return;
  host_.SetCursor(CursorType::finger);
  if (input.mouseJustPressed) host_.RequestWishlistAndQuit();
}

}  // namespace qh::shell
