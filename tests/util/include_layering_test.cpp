// The folders are layers: the core (story, engine, levels, util) knows nothing of SDL, the
// scene or the platform, and the platform knows nothing of the scene that sits on it. An
// include pointing upwards compiles fine and quietly ties the layers together, so the tree is
// checked here instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qh::testing {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kCore = {"story", "engine", "levels", "util"};
const std::set<std::string> kScene = {"levelpage", "presentation", "shell", "animation", "sound"};

// What a folder may not include: the folders above it, and SDL for everything but the platform.
bool Forbidden(const std::string& folder, const std::string& included) {
  const std::string top = included.substr(0, included.find('/'));
  const bool sdl = included.starts_with("SDL");
  if (kCore.count(folder))
    return sdl || kScene.count(top) || top == "platform" || top == "apps" || top == "tools" || top == "tests";
  if (kScene.count(folder)) return sdl || top == "apps" || top == "tools" || top == "tests";
  if (folder == "platform") return kScene.count(top) || top == "apps" || top == "tools" || top == "tests";
  return false;
}

// "file: included" for every include of a layered folder under `root` that points upwards.
std::vector<std::string> UpwardIncludes(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> found;
  for (const std::string folder : {"story", "engine", "levels", "util", "platform", "levelpage", "presentation",
                                   "shell", "animation", "sound"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line))
        if (std::regex_search(line, m, include) && Forbidden(folder, m[1].str()))
          found.push_back(fs::relative(entry.path(), root).string() + ": " + m[1].str());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(IncludeLayering, UpwardIncludesAreFound) {
  TempDir tree;
  Write(tree / "story/a.h", "#include <vector>\n#include \"util/enum.h\"\n");
  Write(tree / "engine/b.cpp", "#include \"platform/log.h\"\n");
  Write(tree / "levels/c.h", "  #  include <SDL.h>\n");
  Write(tree / "util/d.h", "#include \"shell/quillhaven.h\"\n");
  Write(tree / "platform/e.cpp", "#include \"util/geometry.h\"\n#include <SDL.h>\n#include \"sound/sound_manager.h\"\n");
  Write(tree / "shell/f.cpp", "#include \"platform/scene.h\"\n#include \"levelpage/z_layer.h\"\n#include <SDL_ttf.h>\n");
  EXPECT_EQ(UpwardIncludes(tree.path()),
            (std::vector<std::string>{"engine/b.cpp: platform/log.h", "levels/c.h: SDL.h",
                                      "platform/e.cpp: sound/sound_manager.h", "shell/f.cpp: SDL_ttf.h",
                                      "util/d.h: shell/quillhaven.h"}));
}

TEST(IncludeLayering, NoFolderOfTheGameIncludesUpwards) {
  EXPECT_EQ(UpwardIncludes(QH_SOURCE_DIR), std::vector<std::string>{});
}

}  // namespace
}  // namespace qh::testing
