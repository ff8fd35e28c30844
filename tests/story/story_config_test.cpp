/*
 * Pins the text form of a StoryConfig and the way Sanitize repairs an arrangement against a level.
 * The text is a comma list of settings, then one id,frame,anchor piece per actor, parted by bars.
 * Most Sanitize tests read their input with FromText and compare through ToText, so a parsing or
 * writing error shows up there too.
 */
#include <gtest/gtest.h>

#include "story/records.h"
#include "support/story_builder.h"

namespace qh::story {
namespace {

using testing::LevelBuilder;
using A = ActorId;
using S = Setting;

// Gives a braced list its element type, and the parentheses of the call keep its commas together
// when it stands inside an EXPECT_EQ.
std::vector<Actor> Placed(std::initializer_list<Actor> actors) { return actors; }

TEST(StoryConfigText, WritesSettingsThenActorsSortedByFrameAndAnchor) {
  StoryConfig config;
  config.settings = {S::Castle, S::Empty, S::Graveyard};
  config.placedChars = Placed({{A::Romeo, 2, 0}, {A::Juliet, 0, 2}, {A::Romeo, 0, 1}, {A::King, 1, 0, true}});
  EXPECT_EQ(config.ToText(), "Castle,Empty,Graveyard|Romeo,0,1|Juliet,0,2|Romeo,2,0");
  // The sort is a visible side effect: callers rely on the sorted order afterwards.
  EXPECT_EQ(config.placedChars.front(), (Actor{A::Romeo, 0, 1}));
}

TEST(StoryConfigText, OnlyFixedActorsWriteTheSettingsAlone) {
  StoryConfig config;
  config.settings = {S::Marriage};
  config.placedChars = Placed({{A::Romeo, 0, 0, true}});
  EXPECT_EQ(config.ToText(), "Marriage");
}

TEST(StoryConfigText, ParsesWhatItWrites) {
  // The placements in these texts are already sorted, because ToText sorts and another order would
  // not come back unchanged.
  for (const char* text : {"Castle,Empty,Graveyard|Romeo,0,1|Juliet,0,2|Romeo,2,0", "Marriage",
                           "Empty,Empty", "Murder,Poison,Throne|Tim,0,0|Queen,2,0"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(StoryConfig::FromText(text).ToText(), text);
  }
}

TEST(StoryConfigText, UnknownNamesAndNegativeNumbersAreSkippedNotFatal) {
  const StoryConfig c = StoryConfig::FromText("Castle,Nowhere|Romeo,0,1|Ghost,1,0|Juliet,-1,2");
  // The unknown setting becomes Empty instead of vanishing, so a setting after it would keep its
  // frame number; a bad actor entry is dropped whole.
  EXPECT_EQ(c.settings, (std::vector<S>{S::Castle, S::Empty}));
  EXPECT_EQ(c.placedChars, Placed({{A::Romeo, 0, 1}}));

  StoryConfig trailing = StoryConfig::FromText("Castle|Romeo,0,1|");
  EXPECT_EQ(trailing.ToText(), "Castle|Romeo,0,1");
  EXPECT_TRUE(StoryConfig::FromText("Castle|Romeo,0,-3").placedChars.empty());
  EXPECT_TRUE(StoryConfig::FromText("Castle|None,0,0").placedChars.empty());
  // Extra fields are ignored.
  EXPECT_EQ(StoryConfig::FromText("Castle|Romeo,0,1,9").placedChars.size(), 1u);
}

TEST(StoryConfigText, MalformedTextFailsWithTheOffendingPiece) {
  struct Case { const char* text; const char* mentions; };
  // The second string must occur in the error message. A number that is no integer or too large
  // for an int is fatal, unlike the negative ones above, which only drop their entry.
  const Case cases[] = {
      {"", "empty"}, {"|||", "empty"}, {"Castle|Romeo,0", "Romeo,0"}, {"Castle|Romeo,x,1", "\"x\""},
      {"Castle|Romeo,0,1.5", "\"1.5\""}, {"Castle|Romeo,99999999999,1", "99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      StoryConfig::FromText(c.text);
      ADD_FAILURE() << "no error";
    } catch (const StoryTextError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(StoryConfigSanitize, RestoresFixedSettingsAndDropsTheirActors) {
  const auto level = LevelBuilder(LevelID::Demo_FirstLove, 2).Actors({A::Romeo, A::Juliet})
                         .Fixed({S::Solitude, S::Marriage}).spec;
  // Frame 0 gets Solitude back and loses Romeo, frame 1 already matches and keeps Juliet, and
  // frame 2 is cut together with its Romeo because the level has two frames.
  StoryConfig c = StoryConfig::FromText("Castle,Marriage,Graveyard|Romeo,0,0|Juliet,1,1|Romeo,2,0");
  c.Sanitize(&level);
  EXPECT_EQ(c.ToText(), "Solitude,Marriage|Juliet,1,1");
}

TEST(StoryConfigSanitize, RepairsStaleArrangements) {
  const auto level = LevelBuilder(LevelID::Demo_Rejected, 3).Settings({S::Marriage, S::Graveyard})
                         .Actors({A::Romeo, A::Juliet}).Starting({S::Castle, S::Empty, S::Empty}).spec;
  struct Case { const char* name; const char* in; const char* out; };
  // Castle is the starting setting of frame 0 but is not in the toolbox. Throne therefore turns
  // back into Castle and its Romeo goes, while a Castle already there keeps him. Of two placements
  // of one actor in a frame the first listed stays: Romeo at anchor 1, not at 0.
  const Case cases[] = {
      {"short strip is filled from the starting settings", "Marriage", "Marriage,Empty,Empty"},
      {"long strip is cut", "Marriage,Marriage,Marriage,Graveyard|Romeo,3,0", "Marriage,Marriage,Marriage"},
      {"setting not in the toolbox goes back to the starting one", "Throne,Graveyard|Romeo,0,0|Juliet,1,0",
       "Castle,Graveyard,Empty|Juliet,1,0"},
      {"starting setting may stay though not in the toolbox", "Castle|Romeo,0,1", "Castle,Empty,Empty|Romeo,0,1"},
      {"actors outside the toolbox go", "Marriage|King,0,0|Romeo,0,1", "Marriage,Empty,Empty|Romeo,0,1"},
      {"slots that do not exist go", "Marriage,Graveyard|Romeo,0,2|Juliet,1,1", "Marriage,Graveyard,Empty|Juliet,1,1"},
      {"actors of an empty frame go", "Marriage,Empty|Romeo,1,0", "Marriage,Empty,Empty"},
      {"a second placement in the same frame goes", "Marriage,Marriage|Romeo,0,1|Romeo,0,0|Romeo,1,0",
       "Marriage,Marriage,Empty|Romeo,0,1|Romeo,1,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryConfig config = StoryConfig::FromText(c.in);
    config.Sanitize(&level);
    EXPECT_EQ(config.ToText(), c.out);
  }
}

TEST(StoryConfigSanitize, LeavesAnArrangementAloneWithoutALevel) {
  StoryConfig c = StoryConfig::FromText("Throne|King,0,0");
  c.Sanitize(nullptr);
  EXPECT_EQ(c.ToText(), "Throne|King,0,0");
  StoryConfig none;
  const auto level = LevelBuilder(LevelID::Envy, 2).spec;
  // A config without settings stays empty; it is not filled up to the level's two frames.
  none.Sanitize(&level);
  EXPECT_TRUE(none.settings.empty());
}

TEST(StoryConfig, FromSpecCopiesStartingSettingsAndCopyFromIsDeep) {
  const auto level = LevelBuilder(LevelID::Envy, 3).Starting({S::Throne, S::Empty, S::Murder}).spec;
  StoryConfig c = StoryConfig::FromSpec(level);
  EXPECT_EQ(c.settings, level.startingSettings);
  EXPECT_TRUE(c.placedChars.empty());
  StoryConfig copy;
  copy.CopyFrom(c);
  // Changed after the copy, so shared storage would show Castle in copy as well.
  c.settings[0] = S::Castle;
  EXPECT_EQ(copy.settings[0], S::Throne);
}

}  // namespace
}  // namespace qh::story
