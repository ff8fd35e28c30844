// One page of the book, as the book's controller sees it. Exactly one page object exists at a
// time: the page list makes it when the book arrives at the page and destroys it when the book
// leaves. A page owns its state and its scene objects (all below the page's root object, which
// is destroyed with it) and meets the book only through what it was made with: the book's
// services, a host interface of its own kind for what it may change, the input snapshot handed
// to Update, and, for pages whose drawing is laid out by someone else, a view record.
#pragma once

#include <string>
#include <vector>

#include "shell/book_types.h"
#include "util/enum.h"

namespace qh::shell {

// The kinds of pages the book holds. The title page is the book's first (its intro chapter).
#define QH_PAGE_KINDS(X) X(Title) X(Index) X(Level) X(FakeLevel) X(Outro) X(Ending) X(Debug) X(Settings)
QH_ENUM(PageKind, QH_PAGE_KINDS)

// A point of a page a script or a test can aim the pointer at ("level.Demo_FirstLove", "jester").
struct PagePoint {
  std::string name;
  util::Vector3 page;  // page-scene units
};

class Page {
 public:
  virtual ~Page() = default;

  virtual PageKind Kind() const = 0;
  // Once per engine frame while the book shows this page, after the controller's own update;
  // `dt` is the frame's time in seconds.
  virtual void Update(const QuillhavenInput& input, float dt) = 0;
  // The book is about to leave the page; its objects are destroyed right after.
  virtual void PrepareToLeave() {}
  // The places on the page a player would click or drag (written out by --layout-out).
  virtual std::vector<PagePoint> Points() const { return {}; }
};

}  // namespace qh::shell
