// Scene tests render real frames and open an audio device. Without a display or sound card SDL
// must be told to use its offscreen and dummy drivers before anything initialises it; ctest's
// per-test environment does not survive test discovery reliably, so the test program sets them
// itself, leaving any choice made by the caller alone.
#include <cstdlib>

namespace {
const bool kHeadlessDrivers = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  return true;
}();
}  // namespace
