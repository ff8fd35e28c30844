// The game's plain message log: three levels, free text, one line per call. Lines go to stderr
// unless a sink is installed (tests install one to read what was logged).
#pragma once

#include <functional>
#include <string>

namespace qh::platform {

enum class LogLevel { Message, Warning, Error };

void LogMessage(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);
void Log(LogLevel level, const std::string& text);

// Receives every line instead of stderr; an empty sink restores stderr. Returns the sink that
// was installed before, so a caller can put it back.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink SetLogSink(LogSink sink);

}  // namespace qh::platform
