/*
 * Answers questions about solved goals by walking the book's chapters and asking the savegame
 * about one level at a time. The book-wide answers are built on the per-level ones. The overrides
 * act only on the two book-wide checks, so a single level still reports its real state when they
 * are set.
 */
#include "shell/book_progress.h"

#include <algorithm>

#include "levels/campaign.h"

namespace qh::shell {

namespace {

// False for an empty list of goals, so a level without secrets never counts as one with a solved
// secret.
bool HasAnySolved(const Savegame& savegame, story::LevelID id, const std::vector<levels::LevelGoalSpec>& goals) {
  return std::any_of(goals.begin(), goals.end(),
                     [&](const levels::LevelGoalSpec& g) { return savegame.IsGoalSolved(id, g.id); });
}

}  // namespace

bool BookProgress::IsLevelSolvedMainGoals(story::LevelID id) const { return shell::IsLevelSolvedMainGoals(savegame_, id); }

bool BookProgress::IsLevelSolvedSecrets(story::LevelID id) const { return shell::IsLevelSolvedSecrets(savegame_, id); }

// Locked entries are skipped, so the answer can be true while levels are still locked; with no
// unlocked level at all it is true as well.
bool BookProgress::AreAllMainGoalsSolved() const {
  if (overrides_.forceAllMainGoalsSolved) return true;
  for (const levels::Chapter& chapter : chapters_)
    for (const levels::ChapterLevelEntry& entry : chapter.levels)
      if (!entry.locked && !IsLevelSolvedMainGoals(entry.id)) return false;
  return true;
}

bool BookProgress::AreAllSecretLevelsSolved() const {
  if (overrides_.forceAllSecretsSolved) return true;
  for (const levels::Chapter& chapter : chapters_)
    for (const levels::ChapterLevelEntry& entry : chapter.levels)
      if (!entry.locked && !IsLevelSolvedSecrets(entry.id)) return false;
  return true;
}

bool BookProgress::HasSolvedASecretInChapter(const levels::Chapter& chapter) const {
  for (const levels::ChapterLevelEntry& entry : chapter.levels) {
    const levels::LevelSpec* spec = levels::Campaign::Find(entry.id);
    // A level for which the campaign has no spec counts as having no secrets.
    if (spec && HasAnySolved(savegame_, entry.id, spec->secrets)) return true;
  }
  return false;
}

bool BookProgress::HasEverSolvedASecretLevel() const {
  return std::any_of(chapters_.begin(), chapters_.end(),
                     [&](const levels::Chapter& c) { return HasSolvedASecretInChapter(c); });
}

story::LevelID BookProgress::FirstLevelWithUnsolvedSecrets() const {
  for (const levels::Chapter& chapter : chapters_)
    for (const levels::ChapterLevelEntry& entry : chapter.levels)
      if (!IsLevelSolvedSecrets(entry.id)) return entry.id;
  return story::LevelID::Invalid;
}

}  // namespace qh::shell
