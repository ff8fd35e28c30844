/*
 * Runs the title banner through simulated frames and checks when it is up and what it displays.
 * The first test is a table: each row lists the times at which the banner is told to show and
 * whether it should be up at a later moment. The second looks at the scene objects beneath the
 * label, where a title with a line break is spread over several text objects. The banner learns of
 * time through its per-frame update alone, so the tests need no real clock.
 */
#include "shell/special_title_panel.h"

#include <gtest/gtest.h>

namespace qh::shell {
namespace {

// Frames of a 60 Hz game, told when to show the banner and when it should be up.
struct Case {
  const char* what;
  // Times must ascend, because the loop looks at one pending entry and moves on once it has been
  // used.
  std::vector<float> showAt;  // seconds
  float checkAt;
  bool shown;
};

TEST(SpecialTitlePanel, ShowsForThirtySecondsFromTheLastTimeItWasTold) {
  const Case cases[] = {
      {"never told", {}, 1, false},
      {"told, a moment later", {0}, 0.5f, true},
      {"told, just before thirty seconds", {0}, 29.9f, true},
      {"told, just after", {0}, 30.1f, false},
      {"told again at twenty: still up at forty", {0, 20}, 40, true},
      {"told again at twenty: down after fifty", {0, 20}, 50.1f, false},
      {"told again after it went down", {0, 35}, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BookServices services;
    platform::SceneObject root{"page"};
    platform::SceneObject& panel = root.AddChild("specialTitlePanel");
    platform::SceneObject& label = panel.AddChild("text");
    SpecialTitlePanel banner(panel, label, services);
    EXPECT_FALSE(banner.IsShowing());
    constexpr float kFrame = 1.0f / 60;
    std::size_t next = 0;
    for (int frame = 0; static_cast<float>(frame) * kFrame < c.checkAt; ++frame) {
      const float now = static_cast<float>(frame) * kFrame;
      // The index goes into the text, so the check after the loop can tell that the latest title
      // replaced the earlier one: with times 0 and 20 the banner must end in 1.
      if (next < c.showAt.size() && now >= c.showAt[next]) banner.Show("\"Romeo & Juliet\" " + std::to_string(next++));
      banner.Update(kFrame);
    }
    EXPECT_EQ(banner.IsShowing(), c.shown);
    EXPECT_EQ(panel.activeSelf, c.shown);
    if (!c.showAt.empty()) {
      EXPECT_EQ(banner.Text(), "\"Romeo & Juliet\" " + std::to_string(c.showAt.size() - 1));
    }
  }
}

TEST(SpecialTitlePanel, EachLineOfTheTitleIsALineOfTheBanner) {
  BookServices services;
  platform::SceneObject panel{"specialTitlePanel"};
  platform::SceneObject& label = panel.AddChild("text");
  label.AddText().characterSize = 0.05f;
  SpecialTitlePanel banner(panel, label, services);
  const auto lineTexts = [&] {
    std::vector<std::string> out{label.text->text};
    // The label itself holds the first line and its children hold the rest, so each child must
    // carry a text.
    for (const auto& child : label.Children()) out.push_back(child->text->text);
    return out;
  };
  banner.Show("\"The Sorrows of Young Werther\"\n by A. Writer");
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"\"The Sorrows of Young Werther\"", " by A. Writer"}));
  const platform::SceneObject* second = label.Children()[0].get();
  EXPECT_LT(second->WorldPosition().y, label.WorldPosition().y);
  // The block stays centred where the label was put.
  EXPECT_NEAR((label.WorldPosition().y + second->WorldPosition().y) / 2, 0, 1e-5f);
  // A one-line title after a two-line one leaves no second line standing.
  banner.Show("\"Romeo & Juliet\"");
  // The second line's object stays as a child with an empty text, hence two entries here for a
  // one-line title.
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"\"Romeo & Juliet\"", ""}));
  EXPECT_NEAR(label.WorldPosition().y, 0, 1e-5f);
}

}  // namespace
}  // namespace qh::shell
