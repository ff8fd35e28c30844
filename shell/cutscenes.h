// The book's cutscenes: the book arriving on the table, opening, the zoom from an index page
// into a level and back out, closing. Each runs as a routine made of small blocks (camera
// moves, cross-fades between the looks of the camera, clips of the book, timed signals)
// started one after the other or side by side. Each also registers a timer of its nominal
// length; the book is busy (IsDone false) until every registered timer has run out or its
// cutscene has ended, and only then takes clicks, arrows and state changes.
//
// With `skip` every block jumps to its end at once: the whole cutscene completes in the frame
// it starts, leaving the camera, the looks, the bookmark and the page as it would have.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "animation/game_animation.h"
#include "platform/routines.h"
#include "platform/scene.h"
#include "shell/advertising.h"
#include "shell/book_services.h"
#include "shell/book_set.h"
#include "shell/bookmark.h"
#include "shell/rotation.h"

namespace qh::shell {

class PageFlipper;

// Where the camera's rig stands and how it is turned.
struct CameraPose {
  platform::Vector3 position;
  platform::Vector3 eulerAngles;
};

// One look of the camera (a colour grade), blended by weight: the screen is washed with `tint`
// at `tint.a` times the weight.
struct CameraVolume {
  std::string name;
  util::Color tint;
  float weight = 0;
};

// A movement of the book set played over `length` seconds: `apply` is called with the time.
struct BookClip {
  float length = 0;
  std::function<void(float)> apply;
};

struct CutsceneState {
  animation::GameTimer timer;
};

class CutsceneDirector {
 public:
  struct Links {
    BookServices* services = nullptr;
    BookSet* bookSet = nullptr;
    platform::SceneObject* cameraController = nullptr;
    Bookmark* bookmark = nullptr;
    PageFlipper* flipper = nullptr;
    AdvertisingHooks* advertising = nullptr;
    float* bookOpenAngle = nullptr;
    float bookOpenDefaultAngle = 9;
  };
  explicit CutsceneDirector(Links links);
  CutsceneDirector(const CutsceneDirector&) = delete;

  CameraPose cameraTargetClosedBook, cameraTargetIndex, cameraTargetLevel, cameraTargetRaisedHead,
      cameraTargetEndOfDemo;
  CameraVolume closedBookVolume{"closed book", {0.16f, 0.09f, 0.04f, 0.34f}, 0};
  CameraVolume openBookVolume{"open book", {0.2f, 0.12f, 0.05f, 0.12f}, 0};
  CameraVolume openLevelVolume{"open level", {0, 0, 0, 0}, 0};
  bool volumesShown = true;  // the quality adaptation hides them on slow machines
  BookClip animBookArriving, animOpenBook, animCloseBook;
  // The full-screen fade: black at this alpha while enabled.
  bool fadeEnabled = false;
  float fadeAlpha = 0;

  void StartBookArriving(bool skip);
  void StartOpenBook(bool skip);
  void StartIndexToLevel(int targetPageIndex, bool skip);
  void StartLevelToIndex(int targetPageIndex, bool skip);
  void StartCloseBook(bool skip);

  std::shared_ptr<CutsceneState> BeginCutscene(float duration, bool skip);
  void EndCutscene(const std::shared_ptr<CutsceneState>& state);
  float GetProgress() const;
  bool IsDone() const { return GetProgress() == 1; }
  // Advances the registered timers; once per engine frame.
  void Update(float dt);

  // The wash of the current looks over the screen; alpha 0 when none shows.
  util::Color LookOverlay() const;
  std::vector<CameraVolume*> Volumes() { return {&closedBookVolume, &openBookVolume, &openLevelVolume}; }

  // Blocks, each a routine; `skip` ends it at once in its final state.
  platform::Routine ScreenFade(float from, float to, bool skip);
  platform::Routine PlayClip(BookClip clip, bool skip);
  platform::Routine SkippablePause(float duration, bool skip);
  platform::Routine Signal(std::function<void()> action, float delay, bool skip);
  platform::Routine CameraMove(CameraPose target, float duration, bool skip);
  platform::Routine TimerBlock(std::function<void(float)> action, float duration, bool skip);
  platform::Routine CrossFade(CameraVolume* target, float duration, bool skip);

 private:
  platform::Routine BookArriving(bool skip);
  platform::Routine OpenBook(bool skip);
  platform::Routine IndexToLevel(int target, bool skip);
  platform::Routine LevelToIndex(int target, bool skip);
  platform::Routine CloseBook(bool skip);
  // Starts a block; the handle to wait for (nothing to wait for when it already ended).
  platform::RoutineHandle Run(platform::Routine block, const char* name);

  Links links_;
  platform::RoutineRunner& routines_;
  std::list<std::shared_ptr<CutsceneState>> runningCutscenes_;
};

}  // namespace qh::shell
