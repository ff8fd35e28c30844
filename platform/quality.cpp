/*
 * Keeps one process-wide quality level as an index into a fixed list of names, starting at 0 until
 * SetLevel changes it.
 */
#include "platform/quality.h"

#include <SDL.h>

#include <algorithm>

namespace qh::platform::Quality {

namespace {
int& Current() {
  static int level = 0;
  return level;
}
}  // namespace

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return names;
}

int Level() { return Current(); }
// With six names the range is 0 to 5, so 9 is stored as 5 and -1 as 0.
void SetLevel(int level) { Current() = std::clamp(level, 0, static_cast<int>(Names().size()) - 1); }

const std::string& Name(int level) {
  static const std::string unknown = "?";
  return level >= 0 && level < static_cast<int>(Names().size()) ? Names()[static_cast<std::size_t>(level)] : unknown;
}

Capabilities MachineCapabilities() { return {0, 0, SDL_GetCPUCount()}; }

}  // namespace qh::platform::Quality
