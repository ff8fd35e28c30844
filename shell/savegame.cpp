/*
 * Keeps the player's progress in memory and moves it to and from a line-based text document in the
 * preferences store. Saving goes through SavegameToText, which sorts the solutions and writes them
 * out; loading goes through ParseSavegameText, which hands line after line to ReadLine and reports
 * an outcome that LoadSavegame acts on. Solved goals and work in progress share one list, keyed by
 * level and goal id. The campaign must be built before loading, because levels and goals are
 * checked against it.
 */
#include "shell/savegame.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "levels/campaign.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "util/enum.h"
#include "util/text.h"

namespace qh::shell {

using platform::LogLevel;

// --- Savegame ------------------------------------------------------------------------------------

int Savegame::GetSolutionIndex(LevelID levelId, std::string_view goalId) const {
  // The first match wins. ReadLine can append two entries with the same key, and then lookups and
  // SetSolution both work on the earlier one.
  for (std::size_t i = 0; i < solutions.size(); ++i)
    if (solutions[i].levelID == levelId && solutions[i].goalId == goalId) return static_cast<int>(i);
  return -1;
}

bool Savegame::IsGoalSolved(LevelID levelId, std::string_view goalId) const {
  // A stored entry is the whole proof of a solved goal; the arrangement itself is not checked
  // again here.
  return GetSolutionIndex(levelId, goalId) >= 0;
}

const StoryConfig* Savegame::GetSolution(LevelID levelId, std::string_view goalId) const {
  const int i = GetSolutionIndex(levelId, goalId);
  return i < 0 ? nullptr : &solutions[static_cast<std::size_t>(i)].config;
}

const StoryConfig* Savegame::GetCurrentConfig(LevelID levelId) const {
  return GetSolution(levelId, kCurrentGoalId);
}

std::vector<std::string> Savegame::GetSolvedGoals(LevelID levelId) const {
  std::vector<std::string> goals;
  for (const GoalSolution& s : solutions)
    if (s.levelID == levelId && std::find(goals.begin(), goals.end(), s.goalId) == goals.end())
      goals.push_back(s.goalId);
  return goals;
}

void Savegame::SetSolution(LevelID levelId, const std::string& goalId, const StoryConfig& config) {
  int i = GetSolutionIndex(levelId, goalId);
  if (i < 0) {
    // Appending may move the vector's storage, so `config` must not refer to an element of
    // `solutions` when the key is new.
    solutions.push_back(GoalSolution{levelId, goalId, StoryConfig{}});
    i = static_cast<int>(solutions.size()) - 1;
  }
  solutions[static_cast<std::size_t>(i)].config.CopyFrom(config);
}

void Savegame::SetCurrentConfig(LevelID levelId, const StoryConfig& config) {
  SetSolution(levelId, kCurrentGoalId, config);
}

namespace {

bool AllSolved(const Savegame& savegame, LevelID levelId, const std::vector<levels::LevelGoalSpec>& goals) {
  // all_of is true for an empty list, which is why a level without secrets counts as having them
  // solved.
  return std::all_of(goals.begin(), goals.end(),
                     [&](const levels::LevelGoalSpec& g) { return savegame.IsGoalSolved(levelId, g.id); });
}

}  // namespace

bool IsLevelSolvedMainGoals(const Savegame& savegame, LevelID levelId) {
  const levels::LevelSpec* spec = levels::Campaign::Find(levelId);
  // The null test comes first, so a level the campaign does not hold gives false before its goals
  // are touched.
  return spec && AllSolved(savegame, levelId, spec->goals);
}

bool IsLevelSolvedSecrets(const Savegame& savegame, LevelID levelId) {
  const levels::LevelSpec* spec = levels::Campaign::Find(levelId);
  return spec && AllSolved(savegame, levelId, spec->secrets);
}

// --- Writing -------------------------------------------------------------------------------------

namespace {

// Primary weight of one byte: punctuation and spaces, then digits, then letters without case,
// then everything beyond ASCII (UTF-8 titles) in byte order.
int PrimaryWeight(unsigned char c) {
  // The bands cannot overlap, since a byte adds at most 0xFF to its base: '_' is 0x5F, '9' is
  // 0x139, 'a' and 'A' are both 0x261, and byte 0x80 is 0x380. Testing for 0x80 first keeps
  // isalpha and isdigit to ASCII.
  if (c >= 0x80) return 0x300 + c;
  if (std::isalpha(c)) return 0x200 + std::tolower(c);
  if (std::isdigit(c)) return 0x100 + c;
  return c;
}

}  // namespace

// Compares in passes, so a later rule counts only when the earlier ones tie. "Goal2" and "goal1"
// are decided by the digit, not by the G; "goal" and "goal2" by length; "Goal" and "goal" by case,
// which puts "goal" first and returns 1.
int CultureCompare(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int wa = PrimaryWeight(static_cast<unsigned char>(a[i]));
    const int wb = PrimaryWeight(static_cast<unsigned char>(b[i]));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters: the first case difference decides, lower case first.
  for (std::size_t i = 0; i < n; ++i) {
    const bool la = std::islower(static_cast<unsigned char>(a[i])) != 0;
    const bool lb = std::islower(static_cast<unsigned char>(b[i])) != 0;
    if (la != lb) return la ? -1 : 1;
  }
  return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

std::string SavegameToText(Savegame& savegame) {
  // Reorders the caller's list, so an index from GetSolutionIndex or a pointer from GetSolution
  // taken before a save must not be used after it. The sort is stable to keep entries with the
  // same key in their order: the one lookups find now is also the first in the document, and so
  // the one found after loading. Levels are ordered by name rather than by enum value.
  std::stable_sort(savegame.solutions.begin(), savegame.solutions.end(),
                   [](const GoalSolution& x, const GoalSolution& y) {
                     const int level = CultureCompare(util::EnumNameView(x.levelID), util::EnumNameView(y.levelID));
                     if (level != 0) return level < 0;
                     return CultureCompare(x.goalId, y.goalId) < 0;
                   });
  std::string text = std::to_string(SAVEGAME_VERSION) + "\n";
  text += "last_level:" + util::EnumName(savegame.lastLevelId) + "\n";
  text += std::string("secret_levels_unlocked:") + (savegame.secretsUnlocked ? "True" : "False") + "\n";
  for (GoalSolution& s : savegame.solutions) {
    // ':' separates the pieces of a line and a line break ends it, so such an id would be split
    // differently on reading. The entry is left out of the text but stays in memory.
    if (s.goalId.empty() || s.goalId.find_first_of(":\r\n") != std::string::npos) {
      platform::LogError("SaveGame: goal id \"" + s.goalId + "\" of level " + util::EnumName(s.levelID) +
                         " cannot be stored; leaving it out");
      continue;
    }
    text += util::EnumName(s.levelID) + ":" + s.goalId + ":" + s.config.ToText() + "\n";
  }
  for (Achievement a : savegame.achievements) text += "secret:" + util::EnumName(a) + "\n";
  return text;
}

// --- Reading -------------------------------------------------------------------------------------

namespace {

// Thrown for a line whose value cannot be understood; it ends the reading, and ParseSavegameText
// turns it into the Failed outcome.
class SavegameLineError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Lines end in "\r\n" or "\n"; empty lines do not count.
std::vector<std::string_view> DocumentLines(std::string_view text) {
  // The lines are views into `text`, which must outlive them.
  std::vector<std::string_view> lines;
  for (std::string_view line : util::Split(text, "\n")) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ParseBoolean(std::string_view text) {
  if (EqualsIgnoringCase(text, "True")) return true;
  if (EqualsIgnoringCase(text, "False")) return false;
  std::string message = "\"";
  // The quoted value is cut at 60 characters so that a damaged line cannot flood the log.
  message.append(text.substr(0, 60)).append("\" is not a valid boolean");
  throw SavegameLineError(message);
}

bool DeclaresGoal(const levels::LevelSpec& spec, std::string_view goalId) {
  const auto named = [&](const levels::LevelGoalSpec& g) { return g.id == goalId; };
  return std::any_of(spec.goals.begin(), spec.goals.end(), named) ||
         std::any_of(spec.secrets.begin(), spec.secrets.end(), named);
}

// Applies one line to the result. Lines that are merely unknown are skipped and reading goes on; a
// bad boolean throws and stops it.
void ReadLine(std::string_view line, SavegameReadResult& result) {
  const auto pieces = util::Split(line, ":");
  // The version line passes through here too: "9" has no colon, gives one piece and is skipped.
  if (pieces.size() < 2) return;
  Savegame& sg = result.savegame;
  const std::string_view key = pieces[0];
  if (key == "secret_levels_unlocked") {
    sg.secretsUnlocked = ParseBoolean(pieces[1]);
  } else if (key == "last" || key == "last_level") {
    // Both spellings of the key are read; SavegameToText writes "last_level". A level known to the
    // enum but absent from the campaign becomes Invalid, so the progress does not point at a level
    // that cannot be found.
    const LevelID id = util::ParseEnum(pieces[1], LevelID::Invalid);
    sg.lastLevelId = levels::Campaign::Find(id) ? id : LevelID::Invalid;
  } else if (key == "secret") {
    const Achievement a = util::ParseEnum(pieces[1], Achievement::INVALID);
    if (a != Achievement::INVALID) sg.achievements.push_back(a);
  } else {
    const LevelID id = util::ParseEnum(key, LevelID::Invalid);
    // What is left must be a level line of level, goal and arrangement. An unknown level name or a
    // missing third piece drops the line without a log entry.
    if (id == LevelID::Invalid || pieces.size() < 3) return;
    const levels::LevelSpec* spec = levels::Campaign::Find(id);
    if (!spec) return;
    const std::string_view goalId = pieces[1];
    // "current" is accepted without being declared, since it marks work in progress and is not a
    // goal of the level.
    if (goalId != kCurrentGoalId && !DeclaresGoal(*spec, goalId)) {
      result.log.push_back({LogLevel::Warning, "WARNING: goal " + std::string(goalId) + " from level " +
                                                   util::EnumName(id) + " is not declared. Skipping."});
      return;
    }
    StoryConfig config = StoryConfig::FromText(pieces[2]);
    // "," names no frame at all: it would be written back as an empty configuration, which
    // the next load skips, so skip it now and keep load and save in step.
    if (config.settings.empty()) return;
    config.Sanitize(spec);
    // Appended without looking for an existing entry, which keeps the document's order.
    sg.solutions.push_back(GoalSolution{id, std::string(goalId), std::move(config)});
  }
}

}  // namespace

SavegameReadResult ParseSavegameText(std::string_view text) {
  SavegameReadResult result;
  const auto lines = DocumentLines(text);
  // The comparison is on the exact text of the first non-empty line, so "09" is refused just like
  // "8". Blank lines before it do no harm.
  if (lines.empty() || lines.front() != std::to_string(SAVEGAME_VERSION)) {
    result.outcome = SavegameReadOutcome::WrongVersion;
    result.log.push_back({LogLevel::Warning, "WRONG SAVEGAME VERSION"});
    return result;
  }
  // The try surrounds the whole loop: the first line that throws ends the reading, and what
  // earlier lines put into `result` stays there.
  try {
    for (std::string_view line : lines) ReadLine(line, result);
  } catch (const std::exception& e) {
    result.outcome = SavegameReadOutcome::Failed;
    result.log.push_back({LogLevel::Error, std::string("LoadSavegame failed: ") + e.what()});
  }
  return result;
}

// --- The controller's operations -----------------------------------------------------------------

bool SaveGame(Savegame& savegame, platform::Preferences& prefs) {
  const std::string text = SavegameToText(savegame);
  prefs.SetString(kSaveGameKey, text);
  // Logged before the flush, so the log holds the progress even when writing it fails.
  platform::LogMessage(text);
  if (prefs.Save()) return true;
  platform::LogError("SaveGame: progress could not be written; the stored one is unchanged");
  return false;
}

void SaveGameInBackground(Savegame& savegame, platform::Preferences& prefs) {
  const std::string text = SavegameToText(savegame);
  prefs.SetString(kSaveGameKey, text);
  // This entry shows what was handed over, not that it reached the disk; the function has no
  // result to tell.
  platform::LogMessage(text);
  prefs.SaveInBackground();
}

namespace {

void KeepAside(platform::Preferences& prefs, const std::string& why) {
  // MoveAside returns a name relative to the store's folder, so the folder is put in front for the
  // log.
  if (const auto aside = prefs.MoveAside(kSaveGameKey)) {
    platform::LogWarning(why + ": kept aside as " + (prefs.Folder() / *aside).string());
  } else {
    platform::LogError(why + ": could not be kept aside");
  }
}

void RebuildSolvedLevelSets(const Savegame& savegame, std::set<LevelID>& main, std::set<LevelID>& secret) {
  // Both sets are cleared first, so levels no longer solved drop out. Only levels listed in a
  // chapter can enter them, and one without secret goals enters the secret set.
  main.clear();
  secret.clear();
  for (const levels::Chapter& chapter : levels::Campaign::Data().chapters) {
    for (const levels::ChapterLevelEntry& entry : chapter.levels) {
      if (IsLevelSolvedMainGoals(savegame, entry.id)) main.insert(entry.id);
      if (IsLevelSolvedSecrets(savegame, entry.id)) secret.insert(entry.id);
    }
  }
}

}  // namespace

void LoadSavegame(platform::Preferences& prefs, Savegame& savegame, std::set<LevelID>& solvedLevelsMainGoals,
                  std::set<LevelID>& solvedLevelsSecretGoals) {
  // Reset before anything can return, so a missing document leaves an empty progress and not the
  // previous one.
  savegame = Savegame{};
  const auto text = prefs.GetString(kSaveGameKey);
  if (!text) {
    platform::LogMessage("SaveGame not found.");
    return;
  }
  SavegameReadResult read = ParseSavegameText(*text);
  savegame = std::move(read.savegame);
  for (const SavegameLogLine& line : read.log) platform::Log(line.level, line.text);

  switch (read.outcome) {
    case SavegameReadOutcome::WrongVersion:
      // A document from a newer game must survive the first save of this one.
      if (!DocumentLines(*text).empty()) KeepAside(prefs, "SaveGame of another version");
      return;
    case SavegameReadOutcome::Failed:
      // Moved aside before the next save can replace it. The break then leads to the rebuild, so
      // the sets match the part that was read.
      KeepAside(prefs, "unreadable SaveGame");
      platform::LogMessage("Failed to load, savegame cleared.");
      break;
    case SavegameReadOutcome::Loaded:
      break;
  }
  RebuildSolvedLevelSets(savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
}

void EraseSavegame(platform::Preferences& prefs, Savegame& savegame, std::set<LevelID>& solvedLevelsMainGoals,
                   std::set<LevelID>& solvedLevelsSecretGoals) {
  prefs.DeleteKey(kSaveGameKey);
  prefs.Save();
  // With the key gone, LoadSavegame takes its "not found" path: the progress is emptied and the
  // two sets are left as they are.
  LoadSavegame(prefs, savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
}

}  // namespace qh::shell
