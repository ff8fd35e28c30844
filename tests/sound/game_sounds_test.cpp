// The sounds the game ships: the generated catalogue and clips in the build's asset tree, and a
// headless run through the real audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "levels/campaign.h"
#include "platform/audio.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "sound/sound_manager.h"
#include "story/vocabulary.h"
#include "support/log_capture.h"
#include "util/enum.h"

namespace qh::sound {
namespace {

using platform::LogLevel;
using testing::LogCapture;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class E>
std::vector<std::string> LowerNames() {
  std::vector<std::string> out;
  for (E e : util::EnumValues<E>()) out.push_back(Lower(util::EnumName(e)));
  return out;
}

// The ids the book, its pages and the level page ask for by name, and the generic ones the
// level page falls back on.
const std::vector<std::string> kRequiredIds = {
    "music_intro", "music_menu", "music_ending",
    "ui_poked_book", "open_book", "clicked_bookmark", "clicked_bookmark_closing_book", "close_book",
    "level_to_menu", "ui_failed_to_flip_page", "page_flip_next", "page_flip_prev", "page_flip_multiple_next",
    "page_flip_multiple_prev", "bookmark_put_on_page", "bookmark_put_on_table", "index_level_solved",
    "index_secret_solved", "ui_entered_index_title", "ui_clicked_index_title", "ui_grabbed_jester",
    "ui_dropped_jester_on_box", "ui_dropped_jester_on_crown",
    "goal_solved", "goal_solved_first_time", "secret_solved", "secret_solved_first_time",
    "placed_actor", "placed_actor_ghost", "placed_setting_generic", "removed_actor", "clear_frame", "placed_frame",
    "picked_frame", "pick_toolbox_actor_male_generic", "pick_toolbox_actor_female_generic",
    "pick_toolbox_actor_other_generic", "pick_frame_actor_male_generic", "pick_frame_actor_female_generic",
    "pick_frame_actor_other_generic", "pick_toolbox_setting_generic", "pick_frame_setting_generic",
    "seen_ghost_for_the_first_time", "ui_dropped_setting_outside_frames", "ui_did_something_wrong",
    "ui_dropped_actor_outside_frames", "cage_lever_closing",
};

// Every id some part of the game can ask for: the named ones and those composed from the
// vocabulary's names.
std::set<std::string> KnownIds() {
  std::set<std::string> known(kRequiredIds.begin(), kRequiredIds.end());
  const auto actors = LowerNames<story::ActorId>();
  const auto settings = LowerNames<story::Setting>();
  const auto expressions = LowerNames<story::Expression>();
  for (const auto& level : LowerNames<story::LevelID>()) known.insert("music_" + level);
  for (const auto& a : actors) {
    known.insert("placed_actor_" + a);
    known.insert("placed_actor_" + a + "_ghost");
    known.insert("pick_toolbox_" + a);
    known.insert("pick_frame_" + a);
    for (const auto& e : expressions) known.insert(a + "_" + e);
  }
  for (const auto& s : settings) {
    known.insert("placed_setting_toolbox_" + s);
    known.insert("placed_setting_frame_" + s);
    known.insert("pick_toolbox_" + s);
    known.insert("pick_frame_" + s);
  }
  known.insert(expressions.begin(), expressions.end());
  return known;
}

class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = platform::Resources::Root();
    platform::Resources::SetRoot(std::string(QH_BINARY_DIR) + "/assets");
    platform::Time::Reset();
  }
  void TearDown() override {
    platform::Resources::SetRoot(previousRoot_);
    platform::Time::Reset();
  }
  std::string previousRoot_;
};

TEST_F(GameSounds, TheCatalogueLoadsCleanlyWithEveryIdTheGameAsksFor) {
  LogCapture log;
  SoundManager m;
  m.Start();
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
      << ::testing::PrintToString(log.Texts(LogLevel::Warning));

  for (const auto& id : kRequiredIds) EXPECT_TRUE(m.Has(id)) << id;
  levels::Campaign::LoadSpecs();
  for (const auto& level : levels::Campaign::Data().levels)
    EXPECT_TRUE(m.Has("music_" + Lower(util::EnumName(level->id)))) << util::EnumName(level->id);

  const auto known = KnownIds();
  for (const auto& [id, clips] : m.id2clip) {
    EXPECT_TRUE(known.count(id)) << id << " is asked for by nothing (a misspelt name?)";
    for (const SoundClip& clip : clips) {
      EXPECT_GT(clip.volume, 0) << id;
      EXPECT_LE(clip.volume, 1) << id;
      EXPECT_EQ(clip.IsMusic(), clip.fullPath.starts_with("music/")) << id << ": music and effects are kept apart";
    }
  }
}

// The catalogue's own rule: picking and placing always sound; goals outrank reactions, and
// reactions outrank nothing the book does.
TEST_F(GameSounds, PrioritiesLetTheImportantSoundWin) {
  SoundManager m;
  m.Start();
  const auto priority = [&](const std::string& id) { return m.id2clip.at(id).front().priority; };
  EXPECT_TRUE(m.id2clip.at("placed_actor").front().alwaysPlay);
  EXPECT_TRUE(m.id2clip.at("pick_toolbox_actor_female_generic").front().alwaysPlay);
  EXPECT_GT(priority("goal_solved_first_time"), priority("goal_solved"));
  EXPECT_GT(priority("goal_solved"), priority("murdering"));
  EXPECT_GT(priority("murdering"), priority("fallinginlove"));
  EXPECT_GT(priority("fallinginlove"), priority("drinking"));
}

TEST_F(GameSounds, AHeadlessRunPlaysWithoutError) {
  LogCapture log;
  platform::Audio::Open();
  {
    SoundManager m;
    m.Start();
    m.SetVolumes(0.5f, 1.0f);
    m.musicFadeoutDuration = 0.25f;
    m.PlayMusicById("music_intro");
    const char* effects[] = {"open_book", "page_flip_next", "placed_actor", "fallinginlove", "goal_solved_first_time"};
    for (int frame = 0; frame < 90; ++frame) {
      platform::Time::BeginFrame(platform::Time::kFixedStep);
      m.Update(platform::Time::kFixedStep);
      if (frame % 10 == 0) {
        EXPECT_TRUE(m.PlaySfx(effects[(frame / 10) % 5]));
      }
      if (frame == 30) m.PlayMusicForLevel(story::LevelID::Romeo_Juliet);
      m.LateUpdate();
      platform::Audio::Update(platform::Time::kFixedStep);
    }
    EXPECT_FALSE(m.IsFadingMusic());
    EXPECT_EQ(m.currentMusicId, "music_romeo_juliet");
    EXPECT_TRUE(platform::Audio::IsMusicPlaying());
    EXPECT_EQ(platform::Audio::CurrentMusic(), "music/level_garden");
    m.StopMusic();
    EXPECT_FALSE(platform::Audio::IsMusicPlaying());
  }
  platform::Audio::Close();
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
      << ::testing::PrintToString(log.Texts(LogLevel::Warning));
}

}  // namespace
}  // namespace qh::sound
