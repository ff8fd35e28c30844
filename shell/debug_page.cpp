/*
 * Lays out one line of text per level in the constructor and stores each line's measured
 * rectangle; nothing is rebuilt after that. Update and Points both work from the stored
 * rectangles, so a reported point falls on the line that answers a click there. Cursor changes and
 * page turns go through the host.
 */
#include "shell/debug_page.h"

#include <string>

#include "levels/campaign.h"
#include "shell/page_drawing.h"

namespace qh::shell {

using platform::SceneObject;

std::string DebugLevelText(const levels::ChapterLevelEntry& entry, const levels::LevelSpec* spec) {
  // A level without a spec counts as zero goals and zero secrets, so it still gets its line. Two
  // goals and one secret add " [2]*" to the title.
  const std::size_t goals = spec ? spec->goals.size() : 0;
  const std::size_t secrets = spec ? spec->secrets.size() : 0;
  return entry.title + " [" + std::to_string(goals) + "]" + std::string(secrets, '*');
}

DebugPage::DebugPage(DebugPageHost& host, SceneObject& root, const std::vector<levels::Chapter>* chapters)
    : host_(host) {
  levelsContainer_ = &root.AddChild("levelsContainer");
  levelsContainer_->localPosition = {-1.5f, 0.8f, 0};
  const std::vector<levels::Chapter>& list = chapters ? *chapters : levels::Campaign::Data().chapters;
  float x = 0, y = 0;
  int n = 0;
  // Down a column; a text that would start below the column's foot starts the next column.
  auto place = [&](const std::string& text, float size) -> SceneObject& {
    // The test comes before the text is placed, and y falls as the column fills: at -0.54 a text
    // still goes in and may hang below the foot, at -0.56 it moves to the top of the next column,
    // 0.6 further right.
    if (y < -0.55f) {
      x += 0.6f;
      y = 0;
    }
    return AddPageText(*levelsContainer_, "text" + std::to_string(n++), text, {x, y, 0}, size, kInk, {0, 1});
  };
  for (const levels::Chapter& chapter : list) {
    if (chapter.chapterTitle == "settings" || chapter.chapterTitle == "debug") continue;
    place(chapter.chapterTitle + " - " + chapter.headerTitle, 0.04f);
    y -= 0.05f;
    for (const levels::ChapterLevelEntry& entry : chapter.levels) {
      SceneObject& t = place(DebugLevelText(entry, levels::Campaign::Find(entry.id)), 0.075f);
      levelEntries_.push_back({entry.id, TextRect(t), false});
      y -= t.text->Measure().y * 1.05f;
    }
    y -= 0.04f;
  }
}

std::vector<PagePoint> DebugPage::Points() const {
  std::vector<PagePoint> out;
  for (const LevelEntry& e : levelEntries_) {
    const util::Rect& r = e.interactiveBounds;
    if (!e.locked) out.push_back({"debug." + util::EnumName(e.levelId), {r.x + r.width / 2, r.y + r.height / 2, 0}});
  }
  return out;
}

void DebugPage::Update(const QuillhavenInput& input, float) {
  if (!input.isMouseOverPage) return;
  const util::Vector2 p{input.mouse2d.x, input.mouse2d.y};
  // The first line under the pointer wins, so one click asks for one level at most.
  for (const LevelEntry& e : levelEntries_) {
    if (e.locked || !e.interactiveBounds.Contains(p)) continue;
    host_.SetCursor(CursorType::finger);
    if (input.mouseJustPressed) host_.GoToPageForLevel(e.levelId);
    return;
  }
}

}  // namespace qh::shell
