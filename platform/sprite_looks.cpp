#include "platform/sprite_looks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qh::platform {

namespace {

constexpr int kStrips = 6;         // brush strokes across the picture, top to bottom
constexpr float kBand = 0.16f;     // the soft edge of a wipe, as a share of the picture's width
constexpr float kJitter = 0.06f;   // how far one stroke's edge runs ahead of or behind the others
constexpr float kInkLead = 0.3f;   // how far the ink wash of a dissolve runs ahead of the colour
constexpr Color kInkWash{0.66f, 0.54f, 0.42f, 0.5f};
constexpr Color kGraphite{0.3f, 0.29f, 0.28f, 1};
// Fixed, so a still picture is drawn the same every time.
constexpr float kStrokeOffsets[kStrips] = {0.3f, -0.7f, 0.9f, -0.2f, 0.6f, -1.0f};

int StripOf(float vn) { return std::clamp(static_cast<int>(vn * kStrips), 0, kStrips - 1); }

// How far the ink is smudged before the rubbing out begins: 0 not at all, 1 the picked-up look.
float Smudge(const SpriteLook& l) { return std::min(l.erase / SpriteLook::kSmudged, 1.0f); }

// Where the rubbing has got to: 0 nothing rubbed out, 1 all of it.
float Wipe(const SpriteLook& l) { return std::clamp((l.erase - SpriteLook::kSmudged) / (1 - SpriteLook::kSmudged), 0.0f, 1.0f); }

// A wipe's edge across the picture: the picture shows where Height() >= 0, fully from kBand on.
// Both edges lean a little, and each brush stroke's edge runs at its own offset.
struct Edge {
  float slope;   // how much the edge leans (vn against un)
  float at;      // where the edge has got to along the picture
  float jitter;  // share of kJitter a stroke's edge is moved by
  bool showsBehind;  // the picture shows on the side the edge has passed (a dissolve)
  bool fades = true;  // false: a hard cut, for an edge that lies under another picture's
  // Without the strokes' offsets, which move it by Reach() at most.
  float Plain(float un, float vn) const {
    const float g = (un + slope * vn) / (1 + slope);
    return showsBehind ? at - g : g - at;
  }
  float Reach() const { return jitter * kJitter; }
  float Height(float un, float vn) const {
    const float moved = jitter * kJitter * kStrokeOffsets[StripOf(vn)];
    return Plain(un, vn) + (showsBehind ? -moved : moved);
  }
};

// The edges a look's picture is cut by: the rubbing out, the colour painted in, its ink wash.
struct Edges {
  std::array<Edge, 3> edges;
  int count = 0;
};

Edges ColourEdges(const SpriteLook& l) {
  Edges e;
  if (Wipe(l) > 0)  // from the start of the picture (-kBand - kJitter) past its end
    e.edges[e.count++] = {0.25f, -kBand - kJitter + Wipe(l) * (1 + 2 * kJitter + kBand), 0.6f, false};
  if (l.dissolve < 1) e.edges[e.count++] = {0.15f, -kJitter + l.dissolve * (1 + 2 * kJitter + kBand), 1, true};
  return e;
}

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

// The pieces of one sprite's quad, gathered into one drawing: a look cuts a quad into dozens.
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

// The polygon cut by the edges, each piece shaded by how much of it shows. Only where an edge
// runs is the picture cut into its brush strokes; on either side it stays whole or is left out.
void AddCut(Batch& batch, const Polygon& p, const Edge* edges, int count, Vector2 offset, Color tint) {
  if (p.size() < 3) return;
  if (count == 0) return batch.Add(p, offset, tint);
  const Edge& e = edges[0];
  const float band = e.fades ? kBand : 0, reach = e.Reach();
  auto plain = [&](const Corner& c) { return e.Plain(c.un, c.vn); };
  AddCut(batch, Clip(p, [&](const Corner& c) { return plain(c) - band - reach; }), edges + 1, count - 1, offset, tint);
  const Polygon edge = Clip(Clip(p, [&](const Corner& c) { return plain(c) + reach; }),
                            [&](const Corner& c) { return band + reach - plain(c); });
  if (edge.size() < 3) return;
  auto height = [&](const Corner& c) { return e.Height(c.un, c.vn); };
  for (int s = 0; s < kStrips; ++s) {
    const float top = static_cast<float>(s) / kStrips, bottom = static_cast<float>(s + 1) / kStrips;
    const Polygon stroke = Clip(Clip(edge, [&](const Corner& c) { return c.vn - top; }),
                                [&](const Corner& c) { return bottom - c.vn; });
    if (stroke.size() < 3) continue;
    AddCut(batch, Clip(stroke, [&](const Corner& c) { return height(c) - band; }), edges + 1, count - 1, offset, tint);
    if (!e.fades) continue;
    Polygon fading = Clip(Clip(stroke, height), [&](const Corner& c) { return band - height(c); });
    for (Corner& c : fading) c.color.a *= std::clamp(height(c) / band, 0.0f, 1.0f);
    AddCut(batch, fading, edges + 1, count - 1, offset, tint);
  }
}

void AddStrokes(Batch& batch, const Polygon& quad, const Edges& edges, Vector2 offset, Color tint) {
  AddCut(batch, quad, edges.edges.data(), edges.count, offset, tint);
}

}  // namespace

SpriteLook SpriteLook::Of(const MaterialValues& m) {
  return {std::clamp(m.GetFloat("_Erase", 0), 0.0f, 1.0f), std::clamp(m.GetFloat("_Dissolve", 1), 0.0f, 1.0f),
          m.GetFloat("_Empty", 0) >= 0.5f};
}

float SpriteLook::Coverage(float un, float vn) const {
  if (Gone()) return 0;
  const Edges e = ColourEdges(*this);
  float shown = 1;
  for (int i = 0; i < e.count; ++i) shown *= std::clamp(e.edges[static_cast<std::size_t>(i)].Height(un, vn) / kBand, 0.0f, 1.0f);
  return shown;
}

float SpriteLook::Faintness() const { return (1 - 0.42f * Smudge(*this)) * (empty ? 0.5f : 1.0f); }

void DrawQuadWithLook(const Texture& texture, const Vertex (&quad)[4], Vector2 uv0, Vector2 uv1, Color tint,
                      const SpriteLook& look, float pixelsPerUnit) {
  if (look.Gone()) return;
  // The whole quad in one colour: the software renderer draws that from a copy it keeps at the
  // size and tint shown, so a picture that is only smudged or faint costs what a plain one does.
  auto whole = [&](Vector2 offset, Color t) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {{quad[i].position.x + offset.x, quad[i].position.y + offset.y},
              {quad[i].color.r * t.r, quad[i].color.g * t.g, quad[i].color.b * t.b, quad[i].color.a * t.a},
              quad[i].uv};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Display::DrawGeometry(&texture, v, kIndices);
  };
  if (look.Plain()) return whole({}, tint);
  const float du = uv1.x - uv0.x, dv = uv1.y - uv0.y;
  Polygon p;
  for (const Vertex& v : quad)
    p.push_back({v.position, v.uv, v.color, du != 0 ? (v.uv.x - uv0.x) / du : 0, dv != 0 ? (v.uv.y - uv0.y) / dv : 0});

  Batch batch;
  // An empty frame is a faint drawing in pencil grey.
  if (look.empty) tint = {tint.r * 0.82f, tint.g * 0.8f, tint.b * 0.78f, tint.a};
  // Rubbing starts by smudging the ink: greyer, fainter, smeared a little towards the rubbing.
  const float smudge = Smudge(look);
  tint.a *= look.Faintness();
  const Edges cuts = ColourEdges(look);
  const bool uncut = cuts.count == 0;
  if (smudge > 0) {
    tint = {tint.r * (1 - 0.22f * smudge), tint.g * (1 - 0.22f * smudge), tint.b * (1 - 0.2f * smudge), tint.a};
    const Vector2 smear{0.008f * pixelsPerUnit * smudge, 0.003f * pixelsPerUnit * smudge};
    const Color smeared{tint.r, tint.g, tint.b, tint.a * 0.5f};
    if (uncut) whole(smear, smeared);
    else AddStrokes(batch, p, cuts, smear, smeared);
  }
  if (uncut) return whole({}, tint);
  // A dissolve lays down the ink first: a brown wash of the picture runs ahead of its colour.
  if (look.dissolve < 1) {
    // Only where the colour has not yet come: the wash runs from the colour's edge onwards.
    Edges ink = ColourEdges(look);
    Edge& front = ink.edges[static_cast<std::size_t>(ink.count - 1)];
    ink.edges[static_cast<std::size_t>(ink.count++)] = {front.slope, front.at - kBand / 2, front.jitter, false, false};
    front.at += kInkLead;
    AddStrokes(batch, p, ink, {}, {tint.r * kInkWash.r, tint.g * kInkWash.g, tint.b * kInkWash.b, tint.a * kInkWash.a});
  }
  AddStrokes(batch, p, cuts, {}, tint);
  if (!batch.indices.empty()) Display::DrawGeometry(&texture, batch.vertices, batch.indices);
}

void DrawPencilSketch(const Vector2 (&c)[4], float alpha, float pixelsPerUnit) {
  // A point of the frame, (a, b) from its top left corner to its bottom right.
  auto at = [&](float a, float b) {
    return Vector2{c[0].x + a * (c[1].x - c[0].x) + b * (c[3].x - c[0].x),
                   c[0].y + a * (c[1].y - c[0].y) + b * (c[3].y - c[0].y)};
  };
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
