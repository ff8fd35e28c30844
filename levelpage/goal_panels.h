// The goals shown on a level page: one panel per goal (a line of text with a crown or jester
// star), the grid the main goals are laid out in under the frames, and the panel of secret
// goals that slides down from the page's top edge. Which goals hold, and how the stars light,
// is the recomputation's.
#pragma once

#include <string>
#include <vector>

#include "animation/game_animation.h"
#include "platform/scene.h"
#include "presentation/scene_template.h"
#include "util/geometry.h"

namespace qh::levelpage {

using platform::SceneObject;
using util::Bounds;
using util::Vector3;

struct GoalPanel {
  SceneObject* root = nullptr;
  SceneObject* text = nullptr;
  SceneObject* star = nullptr;
  SceneObject* strike = nullptr;
  std::string goalId;
  bool isVisibleOnLevel = true;
  bool isStriked = false;
  Vector3 initialStrikeScale{1, 1, 1}, initialStrikePosition;
  float showGoalAnimationDuration = 1, hideGoalAnimationDuration = 1;
  animation::GameTimer showGoalAnimation, hideGoalAnimation;
  Vector3 showGoalAnimationStart, hideGoalAnimationStart, hiddenPosition, shownPosition;

  // Binds the parts of an instantiated goal panel template.
  static GoalPanel Bind(SceneObject& root);
  // Width: the text's width at its world x scale plus the star's drawn width; height: the
  // taller of the two.
  Vector3 GetTotalSize() const;
  Bounds GetBounds() const;
  void Update(float dt);
};

// Lays goals out in a grid under their parent: one or two side by side, three or four in two
// rows at 0.7 of the scale; five and more are not laid out and keep scale 1.
void FitGoals(std::vector<GoalPanel>& goals, float goalSizeScale);

enum class SecretPanelState : std::int32_t { Showing = 0, Shown = 1, Hiding = 2, Hidden = 3 };

class SecretGoalsPanel {
 public:
  float openDuration = 1, waitDuration = 1, closeDuration = 1;
  SceneObject* root = nullptr;
  SceneObject* background = nullptr;
  SceneObject* box = nullptr;
  SceneObject* goalPlacement = nullptr;
  SceneObject* hiddenTarget = nullptr;
  SceneObject* loweredTarget6frames = nullptr;
  SceneObject* loweredTarget3frames = nullptr;
  SecretPanelState state = SecretPanelState::Hidden;
  animation::GameTimer timerMoving;
  Vector3 startingPosition, targetPosition;
  bool isTemporary = false;
  bool manuallyClosed = false;
  SceneObject* stopperLeft = nullptr;
  SceneObject* stopperRight = nullptr;
  bool sixFrames = false;  // which lowered target the level's layout uses

  void Bind(SceneObject& panelRoot);
  void Show();
  void ShowAndStay();
  void ShowAndClose();
  void Hide();
  void ShowImmediately();
  void HideImmediately();
  void Toggle();
  bool IsShown() const { return state == SecretPanelState::Showing || state == SecretPanelState::Shown; }
  // Both stoppers show `decorator` just left and right of the goals' bounds.
  void ConfigureStoppers(const Bounds& bounds, std::shared_ptr<const platform::Sprite> decorator);
  void Update(float dt);

 private:
  Vector3 LoweredTarget() const;
  void SlideTo(Vector3 target, float duration);
};

}  // namespace qh::levelpage
