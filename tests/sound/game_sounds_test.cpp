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
#include "sound/sound_ids.h"
#include "sound/sound_manager.h"
#include "story/vocabulary.h"
#include "support/log_capture.h"
#include "util/enum.h"

namespace qh::sound {
namespace {

using platform::LogLevel;
using testing::LogCapture;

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

  for (SoundId id : util::EnumValues<SoundId>()) EXPECT_TRUE(m.Has(Id(id))) << Id(id);
  levels::Campaign::LoadSpecs();
  for (const auto& level : levels::Campaign::Data().levels)
    EXPECT_TRUE(m.Has(MusicForLevel(level->id))) << util::EnumName(level->id);

  const auto known = EverySoundIdTheGameCanAskFor();
  for (const auto& [id, clips] : m.id2clip) {
    EXPECT_TRUE(known.count(id)) << id << " is asked for by nothing (a misspelt name?)";
    for (const SoundClip& clip : clips) {
      EXPECT_GT(clip.volume, 0) << id;
      EXPECT_LE(clip.volume, 1) << id;
      EXPECT_EQ(clip.IsMusic(), clip.fullPath.starts_with("music/")) << id << ": music and effects are kept apart";
    }
  }
}

// Whatever the level page asks for ends, at worst, in a generic sound the catalogue has: no
// pick, drop or reaction goes unheard for want of a clip.
TEST_F(GameSounds, EveryRequestOfTheLevelPageEndsInASoundTheCatalogueHas) {
  SoundManager m;
  m.Start();
  const auto fallbacks = FallbackSoundIds();
  EXPECT_GT(fallbacks.size(), 150u);  // every expression besides the placing and picking families
  for (const std::string& id : fallbacks) EXPECT_TRUE(m.Has(id)) << id;
  // The specific ids are tried first, but none is needed.
  EXPECT_EQ(PlacedActorSound(story::ActorId::Romeo, true),
            (SoundChoices{"placed_actor_romeo_ghost", "placed_actor_ghost"}));
  EXPECT_EQ(PickActorSound(false, story::ActorId::Juliet, story::Gender::Female),
            (SoundChoices{"pick_frame_juliet", "pick_frame_actor_female_generic"}));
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
