/*
 * Paints triangles with the software rasteriser onto small in-memory canvases and compares the
 * resulting pixels exactly. Each test fills a Canvas, lends it to DrawTriangle as a Target and
 * reads colours back from the same memory, so no display is opened. Colours here are 0xAARRGGBB,
 * with red in the high colour byte. The first three tests expect colours worked out by hand, while
 * the clipping test takes an unclipped paint as its reference.
 */
#include "platform/soft_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qh::platform::SoftRaster {
namespace {

struct Canvas {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Canvas(int w, int h, std::uint32_t fill = 0xFF000000u) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
  // The Target points into this canvas's vector, so the canvas must outlive it. Rows are packed,
  // so the last value repeats the width.
  Target AsTarget() { return {pixels.data(), width, height, width}; }
  // Alpha is masked off, so expectations are plain 0xRRGGBB. There is no bounds check: x and y
  // must lie on the canvas.
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu; }
};

Corner At(float x, float y, float u = 0, float v = 0, float a = 1) { return {x, y, u, v, 1, 1, 1, a}; }

// A grid of crooked quads, each split in two triangles, painted half see-through: a pixel
// painted twice (a seam) or never (a crack) shows as another shade.
TEST(SoftRaster, TrianglesSharingEdgesPaintEveryPixelOnce) {
  // White at alpha 0.5 over black gives 0x80 when painted once. A second coat would come out near
  // 0xC0, and a crack would stay 0.
  Canvas c(120, 90);
  constexpr int kAcross = 7, kDown = 5;
  std::vector<Corner> grid;
  for (int j = 0; j <= kDown; ++j)
    for (int i = 0; i <= kAcross; ++i) {
      // Inner corners wander off the lattice, some onto pixel centres and edges exactly.
      const float wobble = (i > 0 && i < kAcross && j > 0 && j < kDown) ? static_cast<float>((i * 7 + j * 3) % 5) * 0.75f - 1.5f : 0;
      // For i = 1, j = 1 the wobble is 10 % 5 * 0.75 - 1.5 = -1.5, which puts the corner at (22.8,
      // 24.6). Border corners get no wobble, so the outline stays a rectangle from (10, 8) to
      // (110.1, 83.5).
      grid.push_back(At(10.0f + static_cast<float>(i) * 14.3f + wobble, 8.0f + static_cast<float>(j) * 15.1f - wobble, 0, 0, 0.5f));
    }
  const auto corner = [&](int i, int j) { return grid[static_cast<std::size_t>(j * (kAcross + 1) + i)]; };
  for (int j = 0; j < kDown; ++j)
    for (int i = 0; i < kAcross; ++i) {
      DrawTriangle(c.AsTarget(), nullptr, corner(i, j), corner(i + 1, j), corner(i, j + 1));
      // The second one wound the other way round.
      DrawTriangle(c.AsTarget(), nullptr, corner(i + 1, j + 1), corner(i, j + 1), corner(i + 1, j));
    }
  int once = 0, other = 0;
  // This window lies wholly inside the grid's outline, so each of its 91 * 68 = 6188 pixels must
  // have exactly one coat.
  for (int y = 12; y < 80; ++y)
    for (int x = 14; x < 105; ++x) {
      const std::uint32_t p = c.At(x, y);
      if (p == 0x808080u) ++once; else ++other;
    }
  EXPECT_EQ(other, 0);
  EXPECT_GT(once, 5000);
}

TEST(SoftRaster, SamplesTintsAndBlendsThePicture) {
  // A 2x2 picture: red, green / blue, half see-through white.
  const std::uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
  const Picture picture{texels, 2, 2, 2, false};
  struct Case {
    const char* what;
    float r, g, b, a;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
  };
  // Alpha is not premultiplied: the white texel at 0x80 over black gives 0x80 grey, and a corner
  // alpha of 0.5 halves that to 0x40.
  const Case cases[] = {
      {"plain", 1, 1, 1, 1, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0x808080u},
      {"tinted red", 1, 0, 0, 1, 0xFF0000u, 0x000000u, 0x000000u, 0x800000u},
      {"half faded", 1, 1, 1, 0.5f, 0x800000u, 0x008000u, 0x000080u, 0x404040u},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas c(8, 8);
    const auto corner = [&](float x, float y, float u, float v) { return Corner{x, y, u, v, k.r, k.g, k.b, k.a}; };
    // The whole picture over the whole canvas, as two triangles.
    DrawTriangle(c.AsTarget(), &picture, corner(0, 0, 0, 0), corner(8, 0, 1, 0), corner(0, 8, 0, 1));
    DrawTriangle(c.AsTarget(), &picture, corner(8, 0, 1, 0), corner(8, 8, 1, 1), corner(0, 8, 0, 1));
    EXPECT_EQ(c.At(1, 1), k.topLeft);
    // The centre of (6, 1) is (6.5, 1.5), right on the diagonal x + y = 8 that both triangles
    // share, and so is that of (1, 6). If both triangles painted it, the half faded case would
    // come out too bright.
    EXPECT_EQ(c.At(6, 1), k.topRight);
    EXPECT_EQ(c.At(1, 6), k.bottomLeft);
    EXPECT_EQ(c.At(6, 6), k.bottomRight);
  }
}

TEST(SoftRaster, PaintsOnlyInsideTheTargetAndNothingForAFlatTriangle) {
  Canvas c(10, 10);
  // The long edge runs along x + y = 10, and all three corners lie far off the canvas, so painting
  // has to be cut to the target's bounds.
  const Corner red[3] = {{-50, -50, 0, 0, 1, 0, 0, 1}, {60, -50, 0, 0, 1, 0, 0, 1}, {-50, 60, 0, 0, 1, 0, 0, 1}};
  DrawTriangle(c.AsTarget(), nullptr, red[0], red[1], red[2]);
  EXPECT_EQ(c.At(0, 0), 0xFF0000u);
  EXPECT_EQ(c.At(9, 9), 0x000000u);  // beyond the long edge
  Canvas flat(10, 10);
  DrawTriangle(flat.AsTarget(), nullptr, At(1, 1), At(5, 5), At(9, 9));
  // Compares the raw pixels, alpha included, so a write that left the colour black but changed the
  // alpha would fail too.
  for (std::uint32_t p : flat.pixels) EXPECT_EQ(p, 0xFF000000u);
}

// A clipped triangle must give each pixel inside the clip what the whole triangle gives it (the
// 3D camera repaints only the parts of a frame that changed), whatever it does with its texels.
TEST(SoftRaster, AClippedTriangleDrawsInsideTheClipExactlyWhatTheWholeOneDraws) {
  std::vector<std::uint32_t> texels(16 * 16);
  for (std::size_t i = 0; i < texels.size(); ++i)
    texels[i] = (i % 3 == 0 ? 0x80000000u : 0xFF000000u) | static_cast<std::uint32_t>(i * 0x010305u & 0xFFFFFFu);
  const Picture opaque{texels.data(), 16, 16, 16, true}, seeThrough{texels.data(), 16, 16, 16, false};
  struct Case {
    const char* what;
    const Picture* picture;
    Corner a, b, c;
  };
  // Corners off the pixel grid; the picture reaches past the triangle's texels on purpose.
  const Corner plain[3] = {{3.2f, 2.7f, -0.1f, 0}, {57.6f, 9.1f, 1.1f, 0.2f}, {14.3f, 41.8f, 0.3f, 1}};
  auto coloured = [&](int i, float r, float g, float b, float a) {
    Corner k = plain[i];
    k.r = r, k.g = g, k.b = b, k.a = a;
    return k;
  };
  const Case cases[] = {
      {"opaque picture", &opaque, plain[0], plain[1], plain[2]},
      {"tinted see-through picture", &seeThrough, coloured(0, 1, 0.5f, 0.2f, 0.7f), coloured(1, 1, 0.5f, 0.2f, 0.7f),
       coloured(2, 1, 0.5f, 0.2f, 0.7f)},
      {"shaded opaque picture", &opaque, coloured(0, 1, 1, 1, 1), coloured(1, 0.2f, 0.6f, 1, 1), coloured(2, 0, 0.3f, 0.9f, 1)},
      {"shaded see-through picture", &seeThrough, coloured(0, 1, 1, 1, 0.3f), coloured(1, 0.2f, 0.6f, 1, 1),
       coloured(2, 0, 0.3f, 0.9f, 0.6f)},
      {"one colour", nullptr, coloured(0, 0.9f, 0.1f, 0.4f, 1), coloured(1, 0.9f, 0.1f, 0.4f, 1), coloured(2, 0.9f, 0.1f, 0.4f, 1)},
      {"one colour see-through", nullptr, coloured(0, 0.9f, 0.1f, 0.4f, 0.5f), coloured(1, 0.9f, 0.1f, 0.4f, 0.5f),
       coloured(2, 0.9f, 0.1f, 0.4f, 0.5f)},
      {"colours that vary", nullptr, coloured(0, 1, 0, 0, 1), coloured(1, 0, 1, 0, 0.5f), coloured(2, 0, 0, 1, 0.2f)},
  };
  // Clips include x0 and y0 but exclude x1 and y1. Two of them reach past the 60x45 canvas, and
  // the last is a single column wide.
  const Clip clips[] = {{20, 5, 37, 30}, {0, 0, 9, 60}, {-5, 30, 70, 70}, {40, 0, 41, 50}};
  // A ground that is neither black nor grey shows up both a wrong blend and a stray write outside
  // the clip.
  constexpr std::uint32_t kGround = 0xFF336699u;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas whole(60, 45, kGround);
    DrawTriangle(whole.AsTarget(), k.picture, k.a, k.b, k.c);
    for (const Clip& clip : clips) {
      SCOPED_TRACE(::testing::Message() << "clip " << clip.x0 << "," << clip.y0 << " to " << clip.x1 << "," << clip.y1);
      Canvas part(60, 45, kGround);
      DrawTriangle(part.AsTarget(), k.picture, k.a, k.b, k.c, &clip);
      int wrong = 0, drawnInside = 0;
      for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
          const bool inside = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
          const std::uint32_t want = inside ? whole.At(x, y) : kGround & 0xFFFFFFu;
          wrong += part.At(x, y) != want;
          // Counts pixels the whole triangle really changed, so that a clip which missed it could
          // not pass by comparing ground with ground.
          drawnInside += inside && whole.At(x, y) != (kGround & 0xFFFFFFu);
        }
      EXPECT_EQ(wrong, 0);
      if (clip.x1 - clip.x0 > 5) {
        EXPECT_GT(drawnInside, 0) << "the clip crosses the triangle";
      }
    }
  }
}

}  // namespace
}  // namespace qh::platform::SoftRaster
