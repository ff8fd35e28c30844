// The book's cutscenes: the book arriving on the table, opening, zooming into a level and back
// out, closing. Each runs as a routine on the book's routine runner; while any runs, the book
// waits (AreAllCutscenesDone).
//
// Today the book already lies on the table, so nothing arrives; the opening swings the covers
// open and the closing shuts them at once. The zooms and the end-of-demo door come with the
// book's pages.
#pragma once

#include "platform/routines.h"
#include "shell/book_set.h"

namespace qh::shell {

class CutsceneDirector {
 public:
  CutsceneDirector(platform::RoutineRunner& routines, BookSet& bookSet) : routines_(routines), bookSet_(bookSet) {}

  void StartCutsceneBookArrives() {}
  // Swings both covers from shut to `openAngle` degrees over 0.9 s.
  void StartCutsceneOpenBook(float openAngle);
  void StartCutsceneCloseBook();
  bool AreAllCutscenesDone() const;

 private:
  platform::RoutineRunner& routines_;
  BookSet& bookSet_;
  platform::RoutineHandle openBook_;
};

}  // namespace qh::shell
