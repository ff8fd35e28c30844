/*
 * Lays out the closing spread of the book and runs the drag of one sprite between two rectangles:
 * the box on the right page and the drop area on the left. The constructor tallies the goals once
 * and places everything; Update then moves the sprite with the pointer and, on release, asks the
 * host to turn the secret goals on or off. That switch is kept by the host, so PlaceTool,
 * UpdateArrow and UpdatePulse read it back through host_.Progress() whenever they run.
 */
#include "shell/outro_page.h"

#include <string>

#include "animation/quillhaven_animations.h"
#include "levels/campaign.h"
#include "levels/language.h"
#include "platform/log.h"
#include "shell/page_drawing.h"

namespace qh::shell {

namespace QA = animation::QuillhavenAnimations;
using platform::SceneObject;

namespace {

constexpr util::Vector3 kBoxPosition{0.846f, -0.42f, 0};
// On the throne's seat in the illustration.
constexpr util::Vector3 kDropPosition{-0.846f, -0.12f, 0};
constexpr levels::LocalText kTheEnd{"全书完", "The End"};

util::Vector3 Center(const util::Rect& r) { return {r.center().x, r.center().y, 0}; }

}  // namespace

// Entries whose id the campaign does not know add to neither the totals nor the solved counts. A
// level listed in two chapters counts twice.
GoalCounts CountGoals(const Savegame& savegame, const std::vector<levels::Chapter>& chapters) {
  GoalCounts n;
  for (const levels::Chapter& chapter : chapters)
    for (const levels::ChapterLevelEntry& entry : chapter.levels) {
      const levels::LevelSpec* spec = levels::Campaign::Find(entry.id);
      if (!spec) continue;
      for (const levels::LevelGoalSpec& g : spec->goals) {
        ++n.mainTotal;
        // Index 0 is a solution too; only a negative index means unsolved.
        if (savegame.GetSolutionIndex(entry.id, g.id) >= 0) ++n.mainSolved;
      }
      for (const levels::LevelGoalSpec& g : spec->secrets) {
        ++n.secretTotal;
        if (savegame.GetSolutionIndex(entry.id, g.id) >= 0) ++n.secretSolved;
      }
    }
  return n;
}

DemoOutroPage::DemoOutroPage(OutroPageHost& host, BookServices& services, SceneObject& root)
    : host_(host), services_(services) {
  // The left page: the throne room, with the crown on its cushion that the jester is laid on.
  AddPagePicture(root, services, "illustration", "outro_illustration", {-0.846f, 0, 0}).localScale = {1.5f, 1.5f, 1};
  crown_ = &AddPageMark(root, services, "crown", "outro_crown", kDropPosition);
  // Spans x -1.35 to -0.35 and y -0.62 to 0.38. Its centre, (-0.85, -0.12), is where a dropped
  // jester comes to rest.
  toolIllustrationContainer_ = {-1.35f, -0.62f, 1.0f, 1.0f};

  // The right page: the tally, the jester's box and the arrow that points at it.
  AddPageText(root, "title", std::string(kTheEnd.In(services.language)), {0.846f, 0.7f, 0}, 0.16f);
  AddPageMark(root, services, "crownMark", "index_checkbox_full", {0.5f, 0.35f, 0});
  AddPageMark(root, services, "jesterMark", "index_jester_full", {0.5f, 0.15f, 0});
  // Anchored at the left edge, so both counters start at x 0.62 however many digits they hold.
  crownCounter_ = &AddPageText(root, "crownCounter", "", {0.62f, 0.35f, 0}, 0.1f, kInk, {0, 0.5f});
  jesterCounter_ = &AddPageText(root, "jesterCounter", "", {0.62f, 0.15f, 0}, 0.1f, kInk, {0, 0.5f});
  const GoalCounts n = CountGoals(host_.Progress().Progress(), host_.Progress().Chapters());
  crownCounter_->text->text = std::to_string(n.mainSolved) + " - " + std::to_string(n.mainTotal);
  jesterCounter_->text->text = std::to_string(n.secretSolved) + " - " + std::to_string(n.secretTotal);
  // The tally a player reads, for whoever follows a run in its log.
  platform::LogMessage("outro: crowns " + crownCounter_->text->text + ", jesters " + jesterCounter_->text->text);

  AddPageMark(root, services, "jesterBox", "outro_jester_box", kBoxPosition);
  toolSourceContainer_ = {kBoxPosition.x - 0.2f, kBoxPosition.y - 0.17f, 0.4f, 0.34f};
  arrow_ = &AddPageMark(root, services, "arrow", "outro_arrow", {kBoxPosition.x - 0.38f, kBoxPosition.y, 0});
  tool_ = &AddPageMark(root, services, "jester", "outro_jester", kBoxPosition);
  tool_->sprite->sortingOrder = 5;
  // These calls dereference tool_ and arrow_, so they come after both marks are made.
  PlaceTool();
  UpdateArrow();
  UpdatePulse();
}

// A fixed 0.3 square around the jester's position, independent of its picture and scale, so the
// pulse does not change where it can be grabbed.
util::Rect DemoOutroPage::ToolRect() const {
  const util::Vector3 p = tool_->WorldPosition();
  return {p.x - 0.15f, p.y - 0.15f, 0.3f, 0.3f};
}

std::vector<PagePoint> DemoOutroPage::Points() const {
  std::vector<PagePoint> out;
  if (tool_->activeSelf) out.push_back({"jester", tool_->WorldPosition()});
  out.push_back({"jester.drop", Center(toolIllustrationContainer_)});
  out.push_back({"jester.box", Center(toolSourceContainer_)});
  return out;
}

// Puts the jester where the switch says it rests. With the secrets on it lies on the illustration
// and shows whatever the main goals say; with them off it is in the box, hidden until all main
// goals are solved.
void DemoOutroPage::PlaceTool() {
  const BookProgress progress = host_.Progress();
  if (progress.IsJesterEnabled()) {
    tool_->localPosition = Center(toolIllustrationContainer_);
    tool_->SetActive(true);
  } else {
    tool_->localPosition = kBoxPosition;
    tool_->SetActive(progress.AreAllMainGoalsSolved());
  }
}

void DemoOutroPage::UpdateArrow() { arrow_->SetActive(!host_.Progress().IsJesterEnabled()); }

// Bounces the jester only while it rests with the secrets off. It reads dragging_, so callers
// change that flag first.
void DemoOutroPage::UpdatePulse() {
  if (!host_.Progress().IsJesterEnabled() && !dragging_) {
    QA::SetScaleBounceAnimation(services_.animations, *tool_, 1.25f, 0.85f, {1, 1, 0}).AddDelay(1);
  } else {
    QA::Stop(*tool_);
  }
}

void DemoOutroPage::Update(const QuillhavenInput& input, float) {
  const util::Vector2 p{input.mouse2d.x, input.mouse2d.y};
  // A running drag is handled before any hover test and ignores isMouseOverPage, so letting go
  // outside the page still ends it.
  if (dragging_) {
    host_.SetCursor(CursorType::grab);
    if (tool_->sprite) tool_->sprite->material.SetFloat("_IsDraggedTool", 1);
    // The offset keeps the grabbed point under the pointer: a jester at (0.846, -0.42) grabbed at
    // (0.9, -0.4) has offset (-0.054, -0.02) and follows at that distance instead of jumping to
    // the pointer.
    tool_->localPosition = {p.x + anchorOffset_.x, p.y + anchorOffset_.y, 0};
    if (!input.mousePressed) {
      // Read before the host is told anything, so dropping the jester back on the side it came
      // from makes no host call and no sound.
      const bool unlocked = host_.Progress().IsJesterEnabled();
      dragging_ = false;
      // The pointer decides the drop, not the jester's centre.
      if (toolIllustrationContainer_.Contains(p)) {
        tool_->localPosition = Center(toolIllustrationContainer_);
        if (!unlocked) {
          host_.SetSecretsUnlocked(true);
          services_.PlaySound(sound::SoundId::ui_dropped_jester_on_crown);
        }
      } else if (toolSourceContainer_.Contains(p)) {
        tool_->localPosition = kBoxPosition;
        if (unlocked) {
          host_.SetSecretsUnlocked(false);
          services_.PlaySound(sound::SoundId::ui_dropped_jester_on_box);
        }
      } else {
        // Let go anywhere else, the jester returns to its resting place and the switch stays as it
        // was.
        PlaceTool();
      }
      // Needs dragging_ cleared and the host already told, since it reads both.
      UpdatePulse();
      QA::Stop(*crown_);
      if (tool_->sprite) tool_->sprite->material.SetFloat("_IsDraggedTool", 0);
    }
  } else if (tool_->activeSelf && input.isMouseOverPage && ToolRect().Contains(p)) {
    host_.SetCursor(CursorType::hand);
    if (input.mouseJustPressed) {
      dragging_ = true;
      toolSourcePosition_ = tool_->localPosition;
      anchorOffset_ = {tool_->localPosition.x - p.x, tool_->localPosition.y - p.y, 0};
      QA::SetScaleBounceAnimation(services_.animations, *crown_, 1.1f, 1, {1, 1, 0});
      services_.PlaySound(sound::SoundId::ui_grabbed_jester);
      UpdatePulse();
    }
  }
  UpdateArrow();
}

}  // namespace qh::shell
