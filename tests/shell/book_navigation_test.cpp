// The page list, the arrows' rules and the questions the book asks of the progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/campaign.h"
#include "shell/book_pages.h"
#include "shell/book_progress.h"
#include "support/small_campaign.h"

namespace qh::shell {
namespace {

using story::LevelID;

// Flattens the page list into one line, so a single string comparison checks the number, kind and
// order of the pages. Level pages also carry their ID, as in "Index Level:Envy".
std::string Kinds(const BookPages& pages) {
  std::string s;
  for (const PageSpec& p : pages.pages) {
    if (!s.empty()) s += ' ';
    s += util::EnumName(p.kind);
    if (p.kind == PageKind::Level) s += ":" + util::EnumName(p.levelId);
  }
  return s;
}

// Builds a chapter from what these tests vary. The title fills both leading text fields, and the
// expected lists show that titles such as "intro", "outro" and "settings" decide the kind of page;
// "one" and "two" become index pages.
levels::Chapter Chapter(const std::string& title, std::vector<levels::ChapterLevelEntry> entries = {},
                        bool starting = false) {
  return {title, title, std::nullopt, std::move(entries), false, starting};
}

// intro, two chapters (the first with a locked level), outro, ending.
std::vector<levels::Chapter> SmallBook() {
  // In each entry the last value is the locked flag, so Werewolf is the one locked level. The
  // intro carries the starting flag.
  return {Chapter("intro", {}, true),
          Chapter("one", {{LevelID::Demo_FirstLove, "a", false}, {LevelID::Werewolf, "w", true},
                          {LevelID::Envy, "b", false}}),
          Chapter("two", {{LevelID::Sixth_Sense, "c", false}}), Chapter("outro"), Chapter("ending")};
}

// Holds what a BookPages is built from. Each test makes its book as a local, so the book is gone
// before the scene and services are. No display is opened, since the tests only load the list and
// ask for indexes; no page is shown.
class BookNavigationTest : public ::testing::Test {
 protected:
  platform::SceneObject scene{"page scene"};
  BookServices services;
};

TEST_F(BookNavigationTest, ThePagesFollowTheChaptersWithTheLevelsAfterTheLastIndex) {
  const auto chapters = SmallBook();
  BookPages pages(scene, services);
  pages.LoadBookPages(chapters);
  // SmallBook has no settings chapter, yet a Settings page follows the title. The locked Werewolf
  // is kept out of the run of levels and comes after the ending, just before Debug.
  EXPECT_EQ(Kinds(pages),
            "Title Settings Index Index Level:Demo_FirstLove Level:Envy Level:Sixth_Sense Outro Ending "
            "Level:Werewolf Debug");
  EXPECT_EQ(pages.defaultStartingPageIndex, 0);
  // Counted from 0 in the list above: Envy's own page is 5, while the index page of its chapter
  // "one" is 2.
  EXPECT_EQ(pages.FindPageForLevel(LevelID::Envy), 5);
  EXPECT_EQ(pages.FindIndexPageForLevel(LevelID::Envy), 2);
  EXPECT_EQ(pages.FindIndexPageForLevel(LevelID::Sixth_Sense), 3);
  // Genesis is in no chapter of this book, and -1 says so.
  EXPECT_EQ(pages.FindIndexPageForLevel(LevelID::Genesis), -1);

  // A book that has its own settings chapter keeps it where it stands.
  std::vector<levels::Chapter> withSettings = {Chapter("intro"), Chapter("one", {{LevelID::Envy, "b", false}}),
                                               Chapter("settings", {}, true)};
  // Loading again replaces the earlier list: none of the first book's pages may remain.
  pages.LoadBookPages(withSettings);
  EXPECT_EQ(Kinds(pages), "Title Index Level:Envy Settings Debug");
  // The starting flag is on the settings chapter this time, so the book starts at page 3 instead
  // of at its title.
  EXPECT_EQ(pages.defaultStartingPageIndex, 3);
}

TEST_F(BookNavigationTest, ArrowsSkipTheLevelsAndLeadTowardsUnsolvedSecrets) {
  const auto chapters = SmallBook();
  BookPages pages(scene, services);
  pages.LoadBookPages(chapters);
  // 0 Title, 1 Settings, 2 Index one, 3 Index two, 4-6 levels, 7 Outro, 8 Ending, 9 locked level, 10 Debug
  const ArrowFacts locked{};
  // The values are, in order, free flipping, secrets unlocked, all secrets solved and the first
  // level with an unsolved secret. Sixth_Sense belongs to chapter "two", whose index page 3 is
  // also the last one, so this case cannot tell the two rules for the outro's left arrow apart;
  // the check after the loop does, with a level of chapter "one".
  const ArrowFacts unlocked{false, true, false, LevelID::Sixth_Sense};
  const ArrowFacts allSolved{false, true, true, LevelID::Invalid};
  const ArrowFacts free{true, false, false, LevelID::Invalid};
  struct Case {
    const char* name;
    int from;
    ArrowFacts facts;
    int left, right;
  };
  const Case cases[] = {
      {"the first page leads only forward", 0, locked, -1, 1},
      {"the settings page sits between title and contents", 1, locked, 0, 2},
      {"between two index pages", 2, locked, 1, 3},
      {"the last index page skips the levels to the outro", 3, locked, 2, 7},
      {"a level page: its neighbours (the arrows are hidden there)", 5, locked, 4, 6},
      {"the outro leads back to the last index while secrets are off", 7, locked, 3, -1},
      {"the outro leads back to the chapter of the first unsolved secret", 7, unlocked, 3, -1},
      {"the ending opens once every secret is solved", 7, allSolved, 3, 8},
      {"from the ending only back", 8, allSolved, 7, -1},
      {"the developer's page leads back to the contents", 10, locked, 3, -1},
      {"free flipping walks every page", 3, free, 2, 4},
      {"free flipping stops at the last page", 10, free, 9, -1},
      {"no page", -1, locked, -1, -1},
  };
  // An expected -1 means that there is no page to turn to on that side.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pages.GetLeftPageIndex(c.from, c.facts), c.left);
    EXPECT_EQ(pages.GetRightPageIndex(c.from, c.facts), c.right);
  }
  // Secrets of the first chapter unsolved: back to the first index page, not the last.
  EXPECT_EQ(pages.GetLeftPageIndex(7, {false, true, false, LevelID::Demo_FirstLove}), 2);
}

// The campaign is data shared by the whole program, so it is built afresh before each test and
// reset after it. That lets a test alter it, as the one that locks Envy does, without changing the
// next.
class BookProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { qh::testing::BuildSmallCampaign(); }
  void TearDown() override { levels::Campaign::Reset(); }
};

TEST_F(BookProgressTest, QuestionsAboutTheWholeBook) {
  // The small campaign's one chapter: Demo_FirstLove (goals g1 g2, secret s1) and Envy (goal main).
  struct Case {
    const char* name;
    std::vector<std::pair<LevelID, std::string>> solved;
    // The first flag is about Demo_FirstLove alone; the next two are about the whole book.
    bool levelSolved, allMain, allSecrets, secretInChapter;
    LevelID firstUnsolvedSecret;
  };
  const Case cases[] = {
      {"nothing solved", {}, false, false, false, false, LevelID::Demo_FirstLove},
      {"one goal of two", {{LevelID::Demo_FirstLove, "g1"}}, false, false, false, false, LevelID::Demo_FirstLove},
      {"a work in progress solves nothing", {{LevelID::Demo_FirstLove, "current"}}, false, false, false, false,
       LevelID::Demo_FirstLove},
      {"the first level", {{LevelID::Demo_FirstLove, "g1"}, {LevelID::Demo_FirstLove, "g2"}}, true, false, false, false,
       LevelID::Demo_FirstLove},
      {"every main goal", {{LevelID::Demo_FirstLove, "g1"}, {LevelID::Demo_FirstLove, "g2"}, {LevelID::Envy, "main"}},
       true, true, false, false, LevelID::Demo_FirstLove},
      // Envy has no secret goals: it counts as solved for them.
      {"the only secret", {{LevelID::Demo_FirstLove, "s1"}}, false, false, true, true, LevelID::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Savegame save;
    // The arrangement stored is empty: what counts here is the goal's ID. "current" is the ID of
    // the work in progress and must not count as a goal.
    for (const auto& [level, goal] : c.solved) save.SetSolution(level, goal, {});
    const BookProgress progress(save, levels::Campaign::Data().chapters);
    EXPECT_EQ(progress.IsLevelSolvedMainGoals(LevelID::Demo_FirstLove), c.levelSolved);
    EXPECT_EQ(progress.AreAllMainGoalsSolved(), c.allMain);
    EXPECT_EQ(progress.AreAllSecretLevelsSolved(), c.allSecrets);
    // The ending depends on the secrets alone: in the last case s1 opens it although g1, g2 and
    // Envy's main goal are unsolved.
    EXPECT_EQ(progress.IsEndingPageUnlocked(), c.allSecrets);
    EXPECT_EQ(progress.HasSolvedASecretInChapter(levels::Campaign::Data().chapters[0]), c.secretInChapter);
    // With a single chapter, a secret solved in it and a secret solved anywhere are the same
    // answer.
    EXPECT_EQ(progress.HasEverSolvedASecretLevel(), c.secretInChapter);
    EXPECT_EQ(progress.FirstLevelWithUnsolvedSecrets(), c.firstUnsolvedSecret);
  }
}

TEST_F(BookProgressTest, LockedLevelsAndOverridesCountAsSolved) {
  // With Envy locked, g1 and g2 are all the main goals left to solve, so the save below is enough
  // without Envy's "main".
  levels::Campaign::Data().chapters[0].levels[1].locked = true;  // Envy
  Savegame save;
  save.SetSolution(LevelID::Demo_FirstLove, "g1", {});
  save.SetSolution(LevelID::Demo_FirstLove, "g2", {});
  EXPECT_TRUE(BookProgress(save, levels::Campaign::Data().chapters).AreAllMainGoalsSolved());
  const Savegame empty;
  // The two overrides stand for all main goals and all secrets, and answer yes even for an empty
  // save. They do not bring out the jester.
  const BookProgress forced(empty, levels::Campaign::Data().chapters, {true, true});
  EXPECT_TRUE(forced.AreAllMainGoalsSolved());
  EXPECT_TRUE(forced.AreAllSecretLevelsSolved());
  EXPECT_FALSE(forced.IsJesterEnabled());
  // The same save, its main goals solved, now also has the secrets unlocked, and the jester is
  // enabled.
  save.secretsUnlocked = true;
  EXPECT_TRUE(BookProgress(save, levels::Campaign::Data().chapters).IsJesterEnabled());
}

}  // namespace
}  // namespace qh::shell
