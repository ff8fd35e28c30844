/*
 * Checks the text format that scene templates are written in, from parsing through building
 * objects to caching. One sample template is parsed, instantiated under a parent and copied, and
 * its renderers, mask, component fields and marker order are compared with the text. A table of
 * faulty texts then fixes the exact message and line number for each kind of mistake. The last
 * test runs the store over a temporary folder that stands in for the resource root, which is
 * shared state and is put back at the end.
 */
#include "presentation/scene_template.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/resources.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace qh::presentation {
namespace {

using platform::LogLevel;
using platform::SortingLayers::NameToID;

// Two spaces of indentation make one level, and a statement belongs to the nearest object one
// level up. A field value that starts with @ is a path below the object holding the component, so
// @back/picture names the child "picture" of "back".
constexpr const char* kFrame = R"(# a frame with two places to stand
object Frame
  position 0.5 -0.25
  mask 0.9 0.6
  sortingGroup FrameContainers 3
  component FrameContainer border=@border picture=@back/picture dissolve=2
  object border
    sprite frame_1_wide3 sorting=FrameBorder order=2 insideMask color=1,0.5,0.5
  object back
    active false
    object picture
      sprite - disabled flipX
  object label
    text "Two  words \"quoted\"" size=0.05 anchor=0,0.5 sorting=HUD
  object left
    position -0.2 -0.2 0
    component FrameAnchor
  object right
    position 0.2 -0.2 0
    rotation 0 0 15
    scale 2 2
    component FrameAnchor
    object inner
      component FrameAnchor
)";

TEST(SceneTemplate, ATemplateBuildsItsTreeWithRenderersComponentsAndAnchorsInOrder) {
  const auto scene = ParseSceneTemplate(kFrame, "frame.txt");
  ASSERT_TRUE(scene);
  platform::SceneObject parent("parent");
  std::vector<std::string> asked;
  // The callback stands in for the picture loader: it notes each id it is asked for and hands back
  // an empty sprite, so the test needs neither image files nor a display.
  SceneObject& root = Instantiate(*scene, parent, [&](const std::string& id) {
    asked.push_back(id);
    return std::make_shared<platform::Sprite>();
  });
  EXPECT_EQ(root.Parent(), &parent);
  EXPECT_EQ(root.name, "Frame");
  EXPECT_FLOAT_EQ(root.localPosition.x, 0.5f);
  EXPECT_FLOAT_EQ(root.localPosition.y, -0.25f);
  ASSERT_TRUE(root.mask);
  // The mask is given as width and height and lies centred on the object, so a width of 0.9 starts
  // at -0.45.
  EXPECT_FLOAT_EQ(root.mask->x, -0.45f);
  EXPECT_FLOAT_EQ(root.mask->height, 0.6f);
  ASSERT_TRUE(root.sortingGroup);
  EXPECT_EQ(root.sortingGroup->sortingLayer, NameToID("FrameContainers"));
  EXPECT_EQ(root.sortingGroup->sortingOrder, 3);

  // Only a named picture is asked for; "-" leaves the renderer empty for the code to fill.
  EXPECT_EQ(asked, std::vector<std::string>{"frame_1_wide3"});
  SceneObject* border = root.Find("border");
  ASSERT_TRUE(border && border->sprite);
  EXPECT_TRUE(border->sprite->sprite);
  EXPECT_EQ(border->sprite->sortingLayer, NameToID("FrameBorder"));
  EXPECT_EQ(border->sprite->sortingOrder, 2);
  EXPECT_TRUE(border->sprite->visibleInsideMask);
  EXPECT_FLOAT_EQ(border->sprite->color.g, 0.5f);
  // "picture" sits under "back", not directly under the root, so Find() has to search deeper than
  // the first level of children.
  SceneObject* picture = root.Find("picture");
  ASSERT_TRUE(picture && picture->sprite);
  EXPECT_FALSE(picture->sprite->sprite);
  // "disabled" switches off only this renderer, while "active false" on "back" switches off the
  // object that holds it; the two flags are kept apart.
  EXPECT_FALSE(picture->sprite->enabled);
  EXPECT_TRUE(picture->sprite->flipX);
  EXPECT_FALSE(root.Find("back")->activeSelf);
  SceneObject* label = root.Find("label");
  ASSERT_TRUE(label && label->text);
  EXPECT_EQ(label->text->text, "Two  words \"quoted\"");
  EXPECT_FLOAT_EQ(label->text->characterSize, 0.05f);
  // In "anchor=0,0.5" the first number is x, so this is the zero.
  EXPECT_FLOAT_EQ(label->text->anchor.x, 0);

  const TemplateComponent* container = FindComponent(root, TemplateComponentType::FrameContainer);
  ASSERT_TRUE(container);
  EXPECT_EQ(FieldObject(root, *container, "border"), border);
  EXPECT_EQ(FieldObject(root, *container, "picture"), picture);
  EXPECT_EQ(FieldObject(root, *container, "dissolve"), nullptr);  // a number, not a reference
  // Fields are kept by name and read by the type the caller wants. The last argument is returned
  // for a name the component does not have, here 7.
  EXPECT_FLOAT_EQ(FieldFloat(*container, "dissolve", 0), 2);
  EXPECT_FLOAT_EQ(FieldFloat(*container, "missing", 7), 7);

  // Hierarchy order: a parent before its children.
  const auto anchors = FindAllWithComponent(root, TemplateComponentType::FrameAnchor);
  ASSERT_EQ(anchors.size(), 3u);
  EXPECT_EQ(anchors[0]->name, "left");
  EXPECT_EQ(anchors[1]->name, "right");
  // "inner" is a child of "right" and still counts, so the search goes through the whole tree.
  // Code that uses these markers by index relies on this order.
  EXPECT_EQ(anchors[2]->name, "inner");
  EXPECT_FLOAT_EQ(anchors[1]->localEulerAngles.z, 15);
  EXPECT_FLOAT_EQ(anchors[1]->localScale.x, 2);
  // "scale 2 2" gives only x and y, and z stays at 1.
  EXPECT_FLOAT_EQ(anchors[1]->localScale.z, 1);

  // A copy carries the same tree and components, and is independent of the original.
  SceneObject& copy = CopyObject(root, parent);
  EXPECT_EQ(FindAllWithComponent(copy, TemplateComponentType::FrameAnchor).size(), 3u);
  // Changing the copy and then reading the original shows that the renderer itself was copied and
  // is not shared between the two trees.
  copy.Find("border")->sprite->sortingOrder = 9;
  EXPECT_EQ(border->sprite->sortingOrder, 2);
  // A reference is resolved from the object passed in, so the same "border" field leads to the
  // copy's own border and not to the original's.
  EXPECT_EQ(FieldObject(copy, *FindComponent(copy, TemplateComponentType::FrameContainer), "border"),
            copy.Find("border"));
}

// Each text holds one mistake, and the whole message is compared, line number included. A change
// of wording in the parser has to be made here as well.
TEST(SceneTemplate, AWrongLineIsLoggedWithFileAndLineAndGivesNoTemplate) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;  // after "bad.txt:"
  };
  const Case cases[] = {
      {"empty", "", "1: no object in the template"},
      {"comments only", "# nothing\n\n", "3: no object in the template"},
      {"statement before object", "position 1 2\n", "1: 'position' comes before any object"},
      {"unknown statement", "object A\n  colour 1 2 3\n", "2: unknown statement 'colour'"},
      {"bad number", "object A\n  position 1 x\n", "2: position needs a number, not 'x'"},
      {"too few numbers", "object A\n  rotation 1 2\n", "2: rotation needs 3 numbers"},
      {"odd indentation", "object A\n   scale 1 1\n", "2: indentation is two spaces a level"},
      {"tab", "object A\n\tscale 1 1\n", "2: indent with spaces, not tabs"},
      {"too deep", "object A\n    scale 1 1\n", "2: a statement is indented two spaces more than its object"},
      {"two roots", "object A\nobject B\n", "2: a template has one root object"},
      {"indented root", "  object A\n", "1: the first object starts at column 0"},
      {"unknown layer", "object A\n  sprite x sorting=Nowhere\n", "2: no sorting layer is named 'Nowhere'"},
      {"unknown sprite option", "object A\n  sprite x size=2\n", "2: a sprite has no option 'size'"},
      {"sprite and text", "object A\n  sprite x\n  text \"t\"\n", "3: an object shows one sprite or one text"},
      {"open quote", "object A\n  text \"never closed\n", "2: a quoted text is not closed"},
      {"unknown component", "object A\n  component FrameAnkor\n", "2: no component is named 'FrameAnkor'"},
      {"dangling reference", "object A\n  object b\n  component FrameContainer border=@c\n",
       "3: field border names @c, which is not below A"},
      {"field twice", "object A\n  component GoalPanel text=1 text=2\n", "2: component field 'text' is given twice"},
      {"bad colour", "object A\n  sprite x color=1,2\n", "2: a colour is r,g,b or r,g,b,a, not '1,2'"},
      {"bad active", "object A\n  active maybe\n", "2: active is true or false, not 'maybe'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the counts separate.
    testing::LogCapture log;
    EXPECT_FALSE(ParseSceneTemplate(c.text, "bad.txt"));
    // Exactly one error is expected, so a mistake must not set off further messages. The count is
    // asserted first because the next line reads entry 0.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], std::string("bad.txt:") + c.message);
  }
}

// The store is asked again after a file has changed, after one has failed to parse and after one
// was not found, which shows what it remembers in each case.
TEST(SceneTemplate, TheStoreReadsEachResourceOnceAndRemembersAFailure) {
  qh::testing::TempDir dir;
  // The resource root belongs to the whole process, so the old value is kept and set again on the
  // last line for the tests that run later.
  const std::string previousRoot = platform::Resources::Root();
  platform::Resources::SetRoot(dir.path().string());
  std::filesystem::create_directories(dir / "scenes");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the store looks for it.
  std::ofstream(dir / "scenes" / "good.txt") << "object Good\n  component SettingContent\n";
  std::ofstream(dir / "scenes" / "broken.txt") << "object Broken\n  wobble\n";
  SceneTemplateStore store;
  {
    testing::LogCapture log;
    // A template is asked for by its path below the root, without the .txt ending.
    const SceneTemplate* good = store.Get("scenes/good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->root.name, "Good");
    EXPECT_TRUE(store.HasComponent("scenes/good", TemplateComponentType::SettingContent));
    EXPECT_FALSE(store.HasComponent("scenes/good", TemplateComponentType::FrameAnchor));
    EXPECT_EQ(log.lines.size(), 0u);
  }
  // A template changed on disk is not read again during the run.
  std::ofstream(dir / "scenes" / "good.txt") << "object Changed\n";
  EXPECT_EQ(store.Get("scenes/good")->root.name, "Good");
  {
    testing::LogCapture log;
    // Two calls to Get() and one to HasComponent() meet the same broken file, yet a single error
    // is logged: the failure is remembered and the file is not parsed again.
    EXPECT_FALSE(store.Get("scenes/broken"));
    EXPECT_FALSE(store.Get("scenes/broken"));
    EXPECT_FALSE(store.HasComponent("scenes/broken", TemplateComponentType::SettingContent));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], "scenes/broken.txt:2: unknown statement 'wobble'");
  }
  {
    testing::LogCapture log;
    // Looking for a layout's template that may not exist is silent; asking for it aloud is not.
    EXPECT_FALSE(store.Get("scenes/none", true));
    EXPECT_EQ(log.lines.size(), 0u);
    // The silent miss just before must not swallow this message: a missing template is still
    // reported once a caller asks without the quiet flag.
    EXPECT_FALSE(store.Get("scenes/none"));
    EXPECT_TRUE(log.Contains("scene template scenes/none does not exist"));
  }
  platform::Resources::SetRoot(previousRoot);
}

}  // namespace
}  // namespace qh::presentation
