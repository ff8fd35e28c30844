#include "shell/book_pages.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "support/log_capture.h"

namespace qh::shell {
namespace {

using platform::LogLevel;
using testing::LogCapture;

class BookPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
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
  EXPECT_EQ(pages.CurrentPage(), nullptr);

  pages.GoToPageImmediate(0, true);
  pages.GoToPageImmediate(0, false);  // made again: the old object goes first
  ASSERT_EQ(scene.Children().size(), 1u);
  EXPECT_EQ(scene.Children()[0]->name, "CurrentPage0");
  ASSERT_NE(pages.CurrentPage(), nullptr);
  EXPECT_EQ(pages.CurrentPage()->Kind(), PageKind::Title);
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
  pages.GoToPageImmediate(static_cast<int>(pages.pages.size()), true);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(pages.CurrentPage(), nullptr);
  EXPECT_TRUE(scene.Children().empty());
}

}  // namespace
}  // namespace qh::shell
