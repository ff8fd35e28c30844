// Plays chosen frames of a hand-built story through the whole step table, as a solve would,
// on top of the events the story already holds. For rules whose causes other rule groups
// write (a hatred, a heartbreak, a mask): the test logs the cause and plays the frame.
//
//   FramePlayer p(StoryBuilder({Setting::Castle, Setting::Murder})
//                     .Place(ActorId::Romeo, 1, 1)
//                     .Log({{0, ET::Hates, ActorId::Tim, ActorId::Romeo}})
//                     .Build(),
//                 LevelBuilder(LevelID::Editor_Level, 2).Actors({ActorId::Tim, ActorId::Romeo}).spec);
//   p.Play(1);
#pragma once

#include <utility>
#include <vector>

#include "engine/frame_steps.h"
#include "engine/solver.h"
#include "levels/level_spec.h"

namespace qh::testing {

struct FramePlayer {
  story::Story story;
  levels::LevelSpec level;
  story::StoryConfig config;
  engine::Solver::SolveOptions options;
  std::vector<story::ActorId> cast;

  FramePlayer(story::Story s, levels::LevelSpec spec) : story(std::move(s)), level(std::move(spec)) {
    config.settings = story.settings;
    cast = engine::Solver::ToolboxChars(level);
  }

  // Runs steps 1 to 69 on one frame, with the frame's records as its starting characters.
  void Play(int frame) {
    engine::Solver::FrameContext ctx{config, level, options, cast, story, frame,
                                     story.settings[static_cast<std::size_t>(frame)],
                                     engine::Solver::ActiveCharsAt(story.actors, frame), -1};
    engine::Solver::RunFrameSteps(ctx);
  }
  // Every frame from `first` to the last, in order.
  void PlayFrom(int first) {
    for (int f = first; f < story.FrameCount(); ++f) Play(f);
  }
};

}  // namespace qh::testing
