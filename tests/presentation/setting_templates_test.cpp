// The generated setting templates as the page lays them out: one marker per slot of every
// setting a template draws, each inside the frame's cell, and the setting's own balloons (an
// insult, a family declaration) wholly inside the cell rather than cut by its top edge.
#include <gtest/gtest.h>

#include <string>

#include "engine/solver.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "presentation/animation_loader.h"
#include "presentation/picture_tables.h"
#include "presentation/scene_template.h"

namespace qh::presentation {
namespace {

// Each test gets its own loader, store and root, while the display and the resource root are set
// once for the suite. The root stays where it is created, so world positions can be compared
// directly with the cell's half width and height.
class SettingTemplates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true}));
    platform::Resources::SetRoot(std::string(QH_BINARY_DIR) + "/assets");
  }
  static void TearDownTestSuite() { platform::Display::Close(); }

  std::shared_ptr<const platform::Sprite> Picture(const std::string& id) {
    // A picture that was not found comes back as nullptr, even if a substitute frame was supplied,
    // so a test cannot go on to measure the wrong picture.
    const FrameArray frames = loader.GetFrames(id);
    return frames->empty() || frames->front().notFound ? nullptr : frames->front().sprite;
  }
  SceneObject& Content(const std::string& path) {
    const SceneTemplate* scene = templates.Get(path);
    if (!scene) {
      ADD_FAILURE() << "no template " << path;
      // A reference has to be returned, so a missing template yields an empty object after the
      // failure is recorded. The caller carries on and can report the other templates in the same
      // run.
      return root.AddChild("missing");
    }
    // The content is built without pictures, since only the places of its objects are read. Each
    // call adds another child to root, so callers search the object returned here and not root
    // itself.
    return Instantiate(*scene, root, [](const std::string&) { return nullptr; });
  }

  AnimationLoader loader;
  SceneTemplateStore templates;
  platform::SceneObject root{"cell"};
};

TEST_F(SettingTemplates, EverySlotHasAMarkerInsideTheCell) {
  int markers = 0;
  for (std::string_view suffix : PictureTables::kLayoutSuffixes) {
    // The placeholder background gives the size of the frame's cell for this layout, so a change
    // in cell size needs no change here.
    const auto cell = Picture("set_placeholder_" + std::string(suffix));
    ASSERT_TRUE(cell) << suffix;
    const util::Vector2 half{cell->Size().x / 2, cell->Size().y / 2};
    for (const PictureTables::SettingRow& row : PictureTables::SettingRows()) {
      // A setting without a template name has no markers to check.
      if (row.templateName.empty()) continue;
      const std::string path = "settings/" + std::string(row.templateName) + "_" + std::string(suffix);
      SCOPED_TRACE(path + " for " + util::EnumName(row.setting));
      const std::vector<SceneObject*> found = FindAllWithComponent(Content(path), TemplateComponentType::FrameAnchor);
      // At least as many markers as slots are required. More are allowed, so a template may serve
      // settings with different numbers of slots.
      EXPECT_GE(found.size(), story::Solver::SettingAnchors(row.setting).size());
      for (const SceneObject* m : found) {
        const util::Vector3 p = m->WorldPosition();
        // The cell is centred on the origin: if it is 4 wide, a marker may stand anywhere from -2
        // to 2. The marker point is what is tested, not the extent of a figure standing on it.
        EXPECT_LE(std::abs(p.x), half.x) << m->name;
        EXPECT_LE(std::abs(p.y), half.y) << m->name;
        ++markers;
      }
    }
  }
  // Keeps the test from passing when the tables or templates yield hardly any markers.
  EXPECT_GT(markers, 200);
}

TEST_F(SettingTemplates, TheSettingsOwnBalloonsFitInsideTheCell) {
  struct Case {
    const char* templateName;
    const char* balloon;
  };
  // Fight appears three times because its one balloonFrame is tried with three different balloons,
  // each with its own size and pivot.
  const Case cases[] = {{"Insult", "dialog_insult"},           {"Parenthood", "dialog_parenthood"},
                        {"Fight", "dialog_insult_both"},       {"Fight", "dialog_insult_left"},
                        {"Fight", "dialog_insult_right"}};
  for (std::string_view suffix : PictureTables::kLayoutSuffixes) {
    const auto cell = Picture("set_placeholder_" + std::string(suffix));
    ASSERT_TRUE(cell);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.templateName) + "_" + std::string(suffix) + " with " + c.balloon);
      const auto picture = Picture(c.balloon);
      ASSERT_TRUE(picture);
      SceneObject& content = Content("settings/" + std::string(c.templateName) + "_" + std::string(suffix));
      const SceneObject* frame = content.Find("balloonFrame");
      ASSERT_NE(frame, nullptr);
      const util::Vector3 at = frame->WorldPosition();
      const float scale = frame->localScale.y;
      const util::Vector2 size = picture->Size();
      // The pivot is a fraction of the picture measured from its lower left corner, so the part
      // above it is 1 - pivot.y. A balloon 2 units high with its pivot at 0.5, scaled by 0.5 and
      // placed at height 1, has its top at 1 + 0.5 * 2 * 0.5 = 1.5.
      const float top = at.y + (1 - picture->pivot.y) * size.y * scale;
      const float left = at.x - picture->pivot.x * size.x * scale, right = left + size.x * scale;
      // The top and both sides are compared with the cell's edges; the lower edge is not part of
      // this check.
      EXPECT_LE(top, cell->Size().y / 2);
      EXPECT_GE(left, -cell->Size().x / 2);
      EXPECT_LE(right, cell->Size().x / 2);
    }
  }
}

}  // namespace
}  // namespace qh::presentation
