/*
 * Plays the book's cutscenes as coroutines on the shared routine runner. Each cutscene registers a
 * state with a timer, starts small blocks side by side, waits for one of them and then ends its
 * state; the other blocks may run on after it. Blocks time themselves by the frame time, while
 * Update moves the cutscene timers that GetProgress reads. With `skip`, blocks go straight to
 * their end. The director must outlive its routines, which use its members.
 */
#include "shell/cutscenes.h"

#include <algorithm>

#include "platform/game_time.h"
#include "shell/page_flip.h"

namespace qh::shell {

using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::WaitFor;
using platform::operator+;
using platform::operator-;
using platform::operator*;

namespace {

float Dt() { return platform::Time::DeltaTime(); }

// A skipped timer is done from the start, which lets most blocks below handle skipping with their
// normal loop.
animation::GameTimer Timer(float duration, bool skip) {
  animation::GameTimer t;
  t.Start(duration);
  if (skip) t.SkipToEnd();
  return t;
}

platform::Vector3 Lerp(platform::Vector3 a, platform::Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

CutsceneDirector::CutsceneDirector(Links links) : links_(links), routines_(links.services->routines) {
  // The poses of the camera's rig: the index pose is the rig at rest; closer in over the
  // closed book, which lies right of the spine; closer and higher over a level's pages.
  cameraTargetIndex = {{0, 0, 0}, {0, 0, 0}};
  cameraTargetClosedBook = {{0.78f, -1.45f, 0.88f}, {0, 0, 0}};
  cameraTargetLevel = {{0, -0.55f, 0.22f}, {-3, 0, 0}};
  cameraTargetRaisedHead = {{0, 0.6f, -0.4f}, {-25, 0, 0}};
  cameraTargetEndOfDemo = {{0, 0.6f, -0.4f}, {-35, 0, 0}};
  // The volumes start enabled, each with no weight until a cutscene gives it one.
  for (CameraVolume* v : Volumes()) v->weight = 0;
}

std::shared_ptr<CutsceneState> CutsceneDirector::BeginCutscene(float duration, bool skip) {
  auto state = std::make_shared<CutsceneState>();
  state->timer.Start(duration);
  if (skip) state->timer.SkipToEnd();
  runningCutscenes_.push_back(state);
  return state;
}

void CutsceneDirector::EndCutscene(const std::shared_ptr<CutsceneState>& state) {
  // Whoever still holds the state sees it as finished after it has left the list.
  state->timer.SkipToEnd();
  runningCutscenes_.remove(state);
}

// The least advanced cutscene decides: with two at 0.3 and 0.8 the answer is 0.3. With none
// running it is 1.
float CutsceneDirector::GetProgress() const {
  float progress = 1;
  for (const auto& c : runningCutscenes_) progress = std::min(progress, c->timer.ratio());
  return progress;
}

void CutsceneDirector::Update(float dt) {
  for (const auto& c : runningCutscenes_) c->timer.Update(dt);
}

// The colour is the weighted mean of the tints, but alpha is their weighted sum: a single volume
// at weight 0.5 keeps its full colour at half its alpha. Without any weight the result is clear,
// which also avoids a division by zero.
util::Color CutsceneDirector::LookOverlay() const {
  if (!volumesShown) return {0, 0, 0, 0};
  util::Color sum{0, 0, 0, 0};
  float weights = 0;
  for (const CameraVolume* v : {&closedBookVolume, &openBookVolume, &openLevelVolume}) {
    const float w = std::clamp(v->weight, 0.0f, 1.0f);
    sum.r += v->tint.r * w;
    sum.g += v->tint.g * w;
    sum.b += v->tint.b * w;
    sum.a += v->tint.a * w;
    weights += w;
  }
  if (weights <= 0) return {0, 0, 0, 0};
  return {sum.r / weights, sum.g / weights, sum.b / weights, std::min(sum.a, 1.0f)};
}

RoutineHandle CutsceneDirector::Run(Routine block, const char* name) { return routines_.Start(std::move(block), name); }

// ---- Blocks ----

Routine CutsceneDirector::ScreenFade(float from, float to, bool skip) {
  fadeEnabled = true;
  for (animation::GameTimer t = Timer(2, skip);;) {
    // Set before the test for the end, so the last pass writes the final alpha and a skipped fade
    // makes only that pass.
    fadeAlpha = from + (to - from) * t.ratio();
    if (t.IsDone()) break;
    co_await NextFrame{};
    t.Update(Dt());
  }
  fadeEnabled = false;
}

Routine CutsceneDirector::PlayClip(BookClip clip, bool skip) {
  for (float time = skip ? clip.length : 0;;) {
    // The min holds the last step on the end pose: a frame landing at 1.02 in a clip of length 1
    // applies 1.
    if (clip.apply) clip.apply(std::min(time, clip.length));
    if (time >= clip.length) break;
    co_await NextFrame{};
    time += Dt();
  }
}

Routine CutsceneDirector::SkippablePause(float duration, bool skip) {
  for (animation::GameTimer t = Timer(duration, skip); !t.IsDone();) {
    co_await NextFrame{};
    t.Update(Dt());
  }
}

Routine CutsceneDirector::Signal(std::function<void()> action, float delay, bool skip) {
  // Skipping drops only the delay. The action still runs, so a skipped cutscene flips its page and
  // moves its bookmark too.
  if (!skip)
    for (animation::GameTimer t = Timer(delay, false); !t.IsDone();) {
      co_await NextFrame{};
      t.Update(Dt());
    }
  action();
}

Routine CutsceneDirector::CameraMove(CameraPose target, float duration, bool skip) {
  platform::SceneObject& rig = *links_.cameraController;
  // The move starts from wherever the rig is, so it can follow any earlier pose without a jump.
  const platform::Vector3 startPosition = rig.localPosition;
  const Quaternion startRotation = Quaternion::FromEuler(rig.localEulerAngles);
  const Quaternion targetRotation = Quaternion::FromEuler(target.eulerAngles);
  for (animation::GameTimer t = Timer(duration, skip);;) {
    const float r = std::clamp(t.ratio(), 0.0f, 1.0f);
    rig.localPosition = Lerp(startPosition, target.position, r);
    // At the end the target's angles are written as given, since converting back from a quaternion
    // can yield other numbers for the same pose.
    rig.localEulerAngles = r >= 1 ? target.eulerAngles : Slerp(startRotation, targetRotation, r).ToEuler();
    if (t.IsDone()) break;
    co_await NextFrame{};
    t.Update(Dt());
  }
}

Routine CutsceneDirector::TimerBlock(std::function<void(float)> action, float duration, bool skip) {
  animation::GameTimer t = Timer(duration, skip);
  action(skip ? 1.0f : 0.0f);
  while (!t.IsDone()) {
    co_await NextFrame{};
    t.Update(Dt());
    // The last call passes exactly 1, whatever the frame length, so a cover angle that should end
    // at 0 does.
    action(t.IsDone() ? 1.0f : t.ratio());
  }
}

Routine CutsceneDirector::CrossFade(CameraVolume* target, float duration, bool skip) {
  // A duration of zero or less leaves all weights as they are, even with `skip`.
  if (duration <= 0) co_return;
  // Only volumes that have weight at the start fade out; an unused one would otherwise light up at
  // 1 - r. With one other volume the two weights add up to 1, such as 0.25 and 0.75.
  std::vector<CameraVolume*> others;
  for (CameraVolume* v : Volumes())
    if (v != target && v->weight > 0) others.push_back(v);
  for (animation::GameTimer t = Timer(duration, skip);;) {
    const float r = t.ratio();
    target->weight = r;
    for (CameraVolume* v : others) v->weight = 1 - r;
    if (t.IsDone()) break;
    co_await NextFrame{};
    t.Update(Dt());
  }
}

// ---- Cutscenes ----

void CutsceneDirector::StartBookArriving(bool skip) { routines_.Start(BookArriving(skip), "book arriving"); }
// The Start methods return at once and stop nothing that is running: two cutscenes at a time would
// both write the volume weights.
void CutsceneDirector::StartOpenBook(bool skip) { routines_.Start(OpenBook(skip), "open book"); }
void CutsceneDirector::StartIndexToLevel(int target, bool skip) {
  routines_.Start(IndexToLevel(target, skip), "index to level");
}
void CutsceneDirector::StartLevelToIndex(int target, bool skip) {
  routines_.Start(LevelToIndex(target, skip), "level to index");
}
void CutsceneDirector::StartCloseBook(bool skip) { routines_.Start(CloseBook(skip), "close book"); }

Routine CutsceneDirector::BookArriving(bool skip) {
  const auto state = BeginCutscene(animBookArriving.length, skip);
  // Not waited for: unless skipped, the fade takes its own 2 s, even when the clip ends sooner.
  Run(ScreenFade(1, 0, skip), "screen fade");
  links_.cameraController->localPosition = cameraTargetClosedBook.position;
  links_.cameraController->localEulerAngles = cameraTargetClosedBook.eulerAngles;
  for (CameraVolume* v : Volumes()) v->weight = 0;
  closedBookVolume.weight = 1;
  const RoutineHandle clip = Run(PlayClip(animBookArriving, skip), "book arrives");
  // A skipped or very short block may be over already, so only a running one is awaited.
  if (routines_.IsRunning(clip)) co_await WaitFor{clip};
  EndCutscene(state);
}

Routine CutsceneDirector::OpenBook(bool skip) {
  links_.advertising->Notify("OpenPlayScene");
  // The timer lasts at least 1.2 s, but the cutscene ends with the clip: a clip of 1 s brings the
  // progress to about 0.83, then EndCutscene jumps it to 1.
  const auto state = BeginCutscene(std::max(animOpenBook.length, 1.2f), skip);
  Run(CrossFade(&openBookVolume, animOpenBook.length, skip), "cross-fade");
  Run(CameraMove(cameraTargetIndex, 1, skip), "camera move");
  // The lambda copies this pointer, because the delayed call may come after this coroutine has
  // ended and its locals are gone.
  Bookmark* bookmark = links_.bookmark;
  Run(Signal([bookmark, skip] { bookmark->MakeVisible(skip); }, 0.85f, skip), "bookmark in");
  const RoutineHandle clip = Run(PlayClip(animOpenBook, skip), "book opens");
  if (routines_.IsRunning(clip)) co_await WaitFor{clip};
  EndCutscene(state);
}

Routine CutsceneDirector::IndexToLevel(int target, bool skip) {
  // With the clip's 0.5 s this makes 1.14 s, longer than the 1 s camera move; the wait at the end
  // fills the rest.
  const float length = links_.bookmark->putOnPageClip->length + 0.64f;
  const auto state = BeginCutscene(length, skip);
  float* angle = links_.bookOpenAngle;
  // The starting angle is kept apart because the block overwrites the live one each frame: from
  // 10, half-way gives 5.
  const float a0 = *angle;
  Run(TimerBlock([angle, a0](float t) { *angle = (1 - t) * a0; }, 0.85f, skip), "covers close");
  PageFlipper* flipper = links_.flipper;
  Run(Signal([flipper, target, skip] { flipper->FlipToPage(target, skip); }, 0, skip), "flip");
  Bookmark* bookmark = links_.bookmark;
  Run(Signal([bookmark, skip] { bookmark->PutOnPage(skip); }, 0.8f, skip), "bookmark on page");
  Run(CrossFade(&openLevelVolume, 1, skip), "cross-fade");
  const RoutineHandle move = Run(CameraMove(cameraTargetLevel, 1, skip), "camera move");
  if (routines_.IsRunning(move)) co_await WaitFor{move};
  const float rest = length - state->timer.elapsed;
  if (!skip && rest > 0) co_await platform::WaitSeconds{rest};
  EndCutscene(state);
}

Routine CutsceneDirector::LevelToIndex(int target, bool skip) {
  const auto state = BeginCutscene(1, skip);
  float* angle = links_.bookOpenAngle;
  const float d = links_.bookOpenDefaultAngle;
  Run(TimerBlock([angle, d](float t) { *angle = d * t; }, 0.583f, skip), "covers open");
  PageFlipper* flipper = links_.flipper;
  // The flip is delayed by as long as the angle takes to reach its default, while the bookmark
  // leaves the page almost at once.
  Run(Signal([flipper, target, skip] { flipper->FlipToPage(target, skip); }, 0.583f, skip), "flip");
  Bookmark* bookmark = links_.bookmark;
  Run(Signal([bookmark, skip] { bookmark->PutOnTable(skip); }, 0.033f, skip), "bookmark on table");
  Run(CrossFade(&openBookVolume, 1, skip), "cross-fade");
  const RoutineHandle move = Run(CameraMove(cameraTargetIndex, 1, skip), "camera move");
  if (routines_.IsRunning(move)) co_await WaitFor{move};
  EndCutscene(state);
}

Routine CutsceneDirector::CloseBook(bool skip) {
  const auto state = BeginCutscene(animCloseBook.length, skip);
  Run(CrossFade(&closedBookVolume, 1, skip), "cross-fade");
  Bookmark* bookmark = links_.bookmark;
  Run(Signal([bookmark, skip] { bookmark->MakeInvisible(skip); }, 0.1f, skip), "bookmark out");
  Run(CameraMove(cameraTargetIndex, 1, skip), "camera move");
  BookServices* services = links_.services;
  Run(Signal(
          [services, skip] {
            // Signal runs its action even when skipped, so the sound has to be held back here.
            if (!skip) services->PlaySound(sound::SoundId::close_book);
          },
          animCloseBook.length / 2, skip),
      "close sound");
  const RoutineHandle clip = Run(PlayClip(animCloseBook, skip), "book closes");
  if (routines_.IsRunning(clip)) co_await WaitFor{clip};
  EndCutscene(state);
}

}  // namespace qh::shell
