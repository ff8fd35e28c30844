#include "shell/book_pages.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "shell/debug_page.h"
#include "shell/ending_page.h"
#include "shell/index_page.h"
#include "shell/outro_page.h"
#include "shell/page_drawing.h"
#include "shell/plain_level_page.h"
#include "shell/settings_page_drawing.h"
#include "shell/title_page.h"

namespace qh::shell {

using platform::SceneObject;

namespace {

PageKind KindOfChapter(const levels::Chapter& chapter) {
  const std::string& t = chapter.chapterTitle;
  if (t == "settings") return PageKind::Settings;
  if (t == "intro") return PageKind::Title;
  if (t == "outro") return PageKind::Outro;
  if (t == "ending") return PageKind::Ending;
  if (t == "debug") return PageKind::Debug;
  return PageKind::Index;
}

}  // namespace

void BookPages::LoadBookPages(const std::vector<levels::Chapter>& chapters) {
  pages.clear();
  defaultStartingPageIndex = 0;
  bool hasSettings = false;
  for (const levels::Chapter& c : chapters) hasSettings = hasSettings || KindOfChapter(c) == PageKind::Settings;
  // One page per chapter. A book whose chapters hold no settings page gets one after its
  // first page, so the player finds the volumes by turning the first leaf.
  int lastIndexPage = -1;
  const levels::Chapter* starting = nullptr;
  for (const levels::Chapter& c : chapters) {
    const PageKind kind = KindOfChapter(c);
    if (kind == PageKind::Index) lastIndexPage = static_cast<int>(pages.size());
    if (c.startingChapter) starting = &c;
    pages.push_back({kind, story::LevelID::Invalid, &c});
    if (!hasSettings && pages.size() == 1) {
      pages.push_back({PageKind::Settings, story::LevelID::Invalid, &settingsChapter_});
      hasSettings = true;
    }
  }
  // The level pages follow the last index page, chapter after chapter; a locked level's page
  // goes to the very end, past the pages a reader turns to. Only a page put in place moves
  // the place of the next: counting the locked ones too would push the outro page in among
  // the levels after each of them.
  int p = lastIndexPage;
  for (const levels::Chapter& c : chapters)
    for (const levels::ChapterLevelEntry& entry : c.levels) {
      const PageSpec spec{PageKind::Level, entry.id, &c};
      if (!entry.locked && p + 1 >= 0 && p + 1 <= static_cast<int>(pages.size()))
        pages.insert(pages.begin() + ++p, spec);
      else
        pages.push_back(spec);
    }
  pages.push_back({PageKind::Debug, story::LevelID::Invalid, &debugChapter_});
  // Found after the levels are in, which move the pages behind them.
  if (starting)
    defaultStartingPageIndex = std::max(
        0, FindFirstPage([starting](const PageSpec& s) { return s.chapter == starting && s.kind != PageKind::Level; }));
}

int BookPages::FindFirstPage(const std::function<bool(const PageSpec&)>& predicate) const {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (predicate(pages[i])) return static_cast<int>(i);
  return -1;
}

int BookPages::FindLastPage(const std::function<bool(const PageSpec&)>& predicate) const {
  for (std::size_t i = pages.size(); i-- > 0;)
    if (predicate(pages[i])) return static_cast<int>(i);
  return -1;
}

int BookPages::FindFirstPage(PageKind kind) const {
  return FindFirstPage([kind](const PageSpec& s) { return s.kind == kind; });
}

int BookPages::FindLastPage(PageKind kind) const {
  return FindLastPage([kind](const PageSpec& s) { return s.kind == kind; });
}

int BookPages::FindPageForLevel(story::LevelID id) const {
  return FindFirstPage([id](const PageSpec& s) { return s.kind == PageKind::Level && s.levelId == id; });
}

int BookPages::FindIndexPageForLevel(story::LevelID id) const {
  return FindFirstPage([id](const PageSpec& s) {
    if (s.kind == PageKind::Level || !s.chapter) return false;
    for (const levels::ChapterLevelEntry& e : s.chapter->levels)
      if (e.id == id) return true;
    return false;
  });
}

const PageSpec* BookPages::Spec(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<std::size_t>(pageIndex)];
}

bool BookPages::IsKind(int pageIndex, PageKind kind) const {
  const PageSpec* s = Spec(pageIndex);
  return s && s->kind == kind;
}

int BookPages::GetRightPageIndex(int from, const ArrowFacts& facts) const {
  if (from < 0 || from >= static_cast<int>(pages.size()) - 1) return -1;
  if (facts.freePageFlipping) return from + 1;
  if (IsKind(from, PageKind::Debug)) return -1;
  if (IsKind(from, PageKind::Index) && IsKind(from + 1, PageKind::Level)) return FindFirstPage(PageKind::Outro);
  if (IsKind(from + 1, PageKind::Ending) && !facts.allSecretLevelsSolved) return -1;
  // Past the ending lie only the pages of locked levels and the developer's list.
  if (IsKind(from, PageKind::Ending)) return -1;
  return from + 1;
}

int BookPages::GetLeftPageIndex(int from, const ArrowFacts& facts) const {
  if (from <= 0 || from >= static_cast<int>(pages.size())) return -1;
  if (facts.freePageFlipping) return from - 1;
  if (IsKind(from, PageKind::Outro) || IsKind(from, PageKind::Debug)) {
    if (IsKind(from, PageKind::Outro) && facts.secretsUnlocked && !facts.allSecretLevelsSolved) {
      const int page = FindIndexPageForLevel(facts.firstLevelWithUnsolvedSecrets);
      if (page >= 0) return page;
    }
    return FindLastPage(PageKind::Index);
  }
  return from - 1;
}

PageKind BookPages::CurrentKind() const { return current_ ? current_->Kind() : PageKind::Title; }

std::unique_ptr<Page> BookPages::MakePage(const PageSpec& spec, platform::SceneObject& root) {
  switch (spec.kind) {
    case PageKind::Title:
      return std::make_unique<TitlePage>(root, services_.language, BookPicture(services_, "illustration_title"));
    case PageKind::Index:
      if (hosts.index && spec.chapter) return std::make_unique<IndexPage>(*hosts.index, services_, root, *spec.chapter);
      break;
    case PageKind::Level:
      // A level a multi-page flip only passes shows its title and goals: the live page would
      // solve its story and store it as the work in progress of a level nobody opened, and
      // would cost a leaf's frame far more than its few hundredths of a second on screen.
      if (makeLevelPage && currentPageIsWherePlayerIsAt) return makeLevelPage(spec.levelId, root);
      return std::make_unique<PlainLevelPage>(root, spec.levelId, services_.language);
    case PageKind::Outro:
      if (hosts.outro) return std::make_unique<DemoOutroPage>(*hosts.outro, services_, root);
      break;
    case PageKind::Ending:
      if (hosts.ending) return std::make_unique<DemoEndingPage>(*hosts.ending, services_, root);
      break;
    case PageKind::Debug:
      if (hosts.debug) return std::make_unique<DebugPage>(*hosts.debug, root);
      break;
    case PageKind::Settings:
      if (hosts.settings) return std::make_unique<DrawnSettingsPage>(*hosts.settings, root);
      break;
    case PageKind::FakeLevel: break;
  }
  platform::LogError("no page of kind " + util::EnumName(spec.kind) + " can be made here");
  return nullptr;
}

void BookPages::GoToPageImmediate(int pageIndex, bool asPlayersPage) {
  DestroyCurrentPage();
  currentPageIndex = pageIndex;
  currentPageIsWherePlayerIsAt = asPlayersPage;
  const PageSpec* spec = Spec(pageIndex);
  if (!spec) {
    platform::LogError("the book has no page " + std::to_string(pageIndex));
    return;
  }
  currentObject_ = &pageScene_.AddChild("CurrentPage" + std::to_string(pageIndex));
  // The paper of the spread under every page but a level's, which lays its own background.
  if (spec->kind != PageKind::Level) {
    SceneObject& paper = AddPagePicture(*currentObject_, services_, "paper", "page_paper_spread", {0, 0, 0}, -100);
    paper.localScale = {2, 2, 1};  // drawn at half the page's resolution
  }
  current_ = MakePage(*spec, *currentObject_);
}

void BookPages::DestroyCurrentPage() {
  if (current_) current_->PrepareToLeave();
  current_.reset();
  if (currentObject_) currentObject_->Destroy();
  currentObject_ = nullptr;
}

void BookPages::UpdateCurrentPage(const QuillhavenInput& input, float dt) {
  if (current_) current_->Update(input, dt);
}

}  // namespace qh::shell
