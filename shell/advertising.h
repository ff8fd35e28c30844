// The points of the book's flow at which an advertising service would be told something
// ("OpenGameUI" before a page flip, "OpenPlayScene" when the book opens, "OpenChapter" when the
// first level is first solved on its page, "HomePage" after start-up). The game sends nothing
// anywhere: its only hooks write the notification to the log.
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

}  // namespace qh::shell
