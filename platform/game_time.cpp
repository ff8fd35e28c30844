/*
 * Keeps one clock for the whole process in a function-local static; BeginFrame moves it on, and
 * the getters read what that call left behind.
 */
#include "platform/game_time.h"

#include <algorithm>

namespace qh::platform::Time {
namespace {
struct Clock {
  float delta = 0;
  double since = 0;
  // -1 means that no frame has begun yet; FrameCount shows it as 0.
  int frame = -1;
  int target = 60;
  bool fixed = false;
};
Clock& TheClock() {
  static Clock clock;
  return clock;
}
}  // namespace

float DeltaTime() { return TheClock().delta; }
double SinceStart() { return TheClock().since; }
int FrameCount() { return std::max(TheClock().frame, 0); }
int TargetFrameRate() { return TheClock().target; }
void SetTargetFrameRate(int fps) { TheClock().target = fps > 0 ? fps : 60; }
void SetFixedStep(bool fixed) { TheClock().fixed = fixed; }
bool IsFixedStep() { return TheClock().fixed; }

void BeginFrame(float measuredSeconds) {
  Clock& c = TheClock();
  // A stall (debugger, window drag) must not fling every timed animation to its end at once.
  c.delta = c.fixed ? kFixedStep : std::clamp(measuredSeconds, 0.0f, 0.25f);
  // Frame 0 adds nothing, so SinceStart is 0 throughout it; at a fixed step it is 1/60 during
  // frame 1.
  if (c.frame >= 0) c.since += c.delta;
  ++c.frame;
}

void Reset() {
  // The step mode outlives a reset, while the target rate goes back to 60.
  const bool fixed = TheClock().fixed;
  TheClock() = Clock{};
  TheClock().fixed = fixed;
}

}  // namespace qh::platform::Time
