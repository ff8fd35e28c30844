// What the level page wants heard in one engine frame: the goal just reached, every pick and
// drop of the frame, the first ghost of the run, and the reactions the last change brought
// about. Each request lists its ids from the most specific to the generic one (sound_ids.h
// composes them), and the page hands the requests to the sound manager in this order, so a
// burst of them is mixed by priority in the same frame.
//
// Reactions are heard only where they are new: placing a character sounds the expressions of
// its frame that changed (and those kept for the one placed, like lying down in a grave),
// placing a setting every expression of the frame it now shows.
#pragma once

#include <vector>

#include "levelpage/level_state.h"
#include "sound/sound_ids.h"

namespace qh::levelpage {

// What the requests depend on besides the frame's events and recomputation. Both flags live
// longer than one frame: `pickedFromToolbox` on the page (where the last pick came from, which
// a later drop of a setting names), `hasEverSeenAGhost` for the whole run.
struct SoundSchedulingMemory {
  bool& pickedFromToolbox;
  bool& hasEverSeenAGhost;
};

// The frame's requests in the order they are to be offered. `story` is the story the page
// shows now (after the frame's recomputation, if any); null before the first one.
std::vector<sound::SoundChoices> ScheduleSounds(const story::Story* story, const std::vector<InputEvent>& events,
                                                const RecomputeStoryResult& result, SoundSchedulingMemory memory);

}  // namespace qh::levelpage
