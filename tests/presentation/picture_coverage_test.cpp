// The generated art covers the game: every picture the catalogue lists is in the asset tree, and
// the stories of every level (their winning arrangements and a seeded draw of random ones) never
// ask for a picture that is not there, so no frame of any level falls back to the error picture.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/solver.h"
#include "levels/campaign.h"
#include "presentation/animations.h"
#include "presentation/picture_catalogue.h"
#include "presentation/scene_template.h"
#include "support/arrangement_draw.h"
#include "support/asset_tree_pictures.h"
#include "levels/solution_finder.h"

namespace qh::presentation {
namespace {

using testing::AssetTreePictures;

std::filesystem::path SpritesFolder() { return std::filesystem::path(QH_BINARY_DIR) / "assets" / "sprites_768"; }

// The layout follows the level's frame count: up to three frames give wide3, four or more give
// wide6.
std::string Layout(const levels::LevelSpec& spec) { return spec.frames < 4 ? "wide3" : "wide6"; }

// Every picture a frame of the story shows: backgrounds, and each actor's filled overlays,
// loop and pupils, asked for as the page asks for them.
void ShowEveryFrame(const Story& story, const std::string& layout, const AssetTreePictures& pictures,
                    std::map<std::string, std::string>* seenIn, const std::string& where) {
  // Asking is the whole point of the call, so the frames that come back are dropped: the asset
  // tree keeps the ids it lacked, and the last test reads them from Missing(). emplace leaves an
  // existing entry alone, so seenIn holds the first place an id was seen, however many frames show
  // it again.
  auto ask = [&](const std::string& id) {
    pictures.GetFrames(id, false);
    seenIn->emplace(id, where);
  };
  for (int f = 0; f < story.FrameCount(); ++f) {
    const SettingAnimationSpec setting = Animations::GetSettingSpec(story, f, layout, pictures);
    // An empty id is reported here with the setting's name and never asked for, since a missing
    // empty id would not say which setting lacks a background.
    if (setting.backgroundId.empty())
      ADD_FAILURE() << where << " frame " << f << ": no background for " << util::EnumName(story.settings[static_cast<std::size_t>(f)]);
    else
      ask(setting.backgroundId);
    for (const story::Actor& a : story.actors) {
      // story.actors holds the actors of all frames in one list, so each pass picks out its own
      // frame. An actor with a negative anchor is passed over and asks for no picture.
      if (a.frame != f || a.anchor < 0) continue;
      const ActorAnimationSpec spec = Animations::GetActorAnimation(story, f, a.id, pictures);
      // Only details that are set carry an id worth asking for. The loop and the pupils below are
      // optional in the same way, an empty id meaning none.
      for (const Animations::NamedDetail& d : Animations::Details(spec))
        if (d.detail->IsSet()) ask(d.detail->anim);
      if (!spec.loopAnimationId.empty()) ask(spec.loopAnimationId);
      for (const std::string& pupil : spec.pupilSpriteIds)
        if (!pupil.empty()) ask(pupil);
    }
  }
}

// The specs are loaded first because the list of ageing figures is worked out from the campaign's
// levels, and that list is an input to the catalogue.
std::vector<PictureRequest> Catalogue() {
  levels::Campaign::LoadSpecs();
  return PictureCatalogue::All(PictureCatalogue::AgeingFigures(levels::Campaign::Data().levels));
}

TEST(PictureCoverage, EveryCataloguedPictureIsInTheAssetTree) {
  const AssetTreePictures pictures(SpritesFolder());
  int checked = 0;
  for (const PictureRequest& r : Catalogue()) {
    EXPECT_TRUE(pictures.HasFrames(r.id)) << r.id << " is catalogued but was not drawn";
    ++checked;
    // The pupils a body names in its markers are pictures too.
    for (const FrameSpec& frame : *pictures.GetFrames(r.id, true))
      for (const FrameDetail& marker : frame.details)
        if (marker.id.starts_with("pupil")) {
          // A body's markers serve other uses too, so only ids that start with "pupil" are taken
          // as picture names. The message gives the body that names the pupil, which is where a
          // wrong name would have to be changed.
          EXPECT_TRUE(pictures.HasFrames(marker.id)) << r.id << " names " << marker.id;
        }
  }
  // The loop above passes trivially on an empty catalogue. This floor makes a catalogue that
  // failed to fill show up as a failure: 1000 pictures are too few, 1001 are enough.
  EXPECT_GT(checked, 1000);
  for (const char* id : {"error_sprite", "empty_sprite", "pupil_vampire", "toolbox_adam_regular", "grip_icon"})
    EXPECT_TRUE(pictures.HasFrames(id)) << id;
}

// The page's own templates name pictures too.
TEST(PictureCoverage, EveryPictureTheSceneTemplatesNameIsDrawn) {
  const AssetTreePictures pictures(SpritesFolder());
  std::set<std::string> catalogued;
  for (const PictureRequest& r : Catalogue()) catalogued.insert(r.id);
  int named = 0;
  // The lambda calls itself for the children, so it needs a named std::function type; with auto it
  // could not refer to itself in its own body. The file name is handed down unchanged for the
  // messages.
  std::function<void(const TemplateNode&, const std::string&)> walk = [&](const TemplateNode& node, const std::string& file) {
    if (node.sprite && !node.sprite->picture.empty()) {
      ++named;
      // The two checks can fail apart: a picture may be drawn without being catalogued, or
      // catalogued without being drawn.
      EXPECT_TRUE(catalogued.count(node.sprite->picture)) << file << " names " << node.sprite->picture;
      EXPECT_TRUE(pictures.HasFrames(node.sprite->picture)) << file << " names " << node.sprite->picture;
    }
    for (const TemplateNode& child : node.children) walk(child, file);
  };
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QH_SOURCE_DIR) / "scenes")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = ParseSceneTemplate(text, entry.path().string());
    // A template that does not parse ends the test here, because the next line reads parsed->root.
    ASSERT_TRUE(parsed) << entry.path();
    walk(parsed->root, entry.path().filename().string());
  }
  // Guards against a pass with nothing checked, as when the folder holds no .txt file or no
  // template names a picture.
  EXPECT_GT(named, 0);
}

// Each level contributes its winning rows from the table and a fixed number of random
// arrangements. All are solved and shown against one shared picture set, and the verdict comes
// only at the end, so one run reports every missing picture together.
TEST(PictureCoverage, NoFrameOfAnyLevelFallsBackToTheErrorPicture) {
  levels::Campaign::LoadSpecs();
  const AssetTreePictures pictures(SpritesFolder());
  std::map<std::string, std::string> seenIn;  // id -> the first arrangement that showed it

  std::map<std::string, std::vector<std::string>> winning;
  std::ifstream table(std::string(QH_SOURCE_DIR) + "/tests/data/winning_arrangements.tsv");
  std::string line;
  // The first row holds the column titles and is thrown away.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream row(line);
    std::string level, goal, arrangement;
    std::getline(row, level, '\t');
    // The goal is read only to step over its column. Rows for the same level add up, so a level
    // with several goals is tried with the winning arrangement of each.
    std::getline(row, goal, '\t');
    std::getline(row, arrangement, '\t');
    winning[level].push_back(arrangement);
  }

  constexpr int kRandomPerLevel = 40;
  int stories = 0;
  for (const auto& spec : levels::Campaign::Data().levels) {
    const std::string level = util::EnumName(spec->id);
    std::vector<story::StoryConfig> configs;
    // A level without rows in the table gets an empty list from winning[level] and is covered by
    // its random draws alone.
    for (const std::string& text : winning[level]) configs.push_back(story::StoryConfig::FromText(text));
    // The seed depends only on the level's id, so the generator starts from the same state in
    // every run and a failure can be repeated.
    levels::FinderRandom rng(static_cast<std::uint64_t>(spec->id) + 17);
    for (int i = 0; i < kRandomPerLevel; ++i) configs.push_back(testing::DrawArrangement(*spec, rng));
    for (std::size_t i = 0; i < configs.size(); ++i) {
      story::StoryConfig config = configs[i];
      // Sanitizing comes before solving and before ToText(), so the arrangement named in a failure
      // is the one that was solved, which may differ from the text in the table.
      config.Sanitize(spec.get());
      const Story story = engine::Solver::Solve(config, *spec);
      ShowEveryFrame(story, Layout(*spec), pictures, &seenIn, level + " " + config.ToText());
      ++stories;
    }
    // Toolbox icons are shown on the page but belong to no frame, so they are asked for here and
    // recorded under the level's toolbox.
    for (const levels::ToolSpec& tool : spec->toolbox) {
      const std::string icon = tool.IsSetting() ? Animations::GetSettingToolIcon(tool.setting)
                                                : Animations::GetActorToolIcon(tool.actorid, pictures);
      pictures.GetFrames(icon, false);
      seenIn.emplace(icon, level + " toolbox");
    }
  }
  // Fifty levels with 40 random draws each make exactly 2000 stories, which is not enough; the
  // winning rows or further levels must bring the count above that.
  EXPECT_GT(stories, 2000);
  std::ostringstream missing;
  // The ids are gathered into one message, each with the first arrangement that showed it, so that
  // a failure can be replayed directly.
  for (const std::string& id : pictures.Missing()) missing << "\n  " << id << " (first in " << seenIn[id] << ")";
  EXPECT_EQ(pictures.Missing().size(), 0u) << "pictures that would show as error_sprite:" << missing.str();

  // What the stories show is what the catalogue lists, so the art draws exactly what is needed.
  std::set<std::string> catalogued;
  for (const PictureRequest& r : Catalogue()) catalogued.insert(r.id);
  // The plain id "pupil" is accepted whether or not the catalogue lists it.
  catalogued.insert("pupil");
  // The comparison runs one way: a picture that is shown must be catalogued, while a catalogued
  // picture that no story here happened to show is not reported.
  for (const auto& [id, where] : seenIn) {
    EXPECT_TRUE(catalogued.count(id)) << id << " shown in " << where << " is not catalogued";
  }
}

}  // namespace
}  // namespace qh::presentation
