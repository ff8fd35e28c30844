// Which pictures show an actor of a solved story in a frame, and which background and template
// show the frame's setting: ids composed from the tables of picture_tables.h and checked against
// the pictures that exist. Stateless: every answer is a function of the story, the frame and
// what the picture source holds.
//
// The picture source is handed in, so the specs run against the game's loader, against a test's
// own set of pictures, or against a counting wrapper that finds the ids that fell back.
#pragma once

#include <string>
#include <vector>

#include "presentation/animation_loader.h"
#include "presentation/picture_tables.h"
#include "story/records.h"

namespace qh::presentation {

using story::ExpressionInfo;
using story::Story;

// ---- Where pictures come from -----------------------------------------------------------------

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // Never null; the error picture (first frame notFound) for an id that does not exist.
  virtual FrameArray GetFrames(const std::string& id, bool silent) const = 0;
  // Whether a setting template loads from that resource path.
  virtual bool HasSettingTemplate(const std::string& path) const = 0;

  bool HasFrames(const std::string& id) const;
  int FrameCount(const std::string& id) const;
};

// The game's own: a loader for pictures (the controller's, for the game), the resource store
// for templates.
class LoaderPictures : public PictureSource {
 public:
  explicit LoaderPictures(AnimationLoader& loader) : loader_(loader) {}
  FrameArray GetFrames(const std::string& id, bool silent) const override;
  bool HasSettingTemplate(const std::string& path) const override;

 private:
  AnimationLoader& loader_;
};

// ---- Actor specs ------------------------------------------------------------------------------

struct ActorDetailSpec {
  std::string anim;  // empty: nothing shown
  int zOffset = 0;   // drawing order relative to the body
  bool flippedAsset = false;  // drawn mirrored relative to the actor's facing
  bool noAnimation = false;   // only the last picture
  bool IsSet() const { return !anim.empty(); }
};

struct ActorAnimationSpec {
  ActorDetailSpec body, bodyFront, face, mask, liedAbout, emanata, sharedEmanata, graveCorpse, balloonFrame,
      balloonIcon, crown, eye, pictureIcon, eyeTarget, cageBars;
  std::string idlePoseId;
  PupilState pupilState = PupilState::Staring_At_Screen;
  std::vector<std::string> pupilSpriteIds;  // per body picture; empty: no pupil in that picture
  ActorId sharesEmanataWith = ActorId::None;
  int totalFrames = 0;
  bool isGhost = false;
  bool castsGroundShadows = false;
  bool animateShader = false;
  bool facingLeft = false;
  bool invisible = false;  // nothing of the actor is drawn
  bool sittingOnThroneHack = false;
  std::string loopAnimationId;  // empty: none
  ExpressionInfo originalExpression;
  int zOffset = 0;  // drawing order of the whole actor
};

// Options of the game that change a picture.
struct AnimationOptions {
  bool tunedForVideoRecording = false;
};

struct SettingAnimationSpec {
  std::string templateId;    // resource path of the setting's template; empty: none loads
  std::string borderId;      // not used
  std::string backgroundId;  // empty: no background exists
  bool computeProportionalAnchorPoints = false;  // the template of another layout was taken
};

namespace Animations {

// The picture prefix of an actor ("adam" for Romeo), and a text lowered ("error_sprite" if empty).
std::string str(ActorId id);
std::string str(const std::string& text);

ActorAnimationSpec GetActorAnimation(const Story& story, int frame, ActorId actor,
                                     const PictureSource& pictures, const AnimationOptions& options = {});
void FillActorAnimationSpec(ActorAnimationSpec& spec, const Story& story, int frame, ActorId actor,
                            const PictureSource& pictures, const AnimationOptions& options = {});
void FillActorAnimationAsEmpty(ActorAnimationSpec& spec, const Story& story, int frame);

// Every detail of a spec with its field name, in field order (for drawing, dumps and tests).
struct NamedDetail {
  const char* name;
  const ActorDetailSpec* detail;
};
std::vector<NamedDetail> Details(const ActorAnimationSpec& spec);

// ---- Setting specs ----------------------------------------------------------------------------

// `layoutSuffix` is the page's "wide3", "ipad6", ...
SettingAnimationSpec GetSettingSpec(const Story& story, int frame, const std::string& layoutSuffix,
                                    const PictureSource& pictures);
std::string GetSettingToolIcon(Setting setting);
std::string GetActorToolIcon(ActorId id, const PictureSource& pictures);

}  // namespace Animations
}  // namespace qh::presentation
