// The two page arrows in the bottom corners of the open book and the margins beside them:
// clicking either turns the page the arrow's way. They skip the level pages, pulse towards
// unfinished secrets, and are hidden on a level's page.
#pragma once

#include "platform/scene.h"
#include "shell/book_pages.h"
#include "shell/book_services.h"
#include "shell/book_types.h"

namespace qh::shell {

class PageArrowsHost {
 public:
  virtual ~PageArrowsHost() = default;
  virtual ArrowFacts Facts() const = 0;
  virtual bool CanFlipLeft() const = 0;   // no forward turn is running
  virtual bool CanFlipRight() const = 0;  // no backward turn is running
  virtual bool IsRunningPageFlippingAnimations() const = 0;
  // Video-recording mode keeps the arrows on level pages.
  virtual bool ArrowsOnLevelPages() const = 0;
  virtual void SetCursor(CursorType type) = 0;
  virtual void GoToPage(int pageIndex, bool skipAnimations) = 0;
};

class PageArrows {
 public:
  static constexpr float kMarginWidth = 0.25f;

  // The arrows are drawn below `pageScene`, over whichever page shows.
  PageArrows(PageArrowsHost& host, BookServices& services, BookPages& pages, platform::SceneObject& pageScene,
             util::Rect scene2d);

  ArrowButtonState leftArrow, rightArrow;

  // Targets, pictures and pulses; `reset` after a page change starts both arrows afresh.
  void UpdateArrowButtons(bool reset);
  // The pointer over an arrow or a margin, and its click.
  void RunArrowHandling(const QuillhavenInput& input);
  bool ContainerShown() const { return container_->activeSelf; }
  // The enabled arrows' middles, while they show ("arrow.left", "arrow.right").
  std::vector<PagePoint> Points() const;

 private:
  void Pulse(ArrowButtonState& arrow, platform::SceneObject& button, bool on);

  PageArrowsHost& host_;
  BookServices& services_;
  BookPages& pages_;
  util::Rect scene2d_;
  platform::SceneObject* container_ = nullptr;
  platform::SceneObject* prevPageButton_ = nullptr;
  platform::SceneObject* nextPageButton_ = nullptr;
};

}  // namespace qh::shell
