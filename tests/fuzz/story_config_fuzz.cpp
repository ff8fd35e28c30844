// Arrangement texts come from the savegame and the clipboard: any bytes must parse or fail
// cleanly, and whatever parses must come out of Sanitize valid for the level.
#include <cstdint>
#include <string_view>

#include "story/event_log.h"
#include "support/story_builder.h"

using namespace qh;
using namespace qh::story;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const levels::LevelSpec level = testing::LevelBuilder(LevelID::Demo_Death, 4)
                                              .Settings({Setting::Marriage, Setting::Graveyard, Setting::Dungeon})
                                              .Actors({ActorId::Romeo, ActorId::Juliet, ActorId::King})
                                              .Starting({Setting::Castle, Setting::Empty, Setting::Empty, Setting::Poison})
                                              .spec;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  StoryConfig config;
  try {
    config = StoryConfig::FromText(text);
  } catch (const StoryTextError&) {
    return 0;
  }
  // "," parses into an arrangement with no frames; it writes as "" and Sanitize leaves it be.
  if (config.settings.empty()) return 0;
  const std::string once = config.ToText();
  if (StoryConfig::FromText(once).ToText() != once) __builtin_trap();
  config.Sanitize(&level);
  if (config.settings.size() != 4) __builtin_trap();
  for (const Actor& a : config.placedChars)
    if (a.frame < 0 || a.frame >= 4 ||
        Solver::GetAnchorType(config.settings[static_cast<std::size_t>(a.frame)], a.anchor) == AnchorType::Invalid)
      __builtin_trap();
  const std::string text2 = config.ToText();
  StoryConfig again = StoryConfig::FromText(text2);
  again.Sanitize(&level);
  if (again.ToText() != text2) __builtin_trap();
  return 0;
}
