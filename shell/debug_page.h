// The developer's page: every level of the book in columns, chapter by chapter, each with its
// number of goals and a star per secret goal; a click opens the level. Only the developer key
// turns to it.
#pragma once

#include <vector>

#include "levels/level_spec.h"
#include "platform/scene.h"
#include "shell/book_types.h"
#include "shell/page.h"

namespace qh::shell {

class DebugPageHost {
 public:
  virtual ~DebugPageHost() = default;
  virtual void SetCursor(CursorType type) = 0;
  virtual void GoToPageForLevel(story::LevelID id) = 0;
};

struct LevelEntry {
  story::LevelID levelId = story::LevelID::Invalid;
  util::Rect interactiveBounds;
  bool locked = false;
};

// "{title} [{main goals}]{one * per secret goal}"
std::string DebugLevelText(const levels::ChapterLevelEntry& entry, const levels::LevelSpec* spec);

class DebugPage : public Page {
 public:
  DebugPage(DebugPageHost& host, platform::SceneObject& root,
            const std::vector<levels::Chapter>* chapters = nullptr);

  PageKind Kind() const override { return PageKind::Debug; }
  void Update(const QuillhavenInput& input, float dt) override;
  const std::vector<LevelEntry>& Entries() const { return levelEntries_; }
  // "debug.{level}" at the middle of each level's line.
  std::vector<PagePoint> Points() const override;

 private:
  DebugPageHost& host_;
  platform::SceneObject* levelsContainer_ = nullptr;
  std::vector<LevelEntry> levelEntries_;
};

}  // namespace qh::shell
