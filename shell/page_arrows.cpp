/*
 * Works out which pages lie to the left and right of the current one and turns clicks on the
 * arrows or the side margins into page changes. RunArrowHandling refreshes the arrows through
 * UpdateArrowButtons before it tests the pointer, so a click uses targets computed in the same
 * call. The targets come from BookPages and the host's facts, while the host decides whether a
 * turn may start now and carries it out.
 */
#include "shell/page_arrows.h"

#include "animation/quillhaven_animations.h"
#include "shell/page_drawing.h"

namespace qh::shell {

namespace QA = animation::QuillhavenAnimations;
using platform::SceneObject;

PageArrows::PageArrows(PageArrowsHost& host, BookServices& services, BookPages& pages, SceneObject& pageScene,
                       util::Rect scene2d)
    : host_(host), services_(services), pages_(pages), scene2d_(scene2d) {
  container_ = &pageScene.AddChild("arrowButtonsContainer");
  container_->sortingGroup = platform::SortingGroup{platform::SortingLayers::NameToID("MenuHUD"), 0};
  prevPageButton_ = &AddPageMark(*container_, services, "prevPageButton", "arrow_left_off", {scene2d.x + 0.17f, scene2d.y + 0.15f, 0});
  nextPageButton_ = &AddPageMark(*container_, services, "nextPageButton", "arrow_right_off", {scene2d.xMax() - 0.17f, scene2d.y + 0.15f, 0});
  // Hidden until the first UpdateArrowButtons finds an enabled arrow.
  container_->SetActive(false);
}

// The flag remembers that a bounce is running, so repeated calls with `on` set leave it alone
// rather than start it again.
void PageArrows::Pulse(ArrowButtonState& arrow, SceneObject& button, bool on) {
  if (on && !arrow.pulsating) QA::SetScaleBounceAnimation(services_.animations, button, 1.15f, 1, {1, 1, 0});
  if (!on) QA::Stop(button);
  arrow.pulsating = on;
}

void PageArrows::UpdateArrowButtons(bool reset) {
  // The states are cleared along with the animations; a pulsating flag left set would keep Pulse
  // from starting the next bounce.
  if (reset) {
    leftArrow = {};
    rightArrow = {};
    QA::Stop(*prevPageButton_);
    QA::Stop(*nextPageButton_);
  }
  const ArrowFacts facts = host_.Facts();
  const int current = pages_.currentPageIndex;
  leftArrow.targetPageIndex = pages_.GetLeftPageIndex(current, facts);
  rightArrow.targetPageIndex = pages_.GetRightPageIndex(current, facts);
  // A negative target means there is no page that way.
  leftArrow.isEnabled = leftArrow.targetPageIndex >= 0;
  rightArrow.isEnabled = rightArrow.targetPageIndex >= 0;
  const bool onLevel = pages_.IsKind(current, PageKind::Level);
  // This disables the margins as well, because RunArrowHandling asks for isEnabled in both cases.
  if (onLevel && !host_.ArrowsOnLevelPages()) leftArrow.isEnabled = rightArrow.isEnabled = false;
  SetPageMark(*prevPageButton_, services_, leftArrow.isEnabled ? "arrow_left_on" : "arrow_left_off");
  SetPageMark(*nextPageButton_, services_, rightArrow.isEnabled ? "arrow_right_on" : "arrow_right_off");
  // The pictures are hidden on a level page even when the host keeps the arrows enabled there; the
  // margins still turn the page then.
  container_->SetActive(!onLevel && (leftArrow.isEnabled || rightArrow.isEnabled));
  if (host_.IsRunningPageFlippingAnimations()) return;
  // The two conditions exclude each other, so at most one arrow pulses here: left while
  // switched-on secrets remain unsolved, right once they are all solved.
  if (pages_.IsKind(current, PageKind::Outro)) {
    Pulse(leftArrow, *prevPageButton_, facts.secretsUnlocked && !facts.allSecretLevelsSolved);
    Pulse(rightArrow, *nextPageButton_, facts.allSecretLevelsSolved);
    return;
  }
  // On other pages a pulse is only started, not stopped; a call with `reset` ends it.
  if (facts.allSecretLevelsSolved && rightArrow.isEnabled) Pulse(rightArrow, *nextPageButton_, true);
}

void PageArrows::RunArrowHandling(const QuillhavenInput& input) {
  UpdateArrowButtons(false);
  if (!input.isMouseOverPage) return;
  const util::Vector2 p{input.mouse2d.x, input.mouse2d.y};
  const bool shown = container_->ActiveInHierarchy();
  const auto inArrow = [&](const SceneObject& button) {
    return shown && SpriteRect(button).Contains(p);
  };
  const util::Rect leftMargin{scene2d_.x, scene2d_.y, kMarginWidth, scene2d_.height};
  const util::Rect rightMargin{scene2d_.xMax() - kMarginWidth, scene2d_.y, kMarginWidth, scene2d_.height};
  const bool inLeft = inArrow(*prevPageButton_) || leftMargin.Contains(p);
  const bool inRight = inArrow(*nextPageButton_) || rightMargin.Contains(p);
  const ArrowButtonState* chosen = nullptr;
  // The arrow must be enabled and no turn the opposite way may be running. If the pointer is in
  // both areas, left is tried first.
  if (inLeft && leftArrow.isEnabled && host_.CanFlipLeft())
    chosen = &leftArrow;
  else if (inRight && rightArrow.isEnabled && host_.CanFlipRight())
    chosen = &rightArrow;
  if (chosen) {
    host_.SetCursor(CursorType::finger);
    if (input.mouseJustPressed) host_.GoToPage(chosen->targetPageIndex, false);
  } else if (input.mouseJustPressed && (inLeft || inRight)) {
    // Reached when the click hits an arrow or margin that cannot turn now; clicks elsewhere on the
    // page stay silent.
    services_.PlaySound(sound::SoundId::ui_failed_to_flip_page);
  }
}

}  // namespace qh::shell

namespace qh::shell {

std::vector<PagePoint> PageArrows::Points() const {
  std::vector<PagePoint> out;
  if (!container_->activeSelf) return out;
  // The button's place, not its pulsing picture: the bounce does not move where a click lands.
  if (leftArrow.isEnabled) out.push_back({"arrow.left", prevPageButton_->WorldPosition()});
  if (rightArrow.isEnabled) out.push_back({"arrow.right", nextPageButton_->WorldPosition()});
  return out;
}

}  // namespace qh::shell
