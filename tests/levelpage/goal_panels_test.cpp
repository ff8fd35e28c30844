// The goals of a level page: the grid of goal panels, a struck goal's line, the sliding panel of
// secret goals on its own, and on the page: when the secret panel shows (at once, a second after
// the page opens, for a while when a secret is reached) and that main goals do not count while
// it does. Also the page's editor key.
#include "levelpage/goal_panels.h"

#include <gtest/gtest.h>

#include "support/level_page_fixture.h"

namespace qh::levelpage {
namespace {

using story::LevelID;
using story::StoryConfig;
using GoalPanelsTest = qh::testing::LevelPageFixture;

// The winning rows of a three-frame level with one main goal and one secret goal.
constexpr const char* kMainGoal =
    "LoveNight,LoveNight,LoveDay|Mina,0,0|Dracula,0,1|Jonathan,1,0|Dracula,1,1|Mina,2,0|Jonathan,2,1";
constexpr const char* kSecretGoal = "LoveDay,LoveNight,LoveDay|Mina,0,0|Jonathan,0,1|Mina,1,0|Dracula,1,1|Mina,2,1";

// Panels made from the page's goal panel template with the texts given.
std::vector<GoalPanel> Panels(SceneObject& parent, shell::BookServices& services, const std::vector<std::string>& texts) {
  std::vector<GoalPanel> out;
  for (const std::string& t : texts) {
    const presentation::SceneTemplate* scene = services.templates.Get("scenes/goal_panel");
    EXPECT_NE(scene, nullptr);
    SceneObject& o = presentation::Instantiate(*scene, parent, [&](const std::string& id) {
      const auto frames = services.pictures.GetFrames(id, true);
      return frames->empty() ? nullptr : frames->back().sprite;
    });
    GoalPanel p = GoalPanel::Bind(o);
    p.text->text->text = t;
    out.push_back(p);
  }
  return out;
}

TEST_F(GoalPanelsTest, GoalsAreLaidOutInAGridByTheirCount) {
  struct Case {
    const char* name;
    int goals;
    int columns;  // 0: not laid out
    float scale;  // of the layout's 2
    float firstRowY;
  };
  const Case cases[] = {
      {"one in the middle", 1, 1, 2, 0},
      {"two side by side", 2, 2, 2, 0},
      {"three in two rows, the last cell empty", 3, 2, 1.4f, 0.065f},
      {"four in two rows", 4, 2, 1.4f, 0.065f},
      {"five are not laid out", 5, 0, 1, 0},
  };
  const std::vector<std::string> texts = {"Romeo dies", "A much longer goal to be reached", "Juliet weds", "x",
                                          "Another"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = root.AddChild(c.name);
    std::vector<GoalPanel> panels =
        Panels(parent, services, std::vector<std::string>(texts.begin(), texts.begin() + c.goals));
    for (GoalPanel& p : panels) p.root->localPosition = {9, 9, 0};
    FitGoals(panels, 2);
    for (const GoalPanel& p : panels) EXPECT_FLOAT_EQ(p.root->localScale.x, c.scale);
    if (c.columns == 0) {
      for (const GoalPanel& p : panels) EXPECT_FLOAT_EQ(p.root->localPosition.x, 9);
      continue;
    }
    // Each column as wide as its widest goal, 0.3 between columns, the rows centred.
    const auto width = [&](int i) { return panels[static_cast<std::size_t>(i)].GetTotalSize().x; };
    std::vector<float> columns(static_cast<std::size_t>(c.columns), 0);
    for (int i = 0; i < c.goals; ++i)
      columns[static_cast<std::size_t>(i % c.columns)] = std::max(columns[static_cast<std::size_t>(i % c.columns)], width(i));
    const float total = columns[0] + (c.columns > 1 ? columns[1] + 0.3f : 0);
    EXPECT_NEAR(panels[0].root->localPosition.x, -total / 2, 1e-5f);
    EXPECT_NEAR(panels[0].root->localPosition.y, c.firstRowY, 1e-5f);
    if (c.goals > 1) {
      EXPECT_NEAR(panels[1].root->localPosition.x, -total / 2 + columns[0] + 0.3f, 1e-5f);
    }
    if (c.goals > 2) {
      EXPECT_NEAR(panels[2].root->localPosition.x, -total / 2, 1e-5f);
      const float tallest = std::max(panels[0].GetTotalSize().y, panels[1].GetTotalSize().y);
      EXPECT_NEAR(panels[2].root->localPosition.y, c.firstRowY - tallest, 1e-5f);
    }
  }
}

// The strike is a picture one unit long inside the panel, which the page scales to its layout.
TEST_F(GoalPanelsTest, AStruckGoalsLineCoversItsTextAtAnyPanelScale) {
  for (float scale : {1.0f, 2.7f}) {
    SCOPED_TRACE(scale);
    SceneObject& parent = root.AddChild("goals");
    GoalPanel p = Panels(parent, services, {"Romeo dies of love"})[0];
    p.root->localScale = {scale, scale, 1};
    p.isStriked = true;
    p.Update(0);
    ASSERT_TRUE(p.strike->activeSelf);
    const auto line = p.strike->SpriteBounds();
    ASSERT_TRUE(line);
    const util::Vector2 words = p.text->text->Measure();
    const float left = p.text->WorldPosition().x, right = left + words.x * scale;
    EXPECT_NEAR(line->min.x, left, 0.01f * scale);
    EXPECT_NEAR(line->max.x, right, 0.01f * scale);
    p.isStriked = false;
    p.Update(0);
    EXPECT_FALSE(p.strike->activeSelf);
  }
}

TEST(SecretGoalsPanelTest, ItSlidesDownWaitsAndGoesBackUpWhenShownForAWhile) {
  SceneObject root("panel");
  SecretGoalsPanel panel;
  panel.Bind(root);
  panel.hiddenTarget->localPosition = {0, 1.3f, 0};
  panel.loweredTarget3frames->localPosition = {0, 0.86f, 0};
  panel.HideImmediately();
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) panel.Update(1.0f / 60);
  };

  panel.ShowAndClose();
  EXPECT_TRUE(panel.IsShown());
  run(0.5f);
  EXPECT_EQ(panel.state, SecretPanelState::Showing);
  EXPECT_NEAR(panel.box->localPosition.y, (1.3f + 0.86f) / 2, 0.01f);
  run(0.55f);
  EXPECT_EQ(panel.state, SecretPanelState::Shown);
  EXPECT_FLOAT_EQ(panel.box->localPosition.y, 0.86f);
  run(0.9f);
  EXPECT_EQ(panel.state, SecretPanelState::Shown) << "it waits a second down";
  run(0.2f);
  EXPECT_EQ(panel.state, SecretPanelState::Hiding);
  run(1.1f);
  EXPECT_EQ(panel.state, SecretPanelState::Hidden);
  EXPECT_FLOAT_EQ(panel.box->localPosition.y, 1.3f);
  EXPECT_FALSE(panel.manuallyClosed);

  // Shown again half way up: the open slide starts from where the box is.
  panel.ShowAndStay();
  run(0.5f);
  panel.Show();
  EXPECT_NEAR(panel.startingPosition.y, panel.box->localPosition.y, 1e-6f);
  run(1.05f);
  run(3);
  EXPECT_EQ(panel.state, SecretPanelState::Shown) << "shown to stay, it stays";

  // The player's toggle goes up and remembers it was the player.
  panel.Toggle();
  EXPECT_EQ(panel.state, SecretPanelState::Hiding);
  EXPECT_TRUE(panel.manuallyClosed);
  panel.Toggle();
  EXPECT_EQ(panel.state, SecretPanelState::Hiding) << "a moving panel ignores the toggle";
}

TEST_F(GoalPanelsTest, TheSecretPanelShowsASecondAfterThePageOpensWhenSecretsAreOn) {
  struct Case {
    const char* name;
    bool secretsUnlocked;
    bool everSolvedASecret;
    bool shownAtOnce;
    bool shownLater;
  };
  const Case cases[] = {
      {"secrets off: never", false, false, false, false},
      {"secrets on: a second later", true, false, false, true},
      {"a secret ever solved: at once", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.progress.secretsUnlocked = c.secretsUnlocked;
    host.everSolvedASecretLevel = c.everSolvedASecret;
    Open(LevelID::Vampires_1, "Empty,Empty,Empty");
    EXPECT_EQ(page->SecretPanel().IsShown(), c.shownAtOnce);
    // The book resumes the page's routines after each of its frames.
    int mostPending = 0;
    for (int i = 0; i < 50; ++i) {
      Step({2, 2, 0}, false);
      services.routines.Update(1.0f / 60);
      mostPending = std::max(mostPending, services.routines.Count());
    }
    EXPECT_FALSE(page->SecretPanel().IsShown() && !c.shownAtOnce) << "not before the second is up";
    for (int i = 0; i < 20; ++i) {
      Step({2, 2, 0}, false);
      services.routines.Update(1.0f / 60);
    }
    EXPECT_EQ(page->SecretPanel().IsShown(), c.shownLater);
    // Every frame until it shows starts another wait, so several are pending at once.
    if (c.shownLater && !c.shownAtOnce) {
      EXPECT_GT(mostPending, 1);
    }
    if (!c.shownLater) {
      EXPECT_EQ(mostPending, 0);
    }
  }
}

TEST_F(GoalPanelsTest, WhileTheSecretPanelShowsMainGoalsAreNotCounted) {
  struct Case {
    const char* name;
    bool panelShown;
  };
  for (const Case& c : {Case{"the panel up", false}, Case{"the panel down", true}}) {
    SCOPED_TRACE(c.name);
    host.progress = Savegame{};
    host.progress.secretsUnlocked = true;
    host.everSolvedASecretLevel = c.panelShown;
    Open(LevelID::Vampires_1, kMainGoal);
    ASSERT_EQ(page->SecretPanel().IsShown(), c.panelShown);
    // The page opened (and recorded) its story before showing the panel; what counts is the
    // next recomputation, with the panel as it is now.
    host.progress.solutions.clear();
    Level().mustRecomputeStory = true;
    Step({2, 2, 0}, false);
    EXPECT_EQ(Level().resultNow.Has("mina_jon_die_together"), !c.panelShown);
    EXPECT_EQ(host.progress.IsGoalSolved(LevelID::Vampires_1, "mina_jon_die_together"), !c.panelShown);
    const auto empty = services.pictures.GetFrames("hud_crown_empty")->back().sprite;
    EXPECT_EQ(Level().mainGoalPanels.at(0).star->sprite->sprite == empty, c.panelShown);
  }
}

TEST_F(GoalPanelsTest, ASecretReachedInPlayBringsThePanelDownForAWhile) {
  host.progress.secretsUnlocked = true;
  // The secret's story but for Mina in the last frame. (The delayed show waits for the book to
  // resume its routines, which this test never does.)
  Open(LevelID::Vampires_1, "LoveDay,LoveNight,LoveDay|Mina,0,0|Jonathan,0,1|Mina,1,0|Dracula,1,1");
  ASSERT_FALSE(page->SecretPanel().IsShown());
  Drag(Point("tool.Mina"), AtAnchorX(2, 1));
  EXPECT_EQ(Config(), kSecretGoal);
  EXPECT_TRUE(Level().resultNow.Has("heartbreak"));
  EXPECT_TRUE(page->SecretPanel().IsShown());
  EXPECT_TRUE(page->SecretPanel().isTemporary);
  EXPECT_TRUE(host.progress.IsGoalSolved(LevelID::Vampires_1, "heartbreak"));
  // Down for its slide and its wait, then up again.
  for (int i = 0; i < 150; ++i) Step({2, 2, 0}, false);
  EXPECT_EQ(page->SecretPanel().state, SecretPanelState::Hiding);
  for (int i = 0; i < 70; ++i) Step({2, 2, 0}, false);
  EXPECT_EQ(page->SecretPanel().state, SecretPanelState::Hidden);
}

TEST_F(GoalPanelsTest, F1OpensTheEditorLevelWithTheArrangementOnlyInADevelopmentBuild) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development ? "development build" : "release build");
    host.developmentBuild = development;
    host.keysDown.clear();
    Open(LevelID::Vampires_1, "LoveDay,LoveNight|Mina,0,0|Jonathan,0,1|Dracula,1,1");
    const std::string before = Config();
    std::vector<std::string> ran;
    page->onDriverStep = [&](const char* name) { ran.emplace_back(name); };
    host.keysDown = {platform::Key::F1};
    Step({2, 2, 0}, false);
    host.keysDown.clear();
    EXPECT_EQ(Level().spec.id, development ? LevelID::Editor_Level : LevelID::Vampires_1);
    if (!development) {
      EXPECT_EQ(Config(), before);
      EXPECT_EQ(ran.size(), 10u);
      continue;
    }
    // The same story in the editor's six frames, its toolbox in half-size rows without labels;
    // the frame's work ends with the load.
    EXPECT_EQ(Config(), "LoveDay,LoveNight,Empty,Empty,Empty,Empty|Mina,0,0|Jonathan,0,1|Dracula,1,1");
    EXPECT_EQ(ran, std::vector<std::string>{"input"});
    ASSERT_FALSE(Level().toolHolders.empty());
    for (const ToolHolder& t : Level().toolHolders) {
      EXPECT_FLOAT_EQ(t.root->localScale.x, 0.5f);
      EXPECT_EQ(t.label->text->text, "");
    }
  }
}

// Interface pictures get the shader set-up the actors have: the toolbox icons, the one the
// pointer drags and the placement arrows.
TEST_F(GoalPanelsTest, ToolboxIconsTheDraggedToolAndTheArrowsGetTheShaderSetUp) {
  Open(LevelID::Vampires_1, "LoveDay,LoveNight,LoveDay");
  auto expectPivots = [&](const platform::SpriteRenderer& r) {
    ASSERT_TRUE(r.sprite);
    EXPECT_FLOAT_EQ(r.material.GetFloat("_Pivotx", -1), r.sprite->pivot.x);
    EXPECT_FLOAT_EQ(r.material.GetFloat("_Pivoty", -1), r.sprite->pivot.y);
    EXPECT_FLOAT_EQ(r.material.GetFloat("_PixelsPerUnit", -1), 768);
  };
  for (const ToolHolder& t : Level().toolHolders) {
    SCOPED_TRACE(t.root->name);
    EXPECT_EQ(t.body->sprite->material.name, "materialTool");
    EXPECT_FLOAT_EQ(t.body->sprite->material.GetFloat("_IsDraggedTool", -1), 0);
    expectPivots(*t.body->sprite);
  }
  Step(Point("tool.Mina"), true, true);
  const platform::SpriteRenderer& dragged = *Level().draggedTool.bodySprite->sprite;
  EXPECT_EQ(dragged.material.name, "materialTool");
  EXPECT_FLOAT_EQ(dragged.material.GetFloat("_IsDraggedTool", -1), 1);
  expectPivots(dragged);
  int arrows = 0;
  for (const FrameInfo& f : Level().frames)
    for (const SceneObject* arrow : f.arrows) {
      EXPECT_EQ(arrow->sprite->material.name, "materialActor");
      EXPECT_FLOAT_EQ(arrow->sprite->material.GetFloat("_HasUnderstroke", -1), 1);
      EXPECT_FLOAT_EQ(arrow->sprite->material.GetFloat("_HasDropshadow", -1), 1);
      expectPivots(*arrow->sprite);
      ++arrows;
    }
  EXPECT_EQ(arrows, 6);
  Step(Point("tool.Mina"), false);
}

}  // namespace
}  // namespace qh::levelpage
