// The questions the book asks of the player's progress: which levels are solved, whether every
// main or secret goal of the book is, where the secrets still wait. Answered from the savegame
// and the campaign's chapters; nothing is cached, so an answer is always the progress of now.
#pragma once

#include <vector>

#include "levels/level_spec.h"
#include "shell/savegame.h"

namespace qh::shell {

// The developer overrides that pretend the book is finished.
struct ProgressOverrides {
  bool forceAllMainGoalsSolved = false;
  bool forceAllSecretsSolved = false;
};

class BookProgress {
 public:
  BookProgress(const Savegame& savegame, const std::vector<levels::Chapter>& chapters, ProgressOverrides overrides = {})
      : savegame_(savegame), chapters_(chapters), overrides_(overrides) {}

  bool IsLevelSolvedMainGoals(story::LevelID id) const;
  bool IsLevelSolvedSecrets(story::LevelID id) const;
  // Every level of every chapter has its goals solved, or is locked.
  bool AreAllMainGoalsSolved() const;
  bool AreAllSecretLevelsSolved() const;
  bool HasSolvedASecretInChapter(const levels::Chapter& chapter) const;
  bool HasEverSolvedASecretLevel() const;
  bool IsJesterEnabled() const { return savegame_.secretsUnlocked; }
  bool IsEndingPageUnlocked() const { return AreAllSecretLevelsSolved(); }
  // The first level, chapters and levels in book order, whose secret goals are not all solved;
  // Invalid when there is none.
  story::LevelID FirstLevelWithUnsolvedSecrets() const;
  const shell::Savegame& Progress() const { return savegame_; }
  const std::vector<levels::Chapter>& Chapters() const { return chapters_; }

 private:
  const shell::Savegame& savegame_;
  const std::vector<levels::Chapter>& chapters_;
  ProgressOverrides overrides_;
};

}  // namespace qh::shell
