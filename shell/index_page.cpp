/*
 * Builds a chapter's contents page from the progress at the moment of construction, then only
 * answers the pointer. The constructor places each row and decides its lock before LoadPanel fills
 * it, because LoadPanel measures texts in page coordinates and picks the title by the lock. Update
 * and Points later read the stored panels without asking for progress again, so a newly solved
 * level shows when the page is next built. The host's two sets of shown levels carry over from one
 * page to the next and keep a fill from playing twice.
 */
#include "shell/index_page.h"

#include "animation/quillhaven_animations.h"
#include "levels/campaign.h"
#include "levels/texts.h"
#include "shell/page_drawing.h"

namespace qh::shell {

namespace QA = animation::QuillhavenAnimations;
using animation::AnimationBehavior;
using platform::SceneObject;

namespace {

// Where the right page's contents start; the panels' titles line up on this x.
constexpr float kPanelsX = 0.22f;
constexpr float kPanelsTopY = 0.3f;
// Along a panel: the title from 0, the check mark, the jester box.
constexpr float kCrownX = 1.08f;
constexpr float kJesterX = 1.26f;
constexpr float kTitleSize = 0.085f;
// The vignettes are drawn at a third of the page's height and shown larger.
constexpr float kIllustrationScale = 1.5f;

}  // namespace

IndexPage::IndexPage(IndexPageHost& host, BookServices& services, SceneObject& root, const levels::Chapter& chapter)
    : host_(host), services_(services) {
  const std::string illustration = chapter.illustrationId.value_or("");
  illustration_ = &AddPagePicture(root, services, "illustration", illustration.empty() ? "empty_sprite" : illustration,
                                  {-0.846f, 0.0f, 0});
  illustration_->localScale = {kIllustrationScale, kIllustrationScale, 1};
  chapterTitle_ = &AddPageText(root, "chapterTitle", levels::Texts::ChapterTitle(chapter, services.language), {0.846f, 0.72f, 0}, 0.15f);
  chapterHeader_ = &AddPageText(root, "chapterHeader", levels::Texts::ChapterHeader(chapter, services.language), {0.846f, 0.53f, 0}, 0.1f);
  // The ornaments frame the header whatever its length.
  const util::Rect header = TextRect(*chapterHeader_);
  leftOrnament_ = &AddPageMark(root, services, "leftOrnament", "index_ornament_left", {header.x - 0.1f, 0.53f, 0});
  rightOrnament_ =
      &AddPageMark(root, services, "rightOrnament", "index_ornament_right", {header.xMax() + 0.1f, 0.53f, 0});

  levelEntriesRoot_ = &root.AddChild("levelEntriesRoot");
  levelEntriesRoot_->localPosition = {kPanelsX, kPanelsTopY, 0};
  // Keeps the rows within the page: four levels at 0.195 put the last row at 0.3 - 0.585 = -0.285,
  // five at 0.155 put it at 0.3 - 0.62 = -0.32.
  const float spacing = PanelSpacing(chapter.levels.size());
  const BookProgress progress = host_.Progress();
  const bool allSecrets = progress.AreAllSecretLevelsSolved();
  panels_.resize(chapter.levels.size());
  for (std::size_t i = 0; i < chapter.levels.size(); ++i) {
    const levels::ChapterLevelEntry& entry = chapter.levels[i];
    TitlePanel& panel = panels_[i];
    panel.root = &levelEntriesRoot_->AddChild(entry.title);
    panel.root->localPosition = {0, -static_cast<float>(i) * spacing, 0};
    // Solving every secret level opens all rows, whatever the chapter data says. This has to be
    // set before LoadPanel, which reads it for the title's text and colour.
    panel.locked = entry.locked && !allSecrets;
    LoadPanel(panel, chapter, entry);
  }
}

void IndexPage::LoadPanel(TitlePanel& panel, const levels::Chapter& chapter, const levels::ChapterLevelEntry& entry) {
  SceneObject& root = *panel.root;
  panel.level = entry.id;
  const util::Color lockedColour = services_.vars.COLOR_LOCKED_LEVEL;
  // A brush's wash under the row, from the title's start past the jester box.
  AddPageMark(root, services_, "band", "index_title_panel", {-0.04f, -0.005f, 0}).sprite->sortingOrder = -1;
  panel.title = &AddPageText(root, "title", panel.locked ? "???" : levels::Texts::LevelTitle(entry, services_.language), {0, 0, 0}, kTitleSize,
                             panel.locked ? lockedColour : kInk, {0, 0.5f});
  panel.checkbox = &AddPageMark(root, services_, "checkbox", "index_checkbox_empty", {kCrownX, 0, 0});
  panel.crownIcon = &AddPageMark(root, services_, "crownIcon", "", {kCrownX, 0.01f, 0});
  panel.crownIcon->sprite->sortingOrder = 1;

  // Leader dots from the end of the title to the check mark.
  const util::Rect title = TextRect(*panel.title);
  // TextRect answers in page coordinates while the dots are placed relative to the row, so the
  // row's own x is taken off. A title ending at 0.72 in a row at 0.22 starts its dots at 0.53;
  // they may run up to 1.01.
  const float start = title.xMax() - root.WorldPosition().x + 0.03f;
  const float end = kCrownX - 0.07f;
  std::string dots;
  SceneObject& d = AddPageText(root, "dots", "", {start, -0.01f, 0}, 0.05f, kFadedInk, {0, 0.5f});
  for (; ;) {
    // Tries one dot more each round and keeps it only if the line still ends before the mark. On
    // leaving the loop the text holds one dot too many, so it is set back below. A title that
    // already reaches the mark gets no dots. The loop ends only because each dot makes the
    // measured text wider.
    d.text->text = dots + "·";
    if (start + d.text->Measure().x > end) break;
    dots = d.text->text;
  }
  d.text->text = dots;
  panel.dots = &d;
  // The title's x cancels out of the right edge, which lies 1.36 from the row's start on every
  // panel, or 1.58 on the page. The area therefore reaches past the jester box even in rows that
  // have none, with a margin of 0.02 around the title on the other sides.
  panel.clickableArea = {title.x - 0.02f, title.y - 0.02f, kJesterX + 0.1f - (title.x - root.WorldPosition().x) + 0.02f,
                         title.height + 0.04f};

  // Main goals: a level solved since the page was last made fills its mark once, after a beat.
  const BookProgress progress = host_.Progress();
  const bool solved = progress.IsLevelSolvedMainGoals(entry.id);
  SetPageMark(*panel.crownIcon, services_, solved ? "index_checkbox_full" : "");
  // This must stay a reference to the host's set: inserting into a copy would be forgotten with
  // this page, and the fill would play again each time the page is built.
  auto& shownMain = host_.SolvedLevelsMainGoals();
  if (solved && !shownMain.count(entry.id)) {
    shownMain.insert(entry.id);
    QA::Stop(*panel.crownIcon);
    QA::SetFrameAnimation(services_.animations, *panel.crownIcon, "index_checkbox_fill", AnimationBehavior::PlayAndStop,
                          services_.vars.UIAnimationsFPS)
        .AddDelayAndSfx(0.75f, "index_level_solved");
  }

  // Secret goals, once the secrets are switched on and the level has some.
  const levels::LevelSpec* spec = levels::Campaign::Find(entry.id);
  const bool hasSecrets = spec && !spec->secrets.empty();
  // Leaving here keeps starBox and starIcon null, so later code has to test them before use, as
  // Points does.
  if (!progress.IsJesterEnabled() || !hasSecrets) return;
  panel.starBox = &AddPageMark(root, services_, "starBox", "index_jester_empty", {kJesterX, 0, 0});
  const bool secretsSolved = progress.IsLevelSolvedSecrets(entry.id);
  panel.starIcon = &AddPageMark(root, services_, "starIcon", secretsSolved ? "index_jester_full" : "", {kJesterX, 0, 0});
  panel.starIcon->sprite->sortingOrder = 1;
  auto& shownSecret = host_.SolvedLevelsSecretGoals();
  if (secretsSolved && !shownSecret.count(entry.id)) {
    shownSecret.insert(entry.id);
    QA::SetFrameAnimation(services_.animations, *panel.starIcon, "index_jester_fill", AnimationBehavior::PlayAndStop,
                          services_.vars.UIAnimationsFPS)
        .AddDelayAndSfx(0.75f, "index_secret_solved");
  }
  // Nothing of the chapter's secrets found yet: its boxes tremble to be noticed.
  if (!progress.HasSolvedASecretInChapter(chapter))
    QA::SetFrameAnimation(services_.animations, *panel.starBox, "index_jester_vibrating", AnimationBehavior::Loop,
                          services_.vars.UIAnimationsFPS);
}

std::vector<PagePoint> IndexPage::Points() const {
  std::vector<PagePoint> out;
  for (const TitlePanel& panel : panels_) {
    if (panel.locked) continue;
    const std::string id = util::EnumName(panel.level);
    // The middle of the title lies inside clickableArea, so a click at this point opens the level.
    const util::Vector2 title = TextRect(*panel.title).center();
    out.push_back({"level." + id, {title.x, title.y, 0}});
    out.push_back({"check." + id, panel.checkbox->WorldPosition()});
    if (panel.starBox) out.push_back({"jester." + id, panel.starBox->WorldPosition()});
  }
  return out;
}

void IndexPage::Update(const QuillhavenInput& input, float) {
  if (host_.State() != GameState::OpenOnPage) return;
  const util::Vector2 p{input.mouse2d.x, input.mouse2d.y};
  const TitlePanel* hovered = nullptr;
  if (input.isMouseOverPage)
    for (const TitlePanel& panel : panels_)
      if (!panel.locked && panel.clickableArea.Contains(p)) {
        // The pointer stays valid because panels_ is not resized after the constructor.
        hovered = &panel;
        break;
      }
  if (!hovered) {
    wasHoveringATitle_ = false;
    return;
  }
  host_.SetCursor(CursorType::finger);
  // The flag covers the titles as a whole, not one panel: the sound plays on coming from outside
  // all open rows, and sliding straight from one row onto another stays silent. It is cleared only
  // in a frame where the book rests open here and no open row is under the pointer.
  if (!wasHoveringATitle_) services_.PlaySound(sound::SoundId::ui_entered_index_title);
  wasHoveringATitle_ = true;
  if (input.mouseJustPressed) {
    services_.PlaySound(sound::SoundId::ui_clicked_index_title);
    host_.GoToPageForLevel(hovered->level);
  }
}

}  // namespace qh::shell
