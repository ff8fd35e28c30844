#include "platform/display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/log.h"
#include "platform/soft_raster.h"

namespace qh::platform {

namespace {

// Upright pictures are drawn at the size they show (the software renderer's fast path).
bool s_softwareSprites = false;
// Drawings are carried out again only where they changed (in software, unless QH_DRAW_WHOLE is
// set: then every changed drawing is carried out whole, to compare).
bool s_inPart = false;

// One drawing call as recorded. Drawing is recorded per target and carried out when the
// target's recording ends; a recording that starts with a clear and repeats the target's
// previous one exactly would give the same pixels, so it is dropped instead (an unchanged
// frame is then neither drawn nor shown).
struct Command {
  enum class Kind : std::uint8_t { Clear, Fill, Clip, NoClip, Copy, Geometry, Picture };
  Kind kind = Kind::Clear;
  int blend = 0;              // the texture's blend mode when recorded
  SDL_Color color{0, 0, 0, 0};  // clear and fill colour, or the copy's tint
  std::uint64_t texture = 0;  // the texture drawn (its id), 0 for none
  std::uint64_t revision = 0; // its content then
  SDL_FRect rect{0, 0, 0, 0};
  SDL_Rect clip{0, 0, 0, 0};
  SDL_FRect source{0, 0, 0, 0};  // an upright picture's texels (negative extents: mirrored)
  std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;

  bool operator==(const Command& o) const {
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return kind == o.kind && blend == o.blend && same(color, o.color) && texture == o.texture &&
           revision == o.revision && std::memcmp(&rect, &o.rect, sizeof rect) == 0 &&
           std::memcmp(&clip, &o.clip, sizeof clip) == 0 && std::memcmp(&source, &o.source, sizeof source) == 0 &&
           firstVertex == o.firstVertex &&
           vertexCount == o.vertexCount && firstIndex == o.firstIndex && indexCount == o.indexCount;
  }
};

struct Recording {
  std::vector<Command> commands;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Texture> textures;  // keeps what is drawn alive until the drawing is done

  bool Empty() const { return commands.empty(); }
  // Its pixels depend on nothing the target held before.
  bool StartsClean() const { return !commands.empty() && commands.front().kind == Command::Kind::Clear; }
  bool SameDrawing(const Recording& o) const {
    return commands == o.commands && vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
  }
  void Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    textures.clear();
  }
};

// What a target (a render texture or the window) last showed.
// What one drawing of a target changed: some rectangles of it, or all of it.
struct Change {
  std::uint64_t revision = 0;  // the revision it made
  bool whole = true;
  std::vector<SDL_Rect> rects;
};

struct TargetHistory {
  Recording last;
  bool opaque = false;  // the last drawing started with an opaque clear, so every pixel is opaque
  bool valid = false;   // false: the pixels are not known to be `last`'s
  std::uint64_t revision = 0;
  std::vector<Change> changes;  // what the last few drawings changed, oldest first

  // A new revision, changing `rects` (all of it when `whole`).
  void Changed(bool whole, std::vector<SDL_Rect> rects) {
    ++revision;
    constexpr std::size_t kKept = 6;
    if (changes.size() >= kKept) changes.erase(changes.begin());
    changes.push_back({revision, whole, std::move(rects)});
  }
  // The rectangles changed since revision `since`; false when that is not known.
  bool ChangedSince(std::uint64_t since, std::vector<SDL_Rect>& out) const {
    if (since > revision) return false;
    std::uint64_t next = since + 1;
    for (const Change& c : changes) {
      if (c.revision < next) continue;
      if (c.revision != next || c.whole) return false;
      out.insert(out.end(), c.rects.begin(), c.rects.end());
      ++next;
    }
    return next == revision + 1;
  }
};

struct DisplayState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int generation = 0;  // textures of an earlier renderer must not be freed through this one
  Texture target;
  bool fullScreen = false;
  std::map<int, TTF_Font*> fonts;
  std::unordered_map<std::string, Texture> textCache;
  std::uint64_t nextTextureId = 1;
  // The drawing not yet carried out: the window's for the whole frame, and the current render
  // texture's until another target is chosen.
  Recording windowRecording, textureRecording;
  Texture recordingTexture;
  TargetHistory windowHistory;
  bool windowChanged = false;  // drawn since it was last shown
  // Pictures drawn at another size than their own, kept at the size drawn: the software
  // renderer blends a picture of the same size several times faster than it scales one.
  struct SizedPicture {
    Texture picture;
    int lastUsed = 0;
  };
  std::map<std::tuple<std::uint64_t, int, int, int, int, int, int, int, std::uint32_t>, SizedPicture> sizedPictures;
  std::int64_t sizedPixels = 0;
  int frameNumber = 0;
  // Below 1 the frame is drawn at that fraction of the window's size into `smallFrame`, then
  // stretched over the whole window: a lower resolution that still fills the screen.
  float drawingScale = 1;
  Texture smallFrame;
  Display::DrawStats stats;
};

// Never destroyed: textures and clips held in other statics outlive any function-local object.
DisplayState& State() {
  static DisplayState* state = new DisplayState;
  return *state;
}

SDL_Color ToSDL(Color c) {
  auto to8 = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

}  // namespace

struct Texture::Impl {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool target = false;
  int generation = 0;
  std::string name;
  std::uint64_t id = 0;
  int blend = SDL_BLENDMODE_BLEND;
  bool canvas = false;
  TargetHistory history;  // render textures and canvases
  // The pixels in memory for whoever draws them in software, and the revision they show.
  std::vector<std::uint32_t> pixels;
  std::uint64_t pixelsRevision = ~0ull;
  bool opaquePixels = true;
  ~Impl() {
    if (texture && State().renderer && generation == State().generation) SDL_DestroyTexture(texture);
  }
};

namespace {

Texture Wrap(SDL_Texture* t, int w, int h, bool target, const std::string& name) {
  Texture result;
  if (!t) return result;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto impl = std::make_shared<Texture::Impl>();
  impl->id = State().nextTextureId++;
  impl->texture = t;
  impl->width = w;
  impl->height = h;
  impl->target = target;
  impl->generation = State().generation;
  impl->name = name;
  result.impl_ = std::move(impl);
  return result;
}

SDL_Texture* Raw(const Texture& t) {
  return t.impl_ && t.impl_->generation == State().generation ? t.impl_->texture : nullptr;
}

// Reads the renderer's current target into RGBA pixels.
std::vector<std::uint32_t> ReadCurrent(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (w <= 0 || h <= 0) return {};
  if (SDL_RenderReadPixels(State().renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0) {
    LogError(std::string("reading pixels back failed: ") + SDL_GetError());
    return {};
  }
  return pixels;
}

bool WritePNG(const std::vector<std::uint32_t>& pixels, int w, int h, const std::string& path) {
  if (pixels.empty()) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), w, h, 32,
                                                            w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    LogError(std::string("cannot make a picture of ") + path + ": " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) LogError("cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

// Whether every pixel of the picture is fully opaque.
bool IsOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_FreeSurface(rgba);
  return opaque;
}

}  // namespace

std::optional<Image> ReadPNGFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

// The blend mode a texture's drawings are recorded with.
void SetBlend(const Texture& t, SDL_BlendMode mode) {
  if (t.impl_) t.impl_->blend = mode;
}

Texture Texture::FromPNG(std::span<const std::uint8_t> bytes, const std::string& what) {
  if (!State().renderer) {
    LogError("picture " + what + " loaded before the display opened");
    return {};
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!surface) {
    LogError("picture " + what + " does not decode: " + IMG_GetError());
    return {};
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(State().renderer, surface);
  const int w = surface->w, h = surface->h;
  const bool opaque = IsOpaque(surface);
  SDL_FreeSurface(surface);
  if (!t) LogError("picture " + what + " makes no texture: " + SDL_GetError());
  Texture texture = Wrap(t, w, h, false, what);
  // The software renderer draws an opaque picture much faster without blending.
  if (t && opaque) SetBlend(texture, SDL_BLENDMODE_NONE);
  return texture;
}

Texture Texture::FromPixels(int width, int height, std::span<const std::uint32_t> rgba, const std::string& name) {
  if (!State().renderer || width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return {};
  SDL_Texture* t = SDL_CreateTexture(State().renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t) SDL_UpdateTexture(t, nullptr, rgba.data(), width * 4);
  return Wrap(t, width, height, false, name);
}

Texture Texture::CreateTarget(int width, int height, TextureFormat format, const std::string& name) {
  if (!State().renderer || width <= 0 || height <= 0) return {};
  const Uint32 f = format == TextureFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* t = SDL_CreateTexture(State().renderer, f, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) LogWarning("render texture " + name + " not created: " + SDL_GetError());
  Texture texture = Wrap(t, width, height, true, name);
  if (t && format == TextureFormat::RGB565) SetBlend(texture, SDL_BLENDMODE_NONE);
  return texture;
}

Texture Texture::CreateCanvas(int width, int height, const std::string& name) {
  if (!State().renderer || width <= 0 || height <= 0) return {};
  SDL_Texture* t = SDL_CreateTexture(State().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!t) LogWarning("canvas " + name + " not created: " + SDL_GetError());
  Texture texture = Wrap(t, width, height, false, name);
  if (t) {
    texture.impl_->canvas = true;
    SetBlend(texture, SDL_BLENDMODE_NONE);
  }
  return texture;
}

int Texture::Width() const { return impl_ ? impl_->width : 0; }
std::uint64_t Texture::Revision() const { return impl_ ? impl_->history.revision : 0; }
std::uint64_t Texture::Id() const { return impl_ ? impl_->id : 0; }
int Texture::Height() const { return impl_ ? impl_->height : 0; }
bool Texture::IsTarget() const { return impl_ && impl_->target; }
const std::string& Texture::Name() const {
  static const std::string none;
  return impl_ ? impl_->name : none;
}

namespace {

// The picture's texels `source` (negative extents mirror it) at exactly w x h and in `tint`,
// made once: the many ink copies of a figure's outline then share one.
SDL_Texture* SizedPicture(SDL_Texture* picture, std::uint64_t id, const SDL_FRect& source, int w, int h, SDL_Color tint) {
  DisplayState& s = State();
  const int sx = static_cast<int>(std::lround(std::min(source.x, source.x + source.w)));
  const int sy = static_cast<int>(std::lround(std::min(source.y, source.y + source.h)));
  const int sw = static_cast<int>(std::lround(std::fabs(source.w))), sh = static_cast<int>(std::lround(std::fabs(source.h)));
  const int flip = (source.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (source.h < 0 ? SDL_FLIP_VERTICAL : 0);
  const std::uint32_t colour = (static_cast<std::uint32_t>(tint.r) << 24) | (static_cast<std::uint32_t>(tint.g) << 16) |
                               (static_cast<std::uint32_t>(tint.b) << 8) | tint.a;
  const auto key = std::make_tuple(id, sx, sy, sw, sh, w, h, flip, colour);
  if (auto it = s.sizedPictures.find(key); it != s.sizedPictures.end()) {
    it->second.lastUsed = s.frameNumber;
    return Raw(it->second.picture);
  }
  SDL_Texture* sized = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!sized) return nullptr;
  Texture wrapped = Wrap(sized, w, h, true, "sized picture");
  SDL_SetRenderTarget(s.renderer, sized);
  SDL_SetTextureBlendMode(sized, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 0);
  SDL_RenderClear(s.renderer);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(picture, tint.a);
  const SDL_Rect from{sx, sy, sw, sh};
  SDL_RenderCopyEx(s.renderer, picture, &from, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, 255);
  s.sizedPictures[key] = {wrapped, s.frameNumber};
  s.sizedPixels += static_cast<std::int64_t>(w) * h;
  return sized;
}

// Pictures not drawn for a while go, and the oldest go first while they take too much memory.
void ForgetSizedPictures() {
  DisplayState& s = State();
  constexpr int kUnusedFrames = 600;
  constexpr std::int64_t kMaxPixels = 6 * 1024 * 1024;
  auto forget = [&](auto it) {
    s.sizedPixels -= static_cast<std::int64_t>(it->second.picture.Width()) * it->second.picture.Height();
    return s.sizedPictures.erase(it);
  };
  for (auto it = s.sizedPictures.begin(); it != s.sizedPictures.end();)
    it = s.frameNumber - it->second.lastUsed > kUnusedFrames ? forget(it) : std::next(it);
  while (s.sizedPixels > kMaxPixels) {
    auto oldest = std::min_element(s.sizedPictures.begin(), s.sizedPictures.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest == s.sizedPictures.end() || oldest->second.lastUsed >= s.frameNumber - 1) break;
    forget(oldest);
  }
}

// ---- Redrawing only what changed ----
//
// A drawing that starts with a clear and differs from the target's last one in a few of its
// calls changes only the pixels those calls touch (the old ones and the new ones): the rest of
// the target keeps its pixels, and the drawing is carried out again inside the changed parts
// alone. The pairs of equal calls are found as in a text comparison, so a sprite shown or
// hidden between others does not count its neighbours changed.

using Box = SoftRaster::Clip;

bool Empty(const Box& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }
Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
SDL_Rect ToSDL(const Box& b) { return {b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0)}; }
Box FromSDL(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
// The whole pixels a float rectangle can reach, one more all round for the renderer's rounding.
Box Around(float x0, float y0, float x1, float y1) {
  auto down = [](float v) { return static_cast<int>(std::max(-1e8f, std::floor(v))) - 1; };
  auto up = [](float v) { return static_cast<int>(std::min(1e8f, std::ceil(v))) + 1; };
  return {down(std::min(x0, x1)), down(std::min(y0, y1)), up(std::max(x0, x1)), up(std::max(y0, y1))};
}

// One drawing call as the comparison sees it.
struct Item {
  std::size_t command = 0;
  Box box;                // the pixels it may change (inside its clip and the target)
  Box clip;               // the clip it is drawn in (the whole target when none)
  bool exact = true;      // drawn clipped it gives every pixel inside the clip what it gives whole
  std::uint64_t hash = 0;
  const Texture::Impl* texture = nullptr;
};

std::uint64_t Mix(std::uint64_t h, const void* bytes, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The drawing calls of a recording (not its clips: each call carries the clip it is drawn in).
std::vector<Item> Items(const Recording& r, int width, int height) {
  std::vector<Item> items;
  items.reserve(r.commands.size());
  const Box whole{0, 0, width, height};
  Box clip = whole;
  std::size_t nextTexture = 0;
  for (std::size_t i = 0; i < r.commands.size(); ++i) {
    const Command& c = r.commands[i];
    // An empty clip turns clipping off, as the renderer takes it.
    if (c.kind == Command::Kind::Clip && c.clip.w > 0 && c.clip.h > 0) {
      clip = Intersection(FromSDL(c.clip), whole);
      continue;
    }
    if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) {
      clip = whole;
      continue;
    }
    Item item;
    item.command = i;
    item.clip = clip;
    if (c.texture != 0) {
      while (nextTexture < r.textures.size() && r.textures[nextTexture].impl_->id != c.texture) ++nextTexture;
      if (nextTexture < r.textures.size()) item.texture = r.textures[nextTexture].impl_.get();
    }
    Box box = whole;
    switch (c.kind) {
      case Command::Kind::Clear: break;
      case Command::Kind::Fill:
      case Command::Kind::Copy:
      case Command::Kind::Picture: box = Around(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h); break;
      case Command::Kind::Geometry: {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (std::uint32_t v = 0; v < c.vertexCount; ++v) {
          const SDL_FPoint& p = r.vertices[c.firstVertex + v].position;
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        box = c.vertexCount > 0 ? Around(x0, y0, x1, y1) : Box{};
        // The renderer may take a pair of triangles for a scaled copy, and a scaled copy
        // clipped samples its picture from another start.
        item.exact = false;
        break;
      }
      case Command::Kind::Clip:
      case Command::Kind::NoClip: break;
    }
    // A scaled copy, the same.
    if (c.kind == Command::Kind::Copy && item.texture &&
        (std::fabs(c.rect.w - static_cast<float>(item.texture->width)) > 1e-3f ||
         std::fabs(c.rect.h - static_cast<float>(item.texture->height)) > 1e-3f))
      item.exact = false;
    item.box = c.kind == Command::Kind::Clear ? whole : Intersection(box, clip);
    // The content of its picture is left out: a picture drawn anew is compared by what changed in it.
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, &c.kind, sizeof c.kind);
    h = Mix(h, &c.blend, sizeof c.blend);
    h = Mix(h, &c.color, sizeof c.color);
    h = Mix(h, &c.texture, sizeof c.texture);
    h = Mix(h, &c.rect, sizeof c.rect);
    h = Mix(h, &c.source, sizeof c.source);
    h = Mix(h, &item.clip, sizeof item.clip);
    if (c.vertexCount > 0) h = Mix(h, r.vertices.data() + c.firstVertex, c.vertexCount * sizeof(SDL_Vertex));
    if (c.indexCount > 0) h = Mix(h, r.indices.data() + c.firstIndex, c.indexCount * sizeof(int));
    item.hash = h;
    items.push_back(item);
  }
  return items;
}

bool SameCall(const Recording& ra, const Item& a, const Recording& rb, const Item& b) {
  if (a.hash != b.hash) return false;
  const Command &x = ra.commands[a.command], &y = rb.commands[b.command];
  auto same = [](SDL_Color p, SDL_Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
  if (x.kind != y.kind || x.blend != y.blend || !same(x.color, y.color) || x.texture != y.texture ||
      std::memcmp(&x.rect, &y.rect, sizeof x.rect) != 0 || std::memcmp(&x.source, &y.source, sizeof x.source) != 0 ||
      std::memcmp(&a.clip, &b.clip, sizeof a.clip) != 0 || x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
    return false;
  return (x.vertexCount == 0 ||
          std::memcmp(ra.vertices.data() + x.firstVertex, rb.vertices.data() + y.firstVertex, x.vertexCount * sizeof(SDL_Vertex)) == 0) &&
         (x.indexCount == 0 ||
          std::memcmp(ra.indices.data() + x.firstIndex, rb.indices.data() + y.firstIndex, x.indexCount * sizeof(int)) == 0);
}

// The pairs (i, j) of equal calls, in order, the most there are; false when more than `limit`
// calls differ (then a comparison costs more than the drawing it would save).
bool Pairs(int n, int m, const std::function<bool(int, int)>& equal, int limit, std::vector<std::pair<int, int>>& pairs) {
  limit = std::min(limit, n + m);
  const int offset = limit + 1;
  std::vector<int> v(static_cast<std::size_t>(2 * limit + 3), 0);
  std::vector<std::vector<int>> trace;
  auto at = [&](std::vector<int>& w, int k) -> int& { return w[static_cast<std::size_t>(k + offset)]; };
  for (int d = 0; d <= limit; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && equal(x, y)) ++x, ++y;
      at(v, k) = x;
      if (x < n || y < m) continue;
      // Back from the end along the path found.
      for (int e = d; e >= 0; --e) {
        std::vector<int>& w = trace[static_cast<std::size_t>(e)];
        const int kk = x - y;
        const int prevK = (kk == -e || (kk != e && at(w, kk - 1) < at(w, kk + 1))) ? kk + 1 : kk - 1;
        const int prevX = e == 0 ? 0 : at(w, prevK), prevY = e == 0 ? 0 : prevX - prevK;
        while (x > prevX && y > prevY) pairs.emplace_back(--x, --y);
        x = prevX, y = prevY;
      }
      std::reverse(pairs.begin(), pairs.end());
      return true;
    }
  }
  return false;
}

long long Area(const Box& b) { return Empty(b) ? 0 : static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0); }
Box Union(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The parts of a width x height target where `now` draws other pixels than `before` did; false
// when redrawing all of it is as good. `boxes` gets each command's box (empty for clips).
bool ChangedParts(const Recording& before, const Recording& now, int width, int height, std::vector<Box>& parts,
                  std::vector<Box>& boxes) {
  if (!before.StartsClean() || !now.StartsClean() || width <= 0 || height <= 0) return false;
  const std::vector<Item> a = Items(before, width, height), b = Items(now, width, height);
  std::vector<std::pair<int, int>> pairs;
  constexpr int kMostDifferences = 400;
  if (!Pairs(static_cast<int>(a.size()), static_cast<int>(b.size()),
             [&](int i, int j) { return SameCall(before, a[static_cast<std::size_t>(i)], now, b[static_cast<std::size_t>(j)]); },
             kMostDifferences, pairs))
    return false;
  std::vector<bool> pairedA(a.size()), pairedB(b.size());
  const Box whole{0, 0, width, height};
  for (const auto& [i, j] : pairs) {
    pairedA[static_cast<std::size_t>(i)] = pairedB[static_cast<std::size_t>(j)] = true;
    const Item &x = a[static_cast<std::size_t>(i)], &y = b[static_cast<std::size_t>(j)];
    const Command &cx = before.commands[x.command], &cy = now.commands[y.command];
    if (cx.revision == cy.revision) continue;
    // The same picture drawn the same way, changed since: where it changed, if its copy is
    // not scaled and the picture knows.
    const bool plainPicture = cy.kind == Command::Kind::Picture && cy.color.r == 255 && cy.color.g == 255 &&
                              cy.color.b == 255 && cy.color.a == 255 &&
                              cy.source.w == static_cast<float>(static_cast<int>(cy.rect.w)) &&
                              cy.source.h == static_cast<float>(static_cast<int>(cy.rect.h));
    std::vector<SDL_Rect> changed;
    const bool known = y.texture && y.exact && (cy.kind == Command::Kind::Copy || plainPicture) &&
                       cy.revision == y.texture->history.revision && y.texture->history.ChangedSince(cx.revision, changed);
    if (!known) {
      parts.push_back(y.box);
      continue;
    }
    // Texels to target pixels: the copy moves them by where it puts the picture's origin.
    const float sx = plainPicture ? std::round(cy.source.x) : 0, sy = plainPicture ? std::round(cy.source.y) : 0;
    for (const SDL_Rect& t : changed) {
      const float x0 = cy.rect.x + static_cast<float>(t.x) - sx, y0 = cy.rect.y + static_cast<float>(t.y) - sy;
      parts.push_back(Intersection(Around(x0, y0, x0 + static_cast<float>(t.w), y0 + static_cast<float>(t.h)), y.box));
    }
  }
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!pairedA[i]) parts.push_back(a[i].box);
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!pairedB[j]) parts.push_back(b[j].box);
  for (Box& p : parts) p = Intersection(p, whole);
  SoftRaster::Join(parts);
  // A call that would not draw the same clipped is drawn whole: its part grows round it.
  for (bool grew = true; grew;) {
    grew = false;
    for (Box& p : parts)
      for (const Item& item : b)
        if (!item.exact && !Empty(Intersection(p, item.box)) && !(Area(Intersection(p, item.box)) == Area(item.box))) {
          p = Union(p, item.box);
          grew = true;
        }
    if (grew) SoftRaster::Join(parts);
  }
  long long area = 0;
  for (const Box& p : parts) area += Area(p);
  if (area * 10 > Area(whole) * 7) return false;
  boxes.assign(now.commands.size(), Box{});
  for (const Item& item : b) boxes[item.command] = item.box;
  return true;
}

// Carries out a recording, all of it, or (with `part`) only inside that rectangle, where it
// gives the same pixels; `boxes` say which commands reach where.
void Execute(const Recording& r, const Texture& target, const Box* part = nullptr, const std::vector<Box>* boxes = nullptr) {
  DisplayState& s = State();
  SDL_Renderer* renderer = s.renderer;
  SDL_Texture* const out = target ? Raw(target) : nullptr;
  SDL_SetRenderTarget(renderer, out);
  const SDL_Rect partRect = part ? ToSDL(*part) : SDL_Rect{};
  SDL_RenderSetClipRect(renderer, part ? &partRect : nullptr);
  // The clip in force: the command's own, inside the part.
  SDL_Rect clipRect{};
  const SDL_Rect* clip = part ? &partRect : nullptr;
  bool nothing = false;  // the clip in force leaves no pixel
  std::size_t nextTexture = 0;
  for (std::size_t i = 0; i < r.commands.size(); ++i) {
    const Command& c = r.commands[i];
    if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) {
      if (c.kind == Command::Kind::Clip && (!part || (c.clip.w > 0 && c.clip.h > 0))) {
        clipRect = part ? ToSDL(Intersection(FromSDL(c.clip), *part)) : c.clip;
        clip = &clipRect;
      } else {
        clip = part ? &partRect : nullptr;
      }
      nothing = part && (clip->w <= 0 || clip->h <= 0);
      if (!nothing) SDL_RenderSetClipRect(renderer, clip);
      continue;
    }
    SDL_Texture* t = nullptr;
    if (c.texture != 0) {
      // Textures are kept in the order their commands were recorded.
      while (nextTexture < r.textures.size() && r.textures[nextTexture].impl_->id != c.texture) ++nextTexture;
      if (nextTexture < r.textures.size()) t = Raw(r.textures[nextTexture]);
    }
    if (part && (nothing || Empty(Intersection((*boxes)[i], *part)))) continue;
    if (t) SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(c.blend));
    switch (c.kind) {
      case Command::Kind::Clear:
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        if (part) {
          // A clear ignores the clip: the part alone is set to the colour, as a clear sets it.
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer, &partRect);
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        } else {
          SDL_RenderClear(renderer);
        }
        break;
      case Command::Kind::Fill:
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer, &c.rect);
        break;
      case Command::Kind::Clip:
      case Command::Kind::NoClip: break;
      case Command::Kind::Picture: {
        if (!t) break;
        // Whole pixels as the renderer's own copies take them: origin and size cut down.
        const SDL_Rect to{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), static_cast<int>(c.rect.w),
                          static_cast<int>(c.rect.h)};
        if (to.w <= 0 || to.h <= 0) break;
        const bool plain = c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
        if (plain && c.source.w == static_cast<float>(to.w) && c.source.h == static_cast<float>(to.h)) {
          // Already the size it shows.
          const SDL_Rect from{static_cast<int>(std::lround(c.source.x)), static_cast<int>(std::lround(c.source.y)), to.w, to.h};
          SDL_RenderCopy(renderer, t, &from, &to);
          break;
        }
        SDL_Texture* sized = SizedPicture(t, c.texture, c.source, to.w, to.h, c.color);
        // Making it drew elsewhere: back to this target and its clipping.
        SDL_SetRenderTarget(renderer, out);
        SDL_RenderSetClipRect(renderer, clip);
        if (!sized) break;
        SDL_SetTextureBlendMode(sized, static_cast<SDL_BlendMode>(c.blend));
        SDL_RenderCopy(renderer, sized, nullptr, &to);
        break;
      }
      case Command::Kind::Copy:
        if (!t) break;
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        SDL_RenderCopyF(renderer, t, nullptr, &c.rect);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        break;
      case Command::Kind::Geometry:
        if (c.texture != 0 && !t) break;
        SDL_RenderGeometry(renderer, t, r.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                           r.indices.data() + c.firstIndex, static_cast<int>(c.indexCount));
        break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  // The renderer reports its target's size as the window's while one is set.
  SDL_SetRenderTarget(renderer, nullptr);
}

int OutputWidth();
int OutputHeight();

// Carries out (or drops, when it would repeat what the target shows) one recording.
// `force`: the target's pixels are needed as recorded (they may have been lost).
bool Finish(Recording& r, const Texture& target, TargetHistory& history, bool force) {
  DisplayState& s = State();
  if (r.Empty()) return false;
  const bool repeat = !force && history.valid && r.StartsClean() && r.SameDrawing(history.last);
  if (repeat) {
    ++s.stats.skipped;
    r.Clear();
    return false;
  }
  // In software the pixels stay as drawn, so only what changed needs drawing again (an
  // accelerated renderer's window may hold anything after it showed a frame).
  std::vector<Box> parts, boxes;
  const int width = target ? target.Width() : OutputWidth(), height = target ? target.Height() : OutputHeight();
  const bool partly = !force && history.valid && s_inPart && ChangedParts(history.last, r, width, height, parts, boxes);
  if (partly) {
    for (const Box& part : parts) Execute(r, target, &part, &boxes);
    ++s.stats.partly;
  } else {
    Execute(r, target);
  }
  ++s.stats.drawn;
  std::vector<SDL_Rect> changed;
  for (const Box& p : parts) changed.push_back(ToSDL(p));
  history.Changed(!partly, std::move(changed));
  history.valid = r.StartsClean();
  history.opaque = history.valid && r.commands.front().color.a == 255;
  std::swap(history.last, r);
  r.Clear();
  return true;
}

void FinishTexture() {
  DisplayState& s = State();
  if (!s.recordingTexture) return;
  Texture target = std::move(s.recordingTexture);
  s.recordingTexture = {};
  if (target.impl_->generation == s.generation) Finish(s.textureRecording, target, target.impl_->history, false);
  s.textureRecording.Clear();
}

int OutputWidth() {
  int w = 0, h = 0;
  if (State().renderer) SDL_GetRendererOutputSize(State().renderer, &w, &h);
  return w;
}
int OutputHeight() {
  int w = 0, h = 0;
  if (State().renderer) SDL_GetRendererOutputSize(State().renderer, &w, &h);
  return h;
}
int Scaled(int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * State().drawingScale))); }

// The texture a smaller frame is drawn into; empty when frames are drawn at the window's size.
const Texture& SmallFrame() {
  DisplayState& s = State();
  if (s.drawingScale >= 1) {
    s.smallFrame = {};
    return s.smallFrame;
  }
  const int w = Scaled(OutputWidth()), h = Scaled(OutputHeight());
  if (s.smallFrame.Width() != w || s.smallFrame.Height() != h) {
    s.smallFrame = Texture::CreateTarget(w, h, TextureFormat::ARGB32, "smaller frame");
    if (s.smallFrame) SetBlend(s.smallFrame, SDL_BLENDMODE_NONE);
    s.windowHistory.valid = false;
  }
  return s.smallFrame;
}

void FinishWindow(bool force) {
  DisplayState& s = State();
  const Texture small = SmallFrame();
  if (Finish(s.windowRecording, small, small ? small.impl_->history : s.windowHistory, force) || (force && small)) {
    s.windowChanged = true;
    if (small) {
      SDL_SetRenderTarget(s.renderer, nullptr);
      SDL_SetTextureBlendMode(Raw(small), SDL_BLENDMODE_NONE);
      SDL_RenderCopy(s.renderer, Raw(small), nullptr, nullptr);
    }
  }
}

Recording& Current() {
  DisplayState& s = State();
  return s.target ? s.textureRecording : s.windowRecording;
}

void Record(Command c, const Texture* texture) {
  Recording& r = Current();
  if (texture && texture->impl_) {
    c.texture = texture->impl_->id;
    c.revision = texture->impl_->history.revision;
    c.blend = texture->impl_->blend;
    r.textures.push_back(*texture);
  }
  r.commands.push_back(c);
}

}  // namespace

std::vector<std::uint32_t> Texture::ReadPixels() const {
  if (!IsTarget() || !Raw(*this)) return {};
  if (State().recordingTexture == *this) FinishTexture();
  SDL_SetRenderTarget(State().renderer, Raw(*this));
  auto pixels = ReadCurrent(Width(), Height());
  SDL_SetRenderTarget(State().renderer, nullptr);
  return pixels;
}

bool Texture::SavePNG(const std::string& path) const { return WritePNG(ReadPixels(), Width(), Height(), path); }

namespace Display {

bool Open(const DisplayOptions& options) {
  DisplayState& s = State();
  if (s.renderer) return true;
  const bool software = options.renderer == RendererChoice::Software;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "");
  // Else SDL may show a software-drawn window through the graphics library, loading it (some
  // 60 MB with a software one) to copy one picture a frame.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("no video: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  int w = options.width, h = options.height;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect screen{0, 0, 0, 0};
  if (!options.windowed && !options.hidden && SDL_GetDisplayBounds(0, &screen) == 0) {
    // Full screen is also a borderless window as large as the display: without a window
    // manager to honour the full-screen request the window still covers the screen.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    x = screen.x, y = screen.y, w = screen.w, h = screen.h;
    s.fullScreen = true;
  }
  s.window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!s.window) {
    LogError(std::string("no window: ") + SDL_GetError());
    return false;
  }
  if (!software) {
    // Presenting waits for the display's refresh, so a drawing frame cannot outrun the screen.
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                      SDL_RENDERER_PRESENTVSYNC);
    if (!s.renderer) LogMessage(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
  }
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!s.renderer) {
    LogError(std::string("no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
  }
  ++s.generation;
  s.windowHistory = {};
  s.windowChanged = false;
  s_softwareSprites = IsSoftware();
  s_inPart = s_softwareSprites && !SDL_getenv("QH_DRAW_WHOLE");
  s.drawingScale = 1;
  s.stats = {};
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  if (TTF_WasInit() == 0 && TTF_Init() != 0) LogError(std::string("no text: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  return true;
}

void Close() {
  DisplayState& s = State();
  s.textCache.clear();
  s.target = {};
  s.recordingTexture = {};
  s.textureRecording.Clear();
  s.windowRecording.Clear();
  s.windowHistory = {};
  s.smallFrame = {};
  s.sizedPictures.clear();
  s.sizedPixels = 0;
  s.drawingScale = 1;
  for (auto& [size, font] : s.fonts) TTF_CloseFont(font);
  s.fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.window = nullptr;
  ++s.generation;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool IsOpen() { return State().renderer != nullptr; }

bool RedrawsInPart() { return s_inPart; }

bool IsSoftware() {
  SDL_RendererInfo info;
  return State().renderer && SDL_GetRendererInfo(State().renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

PixelView PixelsOf(const Texture& texture) {
  DisplayState& s = State();
  SDL_Texture* raw = Raw(texture);
  if (!raw || texture.impl_->canvas) return {};
  Texture::Impl& impl = *texture.impl_;
  if (impl.target && s.recordingTexture == texture) FinishTexture();
  if (impl.pixelsRevision != impl.history.revision || impl.pixels.empty()) {
    const std::size_t n = static_cast<std::size_t>(impl.width) * static_cast<std::size_t>(impl.height);
    std::vector<SDL_Rect> changed;
    const bool some = impl.target && impl.pixels.size() == n && impl.history.ChangedSince(impl.pixelsRevision, changed);
    impl.pixels.resize(n);
    bool ok = false;
    if (some) {
      // Only where it changed since it was last read.
      SDL_SetRenderTarget(s.renderer, raw);
      ok = true;
      const Box whole{0, 0, impl.width, impl.height};
      for (const SDL_Rect& c : changed) {
        const SDL_Rect r = ToSDL(Intersection(FromSDL(c), whole));
        if (r.w <= 0 || r.h <= 0) continue;
        std::uint32_t* at = impl.pixels.data() + static_cast<std::size_t>(r.y) * static_cast<std::size_t>(impl.width) + static_cast<std::size_t>(r.x);
        ok = ok && SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ARGB8888, at, impl.width * 4) == 0;
      }
    } else if (impl.target) {
      SDL_SetRenderTarget(s.renderer, raw);
      ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, impl.pixels.data(), impl.width * 4) == 0;
    } else {
      // A picture is copied once, alpha and all, into a render texture that can be read.
      SDL_Texture* copy = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, impl.width, impl.height);
      if (copy) {
        SDL_SetRenderTarget(s.renderer, copy);
        SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(s.renderer, raw, nullptr, nullptr);
        ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, impl.pixels.data(), impl.width * 4) == 0;
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_DestroyTexture(copy);
      }
    }
    // Opaque pixels are copied, not blended: a page cleared with its paper colour is.
    impl.opaquePixels = impl.blend == SDL_BLENDMODE_NONE || (impl.target && impl.history.opaque) ||
                        std::all_of(impl.pixels.begin(), impl.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    SDL_SetRenderTarget(s.renderer, nullptr);
    if (!ok) {
      impl.pixels.clear();
      LogError("pixels of " + impl.name + " cannot be read: " + SDL_GetError());
      return {};
    }
    impl.pixelsRevision = impl.history.revision;
  }
  return {impl.pixels.data(), impl.width, impl.height, impl.width, impl.opaquePixels};
}

std::uint32_t* BeginCanvas(const Texture& canvas, int* pitch) {
  SDL_Texture* raw = Raw(canvas);
  if (!raw || !canvas.impl_->canvas) return nullptr;
  void* pixels = nullptr;
  int bytes = 0;
  if (SDL_LockTexture(raw, nullptr, &pixels, &bytes) != 0) return nullptr;
  *pitch = bytes / 4;
  return static_cast<std::uint32_t*>(pixels);
}

void EndCanvas(const Texture& canvas) {
  SDL_Texture* raw = Raw(canvas);
  if (!raw || !canvas.impl_->canvas) return;
  SDL_UnlockTexture(raw);
  // Drawings that show it must be carried out again.
  canvas.impl_->history.Changed(true, {});
}

void EndCanvas(const Texture& canvas, std::span<const Rect> changed) {
  SDL_Texture* raw = Raw(canvas);
  if (!raw || !canvas.impl_->canvas) return;
  SDL_UnlockTexture(raw);
  std::vector<SDL_Rect> rects;
  for (const Rect& r : changed) rects.push_back(ToSDL(Around(r.x, r.y, r.xMax(), r.yMax())));
  canvas.impl_->history.Changed(false, std::move(rects));
}

std::optional<std::vector<Rect>> ChangedSince(const Texture& texture, std::uint64_t revision) {
  if (!texture.impl_) return std::nullopt;
  if (State().recordingTexture == texture) FinishTexture();
  std::vector<SDL_Rect> rects;
  if (!texture.impl_->history.ChangedSince(revision, rects)) return std::nullopt;
  std::vector<Rect> out;
  for (const SDL_Rect& r : rects)
    out.push_back({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)});
  return out;
}

int WindowWidth() { return State().renderer ? Scaled(OutputWidth()) : 0; }
int WindowHeight() { return State().renderer ? Scaled(OutputHeight()) : 0; }

Vector2 WindowToDrawing(Vector2 windowPixel) {
  return {windowPixel.x * State().drawingScale, windowPixel.y * State().drawingScale};
}

float DrawingScale() { return State().drawingScale; }
int Width() { return State().target ? State().target.Width() : WindowWidth(); }
int Height() { return State().target ? State().target.Height() : WindowHeight(); }

int MainDisplayWidth() {
  SDL_DisplayMode mode;
  return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : WindowWidth();
}
int MainDisplayHeight() {
  SDL_DisplayMode mode;
  return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : WindowHeight();
}

bool IsFullScreen() { return State().fullScreen; }

void SetResolution(int width, int height, bool fullScreen) {
  DisplayState& s = State();
  if (!s.window) return;
  SDL_Rect screen{0, 0, 0, 0};
  if (fullScreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s.window), &screen) == 0) {
    // The window keeps covering the display; a resolution below the display's is drawn
    // smaller and stretched over it, as a screen switched to that resolution would show it.
    if (!(SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
      SDL_SetWindowBordered(s.window, SDL_FALSE);
      SDL_SetWindowPosition(s.window, screen.x, screen.y);
      SDL_SetWindowSize(s.window, screen.w, screen.h);
      SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    s.drawingScale = width > 0 && width < screen.w ? static_cast<float>(width) / static_cast<float>(screen.w) : 1;
  } else {
    SDL_SetWindowFullscreen(s.window, 0);
    SDL_SetWindowBordered(s.window, SDL_TRUE);
    if (width > 0 && height > 0) SDL_SetWindowSize(s.window, width, height);
    s.drawingScale = 1;
  }
  s.windowHistory.valid = false;
  s.fullScreen = fullScreen;
}

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool SupportsFormat(TextureFormat format) {
  SDL_RendererInfo info;
  if (!State().renderer || SDL_GetRendererInfo(State().renderer, &info) != 0) return false;
  // The software renderer converts a 16-bit target on every picture drawn into it and every
  // read: half the memory costs more time than it is worth.
  if (format == TextureFormat::RGB565 && (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  const Uint32 wanted = format == TextureFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == wanted) return true;
  return format == TextureFormat::ARGB32;
}

std::string LastError() { return SDL_GetError(); }

void SetClipRect(std::optional<Rect> p) {
  if (!State().renderer) return;
  Command c;
  c.kind = Command::Kind::NoClip;
  if (p) {
    const int x0 = static_cast<int>(std::floor(p->x)), y0 = static_cast<int>(std::floor(p->y));
    const int x1 = static_cast<int>(std::ceil(p->xMax())), y1 = static_cast<int>(std::ceil(p->yMax()));
    c.kind = Command::Kind::Clip;
    c.clip = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  }
  Record(c, nullptr);
}

void SetTarget(const Texture& target) {
  DisplayState& s = State();
  if (!s.renderer) return;
  const Texture next = target.IsTarget() ? target : Texture{};
  if (s.recordingTexture && !(s.recordingTexture == next)) FinishTexture();
  s.target = next;
  if (next && !s.recordingTexture) s.recordingTexture = next;
}

const Texture& CurrentTarget() { return State().target; }

void Clear(Color color) {
  if (!State().renderer) return;
  Command c;
  c.kind = Command::Kind::Clear;
  c.color = ToSDL(color);
  Record(c, nullptr);
}

void FillRect(Rect p, Color color) {
  if (!State().renderer) return;
  Command c;
  c.kind = Command::Kind::Fill;
  c.color = ToSDL(color);
  c.rect = {p.x, p.y, p.width, p.height};
  Record(c, nullptr);
}

void DrawQuad(const Texture& texture, Rect source, const std::array<Vector2, 4>& corners, Color tint) {
  if (!texture) return;
  const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
  if (source.width == 0 || source.height == 0) source = {0, 0, tw, th};
  const float u0 = source.x / tw, u1 = source.xMax() / tw, v0 = source.y / th, v1 = source.yMax() / th;
  const Vertex v[4] = {{corners[0], tint, {u0, v0}},
                       {corners[1], tint, {u1, v0}},
                       {corners[2], tint, {u1, v1}},
                       {corners[3], tint, {u0, v1}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(&texture, v, kIndices);
}

void DrawTexture(const Texture& texture, Rect d, Color tint) {
  if (!Raw(texture) || !State().renderer) return;
  // A straight copy: the software renderer's fast path, far cheaper than two triangles.
  Command c;
  c.kind = Command::Kind::Copy;
  c.color = ToSDL(tint);
  c.rect = {d.x, d.y, d.width, d.height};
  Record(c, &texture);
}

void SetOpaque(const Texture& texture, bool opaque) { SetBlend(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND); }

void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (!State().renderer || vertices.empty() || indices.empty()) return;
  if (texture && !Raw(*texture)) texture = nullptr;
  Recording& r = Current();
  Command c;
  // An upright picture in one colour (most of the page's sprites and texts) is drawn as a
  // picture of the size it shows.
  if (texture && vertices.size() == 4 && indices.size() == 6 && s_softwareSprites) {
    const Vertex &a = vertices[0], &b = vertices[1], &cc = vertices[2], &d = vertices[3];
    const bool upright = a.position.y == b.position.y && cc.position.y == d.position.y && a.position.x == d.position.x &&
                         b.position.x == cc.position.x && a.uv.y == b.uv.y && cc.uv.y == d.uv.y && a.uv.x == d.uv.x &&
                         b.uv.x == cc.uv.x && a.color == b.color && a.color == cc.color && a.color == d.color;
    const int order[6] = {indices[0], indices[1], indices[2], indices[3], indices[4], indices[5]};
    const bool twoHalves = order[0] == 0 && order[1] == 1 && order[2] == 2 && order[3] == 0 && order[4] == 2 && order[5] == 3;
    if (upright && twoHalves && a.position.x != b.position.x && a.position.y != d.position.y) {
      const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
      // Corners given right to left or bottom to top mirror the picture.
      const bool mirrorX = b.position.x < a.position.x, mirrorY = d.position.y < a.position.y;
      float u0 = a.uv.x * tw, u1 = b.uv.x * tw, v0 = a.uv.y * th, v1 = d.uv.y * th;
      if (mirrorX) std::swap(u0, u1);
      if (mirrorY) std::swap(v0, v1);
      c.kind = Command::Kind::Picture;
      c.rect = {std::min(a.position.x, b.position.x), std::min(a.position.y, d.position.y),
                std::fabs(b.position.x - a.position.x), std::fabs(d.position.y - a.position.y)};
      c.source = {u0, v0, u1 - u0, v1 - v0};
      c.color = ToSDL(a.color);
      Record(c, texture);
      return;
    }
  }
  c.kind = Command::Kind::Geometry;
  c.firstVertex = static_cast<std::uint32_t>(r.vertices.size());
  c.vertexCount = static_cast<std::uint32_t>(vertices.size());
  c.firstIndex = static_cast<std::uint32_t>(r.indices.size());
  c.indexCount = static_cast<std::uint32_t>(indices.size());
  for (const Vertex& v : vertices) r.vertices.push_back({{v.position.x, v.position.y}, ToSDL(v.color), {v.uv.x, v.uv.y}});
  r.indices.insert(r.indices.end(), indices.begin(), indices.end());
  Record(c, texture);
}

bool FinishFrame() {
  DisplayState& s = State();
  if (!s.renderer) return false;
  FinishTexture();
  FinishWindow(false);
  return s.windowChanged;
}

bool Present() {
  DisplayState& s = State();
  ++s.frameNumber;
  ForgetSizedPictures();
  if (!FinishFrame()) return false;
  s.windowChanged = false;
  SDL_RenderPresent(s.renderer);
  ++s.stats.presented;
  return true;
}

void InvalidateWindow() { State().windowHistory.valid = false; }

bool PresentWaitsForRefresh() {
  SDL_RendererInfo info;
  // The software renderer claims to wait but does not.
  return State().renderer && SDL_GetRendererInfo(State().renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
}

std::string RendererName() {
  SDL_RendererInfo info;
  return State().renderer && SDL_GetRendererInfo(State().renderer, &info) == 0 ? info.name : "none";
}

DrawStats Stats() { return State().stats; }

std::vector<std::uint32_t> ReadWindowPixels() {
  DisplayState& s = State();
  if (!s.renderer) return {};
  FinishTexture();
  // The back buffer of a renderer that presented may hold anything: draw the frame again.
  if (s.windowRecording.Empty() && s.windowHistory.valid && !SmallFrame()) {
    Execute(s.windowHistory.last, {});
  } else {
    FinishWindow(true);
  }
  s.windowChanged = true;
  SDL_SetRenderTarget(s.renderer, nullptr);
  return ReadCurrent(OutputWidth(), OutputHeight());
}

// What the window shows, at the window's own size.
bool SaveWindowPNG(const std::string& path) { return WritePNG(ReadWindowPixels(), OutputWidth(), OutputHeight(), path); }

}  // namespace Display

namespace Text {

namespace {
TTF_Font* FontOfSize(int size) {
  DisplayState& s = State();
  if (size < 1) size = 1;
  if (auto it = s.fonts.find(size); it != s.fonts.end()) return it->second;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
  TTF_Font* font = TTF_OpenFont(FontPath().c_str(), size);
  if (!font) {
    static bool told = false;
    if (!told) LogError("font " + FontPath() + " does not open: " + TTF_GetError());
    told = true;
    return nullptr;
  }
  s.fonts[size] = font;
  return font;
}
}  // namespace

const std::string& FontPath() {
  static const std::string path = [] {
    if (const char* env = SDL_getenv("QH_FONT")) return std::string(env);
    return std::string("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  }();
  return path;
}

bool Available() { return FontOfSize(16) != nullptr; }

namespace {
// A text split at its <b> and </b> marks into runs, each plain or bold (the family balloons
// stress the relation in bold).
struct Run {
  std::string text;
  bool bold = false;
};
std::vector<Run> Runs(const std::string& utf8) {
  std::vector<Run> runs;
  bool bold = false;
  std::size_t at = 0;
  while (at <= utf8.size()) {
    const std::size_t open = utf8.find("<b>", at), close = utf8.find("</b>", at);
    const std::size_t mark = std::min(open, close);
    const std::string piece = utf8.substr(at, mark == std::string::npos ? std::string::npos : mark - at);
    if (!piece.empty()) runs.push_back({piece, bold});
    if (mark == std::string::npos) break;
    bold = mark == open;
    at = mark + (bold ? 3 : 4);
  }
  return runs;
}

SDL_Surface* RenderRun(TTF_Font* font, const Run& run) {
  TTF_SetFontStyle(font, run.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  return surface;
}

// The runs side by side on one surface.
SDL_Surface* RenderRuns(TTF_Font* font, const std::vector<Run>& runs) {
  if (runs.size() == 1) return RenderRun(font, runs[0]);
  std::vector<SDL_Surface*> parts;
  int width = 0, height = TTF_FontHeight(font);
  for (const Run& run : runs) {
    SDL_Surface* part = RenderRun(font, run);
    if (!part) continue;
    parts.push_back(part);
    width += part->w;
    height = std::max(height, part->h);
  }
  SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int x = 0;
  for (SDL_Surface* part : parts) {
    if (out) {
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
      SDL_Rect to{x, 0, part->w, part->h};
      SDL_BlitSurface(part, nullptr, out, &to);
    }
    x += part->w;
    SDL_FreeSurface(part);
  }
  return out;
}
}  // namespace

Vector2 Measure(const std::string& utf8, int pixelSize) {
  TTF_Font* font = FontOfSize(pixelSize);
  int w = 0, h = 0;
  if (font && utf8.empty()) h = TTF_FontHeight(font);
  if (font)
    for (const Run& run : Runs(utf8)) {
      int rw = 0, rh = 0;
      TTF_SetFontStyle(font, run.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
      TTF_SizeUTF8(font, run.text.c_str(), &rw, &rh);
      TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
      w += rw;
      h = std::max(h, rh);
    }
  return {static_cast<float>(w), static_cast<float>(h)};
}

Texture Render(const std::string& utf8, int pixelSize) {
  DisplayState& s = State();
  if (utf8.empty() || !s.renderer) return {};
  const std::string key = std::to_string(pixelSize) + '\n' + utf8;
  if (auto it = s.textCache.find(key); it != s.textCache.end()) return it->second;
  TTF_Font* font = FontOfSize(pixelSize);
  if (!font) return {};
  const std::vector<Run> runs = Runs(utf8);
  if (runs.empty()) return {};
  SDL_Surface* surface = RenderRuns(font, runs);
  if (!surface) return {};
  SDL_Texture* t = SDL_CreateTextureFromSurface(s.renderer, surface);
  Texture texture = Wrap(t, surface->w, surface->h, false, utf8);
  SDL_FreeSurface(surface);
  // Texts change rarely; a cap keeps a long session with ever new labels from growing without end.
  if (s.textCache.size() > 2048) s.textCache.clear();
  s.textCache[key] = texture;
  return texture;
}

void Draw(const std::string& utf8, int pixelSize, Vector2 topLeft, Color color) {
  const Texture t = Render(utf8, pixelSize);
  if (t)
    Display::DrawTexture(t, {topLeft.x, topLeft.y, static_cast<float>(t.Width()), static_cast<float>(t.Height())}, color);
}

void DrawCentered(const std::string& utf8, int pixelSize, Vector2 center, Color color) {
  const Texture t = Render(utf8, pixelSize);
  if (t) {
    const float w = static_cast<float>(t.Width()), h = static_cast<float>(t.Height());
    Display::DrawTexture(t, {center.x - w / 2, center.y - h / 2, w, h}, color);
  }
}

}  // namespace Text

}  // namespace qh::platform
