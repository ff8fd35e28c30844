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

inline std::uint32_t To8(std::int32_t fixed) { return static_cast<std::uint32_t>(std::clamp(fixed >> 8, 0, 255)); }

// One row's run of pixels: where it starts in the target, how many, and the texel and colour
// values at its first pixel with their steps to the next (16.16 texels, 8.8 colours).
struct Span {
  std::uint32_t* out;
  int count;
  std::int32_t u, v, du, dv;
  std::int32_t r, g, b, a, dr, dg, db, da;
};

struct Texels {
  const std::uint32_t* pixels;
  std::int32_t pitch, maxU, maxV;
  bool clamped;  // some texel of the span lies outside the picture: each is clamped
  std::uint32_t At(std::int32_t u, std::int32_t v) const {
    std::int32_t iu = u >> 16, iv = v >> 16;
    if (clamped) iu = std::clamp(iu, 0, maxU), iv = std::clamp(iv, 0, maxV);
    return pixels[static_cast<std::ptrdiff_t>(iv) * pitch + iu];
  }
};

// What a span does with each texel, decided once per triangle.
enum class Look {
  Copy,        // an opaque picture in white: the texel itself
  Tint,        // the texel times one colour, blended by its alpha
  Shade,       // the texel times a colour that varies, blended
  ShadeOpaque, // an opaque picture times a colour that varies, every corner opaque
  Fill,        // one colour, opaque
  FillBlend,   // one colour, see-through
  Gradient,    // colours that vary, blended
};

template <Look kLook>
void DrawSpan(const Span& s, const Texels& t, bool opaqueTexels, std::uint32_t ur, std::uint32_t ug, std::uint32_t ub,
              std::uint32_t ua) {
  std::uint32_t* out = s.out;
  std::int32_t u = s.u, v = s.v;
  std::int32_t r = s.r, g = s.g, b = s.b, a = s.a;
  for (int i = 0; i < s.count; ++i) {
    if constexpr (kLook == Look::Copy) {
      out[i] = t.At(u, v) | 0xFF000000u;
    } else if constexpr (kLook == Look::Tint || kLook == Look::Shade) {
      const std::uint32_t texel = t.At(u, v);
      std::uint32_t mr = ur, mg = ug, mb = ub, ma = ua;
      if constexpr (kLook == Look::Shade) mr = To8(r), mg = To8(g), mb = To8(b), ma = To8(a);
      const std::uint32_t tr = ((texel >> 16) & 0xFF) * mr / 255, tg = ((texel >> 8) & 0xFF) * mg / 255,
                          tb = (texel & 0xFF) * mb / 255;
      const std::uint32_t ta = (opaqueTexels ? 255 : (texel >> 24)) * ma / 255;
      out[i] = ta >= 255 ? 0xFF000000u | (tr << 16) | (tg << 8) | tb : Over(out[i], tr, tg, tb, ta);
    } else if constexpr (kLook == Look::ShadeOpaque) {
      const std::uint32_t texel = t.At(u, v);
      const std::uint32_t mr = To8(r), mg = To8(g), mb = To8(b);
      out[i] = 0xFF000000u | ((((texel >> 16) & 0xFF) * mr / 255) << 16) | ((((texel >> 8) & 0xFF) * mg / 255) << 8) |
               ((texel & 0xFF) * mb / 255);
    } else if constexpr (kLook == Look::Fill) {
      out[i] = 0xFF000000u | (ur << 16) | (ug << 8) | ub;
    } else if constexpr (kLook == Look::FillBlend) {
      out[i] = Over(out[i], ur, ug, ub, ua);
    } else {
      out[i] = Over(out[i], To8(r), To8(g), To8(b), To8(a));
    }
    if constexpr (kLook != Look::Fill && kLook != Look::FillBlend && kLook != Look::Gradient) u += s.du, v += s.dv;
    if constexpr (kLook == Look::Shade || kLook == Look::ShadeOpaque || kLook == Look::Gradient) r += s.dr, g += s.dg, b += s.db, a += s.da;
  }
}

}  // namespace

void DrawTriangle(const Target& target, const Picture* picture, const Corner& c0, const Corner& c1, const Corner& c2,
                  const Clip* clip) {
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
  // Every corner opaque: the interpolated alpha is too (the fixed-point steps never dip below).
  const bool opaqueCorners = c0.a >= 1 && c1.a >= 1 && c2.a >= 1;
  const Look look = picture ? (white && picture->opaque ? Look::Copy
                               : uniform              ? Look::Tint
                               : picture->opaque && opaqueCorners ? Look::ShadeOpaque
                                                                   : Look::Shade)
                            : (uniform ? (ua >= 255 ? Look::Fill : Look::FillBlend) : Look::Gradient);
  const bool opaqueTexels = picture && picture->opaque;

  const Edge longEdge(top, bottom);
  const Edge upperEdge = mid.y > top.y ? Edge(top, mid) : longEdge, lowerEdge = bottom.y > mid.y ? Edge(mid, bottom) : longEdge;
  // det < 0: the middle corner lies left of the long edge (y runs down).
  const bool midOnLeft = det < 0;
  const int yStart = std::max(clip ? std::max(0, clip->y0) : 0, FirstCentreFrom(top.y));
  const int yEnd = std::min(clip ? std::min(target.height, clip->y1) : target.height, FirstCentreFrom(bottom.y));
  const int clipX0 = clip ? std::max(0, clip->x0) : 0, clipX1 = clip ? std::min(target.width, clip->x1) : target.width;
  const int maxU = picture ? picture->width - 1 : 0, maxV = picture ? picture->height - 1 : 0;
  Texels texels{picture ? picture->pixels : nullptr, picture ? picture->pitch : 0, maxU, maxV, false};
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
    // Inside a clip the span starts later, with every value stepped on to where it starts, so
    // each pixel it draws gets what it gets unclipped.
    const int from = std::max(xStart, clipX0), to = std::min(xEnd, clipX1);
    if (from >= to) continue;
    const int skip = from - xStart;
    Span span{};
    span.out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + from;
    span.count = to - from;
    const float px = static_cast<float>(xStart) + 0.5f;
    if (picture) {
      const float fu = pu.At(px, py), fv = pv.At(px, py);
      const float lastU = fu + pu.dx * static_cast<float>(xEnd - 1 - xStart), lastV = fv + pv.dx * static_cast<float>(xEnd - 1 - xStart);
      texels.clamped = !(std::min(fu, lastU) >= 0 && std::max(fu, lastU) < static_cast<float>(maxU + 1) &&
                         std::min(fv, lastV) >= 0 && std::max(fv, lastV) < static_cast<float>(maxV + 1));
      // Texel coordinates in 16.16 fixed point: no float conversion per pixel.
      span.u = static_cast<std::int32_t>(static_cast<std::int64_t>(fu * 65536.0f));
      span.v = static_cast<std::int32_t>(static_cast<std::int64_t>(fv * 65536.0f));
      span.du = static_cast<std::int32_t>(static_cast<std::int64_t>(pu.dx * 65536.0f));
      span.dv = static_cast<std::int32_t>(static_cast<std::int64_t>(pv.dx * 65536.0f));
      span.u += span.du * skip, span.v += span.dv * skip;
      // The next row's texels are asked for now: a page's rows lie far apart in its picture,
      // and waiting for each would cost more than drawing it.
      if (y + 1 < yEnd) {
        const float nu = std::clamp(fu + pu.dy, 0.0f, static_cast<float>(maxU)), nv = std::clamp(fv + pv.dy, 0.0f, static_cast<float>(maxV));
        const std::uint32_t* next = texels.pixels + static_cast<std::ptrdiff_t>(nv) * texels.pitch + static_cast<std::ptrdiff_t>(nu);
        __builtin_prefetch(next);
        __builtin_prefetch(next + 16);
      }
    }
    if (!uniform) {
      // Colours in 8.8 fixed point; without a picture they round to the nearest step.
      const float half = picture ? 0 : 0.5f;
      span.r = static_cast<std::int32_t>((pr.At(px, py) + half) * 256), span.g = static_cast<std::int32_t>((pg.At(px, py) + half) * 256);
      span.b = static_cast<std::int32_t>((pb.At(px, py) + half) * 256), span.a = static_cast<std::int32_t>((pa.At(px, py) + half) * 256);
      span.dr = static_cast<std::int32_t>(pr.dx * 256), span.dg = static_cast<std::int32_t>(pg.dx * 256);
      span.db = static_cast<std::int32_t>(pb.dx * 256), span.da = static_cast<std::int32_t>(pa.dx * 256);
      span.r += span.dr * skip, span.g += span.dg * skip, span.b += span.db * skip, span.a += span.da * skip;
    }
    switch (look) {
      case Look::Copy: DrawSpan<Look::Copy>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
      case Look::Tint: DrawSpan<Look::Tint>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
      case Look::Shade: DrawSpan<Look::Shade>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
      case Look::ShadeOpaque: DrawSpan<Look::ShadeOpaque>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
      case Look::Fill: DrawSpan<Look::Fill>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
      case Look::FillBlend: DrawSpan<Look::FillBlend>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
      case Look::Gradient: DrawSpan<Look::Gradient>(span, texels, opaqueTexels, ur, ug, ub, ua); break;
    }
  }
}

namespace {
bool Empty(const Clip& c) { return c.x1 <= c.x0 || c.y1 <= c.y0; }
long long Area(const Clip& c) { return Empty(c) ? 0 : static_cast<long long>(c.x1 - c.x0) * (c.y1 - c.y0); }
Clip Union(const Clip& a, const Clip& b) { return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)}; }
}  // namespace

void Join(std::vector<Clip>& clips) {
  clips.erase(std::remove_if(clips.begin(), clips.end(), Empty), clips.end());
  constexpr std::size_t kMostParts = 32;
  auto all = [&] {
    Clip u = clips.front();
    for (const Clip& c : clips) u = Union(u, c);
    clips = {u};
  };
  // So many that joining them costs more than it saves.
  if (clips.size() > 8 * kMostParts) return all();
  constexpr long long kPartCost = 48 * 48;  // what a part costs for being one, in pixels
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < clips.size(); ++i)
      for (std::size_t j = i + 1; j < clips.size();) {
        const Clip u = Union(clips[i], clips[j]);
        const bool overlap = std::max(clips[i].x0, clips[j].x0) < std::min(clips[i].x1, clips[j].x1) &&
                             std::max(clips[i].y0, clips[j].y0) < std::min(clips[i].y1, clips[j].y1);
        if (overlap || Area(u) <= Area(clips[i]) + Area(clips[j]) + kPartCost) {
          clips[i] = u;
          clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        } else {
          ++j;
        }
      }
  }
  if (clips.size() > kMostParts) all();
}

}  // namespace qh::platform::SoftRaster
