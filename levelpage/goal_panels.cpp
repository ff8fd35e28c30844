/*
 * Lays out goal panels, strikes them through and slides them, and runs the sliding box of secret
 * goals. FitGoals scales and positions a list of bound panels from their measured sizes, while
 * GoalPanel::Update stretches the strike over the text and moves the root along a running show or
 * hide timer. The secret panel is a state machine: its show and hide calls set a state and start
 * one shared timer, and its Update moves the box and changes state when that timer is done.
 * Binding comes first, because the methods dereference the bound parts.
 */
#include "levelpage/goal_panels.h"

#include <algorithm>
#include <cmath>

#include "levelpage/level_state.h"

namespace qh::levelpage {

using presentation::TemplateComponentType;

namespace {

float WorldScaleX(const SceneObject& o) { return platform::Length(o.WorldMatrix().MultiplyVector({1, 0, 0})); }
float WorldScaleY(const SceneObject& o) { return platform::Length(o.WorldMatrix().MultiplyVector({0, 1, 0})); }

Vector3 SpriteSize(const SceneObject& o) {
  // A missing or disabled star measures zero, so it takes no room in the layout.
  if (!o.sprite || !o.sprite->enabled) return {};
  const auto b = o.SpriteBounds();
  return b ? b->size() : Vector3{};
}

// The text's drawn box in world space.
std::optional<Bounds> TextBounds(const SceneObject& o) {
  if (!o.text || o.text->text.empty()) return std::nullopt;
  const util::Vector2 size = o.text->Measure();
  const float left = -o.text->anchor.x * size.x, bottom = -o.text->anchor.y * size.y;
  const platform::Mat4 m = o.WorldMatrix();
  // Starting the box at a real corner keeps the origin out of it.
  Bounds b{m.MultiplyPoint({left, bottom, 0}), m.MultiplyPoint({left, bottom, 0})};
  b.Encapsulate(m.MultiplyPoint({left + size.x, bottom + size.y, 0}));
  return b;
}

}  // namespace

GoalPanel GoalPanel::Bind(SceneObject& root) {
  GoalPanel p;
  p.root = &root;
  const auto* c = presentation::FindComponent(root, TemplateComponentType::GoalPanel);
  p.text = &BindPart(root, c, "text", false);
  if (!p.text->text) p.text->AddText();
  p.star = &BindPart(root, c, "star", true);
  p.strike = &BindPart(root, c, "strike", true);
  if (c) p.isStriked = presentation::FieldBool(*c, "isStriked", false);
  // Update works out the strike from these stored values, so repeated calls don't add up.
  p.initialStrikeScale = p.strike->localScale;
  p.initialStrikePosition = p.strike->localPosition;
  return p;
}

Vector3 GoalPanel::GetTotalSize() const {
  const util::Vector2 words = text->text->Measure();
  const Vector3 crown = SpriteSize(*star);
  return {words.x * WorldScaleX(*text) + crown.x, std::max(crown.y, words.y * WorldScaleY(*text)), 0};
}

Bounds GoalPanel::GetBounds() const {
  std::optional<Bounds> b = TextBounds(*text);
  if (const auto s = star->sprite && star->sprite->enabled ? star->SpriteBounds() : std::nullopt) {
    if (b)
      b->Encapsulate(*s);
    else
      b = s;
  }
  // With neither text nor star to measure, the bounds shrink to a point at the panel's root.
  if (!b) {
    const Vector3 p = root->WorldPosition();
    return {p, p};
  }
  return *b;
}

void GoalPanel::Update(float dt) {
  if (isStriked) {
    strike->SetActive(true);
    // The text's width in the panel's own units: the panel is scaled to its layout, and the
    // strike, a picture one unit long, is scaled inside it.
    const auto tb = TextBounds(*text);
    const float panelScale = strike->Parent() ? WorldScaleX(*strike->Parent()) : 1;
    // Text 1.4 wide in the world under a panel scale of 0.7 gives a strike of width 2, shifted
    // right by 1 so that it starts where it was bound.
    const float width = tb && panelScale > 0 ? tb->size().x / panelScale : 0;
    strike->localScale = {width, initialStrikeScale.y, initialStrikeScale.z};
    strike->localPosition.x = initialStrikePosition.x + width / 2;
  } else {
    strike->SetActive(false);
  }
  auto slide = [&](animation::GameTimer& timer, Vector3 from, Vector3 to, bool showAtEnd) {
    if (!timer.IsRunning()) return;
    timer.Update(dt);
    const float r = std::clamp(timer.ratio(), 0.0f, 1.0f);
    root->localPosition = from + (to - from) * r;
    if (timer.IsDone()) {
      // Writing the target itself at the end lands the panel exactly there. A finished hide also
      // deactivates the root.
      root->localPosition = to;
      root->SetActive(showAtEnd);
      isVisibleOnLevel = showAtEnd;
    }
  };
  slide(showGoalAnimation, showGoalAnimationStart, shownPosition, true);
  // If both timers run, the hide comes second and its position wins.
  slide(hideGoalAnimation, hideGoalAnimationStart, hiddenPosition, false);
}

void FitGoals(std::vector<GoalPanel>& goals, float goalSizeScale) {
  const int n = static_cast<int>(goals.size());
  int columns = 0, rows = 0;
  float y = 0, scale = goalSizeScale;
  if (n == 1) {
    columns = 1, rows = 1;
  } else if (n == 2) {
    columns = 2, rows = 1;
  } else if (n == 3 || n == 4) {
    columns = 2, rows = 2, y = 0.065f, scale = 0.7f * goalSizeScale;
  } else {
    scale = 1;
  }
  for (GoalPanel& g : goals) g.root->localScale = {scale, scale, 1};
  // Five or more goals, or none, leave here with only the scale set; their positions stay as they
  // were.
  if (columns == 0) return;
  auto at = [&](int row, int column) -> GoalPanel* {
    const int i = row * columns + column;
    return i < n ? &goals[static_cast<std::size_t>(i)] : nullptr;
  };
  // Widths are measured after the scale has been set, because GetTotalSize uses world scale;
  // measuring earlier would space the columns for the old size.
  std::vector<float> widths(static_cast<std::size_t>(columns), 0);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r)
      if (GoalPanel* g = at(r, c)) widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], g->GetTotalSize().x);
  constexpr float kGap = 0.3f;
  float total = 0;
  for (float w : widths) total += w;
  total += kGap * static_cast<float>(columns - 1);
  for (int r = 0; r < rows; ++r) {
    // The grid is centred on x = 0. Columns 1 and 2 wide with the 0.3 gap total 3.3, so they start
    // at -1.65 and -0.35.
    float x = -total / 2, tallest = 0;
    for (int c = 0; c < columns; ++c) {
      GoalPanel* g = at(r, c);
      // Three goals leave the last cell empty; the third still sits in the left column, since the
      // row start uses the full width.
      if (!g) break;
      g->root->localPosition = {x, y, 0};
      x += widths[static_cast<std::size_t>(c)] + kGap;
      tallest = std::max(tallest, g->GetTotalSize().y);
    }
    y -= tallest;
  }
}

// ---- SecretGoalsPanel ---------------------------------------------------------------------------

void SecretGoalsPanel::Bind(SceneObject& panelRoot) {
  root = &panelRoot;
  const auto* c = presentation::FindComponent(panelRoot, TemplateComponentType::SecretGoalsPanel);
  box = &BindPart(panelRoot, c, "box", false);
  background = &BindPart(panelRoot, c, "background", true);
  goalPlacement = &BindPart(panelRoot, c, "goalPlacement", false);
  hiddenTarget = &BindPart(panelRoot, c, "hiddenTarget", false);
  loweredTarget3frames = &BindPart(panelRoot, c, "loweredTarget3frames", false);
  loweredTarget6frames = &BindPart(panelRoot, c, "loweredTarget6frames", false);
  stopperLeft = &BindPart(panelRoot, c, "stopperLeft", true);
  stopperRight = &BindPart(panelRoot, c, "stopperRight", true);
  if (c) {
    openDuration = presentation::FieldFloat(*c, "openDuration", openDuration);
    waitDuration = presentation::FieldFloat(*c, "waitDuration", waitDuration);
    closeDuration = presentation::FieldFloat(*c, "closeDuration", closeDuration);
  }
}

Vector3 SecretGoalsPanel::LoweredTarget() const {
  return (sixFrames ? loweredTarget6frames : loweredTarget3frames)->localPosition;
}

void SecretGoalsPanel::SlideTo(Vector3 target, float duration) {
  // The slide starts from where the box is now, so reversing halfway causes no jump, though it
  // still takes the full duration.
  startingPosition = box->localPosition;
  targetPosition = target;
  timerMoving.Start(duration);
}

void SecretGoalsPanel::Show() {
  state = SecretPanelState::Showing;
  SlideTo(LoweredTarget(), openDuration);
}

void SecretGoalsPanel::ShowAndStay() {
  isTemporary = false;
  Show();
}

void SecretGoalsPanel::ShowAndClose() {
  isTemporary = true;
  Show();
}

void SecretGoalsPanel::Hide() {
  state = SecretPanelState::Hiding;
  SlideTo(hiddenTarget->localPosition, closeDuration);
}

void SecretGoalsPanel::ShowImmediately() {
  // Cleared because Update would otherwise take the finished timer as the end of the wait and hide
  // the panel.
  isTemporary = false;
  state = SecretPanelState::Shown;
  box->localPosition = LoweredTarget();
  timerMoving.SkipToEnd();
}

void SecretGoalsPanel::HideImmediately() {
  isTemporary = false;
  state = SecretPanelState::Hidden;
  box->localPosition = hiddenTarget->localPosition;
  timerMoving.SkipToEnd();
}

void SecretGoalsPanel::Toggle() {
  // A toggle during a slide is ignored: only the two resting states react.
  if (state == SecretPanelState::Hidden) {
    isTemporary = false;
    manuallyClosed = true;
    Show();
  } else if (state == SecretPanelState::Shown) {
    manuallyClosed = true;
    Hide();
  }
}

void SecretGoalsPanel::ConfigureStoppers(const Bounds& bounds, std::shared_ptr<const platform::Sprite> decorator) {
  stopperLeft->sprite->sprite = decorator;
  stopperRight->sprite->sprite = decorator;
  // The values go straight into local positions, so the bounds must be given in the space of the
  // stoppers' parent.
  stopperLeft->localPosition.x = bounds.min.x - 0.07f;
  stopperRight->localPosition.x = bounds.max.x + 0.07f;
}

void SecretGoalsPanel::Update(float dt) {
  if (timerMoving.IsRunning()) {
    timerMoving.elapsed = std::min(timerMoving.elapsed + dt, timerMoving.duration);
    const float r = std::clamp(timerMoving.elapsed / timerMoving.duration, 0.0f, 1.0f);
    box->localPosition = startingPosition + (targetPosition - startingPosition) * r;
  }
  switch (state) {
    case SecretPanelState::Hiding:
      if (timerMoving.IsDone()) state = SecretPanelState::Hidden;
      break;
    case SecretPanelState::Showing:
      if (timerMoving.IsDone()) {
        state = SecretPanelState::Shown;
        // The same timer now counts the wait. With both ends set to the resting place, the
        // interpolation above keeps the box still meanwhile.
        startingPosition = targetPosition = box->localPosition;
        timerMoving.Start(waitDuration);
      }
      break;
    case SecretPanelState::Shown:
      // Panels opened to stay remain in this state until Hide, HideImmediately or Toggle is
      // called.
      if (isTemporary && timerMoving.IsDone()) Hide();
      break;
    case SecretPanelState::Hidden: break;
  }
}

}  // namespace qh::levelpage
