// How the level page draws an actor until the full actor rendering (overlays, balloons, crowns,
// shadows, pupils) replaces it: the body picture of the actor's spec, frame by frame at the
// actor frame rate, standing on its anchor marker, mirrored when it faces left. Only the body.
#pragma once

#include <string>

#include "platform/scene.h"
#include "presentation/animations.h"
#include "story/records.h"

namespace qh::levelpage {

using platform::SceneObject;

// Counts the pictures of an animation.
struct FrameCounter {
  int curFrame = 0;
  bool looping = false;
  float framerate = 0;  // seconds per picture
  float elapsed = 0;
  int frames = 0;
  bool finished = false;

  void PlayOnce(float framesPerSecond, int count);
  void Loop(float framesPerSecond, int count);
  // True when the picture changed; at most one picture per call.
  bool Update(float delta);
  void SkipToEnd();
  bool IsRunning() const { return frames > 0 && !finished; }
  bool IsFinished() const { return finished; }
};

struct ActorHolder {
  SceneObject* holder = nullptr;         // the instance's root
  SceneObject* BodyContainer = nullptr;  // scaled by the actor scale
  SceneObject* BalloonContainer = nullptr;
  SceneObject* shadowsContainer = nullptr;
  SceneObject* shitOutsideSortGroupContainer = nullptr;
  SceneObject* root = nullptr;  // parent of the body; moved by the cage
  SceneObject* body = nullptr;
  story::Actor place;
  presentation::ActorAnimationSpec spec;
  FrameCounter anim;

  // Binds an instantiated actor holder template (missing parts are made empty).
  static ActorHolder Bind(SceneObject& instance);
};

// Shows the holder's current body picture.
void UpdateActorAnimationFrame(ActorHolder& holder, presentation::AnimationLoader& pictures);

}  // namespace qh::levelpage
