// A book for a level page shown on its own, without the book: it answers from its fields, keeps
// the progress in memory (counting the writes it was asked for) and the clipboard too. The
// render command draws a level's page through it; scene tests and benchmarks drive pages with it.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "levelpage/level_page_host.h"
#include "levels/campaign.h"
#include "presentation/animation_loader.h"

namespace qh::levelpage {

class StandaloneLevelHost : public LevelPageHost {
 public:
  GameState state = GameState::OpenOnPage;
  shell::ScreenMetrics metrics{{-1.692f, -1, 3.384f, 2}, {1218, 720}, true};
  Savegame progress;
  std::optional<story::StoryConfig> arrangement;  // shown instead of the level's own start
  std::string clipboard;
  int writes = 0;
  bool ghost = false;
  bool tunedForVideoRecording = false;
  bool showExpressionLabels = false;
  bool developmentBuild = false;
  bool everSolvedASecretLevel = false;
  std::vector<platform::Key> keysDown;
  presentation::AnimationLoader* pictures = nullptr;

  GameState State() const override { return state; }
  const shell::ScreenMetrics& Metrics() const override { return metrics; }
  void SetCursor(CursorType) override {}
  std::shared_ptr<const platform::Sprite> GetSprite(const std::string& id) override {
    const auto frames = pictures->GetFrames(id, true);
    return frames->empty() ? nullptr : frames->back().sprite;
  }
  bool TunedForVideoRecording() const override { return tunedForVideoRecording; }
  bool AllowFrameDraggingEverywhere() const override { return false; }
  bool ShowExpressionLabels() const override { return showExpressionLabels; }
  bool IsDevelopmentBuild() const override { return developmentBuild; }
  bool CurrentPageIsWherePlayerIsAt() const override { return true; }
  bool KeyDown(platform::Key key) const override {
    return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
  }
  story::StoryConfig ArrangementToShow(LevelID id) override {
    if (arrangement) return *arrangement;
    return story::StoryConfig::FromSpec(*levels::Campaign::Find(id));
  }
  Savegame& SaveData() override { return progress; }
  void WriteProgress() override { ++writes; }
  bool IsJesterEnabledForLevel(LevelID) const override { return progress.secretsUnlocked; }
  bool IsLevelSolvedMainGoals(LevelID id) const override { return shell::IsLevelSolvedMainGoals(progress, id); }
  bool IsLevelSolvedSecrets(LevelID id) const override { return shell::IsLevelSolvedSecrets(progress, id); }
  bool HasEverSolvedASecretLevel() const override { return everSolvedASecretLevel; }
  void GrantAchievement(Achievement) override {}
  void NotifyAdvertising(const std::string&) override {}
  bool& HasEverSeenAGhost() override { return ghost; }
  std::string GetClipboard() override { return clipboard; }
  void SetClipboard(const std::string& text) override { clipboard = text; }
};

}  // namespace qh::levelpage
