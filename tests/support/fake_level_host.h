// A book for a level page without the book, for scene tests and benchmarks: the stand-alone host
// the render command uses too, whose fields the tests set.
#pragma once

#include "levelpage/standalone_host.h"

namespace qh::testing {

using levelpage::CursorType;
using levelpage::GameState;
using levelpage::Savegame;
using story::Achievement;
using story::LevelID;
using story::StoryConfig;

using FakeLevelHost = levelpage::StandaloneLevelHost;

}  // namespace qh::testing
