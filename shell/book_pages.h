// The book's pages: the list of page specifications built once from the campaign's chapters,
// the one page object that exists at a time (made when the book arrives at its page, destroyed
// when it leaves), and the page arrows. The controller decides how the book gets to a page (a
// flip or a zoom, Quillhaven::GoToPage); this module makes and unmakes the pages.
//
// Today the book holds a single page, its title page; the index, level, outro, ending,
// settings and debug pages, the page flips and the arrows come with the book's pages.
#pragma once

#include <memory>
#include <vector>

#include "levels/level_spec.h"
#include "platform/scene.h"
#include "shell/book_services.h"
#include "shell/page.h"
#include "story/vocabulary.h"

namespace qh::shell {

struct PageSpec {
  PageKind kind = PageKind::Title;
  story::LevelID levelId = story::LevelID::Invalid;  // level pages
  const levels::Chapter* chapter = nullptr;          // index, title, outro, ending and settings pages
};

class BookPages {
 public:
  // Pages are made below `pageScene`, the root of the page camera's scene.
  BookPages(platform::SceneObject& pageScene, BookServices& services) : pageScene_(pageScene), services_(services) {}
  BookPages(const BookPages&) = delete;
  ~BookPages() { DestroyCurrentPage(); }

  std::vector<PageSpec> pages;
  int currentPageIndex = -1;
  int defaultStartingPageIndex = 0;
  bool currentPageIsWherePlayerIsAt = false;

  // Builds `pages`, once at start-up.
  void LoadBookPages();
  // The index page that lists `id`, -1 when none does.
  int FindIndexPageForLevel(story::LevelID id) const;
  bool IsCurrentPageALevel() const { return current_ && current_->Kind() == PageKind::Level; }
  bool IsRunningPageFlippingAnimations() const { return false; }
  const PageSpec* Spec(int pageIndex) const;

  // Swaps the page object at once; `asPlayersPage` is false for pages a multi-page flip only
  // passes through.
  void GoToPageImmediate(int pageIndex, bool asPlayersPage);
  void DestroyCurrentPage();
  Page* CurrentPage() const { return current_.get(); }
  // The current page's own update, once per engine frame.
  void UpdateCurrentPage(const QuillhavenInput& input, float dt);
  // The page arrows and the margins; there is nothing to flip to while the book has one page.
  void RunArrowHandling() {}

 private:
  std::unique_ptr<Page> MakePage(const PageSpec& spec, platform::SceneObject& root);

  platform::SceneObject& pageScene_;
  BookServices& services_;
  platform::SceneObject* currentObject_ = nullptr;
  std::unique_ptr<Page> current_;
};

}  // namespace qh::shell
