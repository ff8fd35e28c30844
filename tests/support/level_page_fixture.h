// The level page driven as the book drives it, for scene tests: the stand-in book of
// fake_level_host.h, one input snapshot per engine frame with pointer positions taken from the
// page's own layout (frames, anchors, tools), the real campaign and the game's built templates
// and pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelpage/level_page.h"
#include "levels/campaign.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "support/fake_level_host.h"

namespace qh::testing {

using levelpage::InputEvent;
using levelpage::LayoutPoint;
using levelpage::LevelPage;
using levelpage::LevelState;
using util::Vector3;

class LevelPageFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true}));
    // The game's own asset tree, or the one QH_ASSETS names, as the game finds it.
    const char* assets = std::getenv("QH_ASSETS");
    platform::Resources::SetRoot(assets ? std::string(assets) : std::string(QH_BINARY_DIR) + "/assets");
    levels::Campaign::LoadSpecs();
  }
  static void TearDownTestSuite() { platform::Display::Close(); }

  void SetUp() override {
    host.pictures = &services.pictures;
    services.language = levels::Language::en;
    // The cells the setting templates are drawn for, whatever art the build has.
    auto cell = [&](const char* id, float w, float h) {
      auto sprite = std::make_shared<platform::Sprite>();
      sprite->rect = {0, 0, w, h};
      sprite->pixelsPerUnit = 768;
      services.pictures.framesCache[id] =
          std::make_shared<std::vector<presentation::FrameSpec>>(1, presentation::FrameSpec{sprite, 0, {}, false, true});
    };
    cell("set_placeholder_wide3", 768, 600);
    cell("set_placeholder_wide6", 614, 476);
    cell("toolbox_adam_regular", 169, 230);
  }

  void Open(LevelID id, const std::string& arrangement = "") {
    page.reset();
    if (!arrangement.empty()) host.arrangement = StoryConfig::FromText(arrangement);
    page = std::make_unique<LevelPage>(root.AddChild("CurrentPage"), services, host, id);
  }

  LevelState& Level() { return *page->curlevel(); }
  std::string Config() {
    StoryConfig c = Level().config;
    return c.ToText();
  }
  Vector3 Point(const std::string& name) const {
    for (const LayoutPoint& p : page->LayoutPoints())
      if (p.name == name) return p.page;
    ADD_FAILURE() << "no layout point " << name;
    return {};
  }
  // A point of a frame's cell, at the height of its middle and the x of an anchor marker.
  Vector3 AtAnchorX(int frame, int anchor, float towardsNext = 0) const {
    const Vector3 a = Point("frame" + std::to_string(frame) + ".anchor" + std::to_string(anchor));
    float x = a.x;
    if (towardsNext != 0) {
      const Vector3 b = Point("frame" + std::to_string(frame) + ".anchor" + std::to_string(anchor + 1));
      x += (b.x - a.x) * towardsNext;
    }
    return {x, Point("frame" + std::to_string(frame)).y, 0};
  }

  void Step(Vector3 p, bool held, bool down = false, bool right = false) {
    shell::QuillhavenInput in;
    in.mouse2d = p;
    in.isMouseOverPage = true;
    in.mousePressed = held;
    in.mouseJustPressed = down;
    in.rightMouseJustPressed = right;
    in.rightMousePressed = right;
    page->Update(in, 1.0f / 60);
    events.insert(events.end(), page->LastInput().inputEvents.begin(), page->LastInput().inputEvents.end());
  }
  void Drag(Vector3 from, Vector3 to) {
    Step(from, true, true);
    Step({(from.x + to.x) / 2, (from.y + to.y) / 2, 0}, true);
    Step(to, true);
    Step(to, false);
  }
  void RightClick(Vector3 p) { Step(p, false, false, true); }
  std::vector<story::InputEventType> EventTypes() const {
    std::vector<story::InputEventType> out;
    for (const InputEvent& e : events) out.push_back(e.type);
    return out;
  }

  FakeLevelHost host;
  shell::BookServices services;
  platform::SceneObject root{"page scene"};
  std::unique_ptr<LevelPage> page;
  std::vector<InputEvent> events;
};

}  // namespace qh::testing
