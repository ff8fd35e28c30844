// The level model: one page of the book with its strip of frames, toolbox, optional fixed
// settings, goals, secret goals and the evaluator that decides which goals a story reaches.
// Levels are built once at start-up (campaign.h) and only read afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "story/actor_set.h"
#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::levels {

using story::ActorId;
using story::Setting;
using story::LevelID;
using story::TutorialType;
using story::GoalsType;
using story::Achievement;

// One toolbox entry: either a setting (actorid None) or an actor (setting Empty).
struct ToolSpec {
  Setting setting = Setting::Empty;
  ActorId actorid = ActorId::None;

  bool IsActor() const { return actorid != ActorId::None; }
  bool IsSetting() const { return setting != Setting::Empty; }
  bool IsValid() const { return IsActor() || IsSetting(); }
  bool operator==(const ToolSpec&) const = default;
};

struct LevelGoalSpec {
  std::string id;           // unique among the level's goals and secrets together
  std::string description;  // as shown on the goal panel
  std::string englishDescription = {};  // the designer's own wording; empty for "as description"
};

// The goal ids a story reached, in the order the evaluator named them.
struct EvaluatorResult {
  story::OrderedSet<std::string> goals;
  void SetGoal(const std::string& goal) { goals.Add(goal); }
  bool Has(const std::string& goal) const { return goals.Contains(goal); }
};

struct LevelSpec;
using GoalsEvaluator = std::function<void(const LevelSpec&, const story::Story&, EvaluatorResult&)>;

struct LevelSpec {
  LevelID id = LevelID::Invalid;
  int frames = 0;
  TutorialType tutorial = TutorialType::None;  // set when the level joins a chapter
  std::vector<Setting> startingSettings;       // `frames` entries
  std::optional<std::vector<Setting>> fixedSettings;  // when present the player cannot change them
  GoalsEvaluator evaluator;
  GoalsType goalsType = GoalsType::None;
  std::vector<ToolSpec> toolbox;  // toolbox order
  std::vector<LevelGoalSpec> goals;
  std::vector<LevelGoalSpec> secrets;

  // Runs the evaluator (if any) and returns what it reached.
  EvaluatorResult Evaluate(const story::Story& story) const {
    EvaluatorResult result;
    if (evaluator) evaluator(*this, story, result);
    return result;
  }
};

// A global achievement.
struct SecretSpec {
  Achievement id = Achievement::INVALID;
  std::string description;
  std::function<bool(const story::Story&)> evaluator;
};

// One solved goal as the savegame keeps it.
struct GoalSolution {
  LevelID levelID = LevelID::Invalid;
  std::string goalId;
  story::StoryConfig config;
};

struct ChapterLevelEntry {
  LevelID id = LevelID::Invalid;
  std::string title;
  bool locked = false;
  std::string englishTitle = {};  // empty: the English book shows `title`
};

struct Chapter {
  std::string chapterTitle;
  std::string headerTitle;
  std::optional<std::string> illustrationId;  // none for the special chapters
  std::vector<ChapterLevelEntry> levels;
  bool excludeFromTesting = false;
  bool startingChapter = false;
  // Empty: the English book shows the Chinese text (the special chapters' titles are ids).
  std::string englishChapterTitle = {};
  std::string englishHeaderTitle = {};
};

}  // namespace qh::levels
