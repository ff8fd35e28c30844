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
  Target AsTarget() { return {pixels.data(), width, height, width}; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu; }
};

Corner At(float x, float y, float u = 0, float v = 0, float a = 1) { return {x, y, u, v, 1, 1, 1, a}; }

// A grid of crooked quads, each split in two triangles, painted half see-through: a pixel
// painted twice (a seam) or never (a crack) shows as another shade.
TEST(SoftRaster, TrianglesSharingEdgesPaintEveryPixelOnce) {
  Canvas c(120, 90);
  constexpr int kAcross = 7, kDown = 5;
  std::vector<Corner> grid;
  for (int j = 0; j <= kDown; ++j)
    for (int i = 0; i <= kAcross; ++i) {
      // Inner corners wander off the lattice, some onto pixel centres and edges exactly.
      const float wobble = (i > 0 && i < kAcross && j > 0 && j < kDown) ? static_cast<float>((i * 7 + j * 3) % 5) * 0.75f - 1.5f : 0;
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
    EXPECT_EQ(c.At(6, 1), k.topRight);
    EXPECT_EQ(c.At(1, 6), k.bottomLeft);
    EXPECT_EQ(c.At(6, 6), k.bottomRight);
  }
}

TEST(SoftRaster, PaintsOnlyInsideTheTargetAndNothingForAFlatTriangle) {
  Canvas c(10, 10);
  const Corner red[3] = {{-50, -50, 0, 0, 1, 0, 0, 1}, {60, -50, 0, 0, 1, 0, 0, 1}, {-50, 60, 0, 0, 1, 0, 0, 1}};
  DrawTriangle(c.AsTarget(), nullptr, red[0], red[1], red[2]);
  EXPECT_EQ(c.At(0, 0), 0xFF0000u);
  EXPECT_EQ(c.At(9, 9), 0x000000u);  // beyond the long edge
  Canvas flat(10, 10);
  DrawTriangle(flat.AsTarget(), nullptr, At(1, 1), At(5, 5), At(9, 9));
  for (std::uint32_t p : flat.pixels) EXPECT_EQ(p, 0xFF000000u);
}

}  // namespace
}  // namespace qh::platform::SoftRaster
