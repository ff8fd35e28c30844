// Draws the solved strip of a level as its page shows it at the end of every animation, without
// the book: level designers look at a story instead of reading its event log. Beside the PNG it
// writes OUT.json with every frame's setting spec and every actor's picture choices.
//
//   quillhaven-render LEVEL ARRANGEMENT OUT.png [--layout wide3|wide6|ipad3|ipad6] [--scale PX]
//                     [--labels] [--video]
//
// ARRANGEMENT is the arrangement text of the clipboard ("Marriage,Graveyard|Romeo,0,0|...");
// it is fitted to the level as the game fits a paste. Runs headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "presentation/animation_loader.h"
#include "presentation/story_strip.h"
#include "story/records.h"

namespace {

using namespace qh;

int Usage() {
  std::fprintf(stderr,
               "usage: quillhaven-render LEVEL ARRANGEMENT OUT.png [--layout wide3|wide6|ipad3|ipad6] [--scale PX]"
               " [--labels] [--video]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string levelName = argv[1], arrangement = argv[2], out = argv[3];
  presentation::StripOptions options;
  float pixelsPerUnit = 600;
  for (int i = 4; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--layout" && i + 1 < argc) {
      options.layoutSuffix = argv[++i];
    } else if (flag == "--scale" && i + 1 < argc) {
      pixelsPerUnit = std::strtof(argv[++i], nullptr);
      if (pixelsPerUnit < 50 || pixelsPerUnit > 2000) {
        std::fprintf(stderr, "quillhaven-render: --scale wants 50 to 2000 pixels a unit\n");
        return 2;
      }
    } else if (flag == "--labels") {
      options.showExpressionLabels = true;
    } else if (flag == "--video") {
      options.animation.tunedForVideoRecording = true;
    } else {
      std::fprintf(stderr, "quillhaven-render: unknown option %s\n", flag.c_str());
      return Usage();
    }
  }
  const std::vector<std::string> layouts = {"", "wide3", "wide6", "ipad3", "ipad6"};
  if (std::find(layouts.begin(), layouts.end(), options.layoutSuffix) == layouts.end()) {
    std::fprintf(stderr, "quillhaven-render: unknown layout %s\n", options.layoutSuffix.c_str());
    return 2;
  }

  levels::Campaign::LoadSpecs(options.animation.tunedForVideoRecording);
  const levels::LevelSpec* spec = levels::Campaign::Find(util::ParseEnum(levelName, story::LevelID::Invalid));
  if (!spec) {
    std::fprintf(stderr, "quillhaven-render: no level named %s\n", levelName.c_str());
    return 2;
  }
  story::StoryConfig config;
  try {
    config = story::StoryConfig::FromText(arrangement);
  } catch (const story::StoryTextError& e) {
    std::fprintf(stderr, "quillhaven-render: the arrangement does not read: %s\n", e.what());
    return 2;
  }
  config.Sanitize(spec);
  engine::Solver::SolveOptions solve;
  solve.tunedForVideoRecording = options.animation.tunedForVideoRecording;
  const story::Story story = engine::Solver::Solve(config, *spec, solve);

  // Headless unless told otherwise: the software renderer gives the same pixels everywhere.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  if (!platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true})) return 1;
  platform::Resources::SetRoot(platform::Resources::FindDefaultRoot(argv[0]));
  presentation::AnimationLoader loader;
  const presentation::LoaderPictures pictures(loader);

  int status = 0;
  {
    platform::SceneObject root("strip");
    const presentation::StoryStrip strip(root, *spec, story, pictures, options,
                                         platform::SortingLayers::NameToID("FrameActors"),
                                         platform::SortingLayers::NameToID("FrameContainers"));
    const util::Rect b = strip.Bounds();
    constexpr float kMargin = 0.03f;
    platform::Camera2D camera;
    camera.view = {b.x - kMargin, b.y - kMargin, b.width + 2 * kMargin, b.height + 2 * kMargin};
    camera.background = {0.96f, 0.93f, 0.85f, 1};
    camera.target = platform::Texture::CreateTarget(static_cast<int>(camera.view.width * pixelsPerUnit),
                                                    static_cast<int>(camera.view.height * pixelsPerUnit),
                                                    platform::TextureFormat::ARGB32, "strip");
    if (!camera.target) {
      platform::LogError("quillhaven-render: no render texture: " + platform::Display::LastError());
      status = 1;
    } else {
      camera.Render(root);
      if (!camera.target.SavePNG(out)) status = 1;
      std::filesystem::path json(out);
      json.replace_extension(".json");
      std::ofstream file(json);
      file << strip.ToJson() << '\n';
      if (!file) {
        platform::LogError("quillhaven-render: cannot write " + json.string());
        status = 1;
      }
      if (status == 0)
        std::printf("quillhaven-render: %s (%d frames, %s) and %s\n", out.c_str(), story.FrameCount(),
                    strip.LayoutSuffix().c_str(), json.string().c_str());
    }
  }
  platform::Display::Close();
  return status;
}
