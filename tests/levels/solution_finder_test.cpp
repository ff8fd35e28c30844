/*
 * Tests a search for story arrangements that reach a level's goals: the odometer that steps
 * through arrangements, the ordered search, the seeded random search, and the compression of an
 * arrangement to what its goals need. A search test prepares the spec, calls Start, repeats Step
 * until it returns false or enough work is done, and then reads Found, progress or the log.
 * Evaluators written as lambdas often record into the test's own variables, so those have to live
 * as long as the stepping does.
 */
#include "levels/solution_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/story_builder.h"

namespace qh::levels {
namespace {

using namespace qh::story;
using qh::testing::LevelBuilder;
using A = ActorId;

// Goals are decided from what the player placed, which every solve keeps a record of (the rules
// may move or hide a character, never forget that it was placed), so these tests hold whatever
// the rules make of the scenes.
bool PlacedIn(const Story& story, ActorId id, int frame) {
  // The slot is ignored, so a goal built on this holds wherever in the frame the character was
  // placed.
  return std::any_of(story.actors.begin(), story.actors.end(),
                     [&](const Actor& a) { return a.id == id && a.frame == frame; });
}

// Collects the arrangements that follow the starting one; the start itself is absent because the
// odometer advances before the first text is taken. The limit ends a walk that would never return
// false, which then shows up as an overlong list.
std::vector<std::string> Sequence(const LevelSpec& spec, int limit = 100) {
  StoryConfig config = StoryConfig::FromSpec(spec);
  std::vector<std::string> texts;
  while (static_cast<int>(texts.size()) < limit && SolutionFinder::IncrementFrame(spec, config, 0))
    texts.push_back(StoryConfig(config).ToText());
  return texts;
}

TEST(SolutionFinderOdometer, WalksActorsBeforeSettingsAndEndsAtTheStart) {
  struct Case {
    const char* name;
    LevelSpec spec;
    std::vector<std::string> expected;
  };
  // Texts read as character, frame, slot, and slot 0 turns fastest. In the first case Romeo and
  // then Juliet take slot 0, then it empties and Romeo enters slot 1. Slot 0 now skips Romeo, who
  // is already in the frame, and takes Juliet. Once Juliet is in slot 1 and Romeo in slot 0,
  // nothing is left to advance. Among settings, frame 0 turns fastest in the same way.
  const std::vector<Case> cases = {
      {"two characters, two slots",
       LevelBuilder(LevelID::Editor_Level, 1).Settings({Setting::Castle}).Actors({A::Romeo, A::Juliet}).spec,
       {"Castle", "Castle|Romeo,0,0", "Castle|Juliet,0,0", "Castle|Romeo,0,1", "Castle|Juliet,0,0|Romeo,0,1",
        "Castle|Juliet,0,1", "Castle|Romeo,0,0|Juliet,0,1"}},
      {"a prop slot is never filled",
       LevelBuilder(LevelID::Editor_Level, 1).Settings({Setting::Dungeon}).Actors({A::Romeo}).spec,
       {"Dungeon", "Dungeon|Romeo,0,0", "Dungeon|Romeo,0,2"}},
      {"no character tools: only settings cycle",
       LevelBuilder(LevelID::Editor_Level, 2).Settings({Setting::Castle, Setting::Graveyard}).spec,
       {"Castle,Empty", "Graveyard,Empty", "Empty,Castle", "Castle,Castle", "Graveyard,Castle",
        "Empty,Graveyard", "Castle,Graveyard", "Graveyard,Graveyard"}},
      {"a starting setting comes first and is not repeated",
       LevelBuilder(LevelID::Editor_Level, 1).Settings({Setting::Castle, Setting::Graveyard})
           .Starting({Setting::Graveyard}).spec,
       {"Castle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sequence(c.spec), c.expected);
  }
}

TEST(SolutionFinderOdometer, ExhaustedOdometerIsBackAtTheStartingArrangement) {
  const LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 2)
                             .Settings({Setting::Castle})
                             .Actors({A::Romeo})
                             .Starting({Setting::Empty, Setting::Castle})
                             .spec;
  StoryConfig config = StoryConfig::FromSpec(spec);
  int advances = 0;
  while (SolutionFinder::IncrementFrame(spec, config, 0)) ASSERT_LT(++advances, 1000);
  // Without at least one advance, the comparison with the start would hold trivially.
  EXPECT_GT(advances, 0);
  EXPECT_EQ(config, StoryConfig::FromSpec(spec));
}

TEST(SolutionFinderOdometer, CharactersFromElsewhereAndRepeatedToolsDoNotStallIt) {
  // A repeated tool entry would send the walk back to its first occurrence forever.
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 1)
                       .Settings({Setting::Castle, Setting::Castle})
                       .Actors({A::Romeo, A::Romeo})
                       .spec;
  EXPECT_EQ(Sequence(spec), (std::vector<std::string>{"Castle", "Castle|Romeo,0,0", "Castle|Romeo,0,1"}));

  StoryConfig config;
  config.settings = {Setting::Castle};
  config.placedChars = {{A::King, 0, 0, false}};  // not offered by the toolbox
  // The King has no place in the tool list to advance from, so the slot goes on to the first tool,
  // Romeo, and the call still reports an advance.
  ASSERT_TRUE(SolutionFinder::IncrementActor(spec, config, 0, 0));
  EXPECT_EQ(config.placedChars.at(0).id, A::Romeo);
}

// A level whose evaluator remembers every story it saw and, when asked to, names goals from
// what was placed.
struct FinderLevel {
  LevelSpec spec;
  bool namesGoals = false;
  std::vector<std::string> seen;  // settings and placed actors of every evaluated story

  // The evaluator captures this, so a copied level would go on writing to the seen list of the
  // original. Deleting the copy constructor also leaves the type without a move, so a function can
  // return it only as a freshly built temporary, as RomeoJulietLevel does.
  FinderLevel(const FinderLevel&) = delete;
  explicit FinderLevel(LevelSpec s, bool goals = false) : spec(std::move(s)), namesGoals(goals) {
    spec.evaluator = [this](const LevelSpec&, const Story& story, EvaluatorResult& result) {
      std::string text;
      for (Setting setting : story.settings) text += util::EnumName(setting) + ",";
      for (const Actor& a : story.actors)
        if (!a.fixedToFrame)
          text.append("|").append(util::EnumName(a.id)).append("@").append(std::to_string(a.frame))
              .append(".").append(std::to_string(a.anchor));
      // Recorded before the early return, so stories are kept even where no goals are named.
      seen.push_back(text);
      if (!namesGoals) return;
      if (story.settings.at(0) == Setting::Castle && !PlacedIn(story, A::Romeo, 0) &&
          !PlacedIn(story, A::Juliet, 0))
        result.SetGoal("empty_castle");
      if (PlacedIn(story, A::Romeo, 0)) result.SetGoal("romeo");
      if (PlacedIn(story, A::Juliet, 0)) result.SetGoal("juliet");
    };
  }
};

FinderLevel RomeoJulietLevel() {
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 1).Settings({Setting::Castle}).Actors({A::Romeo, A::Juliet}).spec;
  spec.goals = {{"romeo", "Romeo"}, {"juliet", "Juliet"}};
  spec.secrets = {{"empty_castle", "Nobody"}};
  return FinderLevel(spec, /*goals=*/true);
}

TEST(SolutionFinderOrdered, WaitsOneFramePerNewGoalAndStopsWhenEveryMainGoalIsFound) {
  FinderLevel level = RomeoJulietLevel();
  std::vector<std::string> logLines;
  SolutionFinder finder;
  finder.log = [&](std::string_view line) { logLines.emplace_back(line); };
  finder.Start(level.spec, /*random=*/false);

  // Attempt 1 reaches the secret, attempt 2 Romeo, attempt 3 Juliet: one wait for each.
  std::vector<std::size_t> foundAfterStep;
  while (finder.Step()) foundAfterStep.push_back(finder.Found().size());
  // Step still returns true on the call that finds the last goal. The fourth call returns false
  // without another attempt, which is why progress stays at 3.
  EXPECT_EQ(foundAfterStep, (std::vector<std::size_t>{1, 2, 3}));

  ASSERT_EQ(finder.Found().size(), 3u);
  EXPECT_EQ(finder.Found()[0].goalId, "empty_castle");
  EXPECT_EQ(finder.Found()[1].goalId, "romeo");
  EXPECT_EQ(StoryConfig(finder.Found()[1].config).ToText(), "Castle|Romeo,0,0");
  EXPECT_EQ(finder.Found()[2].goalId, "juliet");
  EXPECT_EQ(StoryConfig(finder.Found()[2].config).ToText(), "Castle|Juliet,0,0");
  // A secret found on the way does not count as one of the main goals.
  EXPECT_EQ(finder.MainGoalsFound(), 2);
  EXPECT_FALSE(finder.running);
  // Arrangements with a character in slot 1 were still to come, so the goals ended this search,
  // not the odometer.
  EXPECT_FALSE(finder.Exhausted());
  EXPECT_EQ(finder.progress, 3);
  EXPECT_EQ(logLines, (std::vector<std::string>{"explored states: 3"}));
}

TEST(SolutionFinderOrdered, ExhaustsTheSpaceAndLogsTheExploredStates) {
  // No character tools: only the settings of the two frames cycle (3 x 3 - 1 arrangements).
  FinderLevel level(LevelBuilder(LevelID::Editor_Level, 2).Settings({Setting::Castle, Setting::Graveyard}).spec);
  // The evaluator never names this goal, so the walk can end only by running out.
  level.spec.goals = {{"never", "never reached"}};
  std::vector<std::string> logLines;
  SolutionFinder finder;
  finder.log = [&](std::string_view line) { logLines.emplace_back(line); };
  finder.Start(level.spec, false);
  while (finder.Step()) {
  }
  EXPECT_TRUE(finder.Exhausted());
  EXPECT_TRUE(finder.Found().empty());
  // Eight stories with eight different texts mean that the walk neither repeats nor skips an
  // arrangement.
  EXPECT_EQ(level.seen.size(), 8u);
  EXPECT_EQ(std::set<std::string>(level.seen.begin(), level.seen.end()).size(), 8u);
  for (const std::string& s : level.seen) EXPECT_EQ(s.find('|'), std::string::npos) << s;
  // The attempt that found the odometer exhausted counts too.
  EXPECT_EQ(finder.progress, 9);
  EXPECT_EQ(logLines, (std::vector<std::string>{"explored states: 9"}));
}

TEST(SolutionFinderOrdered, StopsAndLogsTheArrangementWhenAStoryCannotBeHandled) {
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 1).Settings({Setting::Castle}).Actors({A::Romeo}).spec;
  spec.goals = {{"never", "never reached"}};
  spec.evaluator = [](const LevelSpec&, const Story& story, EvaluatorResult&) {
    if (PlacedIn(story, A::Romeo, 0)) throw std::runtime_error("cannot judge Romeo");
  };
  std::vector<std::string> logLines;
  SolutionFinder finder;
  finder.log = [&](std::string_view line) { logLines.emplace_back(line); };
  finder.Start(spec, false);
  while (finder.Step()) {
  }
  // The exception does not leave Step. The bare Castle passes, the second attempt throws, and the
  // search ends after logging the arrangement, the message and the usual count, which includes the
  // failing attempt.
  EXPECT_FALSE(finder.Exhausted());
  EXPECT_EQ(finder.progress, 2);
  EXPECT_EQ(logLines, (std::vector<std::string>{"error with Castle|Romeo,0,0", "cannot judge Romeo",
                                                "explored states: 2"}));
}

TEST(SolutionFinder, SpreadsItsWorkOverEngineFramesAndEndsOnStop) {
  // Two full steps of the ordered walk have to fit into this level's arrangements, so shrinking it
  // or raising kAttemptsPerFrame can break the progress checks.
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 3)
                       .Settings({Setting::Castle, Setting::Dungeon, Setting::Graveyard})
                       .Actors({A::Romeo, A::Juliet, A::Tim})
                       .spec;
  spec.goals = {{"never", "never reached"}};
  for (bool random : {false, true}) {
    SCOPED_TRACE(random ? "random" : "ordered");
    SolutionFinder finder;
    finder.Start(spec, random);
    ASSERT_TRUE(finder.Step());
    EXPECT_EQ(finder.progress, SolutionFinder::kAttemptsPerFrame);
    ASSERT_TRUE(finder.Step());
    EXPECT_EQ(finder.progress, 2 * SolutionFinder::kAttemptsPerFrame);
    finder.Stop();
    EXPECT_FALSE(finder.Step());
    EXPECT_FALSE(finder.Step());
    EXPECT_FALSE(finder.running);
  }
}

TEST(SolutionFinderRandom, DrawsOnlyWhatTheLevelOffersAndRepeatsForTheSameSeed) {
  // Level and finder are built anew for each run, so the seed is the only input that differs.
  auto run = [](std::uint64_t seed) {
    FinderLevel level(LevelBuilder(LevelID::Editor_Level, 3)
                          .Settings({Setting::Castle, Setting::Dungeon})
                          .Actors({A::Romeo, A::Juliet, A::Tim})
                          .spec);
    level.spec.goals = {{"never", "never reached"}};
    SolutionFinder finder;
    finder.Start(level.spec, /*random=*/true, seed);
    finder.Step();
    return level.seen;
  };
  const std::vector<std::string> first = run(7);
  // No goal is named, so the single step uses its whole quota, with one evaluated story per
  // attempt.
  ASSERT_EQ(first.size(), static_cast<std::size_t>(SolutionFinder::kAttemptsPerFrame));
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);

  std::set<std::string> settingsSeen;
  for (const std::string& text : first) {
    const std::string settings = text.substr(0, text.find('|'));
    settingsSeen.insert(settings);
    EXPECT_EQ(settings.find("Empty"), std::string::npos) << text;  // the pool lacks Empty
  }
  // Two settings in three frames allow 2 x 2 x 2 = 8 combinations. If only two frames varied there
  // could be at most 4, so a higher count needs variation in all three.
  EXPECT_GT(settingsSeen.size(), 4u);
}

TEST(SolutionFinder, LeavesFixedSettingsAsTheLevelFixesThem) {
  for (bool random : {false, true}) {
    SCOPED_TRACE(random ? "random" : "ordered");
    FinderLevel level(LevelBuilder(LevelID::Editor_Level, 2)
                          .Settings({Setting::Dungeon})
                          .Actors({A::Romeo, A::Juliet})
                          .Fixed({Setting::Castle, Setting::Graveyard})
                          .spec);
    level.spec.goals = {{"never", "never reached"}};
    SolutionFinder finder;
    finder.Start(level.spec, random);
    for (int i = 0; i < 3 && finder.Step(); ++i) {
    }
    ASSERT_FALSE(level.seen.empty());
    std::set<std::string> placements;
    for (const std::string& s : level.seen) {
      // With a start position of 0, rfind matches only at the beginning, which makes this a prefix
      // test. Dungeon, the one setting in the toolbox, would show up here if a fixed frame were
      // overwritten.
      EXPECT_EQ(s.rfind("Castle,Graveyard,", 0), 0u) << s;
      placements.insert(s);
    }
    EXPECT_GT(placements.size(), 3u);  // the characters still vary
  }
}

TEST(SolutionFinderRandom, NeverPlacesACharacterTwiceInAFrameNorInAPropSlot) {
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 2).Settings({Setting::Dungeon}).Actors({A::Romeo, A::Juliet}).spec;
  // A new goal for every story makes each draw visible as a found arrangement.
  int n = 0;
  SolutionFinder finder;
  spec.evaluator = [&n](const LevelSpec&, const Story&, EvaluatorResult& r) { r.SetGoal(std::to_string(n++)); };
  finder.Start(spec, true, 3);
  for (int i = 0; i < 300; ++i) finder.Step();
  ASSERT_GE(finder.Found().size(), 100u);
  bool sawTwo = false;
  for (const FoundGoal& f : finder.Found()) {
    std::map<int, std::set<ActorId>> perFrame;
    for (const Actor& a : f.config.placedChars) {
      // Whether a slot takes characters depends on the setting of its own frame: in a Dungeon,
      // slots 0 and 2 hold characters and slot 1 does not.
      EXPECT_TRUE(Solver::CanAnchorTypeHoldCharacters(f.config.settings.at(a.frame), a.anchor));
      EXPECT_TRUE(perFrame[a.frame].insert(a.id).second) << "twice in a frame";
      if (perFrame[a.frame].size() == 2) sawTwo = true;
    }
  }
  // Unless some frame held two characters, the uniqueness check above would prove nothing.
  EXPECT_TRUE(sawTwo);
}

TEST(SolutionFinderCompress, KeepsWhatTheGoalsNeedAndDropsFramesWithoutPlacedCharacters) {
  // "romeo2": Romeo placed in frame 2; "juliet0": Juliet placed in frame 0.
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 4)
                       .Settings({Setting::Graveyard, Setting::TimePasses, Setting::Castle})
                       .Actors({A::Romeo, A::Juliet})
                       .spec;
  spec.evaluator = [](const LevelSpec&, const Story& story, EvaluatorResult& result) {
    if (PlacedIn(story, A::Romeo, 2)) result.SetGoal("romeo2");
    if (PlacedIn(story, A::Juliet, 0)) result.SetGoal("juliet0");
  };
  StoryConfig config;
  config.settings = {Setting::Graveyard, Setting::TimePasses, Setting::Castle, Setting::Empty};
  // The Juliet in frame 2 serves neither goal, so each case below drops her.
  config.placedChars = {{A::Juliet, 0, 0, false}, {A::Romeo, 2, 0, false}, {A::Juliet, 2, 1, false}};

  struct Case {
    std::vector<std::string> scores;
    std::string expected;
  };
  // In the last case Romeo is tried while the Juliet of frame 0 still stands; juliet0 remains, so
  // he goes. Removing her afterwards would leave no goal at all, so she stays. Had she been tried
  // before him, romeo2 would have let her go, so the result depends on the order of removal.
  const std::vector<Case> cases = {
      // Juliet goes from both frames, then the graveyard frame holds no placed character and
      // goes too. Frames are dropped without asking the goals again: Romeo is now in frame 1.
      {{"romeo2"}, "TimePasses,Castle,Empty,Empty|Romeo,1,0"},
      // Losing any one goal keeps the character.
      {{"romeo2", "juliet0"}, "Graveyard,TimePasses,Castle,Empty|Juliet,0,0|Romeo,2,0"},
      // A goal set that comes out empty keeps the character as well.
      {{}, "Graveyard,TimePasses,Empty,Empty|Juliet,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EvaluatorResult scores;
    for (const std::string& id : c.scores) scores.SetGoal(id);
    StoryConfig compressed = SolutionFinder::CompressStory(spec, config, scores);
    EXPECT_EQ(compressed.ToText(), c.expected);
  }
}

TEST(SolutionFinderCompress, KeepsEmptyAndHourglassFramesAndTheLength) {
  LevelSpec spec = LevelBuilder(LevelID::Editor_Level, 3).Settings({Setting::TimePasses, Setting::Castle}).spec;
  // This goal holds for any story, so it cannot be what protects a frame.
  spec.evaluator = [](const LevelSpec&, const Story&, EvaluatorResult& r) { r.SetGoal("any"); };
  StoryConfig config;
  config.settings = {Setting::Empty, Setting::Castle, Setting::TimePasses};
  EvaluatorResult scores;
  scores.SetGoal("any");
  const StoryConfig compressed = SolutionFinder::CompressStory(spec, config, scores);
  // Only the Castle without characters is dropped. TimePasses moves from frame 2 to frame 1, and
  // an Empty fills the end to keep three frames.
  EXPECT_EQ(compressed.settings, (std::vector<Setting>{Setting::Empty, Setting::TimePasses, Setting::Empty}));
}

}  // namespace
}  // namespace qh::levels
