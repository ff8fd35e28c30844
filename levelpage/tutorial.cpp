/*
 * Shows each hint in the book's language and runs the dossier tooltip of the toolbox.
 * UpdateDossierTooltip finds the card under the pointer, adds up how long it has stayed there and
 * then has StartToolboxHelpForActor fill the help box, which FitBoxToText widens; ShiftInside
 * gives the last correction that keeps the box on the page. The rest time lives in dossier_
 * between calls, while level.toolboxHelpState reports whether a text was found.
 */
#include "levelpage/tutorial.h"

#include <algorithm>

#include "levelpage/level_page.h"
#include "levels/texts.h"
#include "presentation/scene_template.h"

namespace qh::levelpage {

using presentation::FieldObject;
using presentation::FindAllWithComponent;
using presentation::FindComponent;
using presentation::TemplateComponentType;

void ShowHintsIn(SceneObject& root, levels::Language language) {
  for (SceneObject* hint : FindAllWithComponent(root, TemplateComponentType::TutorialHint)) {
    const auto* c = FindComponent(*hint, TemplateComponentType::TutorialHint);
    SceneObject* zh = FieldObject(*hint, *c, "zh");
    SceneObject* en = FieldObject(*hint, *c, "en");
    // A hint with no "en" part keeps its "zh" part showing in the English book, so it does not go
    // blank.
    const bool english = language == levels::Language::en && en;
    if (zh) zh->SetActive(!english);
    if (en) en->SetActive(english);
  }
}

void FitBoxToText(const MessageBox& box) {
  // The panel's ornaments stand at the ends of its middle 416 of 512 pixels.
  constexpr float kInner = 416.0f / 512.0f, kMargin = 0.05f;
  SceneObject& frame = *box.frame;
  if (!frame.sprite || !frame.sprite->sprite || !box.text->text) return;
  const float drawn = frame.sprite->sprite->Size().x;
  const float text = box.text->text->Measure().x * box.text->localScale.x;
  if (drawn <= 0) return;
  // A picture drawn 2 units wide has 2 * 0.8125 = 1.625 between its ornaments, so a text 3.2 wide
  // gives (3.2 + 0.05) / 1.625 = 2.
  frame.localScale.x = std::max(1.0f, (text + kMargin) / (drawn * kInner));
}

Vector3 ShiftInside(const Bounds& b, const util::Rect& scene) {
  Vector3 shift{};
  if (b.min.x < scene.x) shift.x += scene.x - b.min.x;
  if (b.max.x > scene.xMax()) shift.x -= b.max.x - scene.xMax();
  if (b.min.y < scene.y) shift.y += scene.y - b.min.y;
  if (b.max.y > scene.yMax()) shift.y -= b.max.y - scene.yMax();
  return shift;
}

// ---- On the page ------------------------------------------------------------------------------

void LevelPage::StartToolboxHelpForActor(LevelState& level, const ToolHolder& holder) {
  const std::string dossier = levels::Texts::CharacterDossier(holder.spec.actorid, services_.language);
  // Leaving before the state is touched keeps enabled as the caller set it, which is how
  // UpdateDossierTooltip learns that there is no text.
  if (dossier.empty()) return;
  level.toolboxHelpState = {true, 0};
  helpBox_.text->text->text = dossier;
  FitBoxToText(helpBox_);
  const util::Rect& r = holder.grabRect;
  helpBox_.root->SetWorldPosition({r.x, r.y + 0.65f * r.height, 0});
}

void LevelPage::UpdateDossierTooltip(LevelState& level, const QuillhavenInput& input, float dt) {
  level.toolboxHelpState.timeSincePicked += dt;
  // On the card itself: the grab rectangle reaches up to the frames, which is generous for a
  // press but not where a player rests the pointer to read about someone.
  auto onCard = [&](const ToolHolder& t) {
    const auto b = t.body->SpriteBounds();
    const Vector3 p = input.mouse2d;
    return b && p.x >= b->min.x && p.x <= b->max.x && p.y >= b->min.y && p.y <= b->max.y;
  };
  // The loop has no break, so where cards overlap the later holder wins. A drag leaves -1, which
  // closes an open dossier below.
  int over = -1;
  if (input.isMouseOverPage && !level.draggedTool.IsDragging())
    for (std::size_t k = 0; k < level.toolHolders.size(); ++k)
      if (level.toolHolders[k].spec.IsActor() && onCard(level.toolHolders[k])) over = static_cast<int>(k);
  // The box is hidden only when the card changes. While the pointer stays on no card, later calls
  // leave the box alone.
  if (over != dossier_.restingOn) {
    dossier_ = {};
    dossier_.restingOn = over;
    helpBox_.root->SetActive(false);
    return;
  }
  if (over < 0 || dossier_.shown) return;
  dossier_.rested += dt;
  if (dossier_.rested < DossierTooltip::kDelay) return;
  const ToolHolder& holder = level.toolHolders[static_cast<std::size_t>(over)];
  level.toolboxHelpState.enabled = false;
  StartToolboxHelpForActor(level, holder);
  // Set even when no text was found, so the look-up is not repeated on each call while the pointer
  // stays.
  dossier_.shown = true;
  if (!level.toolboxHelpState.enabled) return;  // nothing to tell about this one
  // Above the character's card rather than over it, wholly on the page.
  helpBox_.root->SetActive(true);
  const auto card = holder.body->SpriteBounds();
  const auto box = helpBox_.frame->SpriteBounds();
  const float half = box ? box->size().y / 2 : 0.1f;
  const Vector3 at = card ? Vector3{card->center().x, card->max.y + half, 0}
                          : Vector3{holder.grabRect.center().x, holder.grabRect.yMax() + half, 0};
  helpBox_.root->SetWorldPosition(at);
  // The bounds are read again after the move, because ShiftInside needs the overflow at the new
  // place.
  if (const auto b = helpBox_.frame->SpriteBounds())
    helpBox_.root->SetWorldPosition(at + ShiftInside(*b, host_.Metrics().scene2d));
}

}  // namespace qh::levelpage
