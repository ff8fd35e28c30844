// A reader's whole way through the book in the real program, from a fresh data folder: the
// closed book opened, the first chapter's contents, its first level solved with the mouse, back
// to the contents and its new check mark, on to the outro where the jester is laid on the
// illustration, back to contents that now hold jester boxes, and the book closed with the
// bookmark. Every pointer position comes from the points the game itself reports (--layout-out);
// each stop is its own run of the same script cut at that frame. QH_E2E_SHOTS names a folder to
// keep the screenshots.
//
// The jester only comes out once every main goal of the book is solved, so the data folder
// starts with the progress a player who had solved every other level would have: written by
// the game's own savegame code from the winning arrangements of tests/data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "levels/campaign.h"
#include "platform/display.h"
#include "platform/preferences.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "support/game_run.h"
#include "support/page_script.h"
#include "util/text.h"

namespace qh::shell {
namespace {

namespace fs = std::filesystem;
using qh::testing::GameRun;
using qh::testing::PageLayout;
using qh::testing::PageScript;
using qh::testing::Pixel;

struct Stop {
  std::string name;
  platform::Image shot;
  PageLayout layout;
  std::string output;
  std::string savegame;
  std::string settings;  // the settings file's text

  Pixel At(const std::string& point) const { return layout.At(point); }
  bool Has(const std::string& point) const { return layout.Has(point); }
  // Pixels of ink in the box of +-r around p: dark strokes, or the red ink of a check mark.
  int InkAround(Pixel p, int r) const {
    int n = 0;
    for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
      for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x) {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
        const std::uint32_t c = shot.At(x, y);
        const int red = static_cast<int>(c & 0xFF), green = static_cast<int>((c >> 8) & 0xFF),
                  blue = static_cast<int>((c >> 16) & 0xFF);
        if (red + green + blue < 330 || red - green > 60) ++n;
      }
    return n;
  }
};

class BookJourney : public ::testing::Test {
 protected:
  // Small, so the sanitized build plays the dozen runs in time; the points are exact at any size.
  static constexpr const char* kWindow = "--windowed --size 640x360 --fixed-step";
  // Half the width of the box a check mark or a jester box is looked for in, in window pixels.
  static constexpr int kMark = 7;
  static constexpr const char* kFirstLevel = "Demo_FirstLove";

  void SetUp() override {
    levels::Campaign::LoadSpecs();
    // Every main goal of the book solved but those of the first chapter's first level.
    const auto winning = qh::testing::WinningArrangements();
    Savegame progress;
    for (const levels::Chapter& chapter : levels::Campaign::Data().chapters)
      for (const levels::ChapterLevelEntry& entry : chapter.levels) {
        const levels::LevelSpec* spec = levels::Campaign::Find(entry.id);
        if (!spec || entry.locked || util::EnumName(entry.id) == kFirstLevel) continue;
        for (const levels::LevelGoalSpec& goal : spec->goals) {
          const auto level = winning.find(util::EnumName(entry.id));
          const auto row = level == winning.end() ? nullptr : &level->second;
          if (!row || !row->count(goal.id)) {
            ADD_FAILURE() << "no winning arrangement for " << util::EnumName(entry.id) << ":" << goal.id;
            continue;
          }
          progress.SetSolution(entry.id, goal.id, story::StoryConfig::FromText(row->at(goal.id)));
        }
      }
    firstLevelSolution_ = winning.at(kFirstLevel).at("main");
    levels::Campaign::Reset();
    seed_ = runner_.Temp("seed");
    platform::Preferences prefs(platform::PrefsFolder(seed_));
    ASSERT_TRUE(SaveGame(progress, prefs));
  }

  // The script up to its current frame, in a fresh copy of the seeded data folder.
  Stop RunTo(const std::string& name, const PageScript& script, const std::string& extra = "") {
    const std::string data = runner_.Temp("data_" + name);
    fs::remove_all(data);
    fs::copy(seed_, data, fs::copy_options::recursive);
    const std::string scriptFile = runner_.Temp(name + ".txt"), layout = runner_.Temp(name + "_layout.txt"),
                      shot = runner_.Temp(name + ".png");
    std::ofstream(scriptFile) << script.Text();
    Stop stop;
    stop.name = name;
    const GameRun run = runner_.Run(std::string(kWindow) + " --frames " + std::to_string(script.Frame() + 1) +
                                        " --input-script " + scriptFile + " --layout-out " + layout + " --screenshot " +
                                        shot + " " + extra,
                                    data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    stop.output = run.output;
    stop.layout = PageLayout::Read(layout);
    stop.shot = platform::ReadPNGFile(shot).value_or(platform::Image{});
    EXPECT_GT(stop.shot.width, 0) << name;
    std::ifstream saved(fs::path(data) / "prefs" / "SaveGame");
    stop.savegame.assign(std::istreambuf_iterator<char>(saved), {});
    std::ifstream settings(SettingsPath(data));
    stop.settings.assign(std::istreambuf_iterator<char>(settings), {});
    if (const char* keep = std::getenv("QH_E2E_SHOTS")) {
      std::error_code ec;
      fs::create_directories(keep, ec);
      fs::copy_file(shot, fs::path(keep) / ("journey_" + name + ".png"), fs::copy_options::overwrite_existing, ec);
    }
    return stop;
  }

  // The closed book clicked open and its first leaf turned: the settings page. `tag` names the
  // runs of the way there.
  Stop OpenOnSettings(PageScript& script, const std::string& tag) {
    script.Wait(150);
    const Stop closed = RunTo(tag + "closed", script);
    script.Click(closed.At("book.closed")).Wait(150);
    const Stop title = RunTo(tag + "open", script);
    script.Click(title.At("arrow.right")).Wait(70);
    return RunTo(tag + "settings", script);
  }

  // The drags that lay the arrangement out on the level's page: each frame's setting from the
  // toolbox unless the frame already shows it, then each character onto its anchor.
  static void Lay(PageScript& script, const Stop& page, const std::string& arrangement, const std::string& start) {
    const story::StoryConfig want = story::StoryConfig::FromText(arrangement);
    const story::StoryConfig have = story::StoryConfig::FromText(start);
    for (std::size_t f = 0; f < want.settings.size(); ++f) {
      const bool shown = f < have.settings.size() && have.settings[f] == want.settings[f];
      if (want.settings[f] == story::Setting::Empty || shown) continue;
      script.Drag(page.At("tool." + util::EnumName(want.settings[f])), page.At("frame" + std::to_string(f)));
    }
    for (const story::Actor& a : want.placedChars)
      script.Drag(page.At("tool." + util::EnumName(a.id)),
                  page.At("frame" + std::to_string(a.frame) + ".anchor" + std::to_string(a.anchor)));
  }

  std::string firstLevelSolution_;

 private:
  qh::testing::GameRunner runner_;
  std::string seed_;
};

TEST_F(BookJourney, FromTheClosedBookThroughALevelAndTheJesterBackToTheClosedBook) {
  PageScript s;
  // The settings page, then the first chapter's contents.
  const Stop settings = OpenOnSettings(s, "");
  s.Click(settings.At("arrow.right")).Wait(70);
  const Stop index = RunTo("index", s);
  const std::string first = kFirstLevel;
  const std::string second = "Demo_Heartbreaks_TwoDeaths";  // solved already in the seeded progress
  ASSERT_TRUE(index.Has("level." + first)) << index.output;
  // The first level has no check mark yet; the next one, solved before, has.
  const int emptyBox = index.InkAround(index.At("check." + first), kMark);
  const int checked = index.InkAround(index.At("check." + second), kMark);
  EXPECT_LT(emptyBox * 3, checked * 2) << emptyBox << " vs " << checked;
  for (const auto& point : index.layout.points) EXPECT_FALSE(point.first.starts_with("jester.")) << "the secrets are not on";

  // Into the level through the zoom, and its story laid out by hand.
  s.Click(index.At("level." + first)).Wait(150);
  const Stop level = RunTo("level", s);
  ASSERT_TRUE(level.Has("frame0")) << level.output;
  const std::string start = "Solitude,Marriage";
  ASSERT_NE(level.savegame.find(first + ":current:" + start + "\n"), std::string::npos) << level.savegame;
  Lay(s, level, firstLevelSolution_, start);
  s.Wait(60);
  const Stop solved = RunTo("solved", s);
  EXPECT_NE(solved.output.find(first + ": goals reached: main"), std::string::npos) << solved.output;
  EXPECT_NE(solved.savegame.find(first + ":main:" + firstLevelSolution_), std::string::npos) << solved.savegame;

  // Escape: back on the contents, whose first title has its check mark now.
  s.Key("Escape").Wait(180);
  const Stop back = RunTo("index_checked", s);
  ASSERT_TRUE(back.Has("check." + first)) << back.output;
  const int nowChecked = back.InkAround(back.At("check." + first), kMark);
  EXPECT_GT(nowChecked * 5, back.InkAround(back.At("check." + second), kMark) * 4) << nowChecked;
  EXPECT_GT(nowChecked * 2, emptyBox * 3);

  // On to the outro, leaf by leaf; the jester is out, every main goal being solved.
  Stop outro = back;
  for (int leaf = 0; leaf < 4 && !outro.Has("jester.box"); ++leaf) {
    s.Click(outro.At("arrow.right")).Wait(70);
    outro = RunTo("outro", s);
  }
  ASSERT_TRUE(outro.Has("jester")) << outro.output;
  EXPECT_NE(outro.savegame.find("secret_levels_unlocked:False"), std::string::npos);
  s.Drag(outro.At("jester"), outro.At("jester.drop")).Wait(40);
  const Stop laid = RunTo("jester_laid", s);
  EXPECT_NE(laid.savegame.find("secret_levels_unlocked:True"), std::string::npos) << laid.savegame;

  // The way back now leads to the secrets still unsolved: the first chapter, with jester boxes.
  s.Click(laid.At("arrow.left")).Wait(90);
  const Stop jesters = RunTo("index_jesters", s);
  int boxes = 0;
  for (const auto& [name, at] : jesters.layout.points)
    if (name.starts_with("jester.")) {
      ++boxes;
      // Where the box is drawn now, the contents before had bare paper.
      EXPECT_GT(jesters.InkAround(at, kMark), 2 * index.InkAround(at, kMark) + 5) << name;
    }
  EXPECT_GT(boxes, 0) << "no jester box on the contents";
  EXPECT_GT(jesters.InkAround(jesters.At("check." + first), kMark) * 5, checked * 4);

  // The bookmark's tail on the table closes the book.
  s.Click(jesters.At("bookmark.table")).Wait(90);
  const Stop end = RunTo("closed_again", s);
  EXPECT_TRUE(end.Has("book.closed"));
  EXPECT_FALSE(end.Has("bookmark.table"));

  // Every cutscene and flip skipped: the same script ends in the same book and progress.
  const Stop skipped = RunTo("closed_skipped", s, "--skip-cutscenes");
  EXPECT_EQ(skipped.shot.rgba, end.shot.rgba);
  EXPECT_EQ(skipped.savegame, end.savegame);
}

TEST_F(BookJourney, TheSettingsPageIsWorkedWithTheMouse) {
  PageScript s;
  const Stop page = OpenOnSettings(s, "worked_");
  ASSERT_TRUE(page.Has("settings.music.silent")) << page.output;
  EXPECT_EQ(page.settings, "") << "nothing is written before the player changes something";
  const auto along = [&](const std::string& control, float t) {
    const Pixel a = page.At(control + ".silent"), b = page.At(control + ".loudest");
    return Pixel{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  // A click on the music's bar a quarter along; the effects slid from half to four fifths on
  // their words; full screen switched (a new book starts in full screen).
  const Pixel bar = page.At("settings.music.bar");
  s.Click({along("settings.music", 0.25f).x, bar.y}).Drag(along("settings.sfx", 0.5f), along("settings.sfx", 0.8f));
  s.Click(page.At("settings.fullscreen")).Wait(10);
  const Stop set = RunTo("settings_set", s);
  std::string error;
  const std::optional<SettingsData> saved = SettingsFromJson(set.settings, &error);
  ASSERT_TRUE(saved) << error << "\n" << set.settings;
  EXPECT_NEAR(saved->musicVolume, 0.25f, 0.03f);
  EXPECT_NEAR(saved->sfxVolume, 0.8f, 0.03f);
  EXPECT_FALSE(saved->fullScreen);
  EXPECT_EQ(saved->language, levels::Language::zh);
  EXPECT_EQ(set.savegame, page.savegame) << "the erase button was not touched";
  // The music's bar ends where it was clicked: ink short of there, bare paper (its faint track)
  // past it, on the row under the words.
  const Pixel loudest = page.At("settings.music.loudest");
  const auto inkAt = [&](float t) { return set.InkAround({bar.x + (loudest.x - bar.x) * t, bar.y}, 2); };
  EXPECT_GT(inkAt(0.12f), 0);
  EXPECT_EQ(inkAt(0.6f), 0);
}

TEST_F(BookJourney, TheDevelopersListOpensAnyLevelWithAClick) {
  PageScript s;
  s.Wait(150);
  const Stop closed = RunTo("debug_closed", s);
  s.Click(closed.At("book.closed")).Wait(150);
  RunTo("debug_open", s);
  s.Key("F2").Wait(90);
  const Stop list = RunTo("debug_list", s);
  EXPECT_EQ(list.layout.Kind(), "Debug") << list.output;
  // A level of the last chapter, far from where the book was.
  ASSERT_TRUE(list.Has("debug.Genesis")) << list.output;
  s.Click(list.At("debug.Genesis")).Wait(150);
  const Stop level = RunTo("debug_level", s);
  EXPECT_EQ(level.layout.Kind(), "Level");
  EXPECT_TRUE(level.Has("frame0"));
  EXPECT_NE(level.savegame.find("last_level:Genesis\n"), std::string::npos) << level.savegame;
}

}  // namespace
}  // namespace qh::shell
