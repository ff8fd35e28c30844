// Textured, per-corner coloured triangles drawn straight into 32-bit pixels in memory
// (0xAARRGGBB). The software renderer's own triangles cost a division per pixel; the book's
// meshes cover most of the window every frame they move, so the 3D camera draws them here.
//
// Triangles sharing an edge share its pixels exactly once (a pixel belongs to a triangle when
// its centre lies inside, left and top edges included), so see-through meshes show no seams.
// Textures are sampled at the nearest texel, with no perspective correction (as the renderer
// does): meshes are fine enough for it not to show.
#pragma once

#include <cstdint>
#include <vector>

namespace qh::platform::SoftRaster {

struct Target {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pixels from one row to the next
};

struct Picture {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;
  bool opaque = true;  // every texel's alpha is 255: drawn without blending
};

struct Corner {
  float x = 0, y = 0;              // target pixels
  float u = 0, v = 0;              // 0..1 across the picture
  float r = 1, g = 1, b = 1, a = 1;  // multiplies the texel (or is the colour without a picture)
};

// Target pixels x0 <= x < x1, y0 <= y < y1.
struct Clip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Draws one triangle; `picture` null draws its corner colours alone. Either winding. Inside
// `clip` (when given) it draws exactly the pixels it draws without, and none outside.
void DrawTriangle(const Target& target, const Picture* picture, const Corner& c0, const Corner& c1, const Corner& c2,
                  const Clip* clip = nullptr);

// Joins rectangles that overlap or lie so close that one round both costs about what the two
// cost apart (each part repainted goes over every triangle that crosses it), and drops empty
// ones; past a few dozen they become one. None of those left share a pixel.
void Join(std::vector<Clip>& clips);

}  // namespace qh::platform::SoftRaster
