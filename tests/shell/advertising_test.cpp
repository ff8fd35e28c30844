/*
 * Plays lists of frame times through an AdvertisingClock and checks which event names reach its
 * hooks, and when. Told is the receiving end and keeps a time of its own, which the tests move on
 * before they call Advance, so an event is stamped with the end of the frame that raised it.
 */
#include "shell/advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qh::shell {
namespace {

struct Told : AdvertisingHooks {
  std::vector<std::pair<float, std::string>> events;  // (seconds since start, name)
  float now = 0;
  void Notify(const std::string& eventName) override { events.emplace_back(now, eventName); }
};

TEST(AdvertisingClock, HomePageOnceAfterStartUpAndShowEachInterval) {
  struct Case {
    const char* what;
    float interval;
    std::vector<float> frames;  // the frame times, played in order
    std::vector<std::string> told;
  };
  // Adds up to about 1 s, short of the start event expected near 1.5 s.
  const std::vector<float> second60(60, 1.0f / 60);
  std::vector<float> minute;
  for (int i = 0; i < 65 * 60; ++i) minute.push_back(1.0f / 60);
  const Case cases[] = {
      {"a second: nothing yet", 30, second60, {}},
      {"a minute and five seconds at 60 Hz", 30, minute, {"HomePage", "Show30s", "Show30s"}},
      {"a stall of two minutes tells once", 30, {0.5f, 120, 0.5f}, {"HomePage", "Show30s"}},
      {"no interval: only the start", 0, minute, {"HomePage"}},
      {"a negative or stopped clock tells nothing", 30, {-5, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdvertisingClock clock;
    Told told;
    for (float dt : c.frames) {
      if (dt > 0) told.now += dt;
      clock.Advance(dt, c.interval, told);
    }
    std::vector<std::string> names;
    for (const auto& e : told.events) names.push_back(e.second);
    EXPECT_EQ(names, c.told);
  }
}

TEST(AdvertisingClock, TheTimesAreThoseOfTheClock) {
  AdvertisingClock clock;
  Told told;
  for (int i = 0; i < 100 * 60; ++i) {
    told.now += 1.0f / 60;
    clock.Advance(1.0f / 60, 40, told);
  }
  // In 100 s at an interval of 40 come the start event and those at 40 and 80; the next would be
  // due at 120.
  ASSERT_EQ(told.events.size(), 3u);
  EXPECT_NEAR(told.events[0].first, 1.5f, 0.02f);
  EXPECT_NEAR(told.events[1].first, 40, 0.05f);
  EXPECT_NEAR(told.events[2].first, 80, 0.1f);
}

}  // namespace
}  // namespace qh::shell
