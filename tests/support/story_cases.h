// Tables of stories for the rule tests. A StoryCase is a whole arrangement solved on a small
// editor level: its cast, the arrangement text, the events it must write in that order, the
// events it must not write and the frames that must hold no event of a type at all. A PlayedCase
// is a hand-built story played through the step table at one frame.
//
//   CheckStories({
//       {"a young one placed alive dies", {A::Juliet}, "Graveyard|Juliet,0,1",
//        {Died(0, A::Juliet, DeathCause::Natural)}, {Self(0, ET::Turns_Into_Ghost, A::Juliet)}},
//   });
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/solver.h"
#include "levels/level_spec.h"
#include "story/event_log.h"
#include "support/event_table.h"
#include "support/frame_player.h"
#include "support/story_builder.h"
#include "util/enum.h"

namespace qh::testing {

// A six-frame editor level whose toolbox offers `offeredSettings` and then the cast, in order
// (toolbox order decides who learns things first).
inline levels::LevelSpec CastLevel(const std::vector<ActorId>& cast,
                                   const std::vector<Setting>& offeredSettings = {}) {
  LevelBuilder level(LevelID::Editor_Level, 6);
  for (Setting s : offeredSettings) level.spec.toolbox.push_back({s, ActorId::None});
  for (ActorId id : cast) level.spec.toolbox.push_back({Setting::Empty, id});
  return level.spec;
}

inline Story SolveArrangement(const levels::LevelSpec& level, const std::string& arrangement,
                              const engine::Solver::SolveOptions& options = {}) {
  return engine::Solver::Solve(StoryConfig::FromText(arrangement), level, options);
}

inline Story SolveArrangement(const std::vector<ActorId>& cast, const std::string& arrangement,
                              const engine::Solver::SolveOptions& options = {}) {
  return SolveArrangement(CastLevel(cast), arrangement, options);
}

struct StoryCase {
  const char* name;
  std::vector<ActorId> cast;
  std::string arrangement;
  std::vector<ExpectedEvent> expected;
  std::vector<ExpectedEvent> absent = {};
  // Frames that must hold no event of a type, whoever it names.
  std::vector<std::pair<int, ET>> noneOf = {};
  bool forVideo = false;
  // Settings the level offers besides the cast (some rules look at what the game holds).
  std::vector<Setting> offeredSettings = {};
};

inline void CheckStories(const std::vector<StoryCase>& cases) {
  for (const StoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Solver::SolveOptions options;
    options.tunedForVideoRecording = c.forVideo;
    const Story story = SolveArrangement(CastLevel(c.cast, c.offeredSettings), c.arrangement, options);
    EXPECT_EQ(LogMismatch(story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(story, row), "");
    for (const auto& [frame, type] : c.noneOf)
      EXPECT_FALSE(story::Solver::HasEvent(story, frame, type)) << util::EnumName(type) << " in frame " << frame;
  }
}

// A hand-built story whose causes other rule groups would write (a hatred, a heartbreak, a
// mask), played through the whole step table at `frame`.
struct PlayedCase {
  const char* name;
  std::vector<ActorId> cast;
  std::vector<Setting> settings;
  std::vector<Actor> placed;
  std::vector<EventRow> log;
  int frame;
  std::vector<ExpectedEvent> expected;
  std::vector<ExpectedEvent> absent = {};
};

inline Story Play(const PlayedCase& c) {
  StoryBuilder builder(c.settings);
  for (const Actor& a : c.placed) builder.Place(a.id, a.frame, a.anchor);
  builder.Log(c.log);
  FramePlayer player(builder.Build(), CastLevel(c.cast));
  player.Play(c.frame);
  return player.story;
}

inline void CheckPlayed(const std::vector<PlayedCase>& cases) {
  for (const PlayedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Story story = Play(c);
    EXPECT_EQ(LogMismatch(story, c.expected), "");
    for (const ExpectedEvent& row : c.absent) EXPECT_EQ(LogHasNo(story, row), "");
  }
}

}  // namespace qh::testing
