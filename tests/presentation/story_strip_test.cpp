// The render command as a level designer runs it: a picture of the solved strip and the JSON
// of every picture choice beside it, and clear refusals for what it cannot draw.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/display.h"
#include "support/game_run.h"

namespace qh::presentation {
namespace {

// Render() returns the exit code and output of a finished run, so the files named through Temp()
// can be opened straight after it.
class RenderCommand : public ::testing::Test {
 protected:
  testing::GameRun Render(const std::string& arguments) const { return runner_.RunProgram("quillhaven-render", arguments); }
  std::string Temp(const std::string& name) const { return runner_.Temp(name); }
  testing::GameRunner runner_;
};

TEST_F(RenderCommand, DrawsTheSolvedStripAndSaysWhyEachPictureWasChosen) {
  // After the list of settings, each group reads actor, frame, anchor, both counted from 0. Romeo
  // is named twice because he has to be placed in every frame he appears in.
  const testing::GameRun run = Render("Demo_FirstLove 'Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1' " + Temp("love.png"));
  // The output is printed if the run fails, and the test stops there, since the files read below
  // would not have been written by a successful run.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto image = platform::ReadPNGFile(Temp("love.png"));
  ASSERT_TRUE(image);
  EXPECT_GT(image->width, 2 * image->height) << "two frames side by side";

  // The JSON is found under the picture's name with the ending changed, love.json for love.png.
  std::ifstream in(Temp("love.json"));
  const nlohmann::json j = nlohmann::json::parse(in);
  ASSERT_EQ(j["frames"].size(), 2u);
  const nlohmann::json& alone = j["frames"][0];
  EXPECT_EQ(alone["setting"], "Solitude");
  // The id ends in the layout's name, so it also shows that this level was drawn in wide3.
  EXPECT_EQ(alone["settingSpec"]["backgroundId"], "set_god_wide3");
  EXPECT_EQ(alone["toolIcon"], "toolbox_setting_day");
  const nlohmann::json& romeo = alone["actors"][0];
  EXPECT_EQ(romeo["id"], "Romeo");
  EXPECT_EQ(romeo["idlePoseId"], "adam_idle");
  EXPECT_EQ(romeo["balloonFrame"]["anim"], "dialog_balloon");
  EXPECT_EQ(romeo["balloonIcon"]["anim"], "icon_heart_empty");
  EXPECT_EQ(romeo["balloonIcon"]["zOffset"], 5);
  // These keys must exist, whatever they hold.
  for (const char* key : {"pupilState", "facingLeft", "invisible", "isGhost", "loopAnimationId", "totalFrames"})
    EXPECT_TRUE(romeo.contains(key)) << key;
  const nlohmann::json& wedding = j["frames"][1];
  EXPECT_EQ(wedding["settingSpec"]["backgroundId"], "set_royalmarriage_wide3");
  // The number of actors is asserted before the second one is read by index.
  ASSERT_EQ(wedding["actors"].size(), 2u);
  EXPECT_EQ(wedding["actors"][1]["facingLeft"], true) << "the bride on the right faces the groom";
}

// Each case breaks one argument and leaves the others in order, so the message found belongs to
// that mistake.
TEST_F(RenderCommand, RefusesWhatItCannotDraw) {
  struct Case {
    const char* name;
    std::string arguments;
    const char* says;
  };
  const Case cases[] = {
      {"no such level", "No_Such_Level 'Castle|Romeo,0,0' " + Temp("x.png"), "no level named No_Such_Level"},
      {"not an arrangement", "Demo_FirstLove 'Castle|Romeo' " + Temp("x.png"), "does not read"},
      {"an unknown layout", "Demo_FirstLove 'Castle|Romeo,0,0' " + Temp("x.png") + " --layout square", "unknown layout"},
      {"too few words", "Demo_FirstLove", "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::GameRun run = Render(c.arguments);
    // One exit code covers all refusals; the words looked for on the next line tell them apart.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace qh::presentation
