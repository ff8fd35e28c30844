// The page after the last chapter: how much of the book the player has solved, and the jester.
// Once every main goal is solved the jester waits in its box; dragged onto the illustration it
// switches the secret goals on, dragged back into its box it switches them off again.
#pragma once

#include "platform/scene.h"
#include "shell/book_progress.h"
#include "shell/book_services.h"
#include "shell/book_types.h"
#include "shell/page.h"

namespace qh::shell {

class OutroPageHost {
 public:
  virtual ~OutroPageHost() = default;
  virtual BookProgress Progress() const = 0;
  // Switches the secret goals (and the jester tool of the level pages) on or off; saved with
  // the next save of the progress.
  virtual void SetSecretsUnlocked(bool unlocked) = 0;
  virtual void SetCursor(CursorType type) = 0;
};

// Solved and total goals of the whole book.
struct GoalCounts {
  int mainSolved = 0, mainTotal = 0, secretSolved = 0, secretTotal = 0;
  bool operator==(const GoalCounts&) const = default;
};
GoalCounts CountGoals(const Savegame& savegame, const std::vector<levels::Chapter>& chapters);

class DemoOutroPage : public Page {
 public:
  DemoOutroPage(OutroPageHost& host, BookServices& services, platform::SceneObject& root);

  PageKind Kind() const override { return PageKind::Outro; }
  // The jester's drag, in whatever state the book is.
  void Update(const QuillhavenInput& input, float dt) override;
  // "jester" (while it shows), "jester.drop" (the illustration it is laid on), "jester.box".
  std::vector<PagePoint> Points() const override;

  // For the screen and for tests.
  const platform::SceneObject& Jester() const { return *tool_; }
  bool IsDragging() const { return dragging_; }
  util::Rect DropArea() const { return toolIllustrationContainer_; }
  util::Rect JesterBox() const { return toolSourceContainer_; }

 private:
  void PlaceTool();
  void UpdateArrow();
  void UpdatePulse();
  util::Rect ToolRect() const;

  OutroPageHost& host_;
  BookServices& services_;
  platform::SceneObject* tool_ = nullptr;
  platform::SceneObject* crown_ = nullptr;
  platform::SceneObject* arrow_ = nullptr;
  platform::SceneObject* crownCounter_ = nullptr;
  platform::SceneObject* jesterCounter_ = nullptr;
  util::Rect toolSourceContainer_;        // the jester's box
  util::Rect toolIllustrationContainer_;  // where it is dropped on the illustration
  bool dragging_ = false;
  util::Vector3 toolSourcePosition_;
  util::Vector3 anchorOffset_;  // from the pointer to the jester while it is dragged
};

}  // namespace qh::shell
