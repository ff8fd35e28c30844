#include "shell/book_pages.h"

#include <string>

#include "platform/log.h"
#include "shell/title_page.h"

namespace qh::shell {

void BookPages::LoadBookPages() {
  pages.clear();
  pages.push_back({PageKind::Title, story::LevelID::Invalid, nullptr});
  defaultStartingPageIndex = 0;
}

int BookPages::FindIndexPageForLevel(story::LevelID) const { return -1; }

const PageSpec* BookPages::Spec(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<std::size_t>(pageIndex)];
}

std::unique_ptr<Page> BookPages::MakePage(const PageSpec& spec, platform::SceneObject& root) {
  switch (spec.kind) {
    case PageKind::Title: return std::make_unique<TitlePage>(root, services_.language);
    default:
      // Only the title page exists yet; the list holds no other kind.
      platform::LogError("no page of kind " + util::EnumName(spec.kind) + " can be made yet");
      return nullptr;
  }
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
