#include "platform/display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/log.h"

namespace qh::platform {

namespace {

struct DisplayState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int generation = 0;  // textures of an earlier renderer must not be freed through this one
  Texture target;
  bool fullScreen = false;
  std::map<int, TTF_Font*> fonts;
  std::unordered_map<std::string, Texture> textCache;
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
  if (t && opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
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
  if (t && format == TextureFormat::RGB565) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  return texture;
}

int Texture::Width() const { return impl_ ? impl_->width : 0; }
int Texture::Height() const { return impl_ ? impl_->height : 0; }
bool Texture::IsTarget() const { return impl_ && impl_->target; }
const std::string& Texture::Name() const {
  static const std::string none;
  return impl_ ? impl_->name : none;
}

std::vector<std::uint32_t> Texture::ReadPixels() const {
  if (!IsTarget() || !Raw(*this)) return {};
  SDL_Texture* previous = SDL_GetRenderTarget(State().renderer);
  SDL_SetRenderTarget(State().renderer, Raw(*this));
  auto pixels = ReadCurrent(Width(), Height());
  SDL_SetRenderTarget(State().renderer, previous);
  return pixels;
}

bool Texture::SavePNG(const std::string& path) const { return WritePNG(ReadPixels(), Width(), Height(), path); }

namespace Display {

bool Open(const DisplayOptions& options) {
  DisplayState& s = State();
  if (s.renderer) return true;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("no video: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = 0;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  int w = options.width, h = options.height;
  if (!options.windowed && !options.hidden) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.fullScreen = true;
  }
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!s.window) {
    LogError(std::string("no window: ") + SDL_GetError());
    return false;
  }
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!s.renderer) {
    LogError(std::string("no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
  }
  ++s.generation;
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  if (TTF_WasInit() == 0 && TTF_Init() != 0) LogError(std::string("no text: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  return true;
}

void Close() {
  DisplayState& s = State();
  s.textCache.clear();
  s.target = {};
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

int WindowWidth() {
  int w = 0, h = 0;
  if (State().renderer) SDL_GetRendererOutputSize(State().renderer, &w, &h);
  return w;
}
int WindowHeight() {
  int w = 0, h = 0;
  if (State().renderer) SDL_GetRendererOutputSize(State().renderer, &w, &h);
  return h;
}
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
  if (fullScreen) {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(s.window, 0);
    if (width > 0 && height > 0) SDL_SetWindowSize(s.window, width, height);
  }
  s.fullScreen = fullScreen;
}

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool SupportsFormat(TextureFormat format) {
  SDL_RendererInfo info;
  if (!State().renderer || SDL_GetRendererInfo(State().renderer, &info) != 0) return false;
  const Uint32 wanted = format == TextureFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == wanted) return true;
  return format == TextureFormat::ARGB32;
}

std::string LastError() { return SDL_GetError(); }

void SetClipRect(std::optional<Rect> p) {
  if (!State().renderer) return;
  if (!p) {
    SDL_RenderSetClipRect(State().renderer, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(p->x)), y0 = static_cast<int>(std::floor(p->y));
  const int x1 = static_cast<int>(std::ceil(p->xMax())), y1 = static_cast<int>(std::ceil(p->yMax()));
  const SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  SDL_RenderSetClipRect(State().renderer, &r);
}

void SetTarget(const Texture& target) {
  DisplayState& s = State();
  if (!s.renderer) return;
  s.target = target.IsTarget() ? target : Texture{};
  SDL_SetRenderTarget(s.renderer, Raw(s.target));
}

const Texture& CurrentTarget() { return State().target; }

void Clear(Color color) {
  if (!State().renderer) return;
  const SDL_Color c = ToSDL(color);
  SDL_SetRenderDrawColor(State().renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(State().renderer);
}

void FillRect(Rect p, Color color) {
  if (!State().renderer) return;
  const SDL_Color c = ToSDL(color);
  SDL_SetRenderDrawColor(State().renderer, c.r, c.g, c.b, c.a);
  const SDL_FRect r{p.x, p.y, p.width, p.height};
  SDL_RenderFillRectF(State().renderer, &r);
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
  SDL_Texture* t = Raw(texture);
  if (!t || !State().renderer) return;
  // A straight copy: the software renderer's fast path, far cheaper than two triangles.
  const SDL_Color c = ToSDL(tint);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  const SDL_FRect r{d.x, d.y, d.width, d.height};
  SDL_RenderCopyF(State().renderer, t, nullptr, &r);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

void SetOpaque(const Texture& texture, bool opaque) {
  if (SDL_Texture* t = Raw(texture)) SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (!State().renderer || vertices.empty()) return;
  std::vector<SDL_Vertex> out(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    out[i] = {{v.position.x, v.position.y}, ToSDL(v.color), {v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(State().renderer, texture ? Raw(*texture) : nullptr, out.data(), static_cast<int>(out.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void Present() {
  if (!State().renderer) return;
  SDL_RenderPresent(State().renderer);
}

std::vector<std::uint32_t> ReadWindowPixels() {
  DisplayState& s = State();
  if (!s.renderer) return {};
  SDL_SetRenderTarget(s.renderer, nullptr);
  auto pixels = ReadCurrent(WindowWidth(), WindowHeight());
  SDL_SetRenderTarget(s.renderer, Raw(s.target));
  return pixels;
}

bool SaveWindowPNG(const std::string& path) { return WritePNG(ReadWindowPixels(), WindowWidth(), WindowHeight(), path); }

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

Vector2 Measure(const std::string& utf8, int pixelSize) {
  TTF_Font* font = FontOfSize(pixelSize);
  int w = 0, h = 0;
  if (font && !utf8.empty()) TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
  if (font && utf8.empty()) h = TTF_FontHeight(font);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Texture Render(const std::string& utf8, int pixelSize) {
  DisplayState& s = State();
  if (utf8.empty() || !s.renderer) return {};
  const std::string key = std::to_string(pixelSize) + '\n' + utf8;
  if (auto it = s.textCache.find(key); it != s.textCache.end()) return it->second;
  TTF_Font* font = FontOfSize(pixelSize);
  if (!font) return {};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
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
