/*
 * Turns one engine frame's input events and recomputation result into an ordered list of sound
 * requests, then offers them to the sound service. The free function builds the list without
 * playing anything, and the page's method of the same name plays it, so the choice of sounds can
 * be examined without a page. Goal sounds come first, then one sound per event in event order,
 * then the first-ghost greeting, then the expressions gathered on the way. The two memory flags
 * are references, so what one call writes is what the next one reads.
 */
#include "levelpage/sound_scheduling.h"

#include "engine/traits.h"
#include "levelpage/level_page.h"
#include "story/event_log.h"
#include "story/life_queries.h"

namespace qh::levelpage {

namespace Solver = engine::Solver;
using sound::Id;
using sound::SoundChoices;
using sound::SoundId;
using story::Expression;
using story::ExpressionEntry;

namespace {

// An expression the previous story already showed for the same actor in the same frame (the
// actor standing there then too) is no news.
bool AlreadyShown(const story::Story* previous, const ExpressionEntry& entry) {
  // With no previous story, or with the actor not active in this frame back then, everything
  // counts as new, even if a matching expression entry exists.
  if (!previous || !Solver::IsActive(*previous, entry.frame, entry.id)) return false;
  for (const ExpressionEntry& old : previous->expressions)
    if (old.id == entry.id && old.frame == entry.frame && old.expression.type == entry.expression.type) return true;
  return false;
}

}  // namespace

std::vector<SoundChoices> ScheduleSounds(const story::Story* story, const std::vector<InputEvent>& events,
                                         const RecomputeStoryResult& result, SoundSchedulingMemory memory) {
  std::vector<SoundChoices> requests;
  auto request = [&](SoundId id) { requests.push_back({Id(id)}); };

  // The goal first: it outranks whatever else the frame brings.
  if (result.solvingSecrets) {
    // Both branches read the same two flags; solvingSecrets only selects the sound family. The
    // first-time flag is tested first, so at most one goal sound is requested.
    if (result.solvedMainGoalFirstTime) request(SoundId::secret_solved_first_time);
    else if (result.solvedMainGoal) request(SoundId::secret_solved);
  } else {
    if (result.solvedMainGoalFirstTime) request(SoundId::goal_solved_first_time);
    else if (result.solvedMainGoal) request(SoundId::goal_solved);
  }

  // Points into story->expressions, so the story must stay unchanged until the loop at the end has
  // read them. Nothing removes duplicates: two events that gather the same entry request its sound
  // twice.
  std::vector<const ExpressionEntry*> reactions;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case story::InputEventType::PlacedActor: {
        // A null story counts as no ghost, and the placing sound is still requested; only the
        // reactions need a story.
        const bool ghost = story && story::Solver::IsGhost(*story, e.frame, e.actor);
        requests.push_back(sound::PlacedActorSound(e.actor, ghost));
        if (!story) break;
        for (const ExpressionEntry& x : story->expressions) {
          if (x.frame != e.frame || x.expression.type == Expression::Idle) continue;
          if (!Solver::IsActive(*story, x.frame, x.id) || AlreadyShown(result.previousResult.get(), x)) continue;
          // If actor A is placed and B in the same frame has a new expression with this flag, B
          // stays silent; A's own would sound.
          if (x.expression.soundsOnlyWhenPlaced && x.id != e.actor) continue;
          reactions.push_back(&x);
        }
        break;
      }
      case story::InputEventType::PlacedSetting:
        // A new scene: everyone in it shows something new, standing still included.
        if (story)
          for (const ExpressionEntry& x : story->expressions)
            if (x.frame == e.frame) reactions.push_back(&x);
        // Reads the flag as the latest pick left it, including a pick earlier in this same list,
        // so the order of events matters.
        requests.push_back(sound::PlacedSettingSound(memory.pickedFromToolbox, e.setting));
        break;
      case story::InputEventType::RemovedActor: request(SoundId::removed_actor); break;
      case story::InputEventType::ClearFrame: request(SoundId::clear_frame); break;
      case story::InputEventType::ReplaceTargetFrameWith: request(SoundId::placed_frame); break;
      case story::InputEventType::PickedFrame: request(SoundId::picked_frame); break;
      case story::InputEventType::PickedActorFromToolbox:
      case story::InputEventType::PickedActorFromFrame: {
        memory.pickedFromToolbox = e.type == story::InputEventType::PickedActorFromToolbox;
        requests.push_back(sound::PickActorSound(memory.pickedFromToolbox, e.actor, Solver::GetGender(e.actor)));
        break;
      }
      case story::InputEventType::PickedSettingFromToolbox:
      case story::InputEventType::PickedSettingFromFrame:
        memory.pickedFromToolbox = e.type == story::InputEventType::PickedSettingFromToolbox;
        requests.push_back(sound::PickSettingSound(memory.pickedFromToolbox, e.setting));
        break;
    }
  }

  // The first ghost of the run is greeted once, whichever page shows it.
  if (story && !memory.hasEverSeenAGhost)
    for (const story::Actor& a : story->actors)
      if (Solver::IsActive(*story, a.frame, a.id) && story::Solver::IsGhost(*story, a.frame, a.id)) {
        // Set on the request, whether or not a sound then plays. The break keeps two ghosts in one
        // story from being greeted twice.
        memory.hasEverSeenAGhost = true;
        request(SoundId::seen_ghost_for_the_first_time);
        break;
      }

  for (const ExpressionEntry* x : reactions) requests.push_back(sound::ExpressionSound(x->id, x->expression.type));
  return requests;
}

// ---- On the page ------------------------------------------------------------------------------

bool LevelPage::EnqueueSound(const sound::SoundChoices& ids) {
  if (!services_.sound) return false;
  // Stops at the first id the service accepts: if the first of three is refused and the second
  // plays, the third is never tried. An empty list gives false.
  for (const std::string& id : ids)
    if (services_.sound->PlaySfx(id)) return true;
  return false;
}

// The explicit SoundChoices selects the other overload; passing the bare string would call this
// one again without end.
void LevelPage::EnqueueSound(const std::string& id) { EnqueueSound(sound::SoundChoices{id}); }

void LevelPage::ScheduleSounds(LevelState& level, const std::vector<InputEvent>& events,
                               const RecomputeStoryResult& result) {
  // The const covers the struct, not what its references name, so the scheduler still updates the
  // page's and the host's flags.
  const SoundSchedulingMemory memory{pickedFromToolbox, host_.HasEverSeenAGhost()};
  for (const SoundChoices& request : levelpage::ScheduleSounds(level.story.get(), events, result, memory))
    EnqueueSound(request);
}

}  // namespace qh::levelpage
