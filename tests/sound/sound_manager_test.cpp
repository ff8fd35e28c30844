/*
 * Drives the sound manager with small catalogues written in the tests and reads the results from a
 * recording audio output, which lists the effects and music it was asked to play. Effects
 * requested during a frame are collected and reach the output at the late update, where priority
 * decides which of them sound. Music starts at the request when nothing plays; otherwise a fade
 * advances frame by frame before the switch. Both draw on the same catalogue, in which an id may
 * have several variants handed out by a shuffled bag of indexes.
 */
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/log_capture.h"
#include "support/sound_fixture.h"

namespace qh::sound {
namespace {

using platform::LogLevel;
using testing::LogCapture;
using testing::SoundFixture;

// Clip paths of an id in catalogue order, or an empty list for an id the catalogue lacks, so a
// test can compare without checking first.
std::vector<std::string> Variants(const SoundManager& m, const std::string& id) {
  std::vector<std::string> out;
  const auto it = m.id2clip.find(id);
  if (it == m.id2clip.end()) return out;
  for (const SoundClip& c : it->second) out.push_back(c.fullPath);
  return out;
}

// ---- The catalogue ----

TEST(SoundCatalogue, ReadsEachFieldAndSkipsWhatIsMalformed) {
  SoundFixture fx({"a", "b", "c"});
  LogCapture log;
  SoundManager& m = fx.Load(
      "# a comment: with, commas\n"
      "  Open_Book : T/A , 80 , 3 , TRUE \r\n"
      "close_book: t/b, 55.5\n"
      "\n"
      "odd: t/c, loud, high, maybe\n"
      "two: colons: t/a, 50\n"
      "nocomma: t/a\n"
      "missing: t/nothing, 50\n"
      "many: t/c, 10, 1, false, extra, fields\n");
  // Id and path are trimmed and lower-cased. This must be an ASSERT, since the next line indexes
  // the first variant.
  ASSERT_EQ(Variants(m, "open_book"), std::vector<std::string>{"t/a"});
  const SoundClip& open = m.id2clip.at("open_book")[0];
  EXPECT_EQ(open.eventId, "open_book");
  // Volumes are written as percentages and kept as fractions: 80 becomes 0.8.
  EXPECT_FLOAT_EQ(open.volume, 0.8f);
  EXPECT_EQ(open.priority, 3);
  EXPECT_TRUE(open.alwaysPlay);

  const SoundClip& close = m.id2clip.at("close_book")[0];
  EXPECT_FLOAT_EQ(close.volume, 0.555f);
  EXPECT_EQ(close.priority, 0);
  EXPECT_FALSE(close.alwaysPlay);

  // Fields that do not parse take their defaults; the line still counts.
  const SoundClip& odd = m.id2clip.at("odd")[0];
  EXPECT_EQ(odd.volume, 0);
  EXPECT_EQ(odd.priority, 0);
  EXPECT_FALSE(odd.alwaysPlay);
  EXPECT_EQ(m.id2clip.at("many")[0].priority, 1);

  // A second colon makes the whole line malformed, whereas surplus fields after the fourth, as in
  // "many", are ignored.
  EXPECT_FALSE(m.Has("two"));
  EXPECT_FALSE(m.Has("nocomma"));
  EXPECT_FALSE(m.Has("missing"));
  // The four ids left are open_book, close_book, odd and many; an id whose clip cannot be loaded
  // gets no entry.
  EXPECT_EQ(m.id2clip.size(), 4u);
  EXPECT_TRUE(log.Contains("malformed line:\ntwo: colons: t/a, 50"));
  EXPECT_TRUE(log.Contains("malformed line:\nnocomma: t/a"));
  EXPECT_TRUE(log.Contains("Failed to find audioclip named t/nothing"));
  // Two malformed lines and one missing clip. The unparsable fields of "odd" fall back to their
  // defaults without a warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3) << ::testing::PrintToString(log.Texts(LogLevel::Warning));
  EXPECT_FALSE(m.loading);
}

TEST(SoundCatalogue, RepeatedLinesAreOneVariantAndDistinctLinesAreMore) {
  SoundFixture fx({"a", "b"});
  SoundManager& m = fx.Load("flip: t/a, 50\nflip: t/a, 50\nflip: t/b, 50\nflip: t/a, 60\n");
  // The second line repeats the first exactly and is dropped. The fourth names the same file at
  // volume 60, which makes it a variant of its own, so the bag holds three indexes.
  EXPECT_EQ(Variants(m, "flip"), (std::vector<std::string>{"t/a", "t/b", "t/a"}));
  EXPECT_EQ(m.bags.at("flip").indexes, (std::vector<int>{0, 1, 2}));
  // A file named on several lines is loaded once: every level's music shares a few pieces.
  const auto& flips = m.id2clip.at("flip");
  EXPECT_EQ(flips[0].audioClip.impl_, flips[2].audioClip.impl_);
  EXPECT_NE(flips[0].audioClip.impl_, flips[1].audioClip.impl_);
}

// ---- Mixing within one frame ----

TEST(SoundMixing, OnlyTheHighestPriorityAndTheAlwaysPlayClipsSound) {
  SoundFixture fx({"two_a", "two_b", "one", "zero_always", "zero"});
  SoundManager& m = fx.Load(
      "two_a: t/two_a, 100, 2\n"
      "two_b: t/two_b, 100, 2\n"
      "one: t/one, 100, 1\n"
      "zero_always: t/zero_always, 100, 0, true\n"
      "zero: t/zero, 100, 0\n");
  // True means the id was found, not that it will be heard: "one" and "zero" are accepted here and
  // dropped at the end of the frame.
  for (const char* id : {"one", "zero_always", "two_a", "zero", "two_b"}) EXPECT_TRUE(m.PlaySfx(id));
  EXPECT_TRUE(fx.output->effects.empty()) << "effects wait for the end of the frame";
  m.LateUpdate();
  const auto played = fx.output->EffectClips();
  // The highest priority requested is 2, so both clips of that priority play, and zero_always
  // joins them despite its 0. Comparing multisets leaves the order of playing open.
  EXPECT_EQ(std::multiset<std::string>(played.begin(), played.end()),
            (std::multiset<std::string>{"t/two_a", "t/two_b", "t/zero_always"}));
  // Both collections have to be emptied, or this frame's priority 2 would still silence the lone
  // request below.
  EXPECT_TRUE(m.frameSounds.empty());
  EXPECT_TRUE(m.uniqueFrameSounds.empty());

  // The next frame starts afresh: a lone low-priority request plays.
  fx.output->effects.clear();
  m.PlaySfx("zero");
  m.LateUpdate();
  EXPECT_EQ(fx.output->EffectClips(), std::vector<std::string>{"t/zero"});
}

TEST(SoundMixing, AnIdSoundsOncePerFrameWhateverItsLetterCase) {
  SoundFixture fx({"a", "b"});
  SoundManager& m = fx.Load("open_book: t/a, 100\nopen_book: t/b, 100\n");
  EXPECT_TRUE(m.PlaySfx("Open_Book"));
  EXPECT_TRUE(m.PlaySfx("open_book"));
  EXPECT_TRUE(m.PlaySfx("OPEN_BOOK"));
  m.LateUpdate();
  EXPECT_EQ(fx.output->EffectClips(), std::vector<std::string>{"t/a"});
  // Only one pick was taken from the bag, so the next frame hears the second variant.
  m.PlaySfx("open_book");
  m.LateUpdate();
  EXPECT_EQ(fx.output->EffectClips(), (std::vector<std::string>{"t/a", "t/b"}));
}

TEST(SoundMixing, MissingIdsAreSkippedAndNotedOnce) {
  SoundFixture fx({"a"});
  SoundManager& m = fx.Load("placed_actor: t/a, 70\n");
  EXPECT_FALSE(m.Has("Placed_Actor")) << "Has looks the id up as given";
  EXPECT_FALSE(m.PlaySfx("placed_actor_romeo"));
  EXPECT_FALSE(m.PlaySfx("placed_actor_romeo"));
  EXPECT_TRUE(m.PlaySfx("placed_actor"));
  m.LateUpdate();
  EXPECT_EQ(fx.output->EffectClips(), std::vector<std::string>{"t/a"});
  // The second request for the missing id in the same frame adds no further note. A found clip is
  // noted by its file name without the folder, and with its volume as a percentage.
  EXPECT_EQ(std::vector<std::string>(m.lastSpecs.begin(), m.lastSpecs.end()),
            (std::vector<std::string>{"placed_actor_romeo: NOT FOUND", "placed_actor: a, 70"}));
  m.ClearSoundLog();
  EXPECT_TRUE(m.lastSpecs.empty());
}

TEST(SoundMixing, ThePlayersEffectsVolumeScalesEveryClip) {
  SoundFixture fx({"a"});
  SoundManager& m = fx.Load("tick: t/a, 80\n");
  m.SetVolumes(0.5f, 0.25f);
  m.PlaySfx("tick");
  m.LateUpdate();
  ASSERT_EQ(fx.output->effects.size(), 1u);
  // 0.8 from the catalogue times the effects setting of 0.25 gives 0.2; the music setting of 0.5
  // plays no part.
  EXPECT_FLOAT_EQ(fx.output->effects[0].volume, 0.2f);
}

// ---- Variants ----

TEST(SoundVariants, CatalogueOrderFirstThenShuffledWithoutRepeatingAcrossPasses) {
  SoundFixture fx({"a", "b", "c"});
  SoundManager& m = fx.Load("v: t/a, 50\nv: t/b, 50\nv: t/c, 50\n");
  std::vector<std::string> picks;
  for (int frame = 0; frame < 30; ++frame) {
    fx.Frame();  // a new frame number seeds each reshuffle differently
    // Thirty picks from three variants make ten whole passes, which the loop below checks in
    // slices of three.
    picks.push_back(m.PickClip("v")->fullPath);
  }
  EXPECT_EQ(std::vector<std::string>(picks.begin(), picks.begin() + 3), (std::vector<std::string>{"t/a", "t/b", "t/c"}));
  for (std::size_t pass = 0; pass < 10; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    const std::set<std::string> inPass(picks.begin() + 3 * pass, picks.begin() + 3 * pass + 3);
    EXPECT_EQ(inPass.size(), 3u) << "every variant once per pass";
    if (pass > 0) {
      // Within a pass the variants differ anyway, so a repeat could occur only where one pass
      // meets the next.
      EXPECT_NE(picks[3 * pass], picks[3 * pass - 1]) << "no variant twice in a row";
    }
  }
}

TEST(SoundVariants, AClipPickedIsACopy) {
  SoundFixture fx({"a"});
  SoundManager& m = fx.Load("v: t/a, 50, 2\n");
  auto clip = m.PickClip("v");
  ASSERT_TRUE(clip);
  // Were the pick a reference into the catalogue, this change would alter the clip for every later
  // request.
  clip->priority = 9;
  EXPECT_EQ(m.id2clip.at("v")[0].priority, 2);
}

TEST(SoundVariants, RemovingAnIndexReshufflesOnTheNextPick) {
  IndexBag bag;
  for (int i = 0; i < 4; ++i) bag.AddIndex();
  EXPECT_EQ(bag.GetRandomIndex(1), 0);
  bag.RemoveIndex();
  EXPECT_EQ(bag.indexes.size(), 3u);
  const int next = bag.GetRandomIndex(1);
  EXPECT_GE(next, 0);
  EXPECT_LT(next, 3);
  // The count has restarted: one pick has been made from the reshuffled bag. Had the old pass
  // simply continued, it would be 2.
  EXPECT_EQ(bag.current, 1);
}

// ---- Music ----

class MusicTest : public ::testing::Test {
 protected:
  // Romeo_Juliet has two variants so that succession can be tested; the others have one, which
  // makes the piece that starts predictable.
  MusicTest() : fx({"calm_a", "calm_b", "menu", "garden"}) {
    fx.Load(
        "music_menu: t/menu, 80\n"
        "music_romeo_juliet: t/calm_a, 50\n"
        "music_romeo_juliet: t/calm_b, 50\n"
        "music_genesis: t/garden, 100\n");
  }
  SoundManager& m() { return *fx.manager; }
  testing::RecordingAudioOutput& out() { return *fx.output; }
  // Mixer level of the music, used by fades: 0 is normal and negative values are quieter. The
  // player's volume setting is applied separately.
  float Level() { return out().GetMixerFloat("MusicVolume"); }
  std::vector<std::string> Starts() {
    std::vector<std::string> s;
    for (const auto& p : out().musicStarts) s.push_back(p.clip);
    return s;
  }
  SoundFixture fx;
};

TEST_F(MusicTest, StartsAtOnceWhenNothingPlays) {
  m().PlayMusicForLevel(story::LevelID::Romeo_Juliet);
  EXPECT_EQ(Starts(), std::vector<std::string>{"t/calm_a"});
  EXPECT_EQ(m().currentMusicId, "music_romeo_juliet");
  EXPECT_FLOAT_EQ(Level(), 0);
  EXPECT_FALSE(m().IsFadingMusic());
}

TEST_F(MusicTest, ANewIdFadesTheOldPieceOutThenSwitches) {
  m().PlayMusicById("music_menu");
  fx.Frame();
  m().PlayMusicById("Music_Genesis");  // later in the frame: the fade takes its first step at once
  ASSERT_TRUE(m().IsFadingMusic());
  float previous = Level();
  EXPECT_LT(previous, 0);
  // Starts at 1 because the request itself already took the first step of the fade.
  int frames = 1;
  // The cap keeps a fade that never finishes from hanging the test.
  while (m().IsFadingMusic() && frames < 500) {
    fx.Frame();
    ++frames;
    // Asked again after the frame, because the frame that ends the fade also puts the level back
    // to 0 and starts the new piece; comparing then would fail.
    if (m().IsFadingMusic()) {
      EXPECT_LT(Level(), previous) << "frame " << frames;
      previous = Level();
      EXPECT_EQ(Starts().size(), 1u) << "the old piece plays on while it fades";
    }
  }
  // Two seconds at 60 frames per second.
  EXPECT_NEAR(frames, 120, 2);
  EXPECT_LT(previous, -60.0f) << "faded down to silence";
  EXPECT_EQ(Starts(), (std::vector<std::string>{"t/menu", "t/garden"}));
  EXPECT_FLOAT_EQ(Level(), 0) << "the new piece starts at the normal level, without a fade-in";
}

TEST_F(MusicTest, TheSameIdWhilePlayingChangesNothing) {
  m().PlayMusicById("music_menu");
  // Ids are compared without regard to letter case, so this counts as the piece already playing.
  m().PlayMusicById("MUSIC_MENU");
  fx.Frame();
  EXPECT_FALSE(m().IsFadingMusic());
  EXPECT_EQ(Starts(), std::vector<std::string>{"t/menu"});
}

TEST_F(MusicTest, AnEndedPieceIsFollowedAtOnceByTheNextVariant) {
  m().PlayMusicForLevel(story::LevelID::Romeo_Juliet);
  fx.Frame();
  // The recording output does not end a piece by itself, so the test clears the flag to play that
  // part.
  out().musicPlaying = false;  // the piece ended
  fx.Frame();
  EXPECT_FALSE(m().IsFadingMusic());
  out().musicPlaying = false;
  fx.Frame();
  // With two variants the reshuffled pass must begin with the one that did not just play.
  EXPECT_EQ(Starts(), (std::vector<std::string>{"t/calm_a", "t/calm_b", "t/calm_a"}));
}

TEST_F(MusicTest, ALevelWithoutMusicKeepsTheCurrentPieceAndNeverRestartsIt) {
  m().PlayMusicById("music_menu");
  m().PlayMusicForLevel(story::LevelID::Envy);
  // The current id becomes the special "none" value, which differs from the unset id left by a
  // stop: the old piece plays to its end, and nothing follows it.
  EXPECT_EQ(m().currentMusicId, m().none);
  EXPECT_TRUE(out().musicPlaying);
  out().musicPlaying = false;
  for (int i = 0; i < 5; ++i) fx.Frame();
  EXPECT_EQ(Starts(), std::vector<std::string>{"t/menu"});
}

TEST_F(MusicTest, AnIdWithoutEntryStaysSilentAndIsNotedOnce) {
  m().PlayMusicById("music_nowhere");
  for (int i = 0; i < 5; ++i) fx.Frame();
  EXPECT_TRUE(Starts().empty());
  // The music stays wanted over five frames without a clip to play, yet the log must not gain a
  // line with each of them.
  EXPECT_EQ(std::count(m().lastSpecs.begin(), m().lastSpecs.end(), "music_nowhere: NOT FOUND"), 1);
}

TEST_F(MusicTest, StopMusicIsSilenceEvenDuringAFade) {
  m().PlayMusicById("music_menu");
  m().PlayMusicById("music_genesis");
  for (int i = 0; i < 30; ++i) fx.Frame();
  // Makes sure the fade is well under way; otherwise the check that the level returns to 0 would
  // prove nothing.
  ASSERT_LT(Level(), -1.0f);
  m().StopMusic();
  EXPECT_FALSE(m().currentMusicId);
  EXPECT_FLOAT_EQ(Level(), 0) << "the next piece must not start at the faded level";
  // Longer than the roughly 120 frames of a full fade, so a fade that survived the stop would have
  // started t/garden by now.
  for (int i = 0; i < 200; ++i) fx.Frame();
  EXPECT_EQ(Starts(), std::vector<std::string>{"t/menu"});
  m().PlayMusicById("music_genesis");
  EXPECT_EQ(Starts().back(), "t/garden");
}

TEST_F(MusicTest, AFadeStartedDuringAFadeReturnsToTheNormalLevel) {
  m().PlayMusicById("music_menu");
  m().PlayMusicById("music_genesis");
  for (int i = 0; i < 60; ++i) fx.Frame();  // half-way down
  m().PlayMusicById("music_romeo_juliet");
  // Two fades may overlap here, and the loop waits until none is left, with a cap in case one
  // never ends.
  for (int i = 0; i < 400 && m().IsFadingMusic(); ++i) fx.Frame();
  EXPECT_FALSE(m().IsFadingMusic());
  // The later fade finishes last and decides the piece.
  EXPECT_EQ(Starts().back(), "t/calm_a");
  EXPECT_FLOAT_EQ(Level(), 0);
}

TEST_F(MusicTest, ThePlayersMusicVolumeScalesThePiece) {
  m().SetVolumes(0.5f, 1);
  m().PlayMusicById("music_menu");
  // 0.8 from the catalogue times the player's 0.5.
  EXPECT_FLOAT_EQ(out().musicVolume, 0.4f);
  m().SetVolumes(1, 1);
  // The new setting reaches the piece already playing, without a restart.
  EXPECT_FLOAT_EQ(out().musicVolume, 0.8f);
}

}  // namespace
}  // namespace qh::sound
