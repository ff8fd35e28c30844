// The page's lessons: the hint texts in the book's language, a message box widened to its text
// and kept inside the page, and the dossier of a toolbox character the pointer rests on. When
// each hint of the page template shows is the page's business (level_page.cpp and
// level_recompute.cpp); these are the pieces they share.
#pragma once

#include "levelpage/level_state.h"
#include "levelpage/message_box.h"
#include "levels/language.h"

namespace qh::levelpage {

// Every TutorialHint under `root` shows its part for `language` ("zh" or "en") and hides the
// other, so one page template carries its lessons in both languages.
void ShowHintsIn(SceneObject& root, levels::Language language);

// Widens the box's picture so its text fits between the picture's ornaments; never narrower
// than drawn.
void FitBoxToText(const MessageBox& box);

// How far a box drawn with bounds `b` must move to lie wholly inside `scene`: right by the
// overflow on the left, left by the one on the right, up by the one at the bottom, down by the
// one at the top (a box larger than the scene ends up overflowing on both sides).
Vector3 ShiftInside(const Bounds& b, const util::Rect& scene);

// The pointer resting on a toolbox character long enough shows its dossier, if it has one.
struct DossierTooltip {
  static constexpr float kDelay = 0.7f;  // seconds of rest before it shows
  int restingOn = -1;                    // the toolbox holder under the pointer, -1: none
  float rested = 0;
  bool shown = false;
};

}  // namespace qh::levelpage
