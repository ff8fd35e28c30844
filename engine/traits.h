// What the engine knows of characters and anchor slots without playing a story: where an actor
// may stand, which settings are states of mind, and each character's gender, orientation, age,
// immortality and envy. Orientation, age and immortality depend on what the story did to the
// character by a frame; everything here only reads.
#pragma once

#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::engine {
// The engine speaks the story vocabulary throughout.
using namespace qh::story;
}  // namespace qh::engine

namespace qh::engine::Solver {
using namespace story::Solver;

// Whether `id` may stand at anchor `anchor` of frame `frame`: only the snake in the tree, nobody
// into a closed or opening cage, nobody the engine already fixed in that frame, otherwise any
// character-holding slot. An index outside the frame's setting answers false.
bool IsPlaceable(const Story& story, int frame, int anchor, ActorId id);

// Settings that show a state of mind rather than a place (a prisoner may appear in them).
bool IsSettingAbstract(Setting setting);

Gender GetGender(ActorId id);
// Vampires desire nobody; everyone else may love anyone.
SexualOrientation GetSexualOrientation(const Story& story, int frame, ActorId id);
// Old once the story aged the character by `frame`; never Immortal.
ActorAge Age(const Story& story, int frame, ActorId id);
bool IsImmortal(const Story& story, int frame, ActorId id);
bool IsEnvious(ActorId id);

}  // namespace qh::engine::Solver
