// Collects the log lines of a test's scope (and keeps them off stderr); scene tests only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace qh::testing {

// Must outlive no one else's use of the log sink out of turn: captures may be nested, but then
// have to end in the reverse of the order they began.
struct LogCapture {
  std::vector<std::pair<platform::LogLevel, std::string>> lines;
  platform::LogSink previous;

  LogCapture() {
    // The installed sink holds this object's address, so the object has to stay where it was
    // built; the sink it displaces is kept for the destructor.
    previous = platform::SetLogSink(
        [this](platform::LogLevel l, const std::string& t) { lines.emplace_back(l, t); });
  }
  ~LogCapture() { platform::SetLogSink(std::move(previous)); }
  LogCapture(const LogCapture&) = delete;

  int Count(platform::LogLevel level) const {
    int n = 0;
    // The comparison converts to 0 or 1.
    for (const auto& [l, t] : lines) n += l == level;
    return n;
  }
  std::vector<std::string> Texts(platform::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, t] : lines)
      if (l == level) out.push_back(t);
    return out;
  }
  bool Contains(const std::string& part) const {
    for (const auto& [l, t] : lines)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace qh::testing
