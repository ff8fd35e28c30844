// A chapter's table of contents: the chapter's illustration on the left page; its title, its
// header between two ornaments and one title panel per level on the right. A panel shows the
// level's title (or "???" while it is locked), leader dots, a check mark once its main goals
// are solved and, once the secrets are switched on, a jester box that fills when its secret
// goals are. Clicking an unlocked title opens the level.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "levels/level_spec.h"
#include "platform/scene.h"
#include "shell/book_progress.h"
#include "shell/book_services.h"
#include "shell/book_types.h"
#include "shell/page.h"

namespace qh::shell {

class IndexPageHost {
 public:
  virtual ~IndexPageHost() = default;
  virtual GameState State() const = 0;
  virtual BookProgress Progress() const = 0;
  // The levels the index pages have already shown as solved; a level solved since plays its
  // check mark's fill once, and joins the set.
  virtual std::set<story::LevelID>& SolvedLevelsMainGoals() = 0;
  virtual std::set<story::LevelID>& SolvedLevelsSecretGoals() = 0;
  virtual void SetCursor(CursorType type) = 0;
  virtual void GoToPageForLevel(story::LevelID id) = 0;
};

struct TitlePanel {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* title = nullptr;
  platform::SceneObject* crownIcon = nullptr;  // the check mark of the main goals
  platform::SceneObject* checkbox = nullptr;   // its empty box
  platform::SceneObject* starIcon = nullptr;   // the jester mark of the secret goals
  platform::SceneObject* starBox = nullptr;
  platform::SceneObject* dots = nullptr;
  util::Rect clickableArea;  // page units
  bool locked = false;
  story::LevelID level = story::LevelID::Invalid;
};

class IndexPage : public Page {
 public:
  // Title panels stand this far apart; closer when the chapter has five levels or more.
  static float PanelSpacing(std::size_t levelCount) { return levelCount < 5 ? 0.195f : 0.155f; }

  IndexPage(IndexPageHost& host, BookServices& services, platform::SceneObject& root, const levels::Chapter& chapter);

  PageKind Kind() const override { return PageKind::Index; }
  // Hover and click on the level titles, only while the book rests open on this page.
  void Update(const QuillhavenInput& input, float dt) override;

  const std::vector<TitlePanel>& Panels() const { return panels_; }
  // Per open level: its title ("level.ID"), its check mark ("check.ID") and its jester box
  // ("jester.ID", once the secrets are on).
  std::vector<PagePoint> Points() const override;

 private:
  void LoadPanel(TitlePanel& panel, const levels::Chapter& chapter, const levels::ChapterLevelEntry& entry);

  IndexPageHost& host_;
  BookServices& services_;
  platform::SceneObject* illustration_ = nullptr;
  platform::SceneObject* chapterTitle_ = nullptr;
  platform::SceneObject* chapterHeader_ = nullptr;
  platform::SceneObject* leftOrnament_ = nullptr;
  platform::SceneObject* rightOrnament_ = nullptr;
  platform::SceneObject* levelEntriesRoot_ = nullptr;
  std::vector<TitlePanel> panels_;
  bool wasHoveringATitle_ = false;
};

}  // namespace qh::shell
