// The render command as a level designer runs it: a picture of the solved strip and the JSON
// of every picture choice beside it, and clear refusals for what it cannot draw.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/display.h"
#include "platform/resources.h"
#include "presentation/scene_template.h"
#include "support/game_run.h"

namespace qh::presentation {
namespace {

// The fixture runs the real program and looks only at its exit code, its output and the files it
// leaves. The leading :: reaches gtest's namespace, since inside qh a plain testing means
// qh::testing, where GameRunner lives.
class RenderCommand : public ::testing::Test {
 protected:
  testing::GameRun Render(const std::string& arguments) const { return runner_.RunProgram("quillhaven-render", arguments); }
  std::string Temp(const std::string& name) const { return runner_.Temp(name); }
  // Temp() and RunProgram() go through the same runner, and gtest builds a new fixture for each
  // test, so each test has a runner of its own.
  testing::GameRunner runner_;
};

TEST_F(RenderCommand, DrawsTheSolvedStripAndSaysWhyEachPictureWasChosen) {
  // The arrangement lists the settings in frame order, then one actor,frame,anchor group for each
  // placed actor: "Juliet,1,1" puts her in the second frame at its second slot.
  const testing::GameRun run = Render("Demo_FirstLove 'Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1' " + Temp("love.png"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto image = platform::ReadPNGFile(Temp("love.png"));
  ASSERT_TRUE(image);
  // With a strip 300 pixels high, for example, the width must be more than 600.
  EXPECT_GT(image->width, 2 * image->height) << "two frames side by side";

  // The JSON takes the picture's path with .json in place of .png, so love.png has love.json
  // beside it.
  std::ifstream in(Temp("love.json"));
  const nlohmann::json j = nlohmann::json::parse(in);
  ASSERT_EQ(j["frames"].size(), 2u);
  const nlohmann::json& alone = j["frames"][0];
  EXPECT_EQ(alone["setting"], "Solitude");
  EXPECT_EQ(alone["settingSpec"]["backgroundId"], "set_god_wide3");
  EXPECT_EQ(alone["toolIcon"], "toolbox_setting_day");
  const nlohmann::json& romeo = alone["actors"][0];
  EXPECT_EQ(romeo["id"], "Romeo");
  EXPECT_EQ(romeo["idlePoseId"], "adam_idle");
  EXPECT_EQ(romeo["balloonFrame"]["anim"], "dialog_balloon");
  EXPECT_EQ(romeo["balloonIcon"]["anim"], "icon_heart_empty");
  EXPECT_EQ(romeo["balloonIcon"]["zOffset"], 5);
  // Only the presence of these keys is required, so their values may change without breaking this
  // test.
  for (const char* key : {"pupilState", "facingLeft", "invisible", "isGhost", "loopAnimationId", "totalFrames"})
    EXPECT_TRUE(romeo.contains(key)) << key;
  const nlohmann::json& wedding = j["frames"][1];
  EXPECT_EQ(wedding["settingSpec"]["backgroundId"], "set_royalmarriage_wide3");
  ASSERT_EQ(wedding["actors"].size(), 2u);
  EXPECT_EQ(wedding["actors"][1]["facingLeft"], true) << "the bride on the right faces the groom";
}

// The strip is the page's own: every actor stands on the marker of its slot in the setting's
// template (the armchair's sitter where the armchair's picture wants him), not on places the
// command works out by itself.
TEST_F(RenderCommand, ActorsStandOnTheirSettingTemplatesMarkers) {
  const testing::GameRun run =
      Render("Envy 'Marriage,Study|Edgar,0,0|Ligeia,0,1|Eleonora,1,0' " + Temp("envy.png"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(Temp("envy.json"));
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["layout"], "wide6");
  // The command ran as a program of its own, so this process has to be pointed at the built assets
  // before its own store can read a template.
  platform::Resources::SetRoot(std::string(QH_BINARY_DIR) + "/assets");
  SceneTemplateStore templates;
  int checked = 0;
  for (const nlohmann::json& frame : j["frames"]) {
    // A frame without actors has no position to compare, so its template is not looked up.
    if (frame["actors"].empty()) continue;
    const std::string id = frame["settingSpec"]["templateId"];
    SCOPED_TRACE(id);
    const SceneTemplate* scene = templates.Get(id);
    ASSERT_NE(scene, nullptr);
    // The root is left where it is created, so the markers' world positions are positions within
    // the cell, which is what "at" is compared with. Only places matter here, so every request for
    // a picture is answered with nullptr.
    platform::SceneObject root("cell");
    SceneObject& content = Instantiate(*scene, root, [](const std::string&) { return nullptr; });
    const std::vector<SceneObject*> markers = FindAllWithComponent(content, TemplateComponentType::FrameAnchor);
    for (const nlohmann::json& a : frame["actors"]) {
      SCOPED_TRACE(a["id"].get<std::string>());
      // An actor's anchor is an index into the markers in hierarchy order. Reordering the marker
      // objects in a template therefore moves the actors, even if no coordinate changes.
      const std::size_t slot = a["anchor"];
      ASSERT_LT(slot, markers.size());
      EXPECT_NEAR(a["at"][0].get<float>(), markers[slot]->WorldPosition().x, 1e-4f);
      EXPECT_NEAR(a["at"][1].get<float>(), markers[slot]->WorldPosition().y, 1e-4f);
      ++checked;
    }
  }
  // Two actors come from the wedding and three from the study. The arrangement places only
  // Eleonora in the study, so the armchair and the table are actors that the solved story adds.
  EXPECT_EQ(checked, 5) << "the couple at the wedding; Eleonora, her armchair and the table in the study";
}

TEST_F(RenderCommand, RefusesWhatItCannotDraw) {
  struct Case {
    const char* name;
    // This field is a std::string because the arguments are joined at run time with a temp path;
    // the other two fields point at literals.
    std::string arguments;
    const char* says;
  };
  // The last two layout cases differ: "square" is no layout at all, while wide3 is a known one
  // that Envy's page does not use.
  const Case cases[] = {
      {"no such level", "No_Such_Level 'Castle|Romeo,0,0' " + Temp("x.png"), "no level named No_Such_Level"},
      {"not an arrangement", "Demo_FirstLove 'Castle|Romeo' " + Temp("x.png"), "does not read"},
      {"an unknown layout", "Demo_FirstLove 'Castle|Romeo,0,0' " + Temp("x.png") + " --layout square", "unknown layout"},
      {"too few words", "Demo_FirstLove", "usage"},
      {"a layout the level's page does not use", "Envy 'Castle|Edgar,0,0' " + Temp("x.png") + " --layout wide3",
       "its page shows in the wide6 layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::GameRun run = Render(c.arguments);
    // Every refusal shares exit code 2, so only the text tells the reasons apart. It is searched
    // for anywhere in the output, which leaves room for other words around it.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace qh::presentation
