#include "platform/sprite_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qh::platform {

namespace {

// ---- The rubbing out: a wipe cut into the quad as polygons ----

constexpr int kStrips = 6;      // brush strokes across the picture, top to bottom
constexpr float kBand = 0.16f;  // the soft edge of the wipe, as a share of the picture's width
constexpr float kJitter = 0.06f;  // how far one stroke's edge runs ahead of or behind the others
constexpr float kSlope = 0.25f;   // how much the edge leans (towards the bottom it is ahead)
// Fixed, so a still picture is drawn the same every time.
constexpr float kStrokeOffsets[kStrips] = {0.3f, -0.7f, 0.9f, -0.2f, 0.6f, -1.0f};

int StripOf(float vn) { return std::clamp(static_cast<int>(vn * kStrips), 0, kStrips - 1); }

// How far the ink is smudged before the rubbing out begins: 0 not at all, 1 the picked-up look.
float Smudge(const SpriteLook& l) { return std::min(l.erase / SpriteLook::kSmudged, 1.0f); }

// Where the rubbing has got to: 0 nothing rubbed out, 1 all of it.
float Wipe(const SpriteLook& l) { return std::clamp((l.erase - SpriteLook::kSmudged) / (1 - SpriteLook::kSmudged), 0.0f, 1.0f); }

// The wipe's edge across the picture, from its left: the picture shows where Height() >= 0,
// fully from kBand on. Each brush stroke's edge runs at its own offset.
struct Edge {
  float at;  // where the edge has got to along the picture
  // Without the strokes' offsets, which move it by kJitter at most.
  float Plain(float un, float vn) const { return (un + kSlope * vn) / (1 + kSlope) - at; }
  float Height(float un, float vn) const { return Plain(un, vn) + kJitter * kStrokeOffsets[StripOf(vn)]; }
};

// From before the picture's start (-kBand - kJitter) to past its end.
Edge WipeEdge(const SpriteLook& l) { return {-kBand - kJitter + Wipe(l) * (1 + 2 * kJitter + kBand)}; }

struct Corner {
  Vector2 position, uv;
  Color color;
  float un, vn;  // where it lies in the picture
};
using Polygon = std::vector<Corner>;  // convex

Corner Between(const Corner& a, const Corner& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
          {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)},
          {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
          mix(a.un, b.un),
          mix(a.vn, b.vn)};
}

// The part of the polygon where h >= 0 (h linear across it).
template <class H>
Polygon Clip(const Polygon& in, H h) {
  Polygon out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Corner &a = in[i], &b = in[(i + 1) % in.size()];
    const float ha = h(a), hb = h(b);
    if (ha >= 0) out.push_back(a);
    if ((ha >= 0) != (hb >= 0)) out.push_back(Between(a, b, ha / (ha - hb)));
  }
  return out;
}

// The pieces of one sprite's quad, gathered into one drawing: the wipe cuts a quad into dozens.
struct Batch {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  void Add(const Polygon& p, Vector2 offset, Color tint) {
    if (p.size() < 3) return;
    const int first = static_cast<int>(vertices.size());
    for (const Corner& c : p)
      vertices.push_back({{c.position.x + offset.x, c.position.y + offset.y},
                          {c.color.r * tint.r, c.color.g * tint.g, c.color.b * tint.b, c.color.a * tint.a},
                          c.uv});
    for (int i = 1; i + 1 < static_cast<int>(p.size()); ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
  }
};

// The part of the polygon the wipe has not reached, its rubbed edge fading out. Only where the
// edge runs is the picture cut into its brush strokes; beyond it, it stays whole.
void AddWiped(Batch& batch, const Polygon& p, const Edge& e, Vector2 offset, Color tint) {
  auto plain = [&](const Corner& c) { return e.Plain(c.un, c.vn); };
  batch.Add(Clip(p, [&](const Corner& c) { return plain(c) - kBand - kJitter; }), offset, tint);
  const Polygon edge = Clip(Clip(p, [&](const Corner& c) { return plain(c) + kJitter; }),
                            [&](const Corner& c) { return kBand + kJitter - plain(c); });
  if (edge.size() < 3) return;
  auto height = [&](const Corner& c) { return e.Height(c.un, c.vn); };
  for (int s = 0; s < kStrips; ++s) {
    const float top = static_cast<float>(s) / kStrips, bottom = static_cast<float>(s + 1) / kStrips;
    const Polygon stroke = Clip(Clip(edge, [&](const Corner& c) { return c.vn - top; }),
                                [&](const Corner& c) { return bottom - c.vn; });
    if (stroke.size() < 3) continue;
    batch.Add(Clip(stroke, [&](const Corner& c) { return height(c) - kBand; }), offset, tint);
    Polygon fading = Clip(Clip(stroke, height), [&](const Corner& c) { return kBand - height(c); });
    for (Corner& c : fading) c.color.a *= std::clamp(height(c) / kBand, 0.0f, 1.0f);
    batch.Add(fading, offset, tint);
  }
}

// ---- The inking in: the picture's own pixels, kept per picture at a few steps ----

// A setting inks in over kInkSteps pictures (about as often as the figures move), so each step
// is made once and the frames between draw it as a plain picture.
constexpr int kInkSteps = 16;
constexpr float kRim = 0.14f;  // the brown ink's lead on the colour, as a share of the spread
constexpr int kNoiseSize = 256;

std::uint32_t Hash(int x, int y, int octave) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(octave) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Soft blotches of several sizes that tile, 0 to 1: where the ink soaks in sooner or later.
const std::vector<float>& PaperGrain() {
  static const std::vector<float> grain = [] {
    std::vector<float> g(static_cast<std::size_t>(kNoiseSize * kNoiseSize));
    constexpr int kCells[] = {64, 32, 16, 8};
    constexpr float kWeights[] = {0.45f, 0.28f, 0.17f, 0.1f};
    for (int o = 0; o < 4; ++o) {
      const int cell = kCells[o], period = kNoiseSize / cell;
      std::vector<float> lattice(static_cast<std::size_t>(period * period));
      for (int j = 0; j < period; ++j)
        for (int i = 0; i < period; ++i)
          lattice[static_cast<std::size_t>(j * period + i)] = static_cast<float>(Hash(i, j, o) >> 8) / 16777216.0f;
      auto at = [&](int i, int j) { return lattice[static_cast<std::size_t>((j % period) * period + i % period)]; };
      for (int y = 0; y < kNoiseSize; ++y) {
        const int cy = y / cell;
        const float fy = static_cast<float>(y % cell) / static_cast<float>(cell), sy = fy * fy * (3 - 2 * fy);
        for (int x = 0; x < kNoiseSize; ++x) {
          const int cx = x / cell;
          const float fx = static_cast<float>(x % cell) / static_cast<float>(cell), sx = fx * fx * (3 - 2 * fx);
          const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
          const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
          g[static_cast<std::size_t>(y * kNoiseSize + x)] += kWeights[o] * (top + (bottom - top) * sy);
        }
      }
    }
    return g;
  }();
  return grain;
}

// When each pixel of a picture drawn w x h takes the ink, 0 to 1 - kRim: the ink soaks in from
// the middle outwards, its edge ragged by the grain. The same for every picture of that size.
struct Soaking {
  int w = 0, h = 0;
  std::vector<float> soaks;
};

const std::vector<float>& SoaksFor(int w, int h) {
  static std::vector<Soaking> kept;  // the few sizes settings are drawn at
  for (const Soaking& s : kept)
    if (s.w == w && s.h == h) return s.soaks;
  if (kept.size() >= 4) kept.erase(kept.begin());
  Soaking& k = kept.emplace_back(Soaking{w, h, std::vector<float>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))});
  const std::vector<float>& grain = PaperGrain();
  float low = 1e9f, high = -1e9f;
  for (int y = 0; y < h; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
      const float d = std::sqrt(2 * (dx * dx + dy * dy));  // 1 at the corners
      const float g = grain[static_cast<std::size_t>((y % kNoiseSize) * kNoiseSize + x % kNoiseSize)];
      const float s = 0.55f * d + 0.45f * g;
      k.soaks[static_cast<std::size_t>(y * w + x)] = s;
      low = std::min(low, s), high = std::max(high, s);
    }
  }
  const float scale = high > low ? (1 - kRim) / (high - low) : 0;
  for (float& s : k.soaks) s = (s - low) * scale;
  return k.soaks;
}

struct Inking {
  Texture source;  // held, so a texture made later cannot be mistaken for it
  int x = 0, y = 0, sw = 0, sh = 0;   // the picture's rectangle in it
  int w = 0, h = 0;                   // the size it is drawn at, at most the rectangle's
  std::vector<std::uint32_t> pixels;  // the rectangle at w x h, 0xAARRGGBB
  int step = -1;
  Texture picture;  // the picture at `step`
  std::uint64_t lastUse = 0;
};

constexpr std::size_t kInkingsKept = 4;  // settings inking in at once, at most
std::vector<Inking>& Inkings() {
  static std::vector<Inking> inkings;
  return inkings;
}

// The picture with the ink soaked in up to t: the colour where it has come, ahead of it the
// drawing in brown ink, ahead of that the paper.
Texture InkedPicture(const Inking& k, float t) {
  const std::vector<float>& soaks = SoaksFor(k.w, k.h);
  std::vector<std::uint32_t> out(k.pixels.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float e = (t - soaks[i]) / kRim;
    if (e <= 0) continue;
    const std::uint32_t p = k.pixels[i];
    if (e >= 1) {  // all there: only from 0xAARRGGBB to the bytes R, G, B, A
      out[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
      continue;
    }
    const float a = static_cast<float>(p >> 24), r = static_cast<float>(p >> 16 & 0xFF),
                g = static_cast<float>(p >> 8 & 0xFF), b = static_cast<float>(p & 0xFF);
    const float lum = 0.3f * r + 0.59f * g + 0.11f * b;
    // How much of the colour has come (none at the ink's front, all of it a rim behind).
    const float c = std::clamp((e - 0.3f) / 0.7f, 0.0f, 1.0f), ink = 1 - c;
    const float ro = r * c + ink * (0.62f * lum + 18), go = g * c + ink * (0.45f * lum + 10), bo = b * c + ink * (0.3f * lum + 6);
    const float ao = a * std::min(1.0f, e * 5);  // the front's own soft edge
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    out[i] = byte(ro) | byte(go) << 8 | byte(bo) << 16 | byte(ao) << 24;
  }
  return Texture::FromPixels(k.w, k.h, out, "inking " + k.source.Name());
}

// The picture's rectangle `uv0`..`uv1`, drawn about `drawn` pixels large, inked in as far as
// `dissolve` has got; empty when its pixels cannot be read.
Texture InkedIn(const Texture& texture, Vector2 uv0, Vector2 uv1, Vector2 drawn, float dissolve) {
  static std::uint64_t uses = 0;
  ++uses;
  const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
  const int x = static_cast<int>(std::lround(std::min(uv0.x, uv1.x) * tw));
  const int y = static_cast<int>(std::lround(std::min(uv0.y, uv1.y) * th));
  const int sw = static_cast<int>(std::lround(std::fabs(uv1.x - uv0.x) * tw));
  const int sh = static_cast<int>(std::lround(std::fabs(uv1.y - uv0.y) * th));
  if (sw <= 0 || sh <= 0 || x < 0 || y < 0 || x + sw > texture.Width() || y + sh > texture.Height()) return {};
  // Made at the size it shows (no larger than the picture), so each step costs only the pixels seen.
  const int w = std::clamp(static_cast<int>(std::lround(drawn.x)), 1, sw);
  const int h = std::clamp(static_cast<int>(std::lround(drawn.y)), 1, sh);
  std::vector<Inking>& inkings = Inkings();
  auto it = std::find_if(inkings.begin(), inkings.end(), [&](const Inking& k) {
    return k.source == texture && k.x == x && k.y == y && k.sw == sw && k.sh == sh && k.w == w && k.h == h;
  });
  if (it == inkings.end()) {
    const PixelView view = Display::PixelsOf(texture);
    if (!view) return {};
    if (inkings.size() >= kInkingsKept)
      inkings.erase(std::min_element(inkings.begin(), inkings.end(),
                                     [](const Inking& a, const Inking& b) { return a.lastUse < b.lastUse; }));
    Inking k;
    k.source = texture;
    k.x = x, k.y = y, k.sw = sw, k.sh = sh, k.w = w, k.h = h;
    k.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The pixel nearest each one's middle, as a picture shrunk by the renderer shows.
    for (int row = 0; row < h; ++row) {
      const int from = y + (2 * row + 1) * sh / (2 * h);
      for (int col = 0; col < w; ++col)
        k.pixels[static_cast<std::size_t>(row * w + col)] =
            view.pixels[static_cast<std::size_t>(from * view.pitch + x + (2 * col + 1) * sw / (2 * w))];
    }
    inkings.push_back(std::move(k));
    it = inkings.end() - 1;
  }
  it->lastUse = uses;
  const int step = std::clamp(static_cast<int>(dissolve * kInkSteps), 1, kInkSteps - 1);
  if (step != it->step || !it->picture) {
    it->picture = InkedPicture(*it, static_cast<float>(step) / kInkSteps);
    it->step = step;
  }
  return it->picture;
}

// ---- The ghost ----

constexpr float kGhostHem = 0.55f;     // from here down (a share of the picture) the ghost fades
constexpr float kGhostFeet = 0.12f;    // how much of it is left at its feet

}  // namespace

SpriteLook SpriteLook::Of(const MaterialValues& m) {
  return {std::clamp(m.GetFloat("_Erase", 0), 0.0f, 1.0f), std::clamp(m.GetFloat("_Dissolve", 1), 0.0f, 1.0f),
          m.GetFloat("_Empty", 0) >= 0.5f, m.GetFloat("_IsGhost", 0) >= 0.5f};
}

float SpriteLook::Coverage(float un, float vn) const {
  if (Gone()) return 0;
  float shown = std::clamp(WipeEdge(*this).Height(un, vn) / kBand, 0.0f, 1.0f);
  if (Wipe(*this) <= 0) shown = 1;
  if (dissolve < 1) shown *= dissolve;  // the ink comes from the middle: a share of it
  if (ghost && vn > kGhostHem) shown *= 1 - (1 - kGhostFeet) * (vn - kGhostHem) / (1 - kGhostHem);
  return shown;
}

float SpriteLook::Faintness() const { return (1 - 0.42f * Smudge(*this)) * (empty ? 0.5f : 1.0f); }

void DrawQuadWithLook(const Texture& texture, const Vertex (&quad)[4], Vector2 uv0, Vector2 uv1, Color tint,
                      const SpriteLook& look, float pixelsPerUnit) {
  if (look.Gone()) return;
  const Texture* picture = &texture;
  Vertex corners[4];
  std::copy(std::begin(quad), std::end(quad), corners);
  // A setting inking in is drawn from its picture at that step, whole.
  Texture inked;
  if (look.dissolve < 1) {
    const Vector2 drawn{std::hypot(quad[1].position.x - quad[0].position.x, quad[1].position.y - quad[0].position.y),
                        std::hypot(quad[3].position.x - quad[0].position.x, quad[3].position.y - quad[0].position.y)};
    inked = InkedIn(texture, uv0, uv1, drawn, look.dissolve);
    if (inked) {
      const float du = uv1.x - uv0.x, dv = uv1.y - uv0.y;
      for (Vertex& v : corners) v.uv = {du != 0 ? (v.uv.x - uv0.x) / du : 0, dv != 0 ? (v.uv.y - uv0.y) / dv : 0};
      uv0 = {0, 0}, uv1 = {1, 1};
      picture = &inked;
    } else {
      tint.a *= look.dissolve;  // unreadable pixels: it fades in instead
    }
  }
  // The whole quad in one colour: the software renderer draws that from a copy it keeps at the
  // size and tint shown, so a picture that is only smudged or faint costs what a plain one does.
  auto whole = [&](Vector2 offset, Color t) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {{corners[i].position.x + offset.x, corners[i].position.y + offset.y},
              {corners[i].color.r * t.r, corners[i].color.g * t.g, corners[i].color.b * t.b, corners[i].color.a * t.a},
              corners[i].uv};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Display::DrawGeometry(picture, v, kIndices);
  };
  const bool wiped = Wipe(look) > 0;
  if (!wiped && !look.empty && look.erase <= 0 && !look.ghost) return whole({}, tint);

  const float du = uv1.x - uv0.x, dv = uv1.y - uv0.y;
  Polygon p;
  for (const Vertex& v : corners)
    p.push_back({v.position, v.uv, v.color, du != 0 ? (v.uv.x - uv0.x) / du : 0, dv != 0 ? (v.uv.y - uv0.y) / dv : 0});
  // An empty frame is a faint drawing in pencil grey.
  if (look.empty) tint = {tint.r * 0.82f, tint.g * 0.8f, tint.b * 0.78f, tint.a};
  // Rubbing starts by smudging the ink: greyer, fainter, smeared a little towards the rubbing.
  const float smudge = Smudge(look);
  tint.a *= look.Faintness();
  if (smudge > 0) tint = {tint.r * (1 - 0.22f * smudge), tint.g * (1 - 0.22f * smudge), tint.b * (1 - 0.2f * smudge), tint.a};
  const Vector2 smear{0.008f * pixelsPerUnit * smudge, 0.003f * pixelsPerUnit * smudge};
  const Color smeared{tint.r, tint.g, tint.b, tint.a * 0.5f};
  // A ghost fades out towards its feet: from its hem down it is cut off and shaded by height.
  if (look.ghost) {
    Polygon upper = Clip(p, [](const Corner& c) { return kGhostHem - c.vn; });
    Polygon lower = Clip(p, [](const Corner& c) { return c.vn - kGhostHem; });
    for (Corner& c : lower) c.color.a *= 1 - (1 - kGhostFeet) * std::clamp((c.vn - kGhostHem) / (1 - kGhostHem), 0.0f, 1.0f);
    Batch batch;
    for (const Polygon* part : {&upper, &lower}) {
      if (wiped) {
        if (smudge > 0) AddWiped(batch, *part, WipeEdge(look), smear, smeared);
        AddWiped(batch, *part, WipeEdge(look), {}, tint);
      } else {
        if (smudge > 0) batch.Add(*part, smear, smeared);
        batch.Add(*part, {}, tint);
      }
    }
    if (!batch.indices.empty()) Display::DrawGeometry(picture, batch.vertices, batch.indices);
    return;
  }
  if (!wiped) {
    if (smudge > 0) whole(smear, smeared);
    return whole({}, tint);
  }
  Batch batch;
  if (smudge > 0) AddWiped(batch, p, WipeEdge(look), smear, smeared);
  AddWiped(batch, p, WipeEdge(look), {}, tint);
  if (!batch.indices.empty()) Display::DrawGeometry(picture, batch.vertices, batch.indices);
}

void DrawPencilSketch(const Vector2 (&c)[4], float alpha, float pixelsPerUnit) {
  // A point of the frame, (a, b) from its top left corner to its bottom right.
  auto at = [&](float a, float b) {
    return Vector2{c[0].x + a * (c[1].x - c[0].x) + b * (c[3].x - c[0].x),
                   c[0].y + a * (c[1].y - c[0].y) + b * (c[3].y - c[0].y)};
  };
  constexpr Color kGraphite{0.3f, 0.29f, 0.28f, 1};
  const float half = std::max(0.6f, 0.0012f * pixelsPerUnit);
  std::vector<Vertex> v;
  std::vector<int> idx;
  // A stroke of the pencil, pressed hardest in its middle.
  auto stroke = [&](Vector2 from, Vector2 to, float weight) {
    const float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    if (len <= 0) return;
    const Vector2 n{-dy / len * half, dx / len * half};
    const Vector2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const Color ends{kGraphite.r, kGraphite.g, kGraphite.b, 0};
    const Color middle{kGraphite.r, kGraphite.g, kGraphite.b, alpha * weight};
    const int base = static_cast<int>(v.size());
    const Vector2 along[3] = {from, mid, to};
    for (int k = 0; k < 3; ++k) {
      const Color col = k == 1 ? middle : ends;
      v.push_back({{along[k].x + n.x, along[k].y + n.y}, col, {}});
      v.push_back({{along[k].x - n.x, along[k].y - n.y}, col, {}});
    }
    for (int k = 0; k < 2; ++k) {
      const int i = base + 2 * k;
      idx.insert(idx.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    }
  };
  // The floor the setting will stand on, drawn twice as a sketcher does.
  stroke(at(0.1f, 0.71f), at(0.9f, 0.69f), 1);
  stroke(at(0.13f, 0.715f), at(0.86f, 0.705f), 0.6f);
  // Hatching in two corners, short strokes leaning the same way.
  for (int k = 0; k < 6; ++k) {
    const float d = 0.03f * static_cast<float>(k);
    stroke(at(0.12f + d, 0.3f), at(0.08f + d, 0.16f), 0.8f - 0.08f * static_cast<float>(k));
    stroke(at(0.78f + d, 0.88f), at(0.74f + d, 0.76f), 0.5f + 0.08f * static_cast<float>(k));
  }
  Display::DrawGeometry(nullptr, v, idx);
}

}  // namespace qh::platform
