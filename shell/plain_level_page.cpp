/*
 * Writes a level's title at the left of a page and its goals in a column at the right, all in the
 * constructor; Update is empty.
 */
#include "shell/plain_level_page.h"

#include "levels/campaign.h"
#include "levels/texts.h"
#include "shell/page_drawing.h"

namespace qh::shell {

PlainLevelPage::PlainLevelPage(platform::SceneObject& root, story::LevelID level, levels::Language language)
    : level_(level) {
  // Stays the title when no chapter lists the level.
  std::string title = util::EnumName(level);
  for (const levels::Chapter& c : levels::Campaign::Data().chapters)
    for (const levels::ChapterLevelEntry& e : c.levels)
      if (e.id == level) title = levels::Texts::LevelTitle(e, language);
  AddPageText(root, "title", title, {-0.846f, 0.6f, 0}, 0.16f);
  const levels::LevelSpec* spec = levels::Campaign::Find(level);
  float y = 0.6f;
  if (spec)
    for (const levels::LevelGoalSpec& g : spec->goals) {
      // Goals stand at y 0.6, 0.48, 0.36 and so on.
      AddPageText(root, "goal", levels::Texts::GoalDescription(g, language), {0.2f, y, 0}, 0.07f, kInk, {0, 0.5f});
      y -= 0.12f;
    }
}

}  // namespace qh::shell
