#include "shell/cutscenes.h"

#include "platform/game_time.h"

namespace qh::shell {

namespace {

platform::Routine OpenBook(BookSet& book, float openAngle) {
  constexpr float kSeconds = 0.9f;
  for (float t = 0; t < kSeconds; t += platform::Time::DeltaTime()) {
    const float x = t / kSeconds;
    const float ease = x * x * (3 - 2 * x);
    book.SetCoverAngles(180 - (180 - openAngle) * ease, openAngle * ease);
    co_await platform::NextFrame{};
  }
  book.SetCoverAngles(openAngle, openAngle);
}

}  // namespace

void CutsceneDirector::StartCutsceneOpenBook(float openAngle) {
  routines_.Stop(openBook_);
  openBook_ = routines_.Start(OpenBook(bookSet_, openAngle), "open book");
}

void CutsceneDirector::StartCutsceneCloseBook() {
  routines_.Stop(openBook_);
  bookSet_.SetCoverAngles(180, 0);
}

bool CutsceneDirector::AreAllCutscenesDone() const { return !routines_.IsRunning(openBook_); }

}  // namespace qh::shell
