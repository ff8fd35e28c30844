// The arrangements a level page has shown since it opened, so the player can take changes back
// (Ctrl+Z) and make them again (Ctrl+Y, Ctrl+Shift+Z). A step is what the page stores as the
// level's work in progress after a recomputation: a drop, a move, an erase, a frame dragged, a
// paste or R's clear each leave one, however many engine frames the gesture took. The history
// belongs to the page, not to the level, so a paste that opened another level is one step too,
// and taking it back opens the level before it again.
//
// What stays true: the current step is the arrangement on the page; a step recorded after an
// undo forgets the steps that were undone; restoring a step never records a new one.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::levelpage {

struct ArrangementStep {
  story::LevelID level = story::LevelID::Invalid;
  story::StoryConfig config;
};

// Where two arrangements of the same level differ, so a restored arrangement animates like a
// change made by hand: from its first changed frame on, with a fade-in where a setting changed.
struct ArrangementDifference {
  int firstFrame = -1;                // -1: the two are the same
  std::vector<bool> settingChanged;   // one per frame
};
ArrangementDifference CompareArrangements(const story::StoryConfig& before, const story::StoryConfig& after,
                                          int frames);

class UndoHistory {
 public:
  // A long session keeps its latest steps; each is a few hundred bytes.
  static constexpr std::size_t kMaxSteps = 500;

  // The arrangement the page now stores. Equal to the current step: nothing. Right after
  // Undo/Redo: it replaces the restored step (the rules may have settled it), no new step.
  // Otherwise a new step after the current one, and the undone steps are forgotten.
  void Record(story::LevelID level, const story::StoryConfig& config);
  // The step to show instead of the current one; nullopt when there is none to go to.
  std::optional<ArrangementStep> Undo();
  std::optional<ArrangementStep> Redo();
  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < steps_.size(); }
  std::size_t Size() const { return steps_.size(); }

 private:
  std::vector<ArrangementStep> steps_;
  std::size_t current_ = 0;  // index into steps_ (meaningless while steps_ is empty)
  bool restoring_ = false;
};

}  // namespace qh::levelpage
