// The run-time state of one level on its page: the player's arrangement and the story solved
// from it, the geometry of the frame strip and the toolbox, the scene parts the page built for
// frames, tools, goals and actors, what the pointer drags, and the small effects in flight.
// The page owns it (LevelPage::curlevel); loading another level replaces it whole.
//
// The scene parts are views onto objects of the page's tree: bound once from the template's
// components, with every part the template lacks made as an empty object, so a missing piece
// of a template shows nothing instead of failing later.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/game_animation.h"
#include "levelpage/goal_panels.h"
#include "levels/level_spec.h"
#include "platform/scene.h"
#include "presentation/actor_holder.h"
#include "story/records.h"
#include "story/vocabulary.h"
#include "util/geometry.h"

namespace qh::levelpage {

using platform::SceneObject;
using presentation::ActorHolder;
using story::ActorId;
using story::InputEventType;
using story::Setting;
using util::Bounds;
using util::Vector3;
using platform::operator+;
using platform::operator-;
using platform::operator*;

// ---- Scene parts ---------------------------------------------------------------------------------

// Tells whether an object still exists: scene objects die with their subtree (a recomputation
// rebuilds frames, an animation destroys its object), so whoever keeps a pointer keeps a watch.
class ObjectWatch {
 public:
  ObjectWatch() = default;
  explicit ObjectWatch(SceneObject& object);
  SceneObject* Get() const { return alive_ && *alive_ ? object_ : nullptr; }

 private:
  SceneObject* object_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

// The part of a template component's field, made empty (with a sprite when `sprite`) when the
// template has none, so the page never meets a null part.
SceneObject& BindPart(SceneObject& owner, const presentation::TemplateComponent* component, const char* field,
                      bool sprite);

// What a setting's template holds besides its anchor markers.
struct SettingContent {
  SceneObject* root = nullptr;
  SceneObject* background = nullptr;
  SceneObject* balloonFrame = nullptr;
  SceneObject* trumpets = nullptr;
  SceneObject* balloonText = nullptr;
  static SettingContent Bind(SceneObject& root);
};

// One frame of the strip.
struct FrameContainer {
  SceneObject* root = nullptr;
  std::optional<SettingContent> content;  // the setting's template, rebuilt at every recomputation
  SceneObject* border = nullptr;
  SceneObject* grabIcon = nullptr;
  SceneObject* shadow = nullptr;
  SceneObject* hint = nullptr;
  SceneObject* background = nullptr;  // shown in place of the frame while the frame is dragged
  SceneObject* foreground = nullptr;  // the setting's content and the actors
  SceneObject* backgroundBorder = nullptr;
  SceneObject* backgroundBackground = nullptr;
  animation::GameTimer dissolve;  // the fade-in of a newly placed setting
  static FrameContainer Bind(SceneObject& root);
};

struct FrameInfo {
  FrameContainer root;
  presentation::SettingAnimationSpec setting;  // what the last recomputation showed here
  std::vector<SceneObject*> anchors;  // markers of the setting's template, in slot order
  std::vector<SceneObject*> arrows;   // one placement arrow per anchor
};

struct ToolboxItem {
  levels::ToolSpec spec;
  std::string label;
  std::string iconId;
};

struct ToolHolder {
  levels::ToolSpec spec;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  SceneObject* label = nullptr;
  util::Rect grabRect;  // page coordinates: a press inside picks this tool
};

// ---- Geometry ------------------------------------------------------------------------------------

struct FrameLayout {
  bool isWide = true;
  std::string settingIdSuffix;  // "wide3", "ipad6", ...
  std::string backgroundId;
  std::shared_ptr<const platform::Sprite> settingPlaceholder;  // one cell's size; the frames' mask
  std::shared_ptr<const platform::Sprite> shadowSprite;
  std::vector<Bounds> frames;  // cells, page coordinates, row by row from the top
  SceneObject* toolboxAnchor = nullptr;
  float framesToolboxSeparatorY = 0;
};

// The layout of a level of `frameCount` frames with cells of `cell` size, centred on `centre`.
// Fewer than 4 frames make one row; more make two rows of three.
FrameLayout MakeFrameLayout(int frameCount, bool isWide, util::Vector2 cell, Vector3 centre);
// "wide3"-like suffix, and the page background's id.
std::string SettingIdSuffix(int frameCount, bool isWide);
std::string BackgroundId(int frameCount, bool isWide);

// One toolbox row: each item's centre x and grab rectangle. `g` is the reference icon width,
// `separation` the gap between items (toolboxSeparationWidth × the anchor's x scale).
struct ToolboxSlot {
  float x = 0;
  util::Rect grabRect;
};
std::vector<ToolboxSlot> LayOutToolbox(int items, int settingItems, float anchorX, float g, float separation,
                                       float bottom, float top);

// ---- Input ---------------------------------------------------------------------------------------

struct InputEvent {
  InputEventType type = InputEventType::PlacedActor;
  int frame = 0;
  int replacementFrame = 0;
  ActorId actor = ActorId::None;
  Setting setting = Setting::Empty;
  story::AnchorType draggedIntoAnchor = story::AnchorType::Invalid;
  bool operator==(const InputEvent&) const = default;
};

struct InputResult {
  bool clearStory = false;
  bool goToEditor = false;
  bool undo = false;  // Ctrl+Z: the arrangement before the last change
  bool redo = false;  // Ctrl+Y or Ctrl+Shift+Z: the change undone last, made again
  bool hoveringOverClickyItem = false;
  bool hoveringOverGrabbableItem = false;
  std::vector<InputEvent> inputEvents;
};

struct DraggedTool {
  Setting setting = Setting::Empty;
  ActorId actorId = ActorId::None;
  int frameDragIndex = -1;
  int frameDragCandidateIndex = -1;
  story::Actor actorSource;
  Vector3 grabOffset;
  SceneObject* bodyContainer = nullptr;
  SceneObject* bodySprite = nullptr;
  SceneObject* bodyFrameContainer = nullptr;

  void Initialize(SceneObject& parent, int draggedActorsLayer);
  void Reset();
  bool IsDragging() const {
    return setting != Setting::Empty || actorId != ActorId::None || frameDragIndex >= 0;
  }
};

// A small scale, fade or bobbing effect on one object, advanced by the page every frame.
struct ObjectAnimation {
  ObjectWatch owner;
  float duration = 0, elapsed = 0;
  Vector3 originalScale{1, 1, 1}, startScale{1, 1, 1}, targetScale{1, 1, 1};
  Vector3 originalPosition;
  float originalAlpha = 1, targetAlpha = 1;
  float sinFreq = 0, sinAmpWorld = 0;
  bool looping = false, animPosition = false;
};

// ---- Recomputation ---------------------------------------------------------------------------------

struct RecomputeStoryResult {
  bool solvingSecrets = false;
  bool solvedMainGoalFirstTime = false;
  bool solvedMainGoal = false;
  std::shared_ptr<const story::Story> previousResult;
};

struct ToolboxHelpState {
  bool enabled = false;
  float timeSincePicked = 0;
};

struct LevelState {
  levels::LevelSpec spec;
  FrameLayout layout;
  story::StoryConfig config;
  std::shared_ptr<const story::Story> story;  // null until the first recomputation
  bool mustRecomputeStory = false;
  bool recomputeStoryWithAllAnimations = false;
  levels::EvaluatorResult resultNow;
  levels::EvaluatorResult resultLast;
  std::vector<FrameInfo> frames;
  std::vector<ToolboxItem> toolbox;
  std::vector<ToolHolder> toolHolders;
  std::vector<ActorHolder*> actorHolders;  // components of objects under the frames
  std::vector<GoalPanel> mainGoalPanels;
  std::vector<GoalPanel> secretGoalPanels;
  std::vector<ObjectWatch> floatingAnimations;  // objects whose GameAnimation destroys them
  std::vector<ObjectAnimation> animations;
  DraggedTool draggedTool;
  float tutorialBoxTimer = 0;
  bool tutorialBoxJustStarted = false;
  ToolboxHelpState toolboxHelpState;
};

}  // namespace qh::levelpage
