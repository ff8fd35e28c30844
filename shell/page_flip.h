// Page flips: a leaf of the book turns over while the page underneath changes. The page's
// contents are swapped at once; what the player sees meanwhile is made of copies of the page
// picture: the page under every leaf in flight (stationaryPageTexture, shown by the book's page
// mesh), and each leaf's own two faces (the old page's half on the side it leaves, the new
// page's half on the side it lands). A jump of many pages riffles up to five single leaves
// before the last one, which carries the rest of the way.
#pragma once

#include <functional>
#include <string>

#include "platform/cameras.h"
#include "platform/routines.h"
#include "platform/scene.h"
#include "shell/advertising.h"
#include "shell/book_pages.h"
#include "shell/book_services.h"
#include "shell/book_set.h"

namespace qh::shell {

// What the flips draw with: the page camera and its scene, the live page texture, and how to
// make a texture of its size.
struct FlipCanvas {
  platform::Camera2D* camera2d = nullptr;
  platform::SceneObject* scene2d = nullptr;
  platform::Texture* camera2DRenderTexture = nullptr;
  platform::Texture* stationaryPageTexture = nullptr;
  std::function<platform::Texture(const std::string&)> createTexture;
};

// The leaf's angle about the spine, in degrees (0 flat on the right page, 180 flat on the
// left) at progress `s` (0..1 along the turn), for covers opened `coverAngle` degrees. The
// leaf starts and ends a hair above the pages it leaves and lands on.
float LeafAngle(float coverAngle, float s, bool backward, float safetyMarginRatio = 0.005f);

// Copies the left (side 0) or right (side 1) half of `src` into the same place of `dst`;
// the whole picture when side is -1.
void CopyHalfTexture(const platform::Texture& src, const platform::Texture& dst, int side);

class PageFlipper {
 public:
  static constexpr float kLeafSeconds = 0.6f;  // one leaf's turn at flipSpeed 1
  float flipSpeed = 1;
  float flipRotationSafetyMarginRatio = 0.005f;
  float flipMagicalScalingFactor = 0.995f;
  float multiflipTimeDelayBetweenPages = 0.007f;
  float multiflipRandomization = 0.001f;

  int flippingPagesCount = 0;
  int flippingPagesLeftToRightCount = 0;  // backward turns
  int flippingPagesRightToLeftCount = 0;  // forward turns

  PageFlipper(BookServices& services, BookPages& pages, BookSet& bookSet, FlipCanvas canvas, AdvertisingHooks& ads)
      : services_(services), pages_(pages), bookSet_(bookSet), canvas_(std::move(canvas)), ads_(ads) {}

  // Called after every page change (the arrows are refreshed there).
  std::function<void()> onPageChanged;

  // Turns to `pageIndex`; with `skipAnimations` the page changes at once.
  void FlipToPage(int pageIndex, bool skipAnimations);
  bool IsRunningPageFlippingAnimations() const { return flippingPagesCount > 0; }
  bool CanFlipLeft() const { return flippingPagesRightToLeftCount == 0; }
  bool CanFlipRight() const { return flippingPagesLeftToRightCount == 0; }

 private:
  platform::Routine DelayedFlip(int target);
  platform::Routine PageTurn(int delta, bool isTarget);
  void GoToPageImmediate(int pageIndex, bool isTarget);

  BookServices& services_;
  BookPages& pages_;
  BookSet& bookSet_;
  FlipCanvas canvas_;
  AdvertisingHooks& ads_;
};

}  // namespace qh::shell
