// The bookmark: a red ribbon that lies along the book's spine with its tail out of the book.
// While an index page shows, its tail lies on the table and a click on it closes the book;
// while a level is played it is laid on the page, and a click on it goes back to the level's
// index page. It slides in when the book opens, out when it closes, and wiggles while the level
// on the page is complete.
#pragma once

#include <functional>
#include <memory>

#include "platform/animation_clip.h"
#include "platform/scene.h"

namespace qh::shell {

class Bookmark {
 public:
  // Builds the ribbon under `book` (it tilts with the book).
  explicit Bookmark(platform::SceneObject& book);
  Bookmark(const Bookmark&) = delete;
  ~Bookmark();

  platform::SceneObject* root = nullptr;
  platform::SceneObject* mesh = nullptr;  // the ribbon the mesh clips move
  platform::SceneObject* goToMenuCollider = nullptr;
  platform::SceneObject* exitGameCollider = nullptr;
  std::shared_ptr<platform::AnimationClip> bookmarkLevelCompleteClip, putOnTableClip, putOnPageClip, makeVisibleClip,
      makeInvisibleClip;
  bool isVisible = false;
  bool tunedForVideoRecording = false;

  void MakeVisible(bool skip);
  void MakeInvisible(bool skip);
  // Each plays its sound, skipped or not.
  void PutOnPage(bool skipToEnd);
  void PutOnTable(bool skipToEnd);
  void StartLevelCompleteAnimation();
  void StopLevelCompleteAnimation();
  bool IsOnPage() const { return onPage_; }
  bool LevelCompletePlaying() const;

  // Once per engine frame.
  void Update(float dt);

  std::function<void(const char*)> playSound;

 private:
  void FinishMeshClip();
  void PlayMeshClip(const std::shared_ptr<platform::AnimationClip>& clip, bool skip);

  platform::Animator meshAnimator_;
  platform::Animator rootAnimator_;
  bool meshPlaying_ = false;
  bool levelCompletePlaying_ = false;
  bool onPage_ = false;
};

}  // namespace qh::shell
