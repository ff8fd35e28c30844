// Routines that resume on later engine frames: C++ coroutines returning `Routine`, started on
// a RoutineRunner, which resumes them once per engine frame from Update.
//
//   Routine FlipPage(Book& book) {
//     book.StartFlip();
//     co_await WaitSeconds{0.4f};        // resumes on the first frame at least 0.4 s later
//     while (!book.FlipDone()) co_await NextFrame{};
//     co_await WaitFor{other};           // until another routine has ended
//   }
//   runner.Start(FlipPage(book));        // runs at once up to its first wait
//
// A routine that throws is logged and ended; the others go on.
#pragma once

#include <coroutine>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace qh::platform {

struct NextFrame {};
struct WaitSeconds {
  float seconds = 0;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct RoutineHandle {
  int id = 0;  // 0: no routine
  bool operator==(const RoutineHandle&) const = default;
};
struct WaitFor {
  RoutineHandle routine;
};

class RoutineRunner;

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds, Until, Routine };
    Wait wait = Wait::None;
    float secondsLeft = 0;
    std::function<bool()> until;
    RoutineHandle waitFor;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::suspend_always await_transform(NextFrame) {
      wait = Wait::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = Wait::Seconds;
      secondsLeft = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = Wait::Until;
      until = std::move(w.condition);
      return {};
    }
    std::suspend_always await_transform(WaitFor w) {
      wait = Wait::Routine;
      waitFor = w.routine;
      return {};
    }
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineRunner;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  ~RoutineRunner() { StopAll(); }

  // Runs the routine up to its first wait; a routine that finishes there is not kept.
  RoutineHandle Start(Routine routine, std::string name = {});
  // Once per engine frame, after the clock advanced.
  void Update(float deltaSeconds);
  bool IsRunning(RoutineHandle h) const;
  void Stop(RoutineHandle h);
  void StopAll();
  int Count() const;

 private:
  struct Entry {
    int id;
    std::string name;
    Routine routine;
    bool ended = false;  // stopped or finished; removed once no resume is under way
  };
  // Resumes the routine; false when it has finished.
  static bool Resume(Entry& e);
  void Sweep();
  std::list<Entry> running_;  // start order; a list, so starting during a resume moves nothing
  int resuming_ = 0;
  int nextId_ = 1;
};

}  // namespace qh::platform
