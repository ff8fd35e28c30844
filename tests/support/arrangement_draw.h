// Random arrangements of a level, drawn the way the random solution finder draws them: each
// frame gets a setting from the level's pool (a level with fixed settings keeps its own), then
// as many slot draws as the setting has slots, a toolbox character for each free slot that can
// hold one and who does not already stand in that frame.
//
// Templated on the generator (anything with `int Below(int n)`), so a test can pin its own
// sequence: the story digests depend on every arrangement drawn here staying the same.
#pragma once

#include <algorithm>
#include <vector>

#include "levels/level_spec.h"
#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::testing {

template <class Rng>
story::StoryConfig DrawArrangement(const levels::LevelSpec& spec, Rng& rng) {
  using story::ActorId;
  using story::Setting;
  std::vector<Setting> pool;
  const Setting first = spec.startingSettings.empty() ? Setting::Empty : spec.startingSettings[0];
  if (first != Setting::Empty) pool.push_back(first);
  std::vector<ActorId> chars;
  for (const levels::ToolSpec& t : spec.toolbox) {
    if (t.setting != Setting::Empty) pool.push_back(t.setting);
    if (t.IsActor() && story::IsCharacter(t.actorid)) chars.push_back(t.actorid);
  }
  if (pool.empty()) pool.push_back(first);

  story::StoryConfig config = story::StoryConfig::FromSpec(spec);
  for (std::size_t f = 0; f < config.settings.size(); ++f) {
    const int frame = static_cast<int>(f);
    const Setting s = spec.fixedSettings ? config.settings[f]
                                         : pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))];
    config.settings[f] = s;
    const int q = story::Solver::GetAnchorQuantity(s);
    for (int d = 0; d < q && !chars.empty(); ++d) {
      const int a = rng.Below(q);
      if (!story::Solver::CanAnchorTypeHoldCharacters(s, a)) continue;
      const ActorId id = chars[static_cast<std::size_t>(rng.Below(static_cast<int>(chars.size())))];
      const bool taken = std::any_of(config.placedChars.begin(), config.placedChars.end(), [&](const story::Actor& p) {
        return p.frame == frame && (p.anchor == a || p.id == id);
      });
      if (!taken) config.placedChars.push_back(story::Actor{id, frame, a, false});
    }
  }
  return config;
}

}  // namespace qh::testing
