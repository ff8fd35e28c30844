// The player's progress: the last level opened, whether the secret goals are switched on, one
// stored arrangement per solved goal and per level's work in progress ("current"), and the
// achievements earned. It lives as one text document under the stored preference "SaveGame":
//
//   9
//   last_level:Demo_FirstLove
//   secret_levels_unlocked:False
//   Demo_FirstLove:current:Marriage,Empty,Graveyard|Romeo,0,1
//   secret:ROMEO_AND_JULIET
//
// Reading is split in two: ParseSavegameText needs no store (text in, progress and log lines
// out, checked against the levels of the campaign already built by Campaign::LoadSpecs) so it
// can be fuzzed and tested without one; LoadSavegame adds the store, the log and the rules that
// protect a document it cannot use. Nothing here ever deletes a stored
// document it failed to read: such a document is moved aside as SaveGame.unreadable-<time>.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_spec.h"
#include "platform/log.h"
#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::platform {
class Preferences;
}

namespace qh::shell {

using levels::GoalSolution;
using story::Achievement;
using story::LevelID;
using story::StoryConfig;

inline constexpr int SAVEGAME_VERSION = 9;
inline constexpr const char* kSaveGameKey = "SaveGame";
// The goal id that holds a level's work in progress.
inline constexpr const char* kCurrentGoalId = "current";

struct Savegame {
  LevelID lastLevelId = LevelID::Invalid;
  std::vector<GoalSolution> solutions;     // load or insertion order; sorted by each save
  std::vector<Achievement> achievements;   // order earned
  bool secretsUnlocked = false;

  // Index of the first solution with that level and goal id, -1 if none.
  int GetSolutionIndex(LevelID levelId, std::string_view goalId) const;
  bool IsGoalSolved(LevelID levelId, std::string_view goalId) const;
  // The stored arrangement, or null. The pointer stays valid until `solutions` changes.
  const StoryConfig* GetSolution(LevelID levelId, std::string_view goalId) const;
  const StoryConfig* GetCurrentConfig(LevelID levelId) const;
  // The distinct goal ids stored for the level, in list order, "current" included.
  std::vector<std::string> GetSolvedGoals(LevelID levelId) const;
  // Copies `config` into the entry of that key, appending the entry when missing.
  void SetSolution(LevelID levelId, const std::string& goalId, const StoryConfig& config);
  void SetCurrentConfig(LevelID levelId, const StoryConfig& config);
};

// Every main goal (or every secret goal) of the level is solved; a level without such goals
// counts as solved. False for a level the campaign does not hold.
bool IsLevelSolvedMainGoals(const Savegame& savegame, LevelID levelId);
bool IsLevelSolvedSecrets(const Savegame& savegame, LevelID levelId);

// String order used for the solution lines: case-insensitive first (punctuation before digits
// before letters), then lower case before upper case, then byte order, so the document reads
// the same on every machine. Negative, zero or positive.
int CultureCompare(std::string_view a, std::string_view b);

// The document. Sorts `solutions` in place first (level member name, then goal id).
// Entries whose goal id is empty or holds ':' or a line break cannot be written back
// faithfully and are left out with a logged error.
std::string SavegameToText(Savegame& savegame);

// --- Reading ----------------------------------------------------------------------------------

enum class SavegameReadOutcome {
  Loaded,         // every line was read (lines the rules skip included)
  WrongVersion,   // no line, or the first line is not "9": nothing was read
  Failed,         // a line could not be read; what came before it was kept
};

struct SavegameLogLine {
  platform::LogLevel level;
  std::string text;
  bool operator==(const SavegameLogLine&) const = default;
};

struct SavegameReadResult {
  Savegame savegame;  // whatever was read before the end or the failure
  SavegameReadOutcome outcome = SavegameReadOutcome::Loaded;
  std::vector<SavegameLogLine> log;  // the lines LoadSavegame logs, in order
};

// Reads a document against the levels of the built campaign (levels::Campaign, a global that
// must be loaded first). Never throws.
SavegameReadResult ParseSavegameText(std::string_view text);

// --- The controller's operations ---------------------------------------------------------------
// The main controller owns the progress and the two sets of levels already shown as solved on
// the index pages; these do the work of its SaveGame, LoadSavegame and EraseSavegame.

// Writes the document into "SaveGame", logs it and flushes the store. False when the flush failed
// (logged); the progress in memory is unchanged either way, and the old document stays whole.
bool SaveGame(Savegame& savegame, platform::Preferences& prefs);
// The same, written beside the game (Preferences::SaveInBackground): a play that saves after
// every drop does not wait for the disk. Failures come back through CollectBackgroundFailures.
void SaveGameInBackground(Savegame& savegame, platform::Preferences& prefs);

// Replaces `savegame` with what "SaveGame" holds. A document of another version, or one that
// fails partway, is moved aside (logged with its new name) so no later save can overwrite it;
// the failed case keeps the progress read before the failure, which the next SaveGame stores.
// The two sets are rebuilt from the campaign's chapters unless nothing was found or the
// version was wrong, in which case they keep their content.
void LoadSavegame(platform::Preferences& prefs, Savegame& savegame,
                  std::set<LevelID>& solvedLevelsMainGoals, std::set<LevelID>& solvedLevelsSecretGoals);

// Deletes "SaveGame" (flushed at once, so the progress does not come back after a crash) and
// loads again, which leaves an empty progress.
void EraseSavegame(platform::Preferences& prefs, Savegame& savegame,
                   std::set<LevelID>& solvedLevelsMainGoals, std::set<LevelID>& solvedLevelsSecretGoals);

}  // namespace qh::shell
