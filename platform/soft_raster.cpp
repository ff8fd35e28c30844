#include "platform/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qh::platform::SoftRaster {

namespace {

// A value that varies linearly over the triangle: value = c + dx * x + dy * y.
struct Plane {
  float dx = 0, dy = 0, c = 0;
  float At(float x, float y) const { return c + dx * x + dy * y; }
};

Plane PlaneThrough(const Corner& a, const Corner& b, const Corner& c, float fa, float fb, float fc, float det) {
  Plane p;
  p.dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) / det;
  p.dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) / det;
  p.c = fa - p.dx * a.x - p.dy * a.y;
  return p;
}

// Where an edge crosses a row's centre line. The edge is always taken from its upper end, so
// two triangles sharing it find the same crossing to the last bit.
struct Edge {
  float x0, y0, slope;
  Edge(const Corner& top, const Corner& bottom)
      : x0(top.x), y0(top.y), slope((bottom.x - top.x) / (bottom.y - top.y)) {}
  float At(float y) const { return x0 + (y - y0) * slope; }
};

bool Above(const Corner& a, const Corner& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

// The first pixel whose centre lies at or right of (below) `edge`.
inline int FirstCentreFrom(float edge) {
  const float f = edge - 0.5f;
  const int i = static_cast<int>(f);
  return static_cast<float>(i) < f ? i + 1 : i;
}

std::uint32_t Channel(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Blends `r, g, b` (0..255) over the pixel with alpha `a` (0..255).
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  const std::uint32_t na = 255 - a;
  const std::uint32_t dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF;
  const std::uint32_t orr = (r * a + dr * na + 127) / 255, og = (g * a + dg * na + 127) / 255,
                      ob = (b * a + db * na + 127) / 255;
  return 0xFF000000u | (orr << 16) | (og << 8) | ob;
}

}  // namespace

void DrawTriangle(const Target& target, const Picture* picture, const Corner& c0, const Corner& c1, const Corner& c2) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  if (picture && (!picture->pixels || picture->width <= 0 || picture->height <= 0)) return;
  // Corners snap to half pixels and whole texels, as the renderer's own triangles do: the same
  // scene reached two ways (a cutscene played or skipped) then draws the same pixels, however
  // its arithmetic rounded on the way.
  const float tw0 = picture ? static_cast<float>(picture->width) : 1, th0 = picture ? static_cast<float>(picture->height) : 1;
  auto snap = [&](Corner c) {
    c.x = std::round(c.x * 2) / 2;
    c.y = std::round(c.y * 2) / 2;
    c.u = std::floor(c.u * tw0 + 1e-3f) / tw0;
    c.v = std::floor(c.v * th0 + 1e-3f) / th0;
    return c;
  };
  const Corner s0 = snap(c0), s1 = snap(c1), s2 = snap(c2);
  // Top to bottom.
  const Corner* v[3] = {&s0, &s1, &s2};
  if (Above(*v[1], *v[0])) std::swap(v[0], v[1]);
  if (Above(*v[2], *v[1])) std::swap(v[1], v[2]);
  if (Above(*v[1], *v[0])) std::swap(v[0], v[1]);
  const Corner &top = *v[0], &mid = *v[1], &bottom = *v[2];
  const float det = (mid.x - top.x) * (bottom.y - top.y) - (bottom.x - top.x) * (mid.y - top.y);
  if (!(std::fabs(det) > 1e-6f) || !(bottom.y > top.y)) return;

  const float tw = picture ? static_cast<float>(picture->width) : 0, th = picture ? static_cast<float>(picture->height) : 0;
  const Plane pu = PlaneThrough(top, mid, bottom, top.u * tw, mid.u * tw, bottom.u * tw, det);
  const Plane pv = PlaneThrough(top, mid, bottom, top.v * th, mid.v * th, bottom.v * th, det);
  const bool uniform = c0.r == c1.r && c1.r == c2.r && c0.g == c1.g && c1.g == c2.g && c0.b == c1.b && c1.b == c2.b &&
                       c0.a == c1.a && c1.a == c2.a;
  const bool white = uniform && c0.r >= 1 && c0.g >= 1 && c0.b >= 1 && c0.a >= 1;
  Plane pr, pg, pb, pa;
  if (!uniform) {
    pr = PlaneThrough(top, mid, bottom, top.r * 255, mid.r * 255, bottom.r * 255, det);
    pg = PlaneThrough(top, mid, bottom, top.g * 255, mid.g * 255, bottom.g * 255, det);
    pb = PlaneThrough(top, mid, bottom, top.b * 255, mid.b * 255, bottom.b * 255, det);
    pa = PlaneThrough(top, mid, bottom, top.a * 255, mid.a * 255, bottom.a * 255, det);
  }
  const std::uint32_t ur = Channel(c0.r), ug = Channel(c0.g), ub = Channel(c0.b), ua = Channel(c0.a);

  const Edge longEdge(top, bottom);
  const Edge upperEdge = mid.y > top.y ? Edge(top, mid) : longEdge, lowerEdge = bottom.y > mid.y ? Edge(mid, bottom) : longEdge;
  // det < 0: the middle corner lies left of the long edge (y runs down).
  const bool midOnLeft = det < 0;
  const int yStart = std::max(0, FirstCentreFrom(top.y));
  const int yEnd = std::min(target.height, FirstCentreFrom(bottom.y));
  const int maxU = picture ? picture->width - 1 : 0, maxV = picture ? picture->height - 1 : 0;
  for (int y = yStart; y < yEnd; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // The short edge this row crosses; a flat one has no rows of its own.
    const bool upper = py < mid.y;
    if (upper ? !(mid.y > top.y) : !(bottom.y > mid.y)) continue;
    const Edge& shortEdge = upper ? upperEdge : lowerEdge;
    float xl = longEdge.At(py), xr = shortEdge.At(py);
    if (midOnLeft) std::swap(xl, xr);
    const int xStart = std::max(0, FirstCentreFrom(xl));
    const int xEnd = std::min(target.width, FirstCentreFrom(xr));
    if (xStart >= xEnd) continue;
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    const float px = static_cast<float>(xStart) + 0.5f;
    if (!picture) {
      float r = pr.At(px, py), g = pg.At(px, py), b = pb.At(px, py), a = pa.At(px, py);
      for (int x = xStart; x < xEnd; ++x) {
        if (uniform)
          out[x] = ua >= 255 ? 0xFF000000u | (ur << 16) | (ug << 8) | ub : Over(out[x], ur, ug, ub, ua);
        else
          out[x] = Over(out[x], Channel(r / 255), Channel(g / 255), Channel(b / 255), Channel(a / 255));
        r += pr.dx, g += pg.dx, b += pb.dx, a += pa.dx;
      }
      continue;
    }
    // Texel coordinates in 16.16 fixed point: no float conversion per pixel.
    const float fu = pu.At(px, py), fv = pv.At(px, py);
    const float lastU = fu + pu.dx * static_cast<float>(xEnd - 1 - xStart), lastV = fv + pv.dx * static_cast<float>(xEnd - 1 - xStart);
    const bool inside = std::min(fu, lastU) >= 0 && std::max(fu, lastU) < static_cast<float>(maxU + 1) &&
                        std::min(fv, lastV) >= 0 && std::max(fv, lastV) < static_cast<float>(maxV + 1);
    std::int64_t u = static_cast<std::int64_t>(fu * 65536.0f), tv = static_cast<std::int64_t>(fv * 65536.0f);
    const std::int64_t du = static_cast<std::int64_t>(pu.dx * 65536.0f), dv = static_cast<std::int64_t>(pv.dx * 65536.0f);
    const std::uint32_t* texels = picture->pixels;
    const std::ptrdiff_t pitch = picture->pitch;
    auto texel = [&](std::int64_t fxu, std::int64_t fxv) {
      if (inside) return texels[(fxv >> 16) * pitch + (fxu >> 16)];
      const std::int64_t iu = std::clamp<std::int64_t>(fxu >> 16, 0, maxU), iv = std::clamp<std::int64_t>(fxv >> 16, 0, maxV);
      return texels[iv * pitch + iu];
    };
    if (white && picture->opaque && inside) {
      // The common case, the pages and the boards: a plain copy of the texel.
      std::int32_t iu = static_cast<std::int32_t>(u), iv = static_cast<std::int32_t>(tv);
      const std::int32_t idu = static_cast<std::int32_t>(du), idv = static_cast<std::int32_t>(dv);
      const int rowPitch = static_cast<int>(pitch);
      for (int x = xStart; x < xEnd; ++x) {
        out[x] = texels[(iv >> 16) * rowPitch + (iu >> 16)] | 0xFF000000u;
        iu += idu, iv += idv;
      }
      continue;
    }
    if (white && picture->opaque) {
      for (int x = xStart; x < xEnd; ++x) {
        out[x] = texel(u, tv) | 0xFF000000u;
        u += du, tv += dv;
      }
      continue;
    }
    // Colours in 8.8 fixed point.
    std::int32_t r = 0, g = 0, b = 0, a = 0, dr = 0, dg = 0, db = 0, da = 0;
    if (!uniform) {
      r = static_cast<std::int32_t>(pr.At(px, py) * 256), g = static_cast<std::int32_t>(pg.At(px, py) * 256);
      b = static_cast<std::int32_t>(pb.At(px, py) * 256), a = static_cast<std::int32_t>(pa.At(px, py) * 256);
      dr = static_cast<std::int32_t>(pr.dx * 256), dg = static_cast<std::int32_t>(pg.dx * 256);
      db = static_cast<std::int32_t>(pb.dx * 256), da = static_cast<std::int32_t>(pa.dx * 256);
    }
    auto to8 = [](std::int32_t fixed) { return static_cast<std::uint32_t>(std::clamp(fixed >> 8, 0, 255)); };
    for (int x = xStart; x < xEnd; ++x) {
      const std::uint32_t t = texel(u, tv);
      const std::uint32_t mr = uniform ? ur : to8(r), mg = uniform ? ug : to8(g), mb = uniform ? ub : to8(b),
                          ma = uniform ? ua : to8(a);
      const std::uint32_t tr = ((t >> 16) & 0xFF) * mr / 255, tg = ((t >> 8) & 0xFF) * mg / 255,
                          tb = (t & 0xFF) * mb / 255;
      const std::uint32_t ta = (picture->opaque ? 255 : (t >> 24)) * ma / 255;
      out[x] = ta >= 255 ? 0xFF000000u | (tr << 16) | (tg << 8) | tb : Over(out[x], tr, tg, tb, ta);
      u += du, tv += dv;
      r += dr, g += dg, b += db, a += da;
    }
  }
}

}  // namespace qh::platform::SoftRaster
