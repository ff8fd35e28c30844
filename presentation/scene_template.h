// Scene templates: small trees of scene objects written as text, read from the resource store
// and instantiated under a parent at run time (the level page, its frames, tools, goals and
// actors, and one template per setting picture). A template that does not read gives a logged
// error naming its file and line and no template at all: callers show nothing in its place.
//
// The text, one statement per line; indentation (two spaces a level, no tabs) is the hierarchy:
//
//   # a comment line
//   object FrameContainer                      the root: exactly one, at column 0
//     position 0 0.1 0                         local transform: position x y [z],
//     scale 1 1                                rotation x y z (degrees), scale x y [z]
//     active false                             starts inactive
//     mask 0.9 0.6                             a rectangular mask centred on the object;
//                                              "mask" alone: its size is set at run time
//     sortingGroup FrameContainers 0           layer name and order
//     sprite grip_icon sorting=FrameBorder order=2 insideMask flipX disabled color=1,1,1,0.5
//                                              a picture by id ("-" for none yet)
//     text "A line" size=0.08 anchor=0,0.5 color=0,0,0,1 sorting=HUD order=1
//     component FrameContainer border=@border grabIcon=@grip dissolve=2
//                                              a named behaviour: fields are key=value, and
//                                              values starting with @ name a descendant by its
//                                              path ("@background/border"), checked on reading
//     object border                            a child, with its own statements further in
//       sprite frame_1_wide3 sorting=FrameBorder
//
// Names of components are those of QH_TEMPLATE_COMPONENTS; an unknown one is an error, so a
// typo in a template is found when it is read, not when a page misses the part.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "util/enum.h"
#include "util/geometry.h"

namespace qh::presentation {

using platform::SceneObject;

// The behaviours a template may attach. FrameAnchor marks an actor's place in a setting: the
// n-th one in hierarchy order is anchor slot n of that setting.
#define QH_TEMPLATE_COMPONENTS(X)                                                                   \
  X(FrameAnchor) X(SettingContent) X(FrameContainer) X(ToolHolder) X(GoalPanel) X(ActorHolder)     \
  X(LevelPage) X(SecretGoalsPanel) X(MessageBox) X(HelpBox) X(SpecialTitlePanel) X(TutorialHint)
QH_ENUM(TemplateComponentType, QH_TEMPLATE_COMPONENTS)

struct TemplateSprite {
  std::string picture;  // empty: none until the code shows one
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  bool enabled = true;
  bool insideMask = false;
  bool flipX = false;
  util::Color color{1, 1, 1, 1};
};

struct TemplateText {
  std::string text;
  float size = 0.1f;
  util::Vector2 anchor{0.5f, 0.5f};
  util::Color color{0, 0, 0, 1};
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

struct TemplateComponent {
  TemplateComponentType type = TemplateComponentType::FrameAnchor;
  std::vector<std::pair<std::string, std::string>> fields;  // file order
  int line = 0;

  // The raw value of a field, or nullopt.
  std::optional<std::string> Field(std::string_view key) const;
};

struct TemplateNode {
  std::string name;
  int line = 0;
  util::Vector3 position;
  util::Vector3 rotation;
  util::Vector3 scale{1, 1, 1};
  bool active = true;
  std::optional<TemplateSprite> sprite;
  std::optional<TemplateText> text;
  bool hasMask = false;
  std::optional<util::Vector2> maskSize;
  std::optional<std::pair<std::string, int>> sortingGroup;
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

struct SceneTemplate {
  std::string path;  // the resource it was read from, for log lines
  TemplateNode root;
};

// Reads a template's text; `path` only names it in log lines. Nullopt (after one logged error
// "PATH:LINE: what is wrong") when any line is wrong: a half-read template is never used.
std::optional<SceneTemplate> ParseSceneTemplate(std::string_view text, const std::string& path);

// ---- Instances ---------------------------------------------------------------------------------

// The components an instantiated object carries, as the template wrote them.
class TemplateComponents : public platform::Component {
 public:
  std::vector<TemplateComponent> entries;
  const TemplateComponent* Find(TemplateComponentType type) const;
};

// The component of that type on the object, or null.
const TemplateComponent* FindComponent(const SceneObject& object, TemplateComponentType type);
// The descendant a field names ("@a/b" relative to `object`); null when the field is missing,
// is not a reference, or the object is gone.
SceneObject* FieldObject(SceneObject& object, const TemplateComponent& component, std::string_view key);
float FieldFloat(const TemplateComponent& component, std::string_view key, float fallback);
bool FieldBool(const TemplateComponent& component, std::string_view key, bool fallback);
// Every object below `root` (itself included) carrying the component, in hierarchy order:
// depth first, a parent before its children, children in order.
std::vector<SceneObject*> FindAllWithComponent(SceneObject& root, TemplateComponentType type);

// Gives the picture of an id; null shows nothing.
using SpriteLookup = std::function<std::shared_ptr<const platform::Sprite>(const std::string& id)>;

// A new object tree under `parent`, built from the template. Returns its root.
SceneObject& Instantiate(const SceneTemplate& scene, SceneObject& parent, const SpriteLookup& sprites);

// A copy of an object tree under `parent`: transforms, renderers, masks, sorting groups and
// template components (not animations, which belong to the original's timeline).
SceneObject& CopyObject(const SceneObject& original, SceneObject& parent);

// ---- Where templates come from -------------------------------------------------------------------

// Templates read once from the resource store ("scenes/level_page" names the file
// scenes/level_page.txt) and kept for the run; a path that failed is not read again, so its
// error is logged once.
class SceneTemplateStore {
 public:
  // Null when the resource is missing (logged unless `silent`) or malformed (always logged).
  const SceneTemplate* Get(const std::string& path, bool silent = false);
  // Whether the resource reads as a template carrying that component on some object.
  bool HasComponent(const std::string& path, TemplateComponentType type);

 private:
  std::map<std::string, std::unique_ptr<SceneTemplate>> cache_;  // null: missing or malformed
};

}  // namespace qh::presentation
