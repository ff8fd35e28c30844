// Any arrangement the player can make over any small level must solve without a fault, leave
// every standing actor in a slot of its frame, and solve to the same story twice.
#include <cstdint>
#include <vector>

#include "engine/expressions.h"
#include "engine/solver.h"
#include "support/story_builder.h"

using namespace qh;
using namespace qh::story;

namespace {

// Reads the input a byte at a time; past the end it answers 0, so every input is a level.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Next() { return at < size ? data[at++] : 0; }
  bool Done() const { return at >= size; }
  template <class E>
  E Pick() {
    return static_cast<E>(Next() % util::EnumCount<E>());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  const int frames = 1 + in.Next() % 6;
  testing::LevelBuilder level(LevelID::Editor_Level, frames);
  const int settingTools = in.Next() % 8;
  for (int i = 0; i < settingTools; ++i) level.Settings({in.Pick<Setting>()});
  const int actorTools = in.Next() % 10;
  for (int i = 0; i < actorTools; ++i) {
    const ActorId id = in.Pick<ActorId>();
    if (id != ActorId::None) level.Actors({id});
  }

  StoryConfig config;
  for (int f = 0; f < frames; ++f) config.settings.push_back(in.Pick<Setting>());
  while (!in.Done()) {
    const ActorId id = in.Pick<ActorId>();
    const int frame = in.Next() % (frames + 1);  // one past the end, for Sanitize to drop
    const int anchor = in.Next() % 5;
    config.placedChars.push_back(Actor{id, frame, anchor, false});
  }
  config.Sanitize(&level.spec);

  const Story story = engine::Solver::Solve(config, level.spec);
  if (story.settings != config.settings) __builtin_trap();
  for (const Actor& a : story.actors) {
    if (a.anchor < 0) continue;
    if (a.frame < 0 || a.frame >= story.FrameCount()) __builtin_trap();
    if (Solver::GetAnchorType(story.settings[static_cast<std::size_t>(a.frame)], a.anchor) == AnchorType::Invalid)
      __builtin_trap();
  }
  // Everyone standing in a frame shows something; nobody else does.
  for (const ExpressionEntry& entry : story.expressions)
    if ((entry.expression.type == Expression::None) == Solver::IsActive(story, entry.frame, entry.id))
      __builtin_trap();
  for (int f = 0; f < story.FrameCount(); ++f)
    for (ActorId id : Solver::ActiveChars(story, f))
      if (engine::Solver::GetExpression(story, f, id).type == Expression::None) __builtin_trap();
  const Story again = engine::Solver::Solve(config, level.spec);
  if (story.events != again.events || story.actors != again.actors) __builtin_trap();
  return 0;
}
