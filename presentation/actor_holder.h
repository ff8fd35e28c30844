// How an actor's spec becomes sprites on the page: the frame counter actors animate with, the
// holder component with one sprite renderer per overlay (and the shadow copies that draw the
// understroke and shadows behind them), and the per-frame update of all holders of a level:
// pictures by frame, overlays at the body's markers, mirroring, drawing order, pupils that look
// at whom the actor looks at, the faded figure left behind while one is dragged, the prisoner
// moving with the cage.
//
// A holder's objects are found by name, so the same component works on the structure Create
// builds and on an object instantiated from the page's actor holder template.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "presentation/animations.h"
#include "story/records.h"
#include "util/geometry.h"

namespace qh::presentation {

using platform::SceneObject;
using util::Vector3;

// A picture counter: which picture of an animation shows, advanced by the frame time.
struct FrameAnimation {
  int curFrame = 0;
  bool looping = false;
  float framerate = 0;  // seconds per picture
  float elapsed = 0;    // seconds
  int frames = 0;
  bool finished = false;

  void PlayOnce(float framesPerSecond, int frameCount);
  void Loop(float framesPerSecond, int frameCount);
  // At most one picture per call; true when the picture changed.
  bool Update(float delta);
  float Ratio() const;
  void SkipToEnd();
  bool IsRunning() const { return frames > 0 && !finished; }
  bool IsFinished() const { return finished; }
};

class ActorHolder : public platform::Component {
 public:
  // Scaled by the actor scale; BodyContainer carries the sorting group.
  SceneObject* BodyContainer = nullptr;
  SceneObject* BalloonContainer = nullptr;
  SceneObject* shadowsContainer = nullptr;
  SceneObject* shitOutsideSortGroupContainer = nullptr;  // drawn above every actor of the frame
  SceneObject* root = nullptr;  // parent of the body parts; moved by the cage
  SceneObject *body = nullptr, *bodyFront = nullptr, *cageBars = nullptr, *mask = nullptr, *liedAbout = nullptr,
             *emanata = nullptr, *graveCorpse = nullptr, *crown = nullptr, *balloonFrame = nullptr,
             *balloonIcon = nullptr, *eye = nullptr, *eyeTarget = nullptr;
  SceneObject *balloonFrameShadow = nullptr, *bodyShadow = nullptr, *emanataShadow = nullptr,
             *sharedEmanataShadow = nullptr, *bodyFrontShadow = nullptr, *crownShadow = nullptr;
  SceneObject* sharedEmanata = nullptr;
  SceneObject* label = nullptr;  // the expression and body id, for debugging

  story::Actor place{story::ActorId::None, -1, -1, false};
  ActorAnimationSpec spec;
  FrameAnimation anim;
  FrameAnimation movementAnim;
  Vector3 movementSource, movementTarget;
  bool currentFrameHasPupilTarget = false;

  // The holder's structure, built under `parent` as a new object `name` on the render layer and
  // sorting layer given.
  static ActorHolder& Create(SceneObject& parent, const std::string& name, int renderLayer, int sortingLayer);
  // The component on an object that has the structure (from Create or a template); finds the
  // parts by their names. Null, and a logged error naming the part, when one is missing.
  static ActorHolder* Attach(SceneObject& object);
  SceneObject* Object() const { return object_; }
  int RandomSeed() const { return place.frame < 0 || place.anchor < 0 ? 0 : place.anchor + 3 * place.frame + 1; }

 private:
  SceneObject* object_ = nullptr;
};

// What the update needs from the level page.
struct ActorRendering {
  const PictureSource& pictures;
  const story::Story* story = nullptr;  // the solved story the holders show (for the cage)
  float actorFPS = 9;
  float draggedActorShadowRatio = 0.3f;
  int pixelsPerUnit = 768;
  bool showExpressionLabels = false;
  // The character being dragged out of a frame, if any: its id and the frame it came from.
  story::ActorId draggedId = story::ActorId::None;
  int draggedFromFrame = -1;
};

// The material names the actors' sprites use.
inline constexpr const char* kMaterialActor = "materialActor";
inline constexpr const char* kMaterialSprite = "materialSprite";

// Shows the holder's current picture of every overlay.
void UpdateActorAnimationFrame(ActorHolder& holder, const ActorRendering& r);
// Gives the holder a new spec and starts its animation; unless `animate`, at its last picture.
void ShowActorSpec(ActorHolder& holder, const ActorAnimationSpec& spec, bool animate, const ActorRendering& r);
// Every engine frame, after every recomputation, for all holders of the level in order.
void UpdateActorAnimations(const std::vector<ActorHolder*>& holders, const ActorRendering& r, float delta);

// The shader set-up of interface sprites and of every sprite that covers its whole texture.
void ConfigureUIShader(platform::SpriteRenderer& renderer, int pixelsPerUnit);
void SetUniversalShaderVariables(platform::SpriteRenderer& renderer, int pixelsPerUnit);
void UpdateCustomShaderVariables(platform::MaterialValues& material, const platform::Sprite& sprite, int pixelsPerUnit);

}  // namespace qh::presentation
