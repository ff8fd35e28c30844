/*
 * Sends each line to the installed sink or, without one, to stderr. The sink sits in a
 * function-local static that Log reads and SetLogSink swaps with no lock, so both belong on one
 * thread.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace qh::platform {
namespace {

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Message: break;
  }
  return "";
}

}  // namespace

void Log(LogLevel level, const std::string& text) {
  if (const LogSink& sink = Sink()) {
    // The sink gets the level and the bare text; the prefix is added for stderr only.
    sink(level, text);
    return;
  }
  std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
}

void LogMessage(const std::string& text) { Log(LogLevel::Message, text); }
void LogWarning(const std::string& text) { Log(LogLevel::Warning, text); }
void LogError(const std::string& text) { Log(LogLevel::Error, text); }

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace qh::platform
