// Draws the solved strip of a level as its page shows it at the end of every animation, without
// the book: level designers look at a story instead of reading its event log. The strip is the
// level page's own, built by the page from its templates (frames, setting templates with their
// anchor markers, actor holders), so the picture is what a player sees in those frames. Beside
// the PNG it writes OUT.json with every frame's setting spec and every actor's picture choices.
//
//   quillhaven-render LEVEL ARRANGEMENT OUT.png [--layout wide3|wide6|ipad3|ipad6] [--scale PX]
//                     [--labels] [--video] [--any-tool]
//
// ARRANGEMENT is the arrangement text of the clipboard ("Marriage,Graveyard|Romeo,0,0|...");
// it is fitted to the level as the game fits a paste, to the level's toolbox unless --any-tool
// (every setting and character may be tried in the level's frames). Runs headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levelpage/level_page.h"
#include "levelpage/standalone_host.h"
#include "levels/campaign.h"
#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/log.h"
#include "platform/math3d.h"
#include "platform/resources.h"
#include "presentation/animations.h"
#include "shell/book_services.h"
#include "story/records.h"

namespace {

using namespace qh;
using presentation::ActorDetailSpec;
using platform::operator-;
using presentation::ActorHolder;

int Usage() {
  std::fprintf(stderr,
               "usage: quillhaven-render LEVEL ARRANGEMENT OUT.png [--layout wide3|wide6|ipad3|ipad6] [--scale PX]"
               " [--labels] [--video] [--any-tool]\n");
  return 2;
}

nlohmann::json Detail(const ActorDetailSpec& d) {
  return {{"anim", d.anim}, {"zOffset", d.zOffset}, {"flippedAsset", d.flippedAsset}, {"noAnimation", d.noAnimation}};
}

// Every picture choice of the page's strip, as the designer reads it.
nlohmann::json StripJson(const levelpage::LevelState& level) {
  const story::Story& story = *level.story;
  nlohmann::json out;
  out["layout"] = level.layout.settingIdSuffix;
  nlohmann::json frames = nlohmann::json::array();
  for (std::size_t f = 0; f < level.frames.size(); ++f) {
    const presentation::SettingAnimationSpec& spec = level.frames[f].setting;
    const story::Setting setting = story.settings[f];
    nlohmann::json j;
    j["frame"] = f;
    j["setting"] = util::EnumName(setting);
    j["settingSpec"] = {{"templateId", spec.templateId},
                        {"backgroundId", spec.backgroundId},
                        {"computeProportionalAnchorPoints", spec.computeProportionalAnchorPoints}};
    j["toolIcon"] = presentation::Animations::GetSettingToolIcon(setting);
    nlohmann::json actors = nlohmann::json::array();
    for (const ActorHolder* h : level.actorHolders) {
      if (h->place.frame != static_cast<int>(f)) continue;
      const presentation::ActorAnimationSpec& s = h->spec;
      nlohmann::json a;
      a["id"] = util::EnumName(h->place.id);
      a["anchor"] = h->place.anchor;
      a["anchorType"] = util::EnumName(story::Solver::GetAnchorType(setting, h->place.anchor));
      // Where it stands, from the middle of its frame (page units, y up).
      const util::Vector3 at = h->Object()->WorldPosition() - level.layout.frames[f].center();
      a["at"] = {at.x, at.y};
      const story::ExpressionInfo& e = s.originalExpression;
      a["expression"] = {{"type", util::EnumName(e.type)},
                         {"lookingAt", util::EnumName(e.lookingAt)},
                         {"balloonType", util::EnumName(e.balloonType)},
                         {"balloonCharacter", util::EnumName(e.balloonCharacter)}};
      for (const presentation::Animations::NamedDetail& d : presentation::Animations::Details(s))
        if (d.detail->IsSet()) a[d.name] = Detail(*d.detail);
      a["idlePoseId"] = s.idlePoseId;
      a["pupilState"] = util::EnumName(s.pupilState);
      a["pupilSpriteIds"] = s.pupilSpriteIds;
      if (s.sharesEmanataWith != story::ActorId::None) a["sharesEmanataWith"] = util::EnumName(s.sharesEmanataWith);
      a["facingLeft"] = s.facingLeft;
      a["invisible"] = s.invisible;
      a["isGhost"] = s.isGhost;
      a["castsGroundShadows"] = s.castsGroundShadows;
      a["sittingOnThroneHack"] = s.sittingOnThroneHack;
      a["loopAnimationId"] = s.loopAnimationId;
      a["totalFrames"] = s.totalFrames;
      a["zOffset"] = s.zOffset;
      actors.push_back(std::move(a));
    }
    j["actors"] = std::move(actors);
    frames.push_back(std::move(j));
  }
  out["frames"] = std::move(frames);
  return out;
}

// The level with every setting and every character in its toolbox, its own frames and goals.
levels::LevelSpec WithEveryTool(levels::LevelSpec level) {
  level.toolbox.clear();
  level.fixedSettings.reset();
  for (story::Setting s : util::EnumValues<story::Setting>())
    if (s != story::Setting::Empty && presentation::Animations::GetSettingToolIcon(s) != "error_sprite")
      level.toolbox.push_back({s, story::ActorId::None});
  for (story::ActorId a : util::EnumValues<story::ActorId>())
    if (story::IsCharacter(a)) level.toolbox.push_back({story::Setting::Empty, a});
  return level;
}

// The page's cells of the level's frames, with a little of the paper round them.
util::Rect StripView(const levelpage::LevelState& level) {
  util::Bounds b = level.layout.frames.front();
  for (std::size_t i = 1; i < level.frames.size() && i < level.layout.frames.size(); ++i)
    b.Encapsulate(level.layout.frames[i]);
  constexpr float kMargin = 0.03f;
  return {b.min.x - kMargin, b.min.y - kMargin, b.size().x + 2 * kMargin, b.size().y + 2 * kMargin};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string levelName = argv[1], arrangement = argv[2], out = argv[3];
  std::string layout;
  bool labels = false, video = false, anyTool = false;
  float pixelsPerUnit = 600;
  for (int i = 4; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--layout" && i + 1 < argc) {
      layout = argv[++i];
    } else if (flag == "--scale" && i + 1 < argc) {
      pixelsPerUnit = std::strtof(argv[++i], nullptr);
      if (pixelsPerUnit < 50 || pixelsPerUnit > 2000) {
        std::fprintf(stderr, "quillhaven-render: --scale wants 50 to 2000 pixels a unit\n");
        return 2;
      }
    } else if (flag == "--labels") {
      labels = true;
    } else if (flag == "--video") {
      video = true;
    } else if (flag == "--any-tool") {
      anyTool = true;
    } else {
      std::fprintf(stderr, "quillhaven-render: unknown option %s\n", flag.c_str());
      return Usage();
    }
  }
  const std::vector<std::string> layouts = {"", "wide3", "wide6", "ipad3", "ipad6"};
  if (std::find(layouts.begin(), layouts.end(), layout) == layouts.end()) {
    std::fprintf(stderr, "quillhaven-render: unknown layout %s\n", layout.c_str());
    return 2;
  }

  levels::Campaign::LoadSpecs(video);
  const levels::LevelSpec* found = levels::Campaign::Find(util::ParseEnum(levelName, story::LevelID::Invalid));
  if (!found) {
    std::fprintf(stderr, "quillhaven-render: no level named %s\n", levelName.c_str());
    return 2;
  }
  const levels::LevelSpec level = anyTool ? WithEveryTool(*found) : *found;
  const levels::LevelSpec* spec = &level;
  // The page lays a level out by its frame count; the layout only chooses the screen's shape.
  const bool wide = layout.empty() || layout.rfind("wide", 0) == 0;
  const std::string pageLayout = levelpage::SettingIdSuffix(spec->frames, wide);
  if (!layout.empty() && layout != pageLayout) {
    std::fprintf(stderr, "quillhaven-render: %s has %d frames, which its page shows in the %s layout\n",
                 levelName.c_str(), spec->frames, pageLayout.c_str());
    return 2;
  }
  story::StoryConfig config;
  try {
    config = story::StoryConfig::FromText(arrangement);
  } catch (const story::StoryTextError& e) {
    std::fprintf(stderr, "quillhaven-render: the arrangement does not read: %s\n", e.what());
    return 2;
  }

  // Headless unless told otherwise: the software renderer gives the same pixels everywhere.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  if (!platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true})) return 1;
  platform::Resources::SetRoot(platform::Resources::FindDefaultRoot(argv[0]));

  int status = 0;
  {
    auto services = std::make_unique<shell::BookServices>();
    services->zLayer = levelpage::ZLayer::Resolve();
    levelpage::StandaloneLevelHost host;
    host.pictures = &services->pictures;
    host.metrics.isWide = wide;
    host.tunedForVideoRecording = video;
    host.showExpressionLabels = labels;
    host.arrangement = config;
    platform::SceneObject root("page scene");
    levelpage::LevelPage page(root.AddChild("CurrentPage"), *services, host, spec->id);
    if (anyTool) page.LoadLevel(level, config);
    // One engine frame with the pointer off the page: the page at rest, every animation at its
    // end (the page shows a loaded level that way) and no grip or arrow showing.
    page.Update(shell::QuillhavenInput{}, 0);
    const levelpage::LevelState& shown = *page.curlevel();

    platform::Camera2D camera;
    camera.view = StripView(shown);
    camera.background = {0.96f, 0.93f, 0.85f, 1};
    camera.target = platform::Texture::CreateTarget(static_cast<int>(camera.view.width * pixelsPerUnit),
                                                    static_cast<int>(camera.view.height * pixelsPerUnit),
                                                    platform::TextureFormat::ARGB32, "strip");
    if (!camera.target) {
      platform::LogError("quillhaven-render: no render texture: " + platform::Display::LastError());
      status = 1;
    } else {
      camera.Render(page.FramesPanel());
      if (!camera.target.SavePNG(out)) status = 1;
      std::filesystem::path json(out);
      json.replace_extension(".json");
      std::ofstream file(json);
      file << StripJson(shown).dump(2) << '\n';
      if (!file) {
        platform::LogError("quillhaven-render: cannot write " + json.string());
        status = 1;
      }
      if (status == 0)
        std::printf("quillhaven-render: %s (%d frames, %s) and %s\n", out.c_str(), shown.story->FrameCount(),
                    shown.layout.settingIdSuffix.c_str(), json.string().c_str());
    }
  }
  platform::Display::Close();
  return status;
}
