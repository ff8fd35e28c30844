// The book's pages: the list of page descriptions built once from the campaign's chapters,
// the one page object that exists at a time (made when the book arrives at its page, destroyed
// when it leaves), and the rules of the page arrows. The controller decides how the book gets
// to a page (a flip or a zoom, Quillhaven::GoToPage); this module makes and unmakes the pages.
//
// The book reads: the title page, the settings page, one index page per chapter, the level
// pages in chapter order (those of locked levels at the very end), the outro page, the ending
// page, and last the debug page, which only the developer key opens.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "levels/level_spec.h"
#include "platform/scene.h"
#include "shell/book_services.h"
#include "shell/page.h"
#include "story/vocabulary.h"

namespace qh::shell {

class IndexPageHost;
class OutroPageHost;
class EndingPageHost;
class DebugPageHost;
class SettingsPageHost;

struct PageSpec {
  PageKind kind = PageKind::Title;
  story::LevelID levelId = story::LevelID::Invalid;  // level pages
  const levels::Chapter* chapter = nullptr;          // every page but the level pages
};

// What the arrows' targets depend on besides the page list.
struct ArrowFacts {
  bool freePageFlipping = false;
  bool secretsUnlocked = false;
  bool allSecretLevelsSolved = false;
  // The first level whose secrets are not all solved (Invalid when none).
  story::LevelID firstLevelWithUnsolvedSecrets = story::LevelID::Invalid;
};

// The page arrows: where each leads and whether it pulses.
struct ArrowButtonState {
  bool isEnabled = false;
  bool pulsating = false;
  int targetPageIndex = -1;
};

// Whoever a page of each kind talks to; the controller is all of them.
struct PageHosts {
  IndexPageHost* index = nullptr;
  OutroPageHost* outro = nullptr;
  EndingPageHost* ending = nullptr;
  DebugPageHost* debug = nullptr;
  SettingsPageHost* settings = nullptr;
};

// Makes the playable page of a level, for the page the player arrives at; a level page a flip
// only passes through (and any level page of a book without a maker) shows the level's title
// and goals instead.
using LevelPageMaker = std::function<std::unique_ptr<Page>(story::LevelID, platform::SceneObject& root)>;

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
  PageHosts hosts;
  LevelPageMaker makeLevelPage;

  // Builds `pages` from the chapters, once at start-up. The chapters must outlive the list.
  void LoadBookPages(const std::vector<levels::Chapter>& chapters);

  int FindFirstPage(const std::function<bool(const PageSpec&)>& predicate) const;
  int FindLastPage(const std::function<bool(const PageSpec&)>& predicate) const;
  int FindFirstPage(PageKind kind) const;
  int FindLastPage(PageKind kind) const;
  // The first level page of `id`, -1 when none.
  int FindPageForLevel(story::LevelID id) const;
  // The page whose chapter lists `id` (the chapter's index page), -1 when none.
  int FindIndexPageForLevel(story::LevelID id) const;
  const PageSpec* Spec(int pageIndex) const;
  bool IsKind(int pageIndex, PageKind kind) const;

  // Where the arrows of page `from` lead: -1 for nowhere. The level pages are skipped (they
  // are reached through their index page), the ending page waits for every secret, and from
  // the outro page the way back leads to the secrets still unsolved.
  int GetLeftPageIndex(int from, const ArrowFacts& facts) const;
  int GetRightPageIndex(int from, const ArrowFacts& facts) const;

  bool IsCurrentPageALevel() const { return current_ && current_->Kind() == PageKind::Level; }
  PageKind CurrentKind() const;

  // Swaps the page object at once; `asPlayersPage` is false for pages a multi-page flip only
  // passes through.
  void GoToPageImmediate(int pageIndex, bool asPlayersPage);
  void DestroyCurrentPage();
  Page* CurrentPage() const { return current_.get(); }
  platform::SceneObject* CurrentPageObject() const { return currentObject_; }
  // The current page's own update, once per engine frame.
  void UpdateCurrentPage(const QuillhavenInput& input, float dt);

 private:
  std::unique_ptr<Page> MakePage(const PageSpec& spec, platform::SceneObject& root);

  platform::SceneObject& pageScene_;
  BookServices& services_;
  platform::SceneObject* currentObject_ = nullptr;
  std::unique_ptr<Page> current_;
  // The pages no chapter of the campaign asks for: they need a chapter record all the same.
  levels::Chapter settingsChapter_{"settings", "settings", std::nullopt, {}, false, false};
  levels::Chapter debugChapter_{"debug", "debug", std::nullopt, {}, false, false};
};

}  // namespace qh::shell
