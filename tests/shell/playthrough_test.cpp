// The whole book played through the real program from a fresh data folder, as one player would:
// the book opened, every chapter's levels solved in their order from the contents, the outro's
// full count of crowns, the jester laid on its drop to switch the secret goals on, every secret of
// the chapters solved from the contents again, and the leaf turned to the ending. The moves are
// those of a hand on the mouse, computed from tests/data/winning_arrangements.tsv at the points
// the game itself reports (--layout-out): a short run of each level with the arrangement to build
// tells where its toolbox, frames and slots are; the contents and the arrows come from short runs
// of the way there. Two long runs play it, the game closed and started again between them (the
// first run's last page tells where the jester lies). Every page's picture goes to the
// build folder (playthrough/); the frame times and the peak memory of the runs are printed.
//
// Under the sanitizers a frame of a level page costs tens of milliseconds (the book takes about
// five minutes so), so ./dev test gives QH_PLAYTHROUGH_GAME=PROGRAM, the release build's game,
// to play it with (under half a minute); without it the sanitized game of this build plays. The
// book is played at 640x360 with --skip-cutscenes; QH_PLAYTHROUGH_CUTSCENES=1 plays it at
// 1280x720 with every cutscene and flip, which gives the figures a player's frames have.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "levels/campaign.h"
#include "platform/display.h"
#include "story/records.h"
#include "support/game_run.h"
#include "support/page_script.h"
#include "util/text.h"

namespace qh::shell {
namespace {

namespace fs = std::filesystem;
using qh::testing::GameRun;
using qh::testing::GameRunner;
using qh::testing::PageLayout;
using qh::testing::PageScript;
using qh::testing::Pixel;

struct Goal {
  std::string id;
  std::string arrangement;  // from the winning table
};

struct LevelPlan {
  std::string id;
  int chapter = 0;  // index among the contents pages
  std::vector<Goal> goals;
  std::vector<Goal> secrets;
  // The level's page as it opens, and with each goal's arrangement laid out.
  PageLayout startLayout;
  std::string startArrangement;
  std::map<std::string, PageLayout> laidOut;  // by arrangement
};

// The frames a run waits for the book to come to rest.
struct Pace {
  int arrive, open, flip, enter, leave, settle;
  int mark = 100;  // a level's check mark fills on the contents after a beat (for its picture)
};
constexpr Pace kSkipping{5, 10, 10, 20, 20, 30};
constexpr Pace kPlayed{150, 150, 70, 150, 180, 60};

// Pixels of red ink (a check mark's) within +-r of p in a picture of the window.
int RedInkAround(const platform::Image& shot, Pixel p, int r) {
  int n = 0;
  for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
    for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      const std::uint32_t c = shot.At(x, y);
      const int red = static_cast<int>(c & 0xFF), green = static_cast<int>((c >> 8) & 0xFF);
      if (red > 120 && red - green > 60) ++n;
    }
  return n;
}

// Where the log first tells, from `from` on, that `level`'s story reaches `goal` (among others).
std::size_t Reached(const std::string& log, const std::string& level, const std::string& goal, std::size_t from = 0) {
  const std::string head = level + ": goals reached: ";
  for (auto at = log.find(head, from); at != std::string::npos; at = log.find(head, at + 1)) {
    const std::string goals = log.substr(at + head.size(), log.find('\n', at) - at - head.size());
    for (std::string_view g : util::Split(goals, ", "))
      if (g == goal) return at;
  }
  return std::string::npos;
}

// The frames of one long run's --frame-report, and which of them a level page was open for.
struct FrameReport {
  std::string file;
  std::vector<std::pair<int, int>> onLevelPages;  // [first, last) frames of each visit

  // Work per frame in milliseconds: on the level pages, and everywhere else in the book.
  void Read(std::vector<double>& levelPages, std::vector<double>& book) const {
    std::ifstream in(file);
    long long frame = 0, end = 0, work = 0, drew = 0, cpu = 0;
    while (in >> frame >> end >> work >> drew >> cpu) {
      const bool onLevel = std::any_of(onLevelPages.begin(), onLevelPages.end(),
                                       [&](const auto& r) { return frame >= r.first && frame < r.second; });
      (onLevel ? levelPages : book).push_back(static_cast<double>(work) / 1000.0);
    }
  }
};

// Work per frame in buckets, with the percentiles.
std::string FrameHistogram(std::vector<double> ms) {
  if (ms.empty()) return "no frames reported\n";
  std::sort(ms.begin(), ms.end());
  const double edges[] = {1, 2, 4, 8, 16.7, 33.3, 50, 100};
  std::ostringstream out;
  out << ms.size() << " frames:\n";
  double low = 0;
  std::size_t from = 0;
  for (std::size_t b = 0; b <= std::size(edges); ++b) {
    const double high = b < std::size(edges) ? edges[b] : 1e12;
    const std::size_t to = static_cast<std::size_t>(std::lower_bound(ms.begin(), ms.end(), high) - ms.begin());
    char line[96];
    if (b < std::size(edges))
      std::snprintf(line, sizeof line, "  %6.1f - %6.1f ms: %7zu (%5.1f%%)\n", low, high, to - from,
                    100.0 * static_cast<double>(to - from) / static_cast<double>(ms.size()));
    else
      std::snprintf(line, sizeof line, "  %6.1f ms and more: %5zu (%5.1f%%)\n", low, to - from,
                    100.0 * static_cast<double>(to - from) / static_cast<double>(ms.size()));
    out << line;
    from = to;
    low = high;
  }
  auto at = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))]; };
  char line[128];
  std::snprintf(line, sizeof line, "  p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n", at(0.5), at(0.9), at(0.99),
                ms.back());
  out << line;
  return out.str();
}

class Playthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* game = std::getenv("QH_PLAYTHROUGH_GAME"); game && *game) game_ = game;
    if (const char* played = std::getenv("QH_PLAYTHROUGH_CUTSCENES"); played && std::string(played) == "1") {
      window_ = "--windowed --size 1280x720 --fixed-step";
      pace_ = kPlayed;
    }
    shots_ = fs::path(QH_BINARY_DIR) / "playthrough";
    std::error_code ec;
    fs::remove_all(shots_, ec);
    fs::create_directories(shots_);

    levels::Campaign::LoadSpecs();
    const auto table = qh::testing::WinningArrangements();
    int chapter = 0;
    for (const levels::Chapter& c : levels::Campaign::Data().chapters) {
      bool any = false;
      for (const levels::ChapterLevelEntry& entry : c.levels) {
        const levels::LevelSpec* spec = levels::Campaign::Find(entry.id);
        if (!spec || entry.locked) continue;
        any = true;
        LevelPlan plan;
        plan.id = util::EnumName(entry.id);
        plan.chapter = chapter;
        const auto rows = table.find(plan.id);
        auto winning = [&](const std::string& key) -> std::string {
          if (rows == table.end() || !rows->second.count(key)) {
            ADD_FAILURE() << "no winning arrangement for " << plan.id << ":" << key;
            return "";
          }
          return rows->second.at(key);
        };
        for (const levels::LevelGoalSpec& g : spec->goals) plan.goals.push_back({g.id, winning(g.id)});
        for (const levels::LevelGoalSpec& g : spec->secrets) plan.secrets.push_back({g.id, winning("secret:" + g.id)});
        levels_.push_back(std::move(plan));
      }
      if (any) ++chapter;
    }
    chapters_ = chapter;
    levels::Campaign::Reset();
  }

  GameRun Play(GameRunner& runner, const std::string& arguments, const std::string& data) const {
    const std::string command = std::string(window_) + (pace_.arrive == kSkipping.arrive ? " --skip-cutscenes " : " ") +
                                arguments;
    return game_.empty() ? runner.Run(command, data) : runner.RunGame(game_, command, data);
  }

  // A short run from a fresh data folder: the layout the book rests on at its end.
  PageLayout Probe(const PageScript& script, const std::string& extra = "", std::string* savegame = nullptr) const {
    GameRunner runner;
    const std::string layout = runner.Temp("layout.txt");
    const GameRun run = Play(runner,
                             "--frames " + std::to_string(script.Frame() + 1) + " --input-script " +
                                 script.Write(runner.Temp("script.txt")) + " --layout-out " + layout + " " + extra,
                             runner.Temp("data"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    if (savegame) {
      std::ifstream in(fs::path(runner.Temp("data")) / "prefs" / "SaveGame");
      savegame->assign(std::istreambuf_iterator<char>(in), {});
    }
    return PageLayout::Read(layout);
  }

  // Each level's page as it opens and with each winning arrangement: short runs, a few side by side.
  void ProbeLevels() {
    std::atomic<std::size_t> next{0};
    auto work = [this, &next] {
      for (std::size_t i = next++; i < levels_.size(); i = next++) {
        LevelPlan& plan = levels_[i];
        std::string saved;
        plan.startLayout = Probe(PageScript().Wait(4), "--level " + plan.id, &saved);
        const std::string key = plan.id + ":current:";
        const auto at = saved.find(key);
        EXPECT_NE(at, std::string::npos) << plan.id << " stored no story on opening: " << saved;
        if (at != std::string::npos)
          plan.startArrangement = saved.substr(at + key.size(), saved.find('\n', at) - at - key.size());
        std::vector<Goal> all = plan.goals;
        all.insert(all.end(), plan.secrets.begin(), plan.secrets.end());
        for (const Goal& g : all)
          plan.laidOut[g.arrangement] =
              Probe(PageScript().Wait(4), "--level " + plan.id + " --arrangement '" + plan.id + ":" + g.arrangement + "'");
      }
    };
    std::vector<std::future<void>> workers;
    for (int k = 0; k < 4; ++k) workers.push_back(std::async(std::launch::async, work));
    for (auto& w : workers) w.get();
  }

  std::string ShotPath(const std::string& name) { return (shots_ / (Number() + "_" + name + ".png")).string(); }
  std::string Number() {
    char n[16];
    std::snprintf(n, sizeof n, "%03d", ++shotCount_);
    return n;
  }

  // The drags and right clicks that turn the page's story `have` into `want`, frame by frame
  // from the left (a frame's story depends only on the frames before it): a frame that differs
  // gets its setting dropped from the toolbox anew, which clears it, then each character of the
  // arrangement onto its slot. Where the level fixes the settings, the characters that do not
  // belong are erased with a right click instead.
  static void Lay(PageScript& s, const LevelPlan& level, const std::string& haveText, const std::string& wantText) {
    const story::StoryConfig have = story::StoryConfig::FromText(haveText);
    const story::StoryConfig want = story::StoryConfig::FromText(wantText);
    const PageLayout& before = haveText == level.startArrangement ? level.startLayout : level.laidOut.at(haveText);
    const PageLayout& after = level.laidOut.at(wantText);
    auto inFrame = [](const story::StoryConfig& c, int f) {
      std::vector<story::Actor> out;
      for (const story::Actor& a : c.placedChars)
        if (a.frame == f && !a.fixedToFrame) out.push_back(a);
      return out;
    };
    auto settingOf = [](const story::StoryConfig& c, std::size_t f) {
      return f < c.settings.size() ? c.settings[f] : story::Setting::Empty;
    };
    for (std::size_t f = 0; f < want.settings.size(); ++f) {
      const int frame = static_cast<int>(f);
      const std::string name = "frame" + std::to_string(f);
      const story::Setting setting = settingOf(want, f);
      std::vector<story::Actor> stay = inFrame(have, frame), place = inFrame(want, frame);
      if (settingOf(have, f) == setting && stay == place) continue;
      const std::string tool = "tool." + util::EnumName(setting);
      if (setting != story::Setting::Empty && after.Has(tool)) {
        s.Drag(after.At(tool), after.At(name));  // a setting dropped on a frame clears it
        stay.clear();
      } else {
        // No such tool (the level fixes its settings): the characters that do not belong go.
        std::vector<story::Actor> kept;
        for (const story::Actor& a : stay) {
          if (std::find(place.begin(), place.end(), a) != place.end()) {
            kept.push_back(a);
            continue;
          }
          s.RightClick(before.At("actor" + std::to_string(f) + "." + util::EnumName(a.id)));
        }
        stay = kept;
        if (setting == story::Setting::Empty && settingOf(have, f) != story::Setting::Empty)
          s.RightClick(before.At(name));  // with no character left, a right click clears the setting
      }
      for (const story::Actor& a : place)
        if (std::find(stay.begin(), stay.end(), a) == stay.end())
          s.Drag(after.At("tool." + util::EnumName(a.id)), after.At(name + ".anchor" + std::to_string(a.anchor)));
    }
  }

  // A picture of a contents page, the pointer out of the way as a reader's hand moves off it.
  void ShotContents(PageScript& s, const std::string& name) { s.Move({4, 4}).Shot(ShotPath(name)); }
  // Clicks the arrows from the contents page `at` to `to` (the contents pages follow each other).
  void TurnTo(PageScript& s, int& at, int to) {
    for (; at < to; ++at) {
      s.Click(indexes_[static_cast<std::size_t>(at)].At("arrow.right")).Wait(pace_.flip);
      ShotContents(s, "contents" + std::to_string(at + 2));
    }
    for (; at > to; --at) {
      s.Click(indexes_[static_cast<std::size_t>(at)].At("arrow.left")).Wait(pace_.flip);
      ShotContents(s, "contents" + std::to_string(at));
    }
  }

  // Into the level from its title on the contents, its story laid out, and back with Escape: the
  // picture of the contents then.
  std::string PlayLevel(PageScript& s, const LevelPlan& level, const std::string& have, const std::string& want,
                 const std::string& what) {
    const int first = s.Frame();
    s.Click(indexes_[static_cast<std::size_t>(level.chapter)].At("level." + level.id)).Wait(pace_.enter);
    const std::string opened = ShotPath(level.id + "_" + what + "_opened");
    s.Shot(opened);
    Lay(s, level, have, want);
    const std::string solved = ShotPath(level.id + "_" + what + "_solved");
    s.Wait(pace_.settle).Shot(solved);
    levelShots_.push_back({level.id + ":" + what, opened, solved});
    s.Key("Escape").Wait(pace_.leave);
    levelFrames_.push_back({first, s.Frame()});
    s.Wait(pace_.mark);
    const std::string after = ShotPath("contents" + std::to_string(level.chapter + 1) + "_after_" + level.id);
    s.Move({4, 4}).Shot(after);
    return after;
  }

  struct Played {
    GameRun run;
    PageLayout last;  // where the book rested at the end
    std::string savegame;
  };
  // A long run on the one data folder the whole playthrough keeps.
  Played Run(const std::string& name, const PageScript& script) {
    const std::string layout = player_.Temp(name + "_layout.txt");
    const std::string report = (shots_ / (name + "_frames.txt")).string();
    reports_.push_back({report, levelFrames_});
    levelFrames_.clear();
    script.Write((shots_ / (name + "_script.txt")).string());
    Played p;
    p.run = Play(player_,
                 "--frames " + std::to_string(script.Frame() + 1) + " --input-script " +
                     script.Write(player_.Temp(name + ".txt")) + " --layout-out " + layout + " --frame-report " + report,
                 player_.Temp("data"));
    std::ofstream((shots_ / (name + "_log.txt")).string()) << p.run.output;
    p.last = PageLayout::Read(layout);
    std::ifstream in(fs::path(player_.Temp("data")) / "prefs" / "SaveGame");
    p.savegame.assign(std::istreambuf_iterator<char>(in), {});
    const auto peak = p.run.output.find("peak memory ");
    if (peak != std::string::npos)
      peaks_.push_back(name + ": " + p.run.output.substr(peak + 12, p.run.output.find('\n', peak) - peak - 12));
    return p;
  }

  std::string game_;
  const char* window_ = "--windowed --size 640x360 --fixed-step";
  Pace pace_ = kSkipping;
  std::vector<LevelPlan> levels_;
  int chapters_ = 0;
  std::vector<PageLayout> indexes_;  // the contents pages, in the book's order
  fs::path shots_;
  int shotCount_ = 0;
  GameRunner player_;
  std::vector<FrameReport> reports_;
  std::vector<std::pair<int, int>> levelFrames_;  // of the script being written
  std::vector<std::string> peaks_;
  struct LevelShots {
    std::string goal, opened, solved;
  };
  std::vector<LevelShots> levelShots_;
};

TEST_F(Playthrough, EveryLevelThenEverySecretFromAFreshDataFolderToTheEnding) {
  ASSERT_FALSE(levels_.empty());
  ProbeLevels();
  // The way to the contents: the closed book, the title, the settings, each contents page, the outro.
  PageScript way;
  way.Wait(pace_.arrive);
  const PageLayout closed = Probe(way);
  ASSERT_EQ(closed.Kind(), "closed");
  way.Click(closed.At("book.closed")).Wait(pace_.open);
  const PageLayout title = Probe(way);
  ASSERT_EQ(title.Kind(), "Title");
  way.Click(title.At("arrow.right")).Wait(pace_.flip);
  const PageLayout settings = Probe(way);
  ASSERT_EQ(settings.Kind(), "Settings");
  way.Click(settings.At("arrow.right")).Wait(pace_.flip);
  for (int c = 0; c < chapters_; ++c) {
    indexes_.push_back(Probe(way));
    ASSERT_EQ(indexes_.back().Kind(), "Index") << "contents page " << c + 1;
    way.Click(indexes_.back().At("arrow.right")).Wait(pace_.flip);
  }
  ASSERT_EQ(Probe(way).Kind(), "Outro");

  // 1. Every level's goals, chapter by chapter, in the contents' order; then the outro.
  PageScript main;
  main.Wait(pace_.arrive).Shot(ShotPath("closed"));
  main.Click(closed.At("book.closed")).Wait(pace_.open).Shot(ShotPath("title"));
  main.Click(title.At("arrow.right")).Wait(pace_.flip).Shot(ShotPath("settings"));
  main.Click(settings.At("arrow.right")).Wait(pace_.flip);
  ShotContents(main, "contents1");
  int at = 0;
  std::map<std::string, std::string> shown;  // each level's story as the page last stored it
  std::vector<std::pair<std::string, std::string>> contentsAfterLevel;  // level, picture
  for (const LevelPlan& level : levels_) {
    TurnTo(main, at, level.chapter);
    shown[level.id] = level.startArrangement;
    for (const Goal& g : level.goals) {
      contentsAfterLevel.push_back({level.id, PlayLevel(main, level, shown[level.id], g.arrangement, g.id)});
      shown[level.id] = g.arrangement;
    }
  }
  main.Click(indexes_.back().At("arrow.right")).Wait(pace_.flip).Shot(ShotPath("outro"));
  const Played first = Run("1_levels", main);
  ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
  std::size_t previous = 0;
  int goals = 0;
  for (const LevelPlan& level : levels_)
    for (const Goal& g : level.goals) {
      ++goals;
      SCOPED_TRACE(level.id + ":" + g.id);
      EXPECT_NE(first.savegame.find("\n" + level.id + ":" + g.id + ":"), std::string::npos) << first.savegame;
      // In the contents' order: each level's goal is reached after the one before.
      const auto reached = Reached(first.run.output, level.id, g.id, previous);
      EXPECT_NE(reached, std::string::npos) << first.run.output;
      if (reached != std::string::npos) previous = reached;
    }
  int secrets = 0;
  for (const LevelPlan& level : levels_) secrets += static_cast<int>(level.secrets.size());
  const std::string crowns = std::to_string(goals) + " - " + std::to_string(goals);
  EXPECT_NE(first.run.output.find("outro: crowns " + crowns + ", jesters 0 - " + std::to_string(secrets)),
            std::string::npos)
      << first.run.output;
  ASSERT_EQ(first.last.Kind(), "Outro") << first.last.page;
  ASSERT_TRUE(first.last.Has("jester")) << "every crown won, the jester should be out";
  EXPECT_NE(first.savegame.find("secret_levels_unlocked:False"), std::string::npos);

  // 2. The game started again: the book opens on the last level's contents; on to the outro,
  // where the jester laid on its drop switches the secrets on; then every secret, and the ending.
  PageScript secret;
  at = levels_.back().chapter;
  secret.Wait(pace_.arrive).Click(closed.At("book.closed")).Wait(pace_.open);
  ShotContents(secret, "reopened_contents" + std::to_string(at + 1));
  secret.Click(indexes_[static_cast<std::size_t>(at)].At("arrow.right")).Wait(pace_.flip);
  secret.Drag(first.last.At("jester"), first.last.At("jester.drop")).Wait(pace_.flip).Shot(ShotPath("outro_jester_laid"));
  // The way back from the outro leads to the first contents page with a secret unsolved.
  const auto firstSecret =
      std::find_if(levels_.begin(), levels_.end(), [](const LevelPlan& l) { return !l.secrets.empty(); });
  ASSERT_NE(firstSecret, levels_.end());
  secret.Click(first.last.At("arrow.left")).Wait(pace_.flip);
  at = firstSecret->chapter;
  ShotContents(secret, "contents" + std::to_string(at + 1) + "_with_jesters");
  for (const LevelPlan& level : levels_) {
    if (level.secrets.empty()) continue;
    TurnTo(secret, at, level.chapter);
    for (const Goal& g : level.secrets) {
      PlayLevel(secret, level, shown[level.id], g.arrangement, g.id);
      shown[level.id] = g.arrangement;
    }
  }
  TurnTo(secret, at, chapters_ - 1);
  secret.Click(indexes_.back().At("arrow.right")).Wait(pace_.flip).Shot(ShotPath("outro_everything"));
  // The arrows stand where they stand on every page.
  secret.Click(indexes_.back().At("arrow.right")).Wait(pace_.flip).Shot(ShotPath("ending"));
  const Played second = Run("2_secrets", secret);
  ASSERT_EQ(second.run.exitCode, 0) << second.run.output;
  EXPECT_NE(second.savegame.find("secret_levels_unlocked:True"), std::string::npos) << second.savegame;
  for (const LevelPlan& level : levels_)
    for (const Goal& g : level.secrets) {
      SCOPED_TRACE(level.id + ":" + g.id);
      EXPECT_NE(second.savegame.find("\n" + level.id + ":" + g.id + ":"), std::string::npos) << second.savegame;
      EXPECT_NE(Reached(second.run.output, level.id, g.id), std::string::npos) << second.run.output;
    }
  const std::string jesters = std::to_string(secrets) + " - " + std::to_string(secrets);
  EXPECT_NE(second.run.output.find("outro: crowns " + crowns + ", jesters " + jesters), std::string::npos)
      << second.run.output;
  EXPECT_EQ(second.last.Kind(), "Ending") << second.last.page;

  // Every page's picture was written, and a level's page solved differs from the page as it opened.
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(shots_)) {
    if (entry.path().extension() != ".png") continue;
    const auto image = platform::ReadPNGFile(entry.path().string());
    EXPECT_TRUE(image && image->width > 0) << entry.path();
    ++pictures;
  }
  EXPECT_EQ(pictures, shotCount_);
  for (const LevelShots& shot : levelShots_) {
    const auto opened = platform::ReadPNGFile(shot.opened), solved = platform::ReadPNGFile(shot.solved);
    ASSERT_TRUE(opened && solved) << shot.goal;
    EXPECT_NE(opened->rgba, solved->rgba) << shot.goal;
  }

  // Back on the contents after each level of the first run, the check marks of the chapter's
  // levels played so far are filled in red, the others still empty.
  for (const auto& [id, path] : contentsAfterLevel) {
    const auto shot = platform::ReadPNGFile(path);
    ASSERT_TRUE(shot) << path;
    const auto played = std::find_if(levels_.begin(), levels_.end(), [&](const LevelPlan& l) { return l.id == id; });
    ASSERT_NE(played, levels_.end());
    const int box = 8 * shot->width / 640;  // a mark's half width
    bool done = true;
    for (const LevelPlan& other : levels_) {
      if (other.chapter != played->chapter) continue;
      const int ink = RedInkAround(*shot, indexes_[static_cast<std::size_t>(other.chapter)].At("check." + other.id), box);
      if (done) {
        EXPECT_GT(ink, box / 2) << other.id << " is not checked on " << path;
      } else {
        EXPECT_LE(ink, box / 4) << other.id << " is checked already on " << path;
      }
      done = done && other.id != id;
    }
  }

  std::vector<double> all, levelPages, book;
  for (const FrameReport& r : reports_) r.Read(levelPages, book);
  all = levelPages;
  all.insert(all.end(), book.begin(), book.end());
  std::cout << "playthrough (" << (game_.empty() ? "this build's game" : game_) << ", " << window_
            << (pace_.arrive == kSkipping.arrive ? " --skip-cutscenes" : "") << "), work per frame, all "
            << FrameHistogram(all) << "on the level pages (from the click on a title to the contents back), "
            << FrameHistogram(levelPages) << "the rest of the book, " << FrameHistogram(book);
  for (const std::string& p : peaks_) std::cout << "  peak memory of " << p << "\n";
  std::cout << "  pictures in " << shots_.string() << "\n";
}

}  // namespace
}  // namespace qh::shell
