/*
 * Picks the painter for a picture request by its kind and returns what that painter made. A pose
 * word without a pose, or a kind outside the switch, gives an empty Drawing and a reason in
 * problem, which must therefore point to a string.
 */
#include "tools/art/art.h"
#include "tools/art/figures.h"

namespace qh::art {

using presentation::PictureKind;

Drawing Still(int w, int h, double px, double py) {
  Drawing d;
  d.emplace_back(w, h, px, py);
  d.back().OriginAtPivot();
  return d;
}

Drawing DrawFigurePicture(const PictureRequest& r, std::string* problem) {
  Pose pose;
  if (!PoseOf(r.pose, pose)) {
    *problem = "no pose for the word " + r.pose;
    return {};
  }
  return FigureAnimation(LookOf(r.actor), pose, r.old);
}

Drawing DrawPicture(const PictureRequest& r, std::string* problem) {
  switch (r.kind) {
    case PictureKind::Figure: return DrawFigurePicture(r, problem);
    case PictureKind::SpecialFigure: return DrawSpecialFigure(r, problem);
    case PictureKind::Prop:
    case PictureKind::TombIcon:
    case PictureKind::Painting: return DrawProp(r, problem);
    case PictureKind::Portrait:
    case PictureKind::PropIcon:
    case PictureKind::Emanata:
    case PictureKind::BalloonFrame:
    case PictureKind::BalloonIcon:
    case PictureKind::Crown:
    case PictureKind::SettingIcon:
    case PictureKind::ActorIcon: return DrawIcon(r, problem);
    // An id other than pupil_vampire gets the ink-coloured pupils.
    case PictureKind::Pupil: return PupilPicture(r.id == "pupil_vampire");
    case PictureKind::Background: return DrawBackground(r, problem);
    // Pages of the book share the Page kind with the rest, so the id chooses between the two
    // painters.
    case PictureKind::Page: return IsBookPagePicture(r.id) ? DrawBookPagePicture(r, problem) : DrawPagePicture(r, problem);
  }
  *problem = "unknown kind";
  return {};
}

}  // namespace qh::art
