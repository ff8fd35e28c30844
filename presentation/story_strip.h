// A solved story laid out as the strip of a level page, at the end of every animation: a cell
// per frame with its background, border and actors (each in its holder, at the last picture of
// its animation, pupils and shared emanata placed), for pictures of a level without the page:
// the render command and tests. Also every picture choice of the strip as JSON, so a designer
// can see why a picture was chosen.
//
// Actors stand at their setting's slots spread along the frame's floor; the page's setting
// templates place them by their own markers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "levels/level_spec.h"
#include "platform/scene.h"
#include "presentation/actor_holder.h"
#include "presentation/animations.h"

namespace qh::presentation {

struct StripOptions {
  std::string layoutSuffix;  // "wide3" or "wide6"; empty: by the level's frame count
  AnimationOptions animation;
  bool showExpressionLabels = false;
};

struct StripFrame {
  SettingAnimationSpec setting;
  std::string toolIcon;
  SceneObject* cell = nullptr;
  std::vector<ActorHolder*> holders;  // in the story's actor order
};

class StoryStrip {
 public:
  // Builds the strip of `story` under `parent` (centred on it), with the pictures of `pictures`
  // and the sorting layer ids given.
  StoryStrip(SceneObject& parent, const levels::LevelSpec& level, const story::Story& story,
             const PictureSource& pictures, const StripOptions& options, int actorLayer, int frameLayer);

  const std::vector<StripFrame>& Frames() const { return frames_; }
  // The rectangle the strip covers, in the parent's space.
  util::Rect Bounds() const { return bounds_; }
  std::string LayoutSuffix() const { return suffix_; }
  // Every spec of the strip, as the designer reads it.
  std::string ToJson() const;

 private:
  const story::Story& story_;
  std::string suffix_;
  std::vector<StripFrame> frames_;
  util::Rect bounds_;
};

}  // namespace qh::presentation
