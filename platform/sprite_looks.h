// The page's looks that change how a sprite is drawn, not only its tint: a picture being rubbed
// out ("_Erase" rising to 1: smudged first, then wiped away from one side in ragged brush
// strokes), a newly placed setting inked in ("_Dissolve" from 0 to 1: the ink soaks into the
// paper from the middle of the picture with a ragged edge, the drawing in brown ink ahead of its
// colour), an empty frame as a faint pencil sketch ("_Empty") and a ghost fading out towards its
// feet ("_IsGhost"). The wipe and the ghost cut the sprite's quad into a few polygons; the
// inking in draws the picture's own pixels, made again only a few times in the whole dissolve.
// A plain picture, or one only smudged or faint, is still one quad in one colour.
#pragma once

#include "platform/display.h"
#include "platform/scene.h"

namespace qh::platform {

struct SpriteLook {
  float erase = 0;     // 0 the picture; smudged up to kSmudged; rubbed out after; 1 gone
  float dissolve = 1;  // 0 nothing yet; 1 the whole picture
  bool empty = false;
  bool ghost = false;

  static constexpr float kSmudged = 0.3f;  // the faded figure a character leaves when picked up

  static SpriteLook Of(const MaterialValues& material);
  bool Gone() const { return erase >= 1 || dissolve <= 0; }
  // How much of the point (un, vn) of the picture (0 to 1 across its rectangle, from the top
  // left) still shows under the erase, the dissolve and a ghost's fading: 0 none, 1 all.
  float Coverage(float un, float vn) const;
  // The share of the picture's opacity the smudging and the empty frame's faintness leave.
  float Faintness() const;
};

// One quad of a sprite drawn under the look: corners in target pixels, clockwise from the top
// left, their texture coordinates spanning the sprite's rectangle from uv0 (top left) to uv1.
// `tint` is the sprite's colour before any look; `pixelsPerUnit` the target's scale.
void DrawQuadWithLook(const Texture& texture, const Vertex (&quad)[4], Vector2 uv0, Vector2 uv1, Color tint,
                      const SpriteLook& look, float pixelsPerUnit);
// The pencil marks drawn over an empty frame: a floor line and two patches of hatching.
void DrawPencilSketch(const Vector2 (&corners)[4], float alpha, float pixelsPerUnit);

}  // namespace qh::platform
