/*
 * Checks how progress is looked up, written as text, read back, stored on disk and erased. The
 * fixture builds a small campaign before a test and resets it afterwards, because reading and the
 * solved checks judge levels and goals against that shared campaign. The parser tests work on text
 * alone and compare what was read by writing it out again, while the load tests first put a raw
 * document into a preferences folder and then look at the progress, the two solved sets, the log
 * and the files. Two tests go further: one takes the full campaign through a save and a load, the
 * other kills a child process while it saves.
 */
#include "shell/savegame.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "levels/campaign.h"
#include "platform/preferences.h"
#include "support/log_capture.h"
#include "support/small_campaign.h"
#include "support/temp_dir.h"
#include "util/enum.h"
#include "util/text.h"

namespace qh::shell {
namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::Preferences;
using story::ActorId;
using story::Setting;
using qh::testing::LogCapture;
using qh::testing::TempDir;

// The small campaign of tests/support: two levels in one chapter and a few outside it.
class SavegameTest : public ::testing::Test {
 protected:
  // Has to run before any parsing or loading: a line whose level is outside the campaign is
  // skipped, and so is one whose goal its level does not declare.
  void SetUp() override { qh::testing::BuildSmallCampaign(); }
  void TearDown() override { levels::Campaign::Reset(); }

  // The text lists the settings of the frames, separated by commas, then one "|" piece per placed
  // actor. The first number in a piece is the frame, counted from 0, so
  // "Marriage,Empty,Graveyard|Romeo,0,1" puts Romeo into the Marriage frame.
  static StoryConfig Config(std::string_view text) { return StoryConfig::FromText(text); }

  // Must stay declared before prefs: members are initialised in this order, and prefs takes its
  // folder from dir.
  TempDir dir;
  Preferences prefs{platform::PrefsFolder(dir.path())};
  Savegame savegame;
  // Both sets start with a level that belongs to no chapter. A load that rebuilds them removes it,
  // and one that leaves them alone keeps it, so the tests can tell the two apart.
  std::set<LevelID> solvedMain{LevelID::Sixth_Sense};
  std::set<LevelID> solvedSecret{LevelID::Sixth_Sense};

  // Writes the text as it is, without going through SaveGame, so a test can store documents that
  // SaveGame would not produce. A failed assertion in here ends only this helper, not the calling
  // test.
  void Store(const std::string& text) {
    prefs.SetString(kSaveGameKey, text);
    ASSERT_TRUE(prefs.Save());
  }
  void Load() { LoadSavegame(prefs, savegame, solvedMain, solvedSecret); }
  // Sorted because a directory iterator gives its entries in no particular order. A stored key is
  // a file of the same name, so a name from this list can be passed to GetString.
  std::vector<std::string> PrefsFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prefs.Folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Goal ids are compared exactly here, case included, unlike the order used for writing, where case
// only decides ties.
TEST_F(SavegameTest, LookUpsFindTheFirstEntryOfAKey) {
  savegame.SetSolution(LevelID::Demo_FirstLove, "g1", Config("Marriage,Empty,Empty"));
  savegame.SetCurrentConfig(LevelID::Demo_FirstLove, Config("Graveyard,Empty,Empty"));
  // Pushed straight into the list, since SetSolution would replace the first g1 instead of adding
  // a second one behind it.
  savegame.solutions.push_back({LevelID::Demo_FirstLove, "g1", Config("Empty,Empty,Graveyard")});
  savegame.SetSolution(LevelID::Envy, "main", Config("Murder,Empty"));

  EXPECT_EQ(savegame.GetSolutionIndex(LevelID::Demo_FirstLove, "g1"), 0);
  EXPECT_EQ(savegame.GetSolutionIndex(LevelID::Demo_FirstLove, "G1"), -1);  // ordinal
  EXPECT_EQ(savegame.GetSolutionIndex(LevelID::Envy, "g1"), -1);
  EXPECT_TRUE(savegame.IsGoalSolved(LevelID::Envy, "main"));
  EXPECT_FALSE(savegame.IsGoalSolved(LevelID::Demo_FirstLove, "g2"));
  // The current arrangement is an ordinary entry of the solutions list under the goal id
  // "current", which is why it also turns up among the solved goals below.
  ASSERT_NE(savegame.GetCurrentConfig(LevelID::Demo_FirstLove), nullptr);
  EXPECT_EQ(savegame.GetCurrentConfig(LevelID::Demo_FirstLove)->settings[0], Setting::Graveyard);
  EXPECT_EQ(savegame.GetCurrentConfig(LevelID::Envy), nullptr);
  // g1 is listed once although two entries carry it.
  EXPECT_EQ(savegame.GetSolvedGoals(LevelID::Demo_FirstLove), (std::vector<std::string>{"g1", "current"}));

  // The stored arrangement is a copy: changing the caller's object later changes nothing.
  StoryConfig mine = Config("Marriage,Marriage,Empty|Romeo,0,1");
  // Replaces the first g1 entry, the same one the look-ups find. The count stays at four: g1,
  // current, the second g1 and Envy's main.
  savegame.SetSolution(LevelID::Demo_FirstLove, "g1", mine);
  mine.settings[0] = Setting::Graveyard;
  StoryConfig stored = *savegame.GetSolution(LevelID::Demo_FirstLove, "g1");
  EXPECT_EQ(stored.ToText(), "Marriage,Marriage,Empty|Romeo,0,1");
  EXPECT_EQ(savegame.solutions.size(), 4u);  // replaced in place, no new entry
}

// Only the presence of an entry counts, not what the arrangement holds, so empty configurations
// are enough here.
TEST_F(SavegameTest, LevelIsSolvedWhenEveryGoalOfItsListHasASolution) {
  EXPECT_FALSE(IsLevelSolvedMainGoals(savegame, LevelID::Demo_FirstLove));
  savegame.SetSolution(LevelID::Demo_FirstLove, "g1", {});
  // "current" is not one of the level's main goals. With g1 and current stored the level is still
  // unsolved, and adding g2 completes it.
  savegame.SetCurrentConfig(LevelID::Demo_FirstLove, {});
  EXPECT_FALSE(IsLevelSolvedMainGoals(savegame, LevelID::Demo_FirstLove));
  savegame.SetSolution(LevelID::Demo_FirstLove, "g2", {});
  EXPECT_TRUE(IsLevelSolvedMainGoals(savegame, LevelID::Demo_FirstLove));
  EXPECT_FALSE(IsLevelSolvedSecrets(savegame, LevelID::Demo_FirstLove));
  // An empty list of goals counts as solved, but only for a level the campaign knows; the unknown
  // level on the next line gives false.
  EXPECT_TRUE(IsLevelSolvedSecrets(savegame, LevelID::Envy));       // no secret goals
  EXPECT_FALSE(IsLevelSolvedMainGoals(savegame, LevelID::Tragedy2));  // not in the campaign
}

// The version, the last level and the secrets flag are written even without progress. Solution and
// achievement lines follow them when there are any.
TEST_F(SavegameTest, EmptyProgressIsThreeLines) {
  EXPECT_EQ(SavegameToText(savegame), "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n");
}

TEST_F(SavegameTest, SolutionLinesAreSortedByLevelNameThenGoalId) {
  savegame.lastLevelId = LevelID::Envy;
  savegame.secretsUnlocked = true;
  // Sixth_Sense and Envy have smaller numbers than Demo_FirstLove but come after it by name.
  savegame.SetSolution(LevelID::Sixth_Sense, "main", Config("Graveyard,Empty"));
  savegame.SetSolution(LevelID::Envy, "main", Config("Murder,Empty|Tim,0,0"));
  savegame.SetSolution(LevelID::Demo_FirstLove, "g2", Config("Empty,Empty,Empty"));
  savegame.SetCurrentConfig(LevelID::Demo_FirstLove, Config("Marriage,Empty,Graveyard|Romeo,0,1"));
  // G1 differs from g1 only in case and has to land between g1 and g2. A plain byte comparison
  // would put it before "current", because capitals have smaller codes.
  savegame.SetSolution(LevelID::Demo_FirstLove, "G1", Config("Graveyard,Empty,Empty"));
  savegame.SetSolution(LevelID::Demo_FirstLove, "g1", Config("Marriage,Empty,Empty"));
  // The achievements come out in the order they have here; by name, ROMEO_AND_JULIET would be
  // first.
  savegame.achievements = {Achievement::WERTHER, Achievement::ROMEO_AND_JULIET};

  // Writing reorders savegame.solutions in place, so an index from GetSolutionIndex or a position
  // in the list must not be kept across this call.
  EXPECT_EQ(SavegameToText(savegame),
            "9\n"
            "last_level:Envy\n"
            "secret_levels_unlocked:True\n"
            "Demo_FirstLove:current:Marriage,Empty,Graveyard|Romeo,0,1\n"
            "Demo_FirstLove:g1:Marriage,Empty,Empty\n"
            "Demo_FirstLove:G1:Graveyard,Empty,Empty\n"
            "Demo_FirstLove:g2:Empty,Empty,Empty\n"
            "Envy:main:Murder,Empty|Tim,0,0\n"
            "Sixth_Sense:main:Graveyard,Empty\n"
            "secret:WERTHER\n"
            "secret:ROMEO_AND_JULIET\n");
  // The list itself is sorted, so the first entry is now the first line.
  EXPECT_EQ(savegame.solutions.front().goalId, "current");
}

// The whole strings are compared without regard to case first. Only when that gives a tie does
// case decide, so "abc" comes before "ABC" while "apple" still comes before "Banana".
TEST(CultureCompare, CaseFoldedFirstThenLowerCaseFirst) {
  struct Case {
    const char* a;
    const char* b;
    // Compared exactly, so the function has to return -1, 0 or 1 and not just a value of the right
    // sign.
    int want;
  };
  // Some pairs pin down details. "Demo_X" before "DemoX" needs folding to lower case, since the
  // underscore (95) lies between X (88) and x (120). "g10" before "g2" shows that digits are
  // compared one by one, not as numbers. The last byte string starts with 0xE4, which would sort
  // before "a" if bytes were compared as signed values.
  const Case cases[] = {
      {"apple", "Banana", -1}, {"Banana", "apple", 1}, {"abc", "ABC", -1}, {"ABC", "abc", 1},
      {"abc", "abc", 0},       {"ab", "abc", -1},      {"Demo_X", "DemoX", -1}, {"g10", "g2", -1},
      {"9", "a", -1},          {"a", "\xe4\xb8\xad", -1}, {"current", "g1", -1}, {"Envy", "Demo_FirstLove", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CultureCompare(c.a, c.b), c.want);
  }
}

// The colon separates the level, the goal and the arrangement on a line, so "ma:in" would be read
// back as goal "ma" with the rest shifted. Just that entry is dropped; the others are still
// written.
TEST_F(SavegameTest, AGoalIdThatWouldBreakItsLineIsLeftOutWithAnError) {
  savegame.SetSolution(LevelID::Envy, "ma:in", Config("Murder,Empty"));
  savegame.SetSolution(LevelID::Envy, "main", Config("Murder,Empty"));
  LogCapture log;
  const std::string text = SavegameToText(savegame);
  EXPECT_EQ(text.find("ma:in"), std::string::npos);
  EXPECT_NE(text.find("Envy:main:Murder,Empty\n"), std::string::npos);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

// What ParseSavegameText makes of one document.
struct ReadCase {
  const char* name;
  const char* text;
  SavegameReadOutcome outcome;
  const char* rewritten;  // SavegameToText of what was read
  // The complete log in order. An empty list means that whatever was skipped was skipped silently.
  std::vector<std::string> log;
};

// The first line that is not empty must be exactly "9"; even a trailing space makes it another
// version, and nothing after it is used. Later lines that make no sense are skipped, whereas a bad
// boolean or a bad number ends the reading and keeps what came before it.
TEST_F(SavegameTest, ReadsEveryKindOfLineAsTheFailureRulesSay) {
  // The cleaning case, traced for Envy, which has two frames:
  // "Castle,Murder,Murder|Romeo,1,0|Tim,1,0|Tim,7,0" becomes "Empty,Murder|Tim,1,0". Castle turns
  // into Empty, the third frame is cut off, and both Romeo and the Tim in frame 7 are dropped.
  const ReadCase cases[] = {
      {"empty document", "", SavegameReadOutcome::WrongVersion, "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n",
       {"WRONG SAVEGAME VERSION"}},
      {"only line breaks", "\r\n\n", SavegameReadOutcome::WrongVersion,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {"WRONG SAVEGAME VERSION"}},
      {"older version", "8\nlast_level:Envy\n", SavegameReadOutcome::WrongVersion,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {"WRONG SAVEGAME VERSION"}},
      {"version with a space", "9 \nlast_level:Envy\n", SavegameReadOutcome::WrongVersion,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {"WRONG SAVEGAME VERSION"}},
      {"legacy last, crlf, empty lines", "\r\n9\r\n\r\nlast:Envy\r\nsecret_levels_unlocked:tRUE\r\n",
       SavegameReadOutcome::Loaded, "9\nlast_level:Envy\nsecret_levels_unlocked:True\n", {}},
      {"last level as a number", "9\nlast_level:26\n", SavegameReadOutcome::Loaded,
       "9\nlast_level:Envy\nsecret_levels_unlocked:False\n", {}},
      {"last level outside the campaign", "9\nlast_level:Tragedy2\n", SavegameReadOutcome::Loaded,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {}},
      {"last level unknown", "9\nlast_level:Envy2\n", SavegameReadOutcome::Loaded,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {}},
      {"achievements: unknown dropped, duplicates kept",
       "9\nsecret:WERTHER\nsecret:NOPE\nsecret:werther\nsecret:WERTHER\nsecret:INVALID\n",
       SavegameReadOutcome::Loaded,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\nsecret:WERTHER\nsecret:WERTHER\n", {}},
      {"skipped silently: too few pieces, unknown key, level outside the campaign, empty configuration",
       "9\njustoneword\nBogus:main:Murder\nTragedy2:main:Castle\nEnvy:main:\nEnvy::Murder\nEnvy:main\n",
       SavegameReadOutcome::Loaded, "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {}},
      {"undeclared goal skipped with a warning; current and secret goals kept",
       "9\nDemo_FirstLove:g9:Marriage,Empty,Empty\nDemo_FirstLove:current:Marriage,Empty,Graveyard|Romeo,0,1\n"
       "Demo_FirstLove:s1:Graveyard,Empty,Empty\nDemo_FirstLove:Envy:Empty\n",
       SavegameReadOutcome::Loaded,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n"
       "Demo_FirstLove:current:Marriage,Empty,Graveyard|Romeo,0,1\nDemo_FirstLove:s1:Graveyard,Empty,Empty\n",
       {"WARNING: goal g9 from level Demo_FirstLove is not declared. Skipping.",
        "WARNING: goal Envy from level Demo_FirstLove is not declared. Skipping."}},
      {"arrangements are cleaned against their level",
       "9\nEnvy:main:Castle,Murder,Murder|Romeo,1,0|Tim,1,0|Tim,7,0\n", SavegameReadOutcome::Loaded,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\nEnvy:main:Empty,Murder|Tim,1,0\n", {}},
      {"an arrangement without frames is as good as none", "9\nEnvy:main:,\n", SavegameReadOutcome::Loaded,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n", {}},
      {"a bad boolean stops reading; earlier lines stay",
       "9\nlast_level:Envy\nEnvy:main:Murder,Empty\nsecret_levels_unlocked:yes\nsecret:WERTHER\n",
       SavegameReadOutcome::Failed,
       "9\nlast_level:Envy\nsecret_levels_unlocked:False\nEnvy:main:Murder,Empty\n",
       {"LoadSavegame failed: \"yes\" is not a valid boolean"}},
      {"a bad number in an arrangement stops reading",
       "9\nsecret:WERTHER\nEnvy:main:Murder,Empty|Tim,x,0\nlast_level:Envy\n", SavegameReadOutcome::Failed,
       "9\nlast_level:Invalid\nsecret_levels_unlocked:False\nsecret:WERTHER\n",
       {"LoadSavegame failed: frame \"x\" of piece \"Tim,x,0\" is not an integer"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SavegameReadResult r = ParseSavegameText(c.text);
    EXPECT_EQ(r.outcome, c.outcome);
    // One comparison covers the last level, the flag, the solutions and the achievements. Since
    // writing sorts the solutions, it does not show the order in which they were read.
    EXPECT_EQ(SavegameToText(r.savegame), c.rewritten);
    std::vector<std::string> log;
    for (const SavegameLogLine& l : r.log) log.push_back(l.text);
    EXPECT_EQ(log, c.log);
  }
}

// Both lines have the same level and goal, so they tie in the sort. It has to be stable: if equal
// entries changed places, the next load would find the other arrangement first.
TEST_F(SavegameTest, DuplicateLinesAreKeptAndTheFirstOneCounts) {
  SavegameReadResult r = ParseSavegameText("9\nEnvy:main:Murder,Empty\nEnvy:main:Empty,Murder\n");
  ASSERT_EQ(r.savegame.solutions.size(), 2u);
  EXPECT_EQ(r.savegame.GetSolution(LevelID::Envy, "main")->settings[0], Setting::Murder);
  // The save keeps both, in the same order, so the next load again finds the first.
  EXPECT_EQ(SavegameToText(r.savegame),
            "9\nlast_level:Invalid\nsecret_levels_unlocked:False\nEnvy:main:Murder,Empty\nEnvy:main:Empty,Murder\n");
}

TEST_F(SavegameTest, AGoodDocumentKeepsEveryLineThroughLoadAndSave) {
  // Already in the order and spelling that saving produces, since the test expects the same text
  // back byte for byte.
  const std::string document =
      "9\n"
      "last_level:Demo_FirstLove\n"
      "secret_levels_unlocked:True\n"
      "Demo_FirstLove:current:Marriage,Empty,Graveyard|Romeo,0,1|Juliet,2,0\n"
      "Demo_FirstLove:g1:Marriage,Marriage,Empty|Juliet,0,0|Romeo,0,1\n"
      "Demo_FirstLove:s1:Graveyard,Empty,Empty\n"
      "Envy:main:Murder,Murder|Tim,1,0\n"
      "secret:ROMEO_AND_JULIET\n"
      "secret:DUST_TO_DUST\n";
  Store(document);
  LogCapture log;
  Load();
  // Reading a good document logs nothing at all, not even a message.
  EXPECT_EQ(log.lines, (std::vector<std::pair<LogLevel, std::string>>{}));
  EXPECT_EQ(savegame.lastLevelId, LevelID::Demo_FirstLove);
  EXPECT_TRUE(savegame.secretsUnlocked);
  EXPECT_EQ(savegame.solutions.size(), 4u);
  EXPECT_EQ(solvedMain, std::set<LevelID>{LevelID::Envy});  // rebuilt: Sixth_Sense is in no chapter
  // Demo_FirstLove has its secret goal s1 but lacks the main goal g2, so it is in this set and not
  // in the one above. Envy has no secret goals and therefore counts as solved here.
  EXPECT_EQ(solvedSecret, (std::set<LevelID>{LevelID::Demo_FirstLove, LevelID::Envy}));

  ASSERT_TRUE(SaveGame(savegame, prefs));
  EXPECT_EQ(prefs.GetString(kSaveGameKey), document);
  EXPECT_EQ(log.Texts(LogLevel::Message), std::vector<std::string>{document});  // the stored text is logged
  // The single file shows that saving leaves no temporary file behind and that nothing was set
  // aside.
  EXPECT_EQ(PrefsFiles(), std::vector<std::string>{"SaveGame"});
}

TEST_F(SavegameTest, NoDocumentGivesEmptyProgressAndLeavesTheSolvedSetsAlone) {
  // Set so that the check below proves that the load clears old progress and does not merely leave
  // an empty one as it was.
  savegame.secretsUnlocked = true;
  LogCapture log;
  Load();
  EXPECT_EQ(SavegameToText(savegame), "9\nlast_level:Invalid\nsecret_levels_unlocked:False\n");
  EXPECT_EQ(log.Texts(LogLevel::Message), std::vector<std::string>{"SaveGame not found."});
  // Without a document the sets are not rebuilt, so after such a load they can name levels that
  // the empty progress does not contain.
  EXPECT_EQ(solvedMain, std::set<LevelID>{LevelID::Sixth_Sense});
}

TEST_F(SavegameTest, ADocumentOfAnotherVersionIsKeptAsideBeforeTheNextSave) {
  // A higher version is treated like a lower one: none of its lines is used, not even last_level,
  // which version 9 also knows.
  const std::string future = "10\nlast_level:Envy\nsomething:new\n";
  Store(future);
  LogCapture log;
  Load();
  EXPECT_TRUE(savegame.solutions.empty());
  EXPECT_EQ(savegame.lastLevelId, LevelID::Invalid);
  EXPECT_EQ(solvedMain, std::set<LevelID>{LevelID::Sixth_Sense});  // untouched
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].second, "WRONG SAVEGAME VERSION");
  // The second log line names the copy, so that a player can find it.
  EXPECT_TRUE(log.lines[1].second.find("SaveGame.unreadable-") != std::string::npos) << log.lines[1].second;

  savegame.SetSolution(LevelID::Envy, "main", Config("Murder,Empty"));
  ASSERT_TRUE(SaveGame(savegame, prefs));
  // "SaveGame" sorts before "SaveGame.unreadable-" because it is its beginning, so the copy is the
  // second entry.
  const auto files = PrefsFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "SaveGame");
  EXPECT_EQ(prefs.GetString(files[1]), future);
}

// Line breaks alone are still a wrong version and bring the warning, but no copy is made and the
// stored file stays in place. The solved sets are left alone, as with any other wrong version.
TEST_F(SavegameTest, AnEmptyDocumentHasNothingToKeepAside) {
  Store("\r\n");
  LogCapture log;
  Load();
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"WRONG SAVEGAME VERSION"});
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(PrefsFiles(), std::vector<std::string>{"SaveGame"});
  EXPECT_EQ(solvedMain, std::set<LevelID>{LevelID::Sixth_Sense});
}

TEST_F(SavegameTest, ADocumentThatFailsPartwayIsKeptAsideAndThePartialProgressSaved) {
  const std::string broken = "9\nEnvy:main:Murder,Empty\nsecret_levels_unlocked:maybe\nsecret:WERTHER\n";
  Store(broken);
  LogCapture log;
  Load();
  // The order matters to a reader of the log: the reason first, then where the document went, then
  // that the key was removed.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0], (std::pair<LogLevel, std::string>{LogLevel::Error, "LoadSavegame failed: \"maybe\" is not a valid boolean"}));
  EXPECT_TRUE(log.lines[1].second.find(prefs.Folder().string() + "/SaveGame.unreadable-") != std::string::npos)
      << log.lines[1].second;
  EXPECT_EQ(log.lines[2].second, "Failed to load, savegame cleared.");
  // "Cleared" refers to the stored key only. The progress in memory keeps the lines read before
  // the bad one, as the next check shows.
  EXPECT_FALSE(prefs.HasKey(kSaveGameKey));
  EXPECT_TRUE(savegame.IsGoalSolved(LevelID::Envy, "main"));
  // The WERTHER line stands after the bad boolean, so it was not reached.
  EXPECT_TRUE(savegame.achievements.empty());
  EXPECT_EQ(solvedMain, std::set<LevelID>{LevelID::Envy});  // rebuilt from what was read

  const auto files = PrefsFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(prefs.GetString(files[0]), broken);
  ASSERT_TRUE(SaveGame(savegame, prefs));
  EXPECT_EQ(prefs.GetString(kSaveGameKey),
            "9\nlast_level:Invalid\nsecret_levels_unlocked:False\nEnvy:main:Murder,Empty\n");
  // Checked again after saving: the new document goes under the normal key and must not overwrite
  // the copy.
  EXPECT_EQ(prefs.GetString(files[0]), broken);
}

// Erasing empties the progress but does not rebuild the sets, so solvedMain still holds Envy
// afterwards. The logged message is the one a load without a document gives.
TEST_F(SavegameTest, EraseLeavesEmptyProgressAndTheSolvedSetsAsTheyWere) {
  savegame.SetSolution(LevelID::Envy, "main", Config("Murder,Empty"));
  ASSERT_TRUE(SaveGame(savegame, prefs));
  Load();
  ASSERT_EQ(solvedMain, std::set<LevelID>{LevelID::Envy});
  LogCapture log;
  EraseSavegame(prefs, savegame, solvedMain, solvedSecret);
  EXPECT_TRUE(savegame.solutions.empty());
  EXPECT_EQ(log.Texts(LogLevel::Message), std::vector<std::string>{"SaveGame not found."});
  EXPECT_EQ(solvedMain, std::set<LevelID>{LevelID::Envy});
  // Gone from the disk at once, not only from the store's memory.
  EXPECT_EQ(PrefsFiles(), std::vector<std::string>{});
  // A second store on the same folder has only the disk to go by, so it cannot repeat what prefs
  // remembers.
  EXPECT_FALSE(Preferences(prefs.Folder()).HasKey(kSaveGameKey));
}

// Works without the fixture, because it needs the full campaign: it loads the specs itself and
// resets the campaign at the end.
TEST(SavegameCatalogue, EveryGoalOfTheBookSurvivesSaveAndLoad) {
  levels::Campaign::LoadSpecs();
  Savegame full;
  full.lastLevelId = LevelID::Tragedy2;
  full.secretsUnlocked = true;
  std::set<LevelID> chapterLevels;
  for (const levels::Chapter& chapter : levels::Campaign::Data().chapters) {
    for (const levels::ChapterLevelEntry& entry : chapter.levels) {
      const levels::LevelSpec* spec = levels::Campaign::Find(entry.id);
      ASSERT_NE(spec, nullptr);
      chapterLevels.insert(entry.id);
      // The same arrangement is stored for all goals of a level. It need not solve them, since
      // loading checks that a goal is declared, not that the arrangement reaches it.
      const StoryConfig config = StoryConfig::FromSpec(*spec);
      full.SetCurrentConfig(entry.id, config);
      for (const auto* list : {&spec->goals, &spec->secrets})
        for (const levels::LevelGoalSpec& g : *list) full.SetSolution(entry.id, g.id, config);
    }
  }
  // INVALID is left out because reading drops it, and the document would then differ after the
  // round trip.
  for (Achievement a : util::EnumValues<Achievement>())
    if (a != Achievement::INVALID) full.achievements.push_back(a);
  // Guards against a campaign that loaded with hardly any levels, for which the loops above would
  // prove little.
  ASSERT_GT(chapterLevels.size(), 10u);

  TempDir dir;
  Preferences prefs(dir / "prefs");
  {
    // Takes the message in which SaveGame logs the whole document. The block ends it before the
    // next capture starts.
    LogCapture quiet;
    ASSERT_TRUE(SaveGame(full, prefs));
  }
  const std::string document = *prefs.GetString(kSaveGameKey);

  // Solution lines come in order, and an empty arrangement never appears.
  const auto lines = util::Split(document, "\n");
  for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
    // The achievements begin on the next line, so the last solution has no successor to compare
    // with.
    if (lines[i + 1].starts_with("secret:")) break;
    const auto a = util::Split(lines[i], ":"), b = util::Split(lines[i + 1], ":");
    ASSERT_EQ(a.size(), 3u) << lines[i];
    const int level = CultureCompare(a[0], b[0]);
    // Equal level and goal would fail as well, so this also shows that no key was written twice.
    EXPECT_TRUE(level < 0 || (level == 0 && CultureCompare(a[1], b[1]) < 0)) << lines[i] << " / " << lines[i + 1];
  }

  Savegame loaded;
  std::set<LevelID> solvedMain, solvedSecret;
  {
    LogCapture log;
    LoadSavegame(prefs, loaded, solvedMain, solvedSecret);
    // The text after << is evaluated only when the check fails, so lines[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].second;
  }
  // The sets started empty, so their content comes from the load. All main and secret goals have
  // an entry, hence both sets hold all the chapter levels.
  EXPECT_EQ(solvedMain, chapterLevels);
  EXPECT_EQ(solvedSecret, chapterLevels);
  EXPECT_EQ(SavegameToText(loaded), document);
  levels::Campaign::Reset();
}

// The document a writer saves at step n has n solutions, so each whole document names its step.
Savegame ProgressOfStep(int n) {
  Savegame sg;
  sg.lastLevelId = LevelID::Envy;
  // Pushed directly, because SetSolution would keep replacing one entry. Repeated keys survive
  // writing and reading, so the number of entries gives n back.
  for (int i = 0; i < n; ++i)
    sg.solutions.push_back({LevelID::Demo_FirstLove, "current", StoryConfig::FromText("Marriage,Empty,Graveyard|Romeo,0,1")});
  return sg;
}

TEST_F(SavegameTest, KillingTheGameDuringRepeatedSavesLeavesTheOldOrTheNewDocument) {
  Savegame first = ProgressOfStep(1);
  ASSERT_TRUE(SaveGame(first, prefs));
  // The fixed seed repeats the same delays in each run, though where the kill lands still depends
  // on scheduling.
  std::mt19937 rng(99);
  int last = 1;
  int changes = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Silences the child, since SaveGame logs the full document each time.
      platform::SetLogSink([](LogLevel, const std::string&) {});
      Preferences store(prefs.Folder());
      // Ends the child by itself should the parent stop before it sends the kill.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // Starts one step after the document on disk, so the first save already changes it. After
      // 400 the steps start over at 1, which keeps the documents small.
      for (int n = last + 1; std::chrono::steady_clock::now() < until; n = n % 400 + 1) {
        Savegame sg = ProgressOfStep(n);
        SaveGame(sg, store);
      }
      ::_exit(0);
    }
    // Between 0.2 and 15 ms, so that the kill falls at different points of the child's start and
    // saves. SIGKILL cannot be caught, so the child gets no chance to clean up.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 15000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone and nothing writes to the folder while it is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto text = Preferences(prefs.Folder()).GetString(kSaveGameKey);
    ASSERT_TRUE(text.has_value());
    SavegameReadResult r = ParseSavegameText(*text);
    ASSERT_EQ(r.outcome, SavegameReadOutcome::Loaded);
    const int n = static_cast<int>(r.savegame.solutions.size());
    Savegame expected = ProgressOfStep(n);
    // Reading alone would miss a damaged end. If the fifth solution were cut to "Demo_Fir", the
    // reader would skip it silently and report four, but the text would differ from that of step
    // 4.
    ASSERT_EQ(*text, SavegameToText(expected)) << "torn document";
    // A child killed before its first save finished leaves the old document, which is a valid
    // result but counts as no change.
    changes += n != last;
    last = n;
  }
  EXPECT_GT(changes, 0) << "no save completed; the test proved nothing";
}

}  // namespace
}  // namespace qh::shell
