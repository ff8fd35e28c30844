// What the level page asks of the book it lies in: the book's state and options, the cursor,
// pictures by id, the progress (read, changed, written), the questions about the player's
// progress, and the hooks for achievements and the advertising service. The main controller
// provides it; tests provide their own.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/input.h"
#include "shell/book_types.h"
#include "shell/savegame.h"
#include "story/vocabulary.h"

namespace qh::levelpage {

using shell::CursorType;
using shell::GameState;
using shell::Savegame;
using story::Achievement;
using story::LevelID;

class LevelPageHost {
 public:
  virtual ~LevelPageHost() = default;

  // ---- The book ----
  virtual GameState State() const = 0;
  virtual const shell::ScreenMetrics& Metrics() const = 0;
  virtual void SetCursor(CursorType type) = 0;
  // The last picture of the frame animation `id` (the error picture when it does not exist).
  virtual std::shared_ptr<const platform::Sprite> GetSprite(const std::string& id) = 0;
  virtual bool TunedForVideoRecording() const = 0;
  virtual bool AllowFrameDraggingEverywhere() const = 0;
  virtual bool ShowExpressionLabels() const = 0;
  virtual bool IsDevelopmentBuild() const = 0;
  // The page shown is the one the player is at (not one a flip passes through).
  virtual bool CurrentPageIsWherePlayerIsAt() const = 0;
  // A key went down this engine frame.
  virtual bool KeyDown(platform::Key key) const = 0;
  // The arrangement to open a level with: the one asked for on the command line (once), else
  // the level's work in progress, else the level's own start.
  virtual story::StoryConfig ArrangementToShow(LevelID id) = 0;

  // ---- Progress ----
  virtual Savegame& SaveData() = 0;
  // Writes the whole progress to the store. A failure is the host's to report to the player;
  // the page plays on either way.
  virtual void WriteProgress() = 0;
  virtual bool IsJesterEnabledForLevel(LevelID id) const = 0;
  virtual bool IsLevelSolvedMainGoals(LevelID id) const = 0;
  virtual bool IsLevelSolvedSecrets(LevelID id) const = 0;
  virtual bool HasEverSolvedASecretLevel() const = 0;

  // ---- Hooks ----
  virtual void GrantAchievement(Achievement id) = 0;
  virtual void NotifyAdvertising(const std::string& eventName) = 0;
  // Set the first time a ghost is shown during the run.
  virtual bool& HasEverSeenAGhost() = 0;

  // ---- The system clipboard ----
  virtual std::string GetClipboard() = 0;
  virtual void SetClipboard(const std::string& text) = 0;
};

}  // namespace qh::levelpage
