#include "shell/advertising.h"

#include "platform/log.h"

namespace qh::shell {

void LoggedAdvertising::Notify(const std::string& eventName) { platform::LogMessage("advertising: " + eventName); }

}  // namespace qh::shell
