#include "shell/advertising.h"

#include <cmath>

#include "platform/log.h"

namespace qh::shell {

void LoggedAdvertising::Notify(const std::string& eventName) { platform::LogMessage("advertising: " + eventName); }

void AdvertisingClock::Advance(float dt, float intervalSeconds, AdvertisingHooks& hooks) {
  if (!(dt > 0)) return;
  sinceStart_ += dt;
  if (!homePageTold_ && sinceStart_ >= kHomePageSeconds) {
    homePageTold_ = true;
    hooks.Notify("HomePage");
  }
  if (!(intervalSeconds > 0)) return;
  sinceShown_ += dt;
  if (sinceShown_ < intervalSeconds) return;
  // One notification for a long stall (a window dragged, a machine asleep), not one per
  // interval it spanned.
  sinceShown_ = std::fmod(sinceShown_, intervalSeconds);
  hooks.Notify("Show30s");
}

}  // namespace qh::shell
