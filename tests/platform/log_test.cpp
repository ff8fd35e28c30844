/*
 * Puts a collecting sink into the shared log, checks that a message, a warning and an error arrive
 * in order with their levels, then puts the earlier sink back and checks that the collector
 * receives nothing more.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace qh::platform {
namespace {

TEST(Log, SinkReceivesEveryLevelAndRestoresThePreviousOne) {
  std::vector<std::pair<LogLevel, std::string>> lines;
  LogSink before = SetLogSink([&](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
  LogMessage("one");
  LogWarning("two");
  LogError("three");
  // SetLogSink returns the sink it replaces. The collector holds a reference to the local list, so
  // it has to be taken out before the test ends.
  LogSink mine = SetLogSink(std::move(before));
  ASSERT_TRUE(mine);
  const std::vector<std::pair<LogLevel, std::string>> want = {
      {LogLevel::Message, "one"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "three"}};
  EXPECT_EQ(lines, want);
  LogMessage("to stderr");
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace qh::platform
