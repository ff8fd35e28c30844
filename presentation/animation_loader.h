// Every picture of the game by string id: a frame animation (a binary description plus one
// picture per frame, with markers) or a single still image, loaded on first request from the
// resource store and cached by the loader for as long as it lives (the controller owns the
// game's one loader for the whole run and hands it on; tests make their own). A missing id gives the error picture
// "error_sprite", marked notFound, and a log line; a broken description gives the error
// picture too, with a log line saying what is wrong with it. Nothing here ever returns null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/display.h"
#include "presentation/animation_format.h"

namespace qh::presentation {

struct FrameSpec {
  std::shared_ptr<const platform::Sprite> sprite;
  int padding = 0;
  std::vector<FrameDetail> details;
  bool notFound = false;         // this is the error picture standing in for a missing one
  bool useSpriteShader = false;  // a single still image
};

// Shared: two requests of one animation get the same array, and marks made on it stay.
using FrameArray = std::shared_ptr<std::vector<FrameSpec>>;

class AnimationLoader {
 public:
  int defaultPixelsPerUnit = 768;
  std::map<std::string, std::shared_ptr<const platform::Sprite>> spriteCache;
  std::map<std::string, FrameArray> framesCache;
  static constexpr int MIN_VERSION = 4;

  // Never null: the animation, a one-frame array around a still image, or the error picture.
  FrameArray GetFrames(const std::string& id, bool silent = false);
  bool HasFrames(const std::string& id);
  void Load(int pixelsPerUnit) { defaultPixelsPerUnit = pixelsPerUnit; }
  // The animation of `id` from its description; null when there is no description. A broken
  // description, or a frame picture that is missing, gives the error picture and a log line.
  FrameArray LoadFrames(const std::string& id, int ppu);
  // The frames of a description already read (the loader's second half, also used by tests).
  FrameArray BuildFrames(const std::string& id, const AnimationDescription& description, int ppu);
  // Forgets pictures no one holds any more (those of pages left behind), the longest unshown
  // first, until the ones kept unheld take at most `keepBytes` (asked for again, a forgotten
  // one loads again). A picture still shown anywhere stays, so there is never a second copy of
  // one. Each call counts as a look: what is held now counts as shown now. Returns how many
  // ids were forgotten.
  int ForgetUnused(std::size_t keepBytes = 0);

 private:
  FrameArray ErrorFrames();
  std::uint64_t looks_ = 0;                          // ForgetUnused calls so far
  std::map<std::string, std::uint64_t> heldAt_;      // the last look that found each id held
};

}  // namespace qh::presentation
