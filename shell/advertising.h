// The points of the book's flow at which an advertising service would be told something
// ("OpenGameUI" before a page flip, "OpenPlayScene" when the book opens, "OpenChapter" when the
// first level is first solved on its page, "HomePage" a moment after start-up, "Show30s" each
// time another stretch of play has passed). The game sends nothing anywhere: its only hooks
// write the notification to the log.
#pragma once

#include <string>

namespace qh::shell {

class AdvertisingHooks {
 public:
  virtual ~AdvertisingHooks() = default;
  virtual void Notify(const std::string& eventName) = 0;
};

class LoggedAdvertising : public AdvertisingHooks {
 public:
  void Notify(const std::string& eventName) override;
};

// The notifications that come with time rather than with a page: "HomePage" once, when the
// game has run kHomePageSeconds, and "Show30s" each time `intervalSeconds` more have passed
// (never when the interval is not positive).
class AdvertisingClock {
 public:
  static constexpr float kHomePageSeconds = 1.5f;

  void Advance(float dt, float intervalSeconds, AdvertisingHooks& hooks);

 private:
  float sinceStart_ = 0;
  float sinceShown_ = 0;
  bool homePageTold_ = false;
};

}  // namespace qh::shell
