// One line on the terminal that a long search keeps up to date: how many arrangements it has
// solved, how fast, how many of the level's goals it has found and, for a timed run, how long it
// has left. Only when standard error is a terminal: a log or a pipe gets nothing from it, and
// standard output is never touched.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace qh::apps {

class ProgressLine {
 public:
  ProgressLine() : enabled_(::isatty(2) == 1), start_(Clock::now()), last_(start_) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  // Redraws the line, at most four times a second.
  void Show(std::string_view text) {
    if (!enabled_) return;
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (paused_ || (shown_ && now - last_ < std::chrono::milliseconds(250))) return;
    last_ = now;
    shown_ = true;
    std::string line = "\r";
    line += text;
    line += "\033[K";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }

  // Writes a message of its own to standard error, the line taken away first (the next Show
  // draws it again below the message).
  void Print(std::string_view message) {
    std::lock_guard lock(mutex_);
    ClearLocked();
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    ClearLocked();
  }

  // Takes the line away and keeps it away until Resume, while the program writes its results.
  void Pause() {
    std::lock_guard lock(mutex_);
    ClearLocked();
    paused_ = true;
  }
  void Resume() {
    std::lock_guard lock(mutex_);
    paused_ = false;
  }

  // "12,345 solves, 4,100/s, 3 of 5 goals, 7 s left"; no time left when `secondsLeft` < 0.
  static std::string Text(std::int64_t solves, double elapsed, int found, int total, double secondsLeft) {
    std::string t = Grouped(solves) + " solves, " +
                    Grouped(elapsed > 0 ? static_cast<std::int64_t>(static_cast<double>(solves) / elapsed) : 0) +
                    "/s, " + std::to_string(found) + " of " + std::to_string(total) + " goals";
    if (secondsLeft >= 0) t += ", " + std::to_string(static_cast<long long>(secondsLeft + 0.5)) + " s left";
    return t;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void ClearLocked() {
    if (!enabled_ || !shown_) return;
    std::fputs("\r\033[K", stderr);
    shown_ = false;
  }

  // Thousands apart: 1,234,567.
  static std::string Grouped(std::int64_t n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return out;
  }

  const bool enabled_;
  const Clock::time_point start_;
  Clock::time_point last_;
  bool shown_ = false;
  bool paused_ = false;
  std::mutex mutex_;
};

}  // namespace qh::apps
