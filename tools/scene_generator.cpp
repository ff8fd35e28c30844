// Writes the scene templates of the game's assets: copies the hand-written ones (the level page,
// the frame container, the tool holder, the goal panel, the actor holder) from scenes/ and
// makes one template per setting picture and page layout from the anchor table, so a setting's
// markers are always its slots, in slot order, wherever the slots table changes.
//
//   scene_generator SCENES_SOURCE_DIR ASSET_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/picture_tables.h"
#include "presentation/scene_template.h"
#include "story/vocabulary.h"
#include "util/enum.h"

namespace {

using namespace qh;
namespace fs = std::filesystem;
using story::AnchorType;
using story::Setting;

// The size of one frame cell of each layout (the set_placeholder_ pictures', drawn at 768 pixels
// a unit), page units.
struct Cell {
  float w, h;
};
Cell CellOf(std::string_view suffix) {
  constexpr float kPpu = 768;
  if (suffix == "wide3") return {768 / kPpu, 600 / kPpu};
  if (suffix == "wide6") return {614 / kPpu, 476 / kPpu};
  if (suffix == "ipad3") return {645 / kPpu, 538 / kPpu};
  return {522 / kPpu, 430 / kPpu};
}

std::string Number(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4g", static_cast<double>(v));
  return b;
}

// The slots of every setting drawn by one template: the longest row among them (settings that
// share a picture share its slots).
std::map<std::string, std::vector<AnchorType>> SlotsByTemplate() {
  std::map<std::string, std::vector<AnchorType>> out;
  for (const presentation::PictureTables::SettingRow& row : presentation::PictureTables::SettingRows()) {
    if (row.templateName.empty()) continue;
    const auto anchors = story::Solver::SettingAnchors(row.setting);
    auto& slots = out[std::string(row.templateName)];
    if (anchors.size() > slots.size()) slots.assign(anchors.begin(), anchors.end());
  }
  return out;
}

// Where a slot's marker stands, as fractions of the cell from its centre (x right, y up): under
// the feet of whoever stands there, or the foot of the prop. The floor of the backgrounds runs at
// kFloor; figures stand a little in front of it.
struct Spot {
  float x, y;
};
constexpr float kFloor = -0.42f;

// The settings whose pictures want their slots somewhere else than evenly along the floor. A
// template serves every setting drawn with it, so its row is by template, slot by slot.
const std::map<std::string_view, std::vector<Spot>>& SpotsByTemplate() {
  static const std::map<std::string_view, std::vector<Spot>> spots = {
      // The bush at the left edge, the lovers clear of its leaves.
      {"Affair", {{-0.25f, kFloor}, {0.03f, kFloor}, {0.29f, kFloor}}},
      // The armchair (where its sitter sits) by the fire, the table with the wine within reach.
      {"Study", {{-0.2f, kFloor}, {0.16f, kFloor}}},
      // The lie's balloon floats up from the liar's mouth towards the one it is told to.
      {"Lie", {{-0.27f, kFloor}, {-0.1f, 0.1f}, {0.27f, kFloor}}},
      // The dragon is as wide as half the frame: it lies on the left, the one tempted by the hoard
      // between it and the chest.
      {"Treasure", {{-0.2f, kFloor}, {0.1f, kFloor}, {0.33f, kFloor}}},
      // Its victim faces the dragon, which lies to the right with room for its tail.
      {"Dragon", {{-0.3f, kFloor}, {0.12f, kFloor}}},
      // The hourglass is drawn beside its foot, so a figure brought here stands next to it.
      {"Time", {{0.12f, kFloor}}},
  };
  return spots;
}

Spot SpotOf(const std::string& templateName, std::size_t slot, std::size_t slots) {
  const auto& table = SpotsByTemplate();
  if (const auto it = table.find(templateName); it != table.end() && slot < it->second.size()) return it->second[slot];
  // Evenly along the floor, left to right.
  return {-0.4f + 0.8f * (static_cast<float>(slot) + 0.5f) / static_cast<float>(slots), kFloor};
}

std::string SettingTemplate(const std::string& name, const std::string& suffix, const std::vector<AnchorType>& slots) {
  const Cell cell = CellOf(suffix);
  std::ostringstream t;
  t << "# Made by tools/scene_generator.cpp from the anchor table; edit that, not this.\n";
  t << "object " << name << "_" << suffix << "\n";
  t << "  component SettingContent background=@background balloonFrame=@balloonFrame trumpets=@trumpets "
       "balloonText=@balloonText\n";
  t << "  object background\n    sprite - sorting=FrameContainers order=0 insideMask\n";
  t << "  object trumpets\n    position 0 " << Number(cell.h * 0.3f) << "\n"
    << "    sprite - sorting=FrameForegrounds order=5 insideMask\n";
  // The setting's own balloon (an insult, a family declaration) under the frame's top edge, as
  // much smaller in a smaller cell as the figures are; the declaration is written in its middle.
  // The balloon pictures are drawn for a cell one unit wide: 0.25 units from the tail to the top,
  // the middle 0.14 units above the tail.
  const float balloonScale = cell.w;
  const float balloonY = cell.h / 2 - 0.03f - 0.25f * balloonScale;
  t << "  object balloonFrame\n    position 0 " << Number(balloonY) << "\n"
    << "    scale " << Number(balloonScale) << " " << Number(balloonScale) << "\n"
    << "    sprite - sorting=FrameForegrounds order=6 insideMask\n";
  t << "  object balloonText\n    position 0 " << Number(balloonY + 0.14f * balloonScale) << "\n"
    << "    text \"\" size=" << Number(0.042f * balloonScale)
    << " color=0.2,0.12,0.06,1 sorting=FrameForegrounds order=7\n";
  t << "  object anchors\n";
  for (std::size_t j = 0; j < slots.size(); ++j) {
    const Spot spot = SpotOf(name, j, slots.size());
    const float x = cell.w * spot.x, y = cell.h * spot.y;
    t << "    object " << util::EnumName(slots[j]) << "\n";
    t << "      position " << Number(x) << " " << Number(y) << "\n";
    t << "      component FrameAnchor slot=" << j << " type=" << util::EnumName(slots[j]) << "\n";
  }
  return t.str();
}

bool Write(const fs::path& file, const std::string& text, std::vector<std::string>& written, const fs::path& root) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  written.push_back(fs::relative(file, root).string());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scene_generator SCENES_SOURCE_DIR ASSET_DIR\n");
    return 2;
  }
  const fs::path source = argv[1], assets = argv[2];
  std::vector<std::string> written;
  bool ok = true;
  // The hand-written templates, checked on the way: a broken one fails the build here.
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!presentation::ParseSceneTemplate(text, entry.path().string())) ok = false;
    ok = Write(assets / "scenes" / entry.path().filename(), text, written, assets) && ok;
  }
  for (const auto& [name, slots] : SlotsByTemplate())
    for (std::string_view suffix : presentation::PictureTables::kLayoutSuffixes) {
      const std::string text = SettingTemplate(name, std::string(suffix), slots);
      const std::string file = name + "_" + std::string(suffix);
      if (!presentation::ParseSceneTemplate(text, file)) ok = false;
      ok = Write(assets / "settings" / (file + ".txt"), text, written, assets) && ok;
    }
  std::ofstream manifest(assets / "scenes" / "manifest.txt");
  for (const std::string& f : written) manifest << f << '\n';
  if (!ok) {
    std::fprintf(stderr, "scene_generator: some templates could not be read or written\n");
    return 1;
  }
  std::printf("scene_generator: %zu templates under %s\n", written.size(), assets.string().c_str());
  return 0;
}
