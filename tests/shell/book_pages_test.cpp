/*
 * Shows real pages of a book and checks what BookPages puts below the page scene. Loading only
 * fills the list; GoToPageImmediate then makes the page object, replacing the one before, and
 * DestroyCurrentPage takes it away. Its second argument says whether the player is at that page,
 * which decides who makes a level page. Tests that load the campaign's specs reset them at the
 * end, since that data is shared.
 */
#include "shell/book_pages.h"

#include <gtest/gtest.h>

#include "levels/campaign.h"
#include "platform/display.h"
#include "shell/plain_level_page.h"
#include "support/log_capture.h"

namespace qh::shell {
namespace {

using platform::LogLevel;
using testing::LogCapture;

class BookPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One small hidden window serves the whole suite; it is opened before the first test and
    // closed after the last.
    ASSERT_TRUE(platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true}));
  }
  static void TearDownTestSuite() { platform::Display::Close(); }

  BookServices services;
  platform::SceneObject scene{"page scene"};
  // A book of a title page only.
  std::vector<levels::Chapter> chapters{{"intro", "intro", std::nullopt, {}, false, true}};
};

TEST_F(BookPagesTest, OnePageObjectAtATimeBelowThePageScene) {
  BookPages pages(scene, services);
  pages.LoadBookPages(chapters);
  ASSERT_FALSE(pages.pages.empty());
  EXPECT_EQ(pages.pages[static_cast<std::size_t>(pages.defaultStartingPageIndex)].kind, PageKind::Title);
  // Loading makes no page, not even the starting one.
  EXPECT_EQ(pages.CurrentPage(), nullptr);

  pages.GoToPageImmediate(0, true);
  pages.GoToPageImmediate(0, false);  // made again: the old object goes first
  // If the old object stayed, the scene would hold two children of the same name. The name ends in
  // the page's index.
  ASSERT_EQ(scene.Children().size(), 1u);
  EXPECT_EQ(scene.Children()[0]->name, "CurrentPage0");
  ASSERT_NE(pages.CurrentPage(), nullptr);
  EXPECT_EQ(pages.CurrentPage()->Kind(), PageKind::Title);
  // Follows the second argument of the latest call, which was false.
  EXPECT_FALSE(pages.currentPageIsWherePlayerIsAt);
  EXPECT_NE(scene.Find("title"), nullptr);

  pages.DestroyCurrentPage();
  EXPECT_TRUE(scene.Children().empty());
  EXPECT_EQ(pages.CurrentPage(), nullptr);
}

TEST_F(BookPagesTest, APageTheBookDoesNotHoldIsLoggedAndShowsNothing) {
  BookPages pages(scene, services);
  pages.LoadBookPages(chapters);
  pages.GoToPageImmediate(0, true);
  LogCapture log;
  // The size is the first index past the end. Page 0 was showing, and it must go too instead of
  // staying up under a wrong index.
  pages.GoToPageImmediate(static_cast<int>(pages.pages.size()), true);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(pages.CurrentPage(), nullptr);
  EXPECT_TRUE(scene.Children().empty());
}

TEST_F(BookPagesTest, PagesAreMadeInTheBooksLanguage) {
  levels::Campaign::LoadSpecs();
  BookPages pages(scene, services);
  pages.LoadBookPages(levels::Campaign::Data().chapters);
  int firstLove = -1;
  for (std::size_t i = 0; i < pages.pages.size(); ++i)
    if (pages.pages[i].levelId == story::LevelID::Demo_FirstLove) firstLove = static_cast<int>(i);
  ASSERT_GE(firstLove, 0);
  // Looks the object up anew at each call, because every page change replaces the objects. A
  // missing one gives a text such as "(no title)", so the comparison fails readably instead of
  // following a null pointer.
  const auto textOf = [&](const char* name) {
    const platform::SceneObject* o = scene.Find(name);
    return o && o->text ? o->text->text : std::string("(no ") + name + ")";
  };
  struct Case {
    levels::Language language;
    std::string subtitle, title, goal;
  };
  const Case cases[] = {
      {levels::Language::en, "A Book of Stories", "First Love", "Lonely Person finds Love"},
      {levels::Language::zh, "故事之书", "初恋", "孤独者寻得真爱"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(levels::LanguageCode(c.language));
    // The book was built and loaded before this and is not loaded again, so the language has to be
    // read from the services when a page is made.
    services.language = c.language;
    pages.GoToPageImmediate(pages.defaultStartingPageIndex, true);
    EXPECT_EQ(textOf("subtitle"), c.subtitle);
    pages.GoToPageImmediate(firstLove, true);
    EXPECT_EQ(textOf("title"), c.title);
    EXPECT_EQ(textOf("goal"), c.goal);
  }
  // The page is taken down before the campaign it was made from is reset.
  pages.DestroyCurrentPage();
  levels::Campaign::Reset();
}

TEST_F(BookPagesTest, OnlyTheLevelPageThePlayerArrivesAtIsThePlayableOne) {
  levels::Campaign::LoadSpecs();
  BookPages pages(scene, services);
  pages.LoadBookPages(levels::Campaign::Data().chapters);
  const int level = pages.FindPageForLevel(story::LevelID::Demo_FirstLove);
  ASSERT_GE(level, 0);
  std::vector<story::LevelID> made;
  // Notes each call and returns a plain level page. Since Kind() is Level whether or not this
  // maker was used, only the list of calls tells the two ways apart.
  pages.makeLevelPage = [&](story::LevelID id, platform::SceneObject& root) -> std::unique_ptr<Page> {
    made.push_back(id);
    return std::make_unique<PlainLevelPage>(root, id, services.language);
  };
  struct Case {
    bool playersPage;
    std::size_t madeByTheMaker;
  };
  // The page a flip passes comes first: it must be a level page made without the maker. Going to
  // the same index as the player's page then makes it again, with exactly one call.
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.playersPage ? "the player's page" : "a page a flip passes");
    made.clear();
    pages.GoToPageImmediate(level, c.playersPage);
    ASSERT_NE(pages.CurrentPage(), nullptr);
    EXPECT_EQ(pages.CurrentPage()->Kind(), PageKind::Level);
    EXPECT_EQ(made.size(), c.madeByTheMaker);
  }
  pages.DestroyCurrentPage();
  levels::Campaign::Reset();
}

}  // namespace
}  // namespace qh::shell
