/*
 * Runs coroutines in steps: Start resumes a new one to its first wait, and Update resumes those
 * whose wait is over. A co_await records the wait in the promise, where a later Update reads it.
 * Entries are only marked as ended while a resume may be on the stack; Sweep erases them,
 * destroying their coroutine frames, once resuming_ is back at 0.
 */
#include "platform/routines.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/log.h"

namespace qh::platform {

// Runs while the exception is still being handled, so the bare throw raises it again to find its
// type. Returning normally takes the coroutine to its final suspend, where done() is true.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    LogError("routine ended by an unknown error");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineRunner::Resume(Entry& e) {
  auto& promise = e.routine.handle_.promise();
  promise.wait = Routine::promise_type::Wait::None;
  e.routine.handle_.resume();
  return !e.routine.handle_.done();
}

RoutineHandle RoutineRunner::Start(Routine routine, std::string name) {
  if (!routine.handle_) return {};
  running_.push_back(Entry{nextId_++, std::move(name), std::move(routine)});
  Entry& e = running_.back();
  ++resuming_;
  if (!Resume(e)) e.ended = true;
  --resuming_;
  const RoutineHandle h{e.id};
  Sweep();
  return h;
}

void RoutineRunner::Update(float deltaSeconds) {
  using Wait = Routine::promise_type::Wait;
  ++resuming_;
  // Routines started during this walk were already run up to their first wait by Start.
  const int lastId = nextId_ - 1;
  for (Entry& e : running_) {
    if (e.ended || e.id > lastId) continue;
    auto& p = e.routine.handle_.promise();
    bool ready = false;
    switch (p.wait) {
      case Wait::None:
      case Wait::Frame: ready = true; break;
      case Wait::Seconds:
        // Counts down from the first Update after the wait began: 0.4 s at 0.15 s per frame
        // resumes on the third.
        p.secondsLeft -= deltaSeconds;
        ready = p.secondsLeft <= 0;
        break;
      case Wait::Until: ready = !p.until || p.until(); break;
      // A routine that ended earlier in this walk already counts as ended, so a waiter further
      // down the list resumes in the same frame.
      case Wait::Routine: ready = !IsRunning(p.waitFor); break;
    }
    if (ready && !Resume(e)) e.ended = true;
  }
  --resuming_;
  Sweep();
}

void RoutineRunner::Sweep() {
  if (resuming_ == 0) running_.remove_if([](const Entry& e) { return e.ended; });
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  return h.id != 0 &&
         std::any_of(running_.begin(), running_.end(), [&](const Entry& e) { return e.id == h.id && !e.ended; });
}

int RoutineRunner::Count() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const Entry& e) { return !e.ended; }));
}

void RoutineRunner::Stop(RoutineHandle h) {
  for (Entry& e : running_)
    if (e.id == h.id) e.ended = true;
  Sweep();
}

void RoutineRunner::StopAll() {
  for (Entry& e : running_) e.ended = true;
  Sweep();
}

}  // namespace qh::platform
